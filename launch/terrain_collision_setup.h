#pragma once
// Where a battle's 3D assets lie and what the runtime needs from them before it starts: the
// render asset root (the folder that holds the model tables), then the scenario's four tiles
// (WLD object lists, GRD height grids), the terrain model table, the terrain collision catalog,
// the projectile model table and a collision radius and hit profile for every chassis, loaded into
// the launch record. Every file is looked for first by its bare name in the folder, then under its
// sub-folders, in any letter case.
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "battle/battle_launch_config.h"
#include "mechs/limb_correction_fingerprints.h"

inline constexpr const char* kSortedOriginalFiles = "Sorted Original Files";

// The root's own file named by the last part when that is a regular file, else the parts joined
// below the root (each found in any letter case, whether or not it exists). Empty for an empty
// root.
std::filesystem::path resolveBattleAsset(const std::filesystem::path& root,
                                         std::initializer_list<std::string_view> parts);

// The folders that may hold "TBL"/"viewer8"/"TERPCK.TBL", in search order: the scenario file's
// folder, its parent when that folder is named "DAT", the resource root, the program's folder,
// then "Sorted Original Files" under the working folder, the program's folder, its parent and its
// grandparent.
std::vector<std::filesystem::path> renderAssetCandidates(const std::filesystem::path& scenarioPath,
                                                         const std::filesystem::path& resourceRoot,
                                                         const std::filesystem::path& programFolder,
                                                         const std::filesystem::path& workingFolder);

// The first candidate under which the terrain model table exists (any kind of entry), else the
// first candidate. A failed status query throws std::filesystem::filesystem_error naming "exists".
std::filesystem::path findRenderAssetRoot(const std::vector<std::filesystem::path>& candidates);

// Fills the launch record's collision data from its scenario and sets `collisionReady`; on any
// failure the record is unchanged. Throws "campaign battle collision scenario is not an active
// terrain layout", "campaign battle collision WLD resource is unavailable: <path>", "campaign
// battle collision GRD resource is unavailable: <path>", "campaign battle TERPCK.GI collision
// catalog is unavailable: <path>", a std::filesystem::filesystem_error naming "status" for a failed
// status query, and the errors of the readers and builders unchanged. The chassis' radii and hit
// profiles are measured with the limb repair of these fingerprints.
void prepareTerrainCollision(qz::battle::BattleLaunchConfig& config,
                             const std::filesystem::path& renderAssetRoot,
                             const mech3d::LimbCorrectionFingerprints& limbFingerprints);
