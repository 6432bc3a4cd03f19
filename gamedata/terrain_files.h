#pragma once
// Where the terrain files lie under the resource root: every file is looked for in the root first
// (where the verified copy keeps all of them); the old game's sub-folders ("GRD", "WLD", "GI") are
// fallbacks after it. Names are found as Windows would find them, in any letter case.
#include <filesystem>
#include <string>
#include <string_view>

namespace qz::legacy3d {

inline constexpr std::string_view kGridFolder = "GRD";
inline constexpr std::string_view kWorldFolder = "WLD";
inline constexpr std::string_view kCollisionFolder = "GI";
inline constexpr std::string_view kScenarioFileName = "SNARIO.DAT";
inline constexpr std::string_view kCollisionFileName = "TERPCK.GI";

// The root's own `fileName` when that is a regular file, else `fileName` in the root's
// `fallbackFolder` (whether or not it exists there, so that a reader reports the missing file).
// An empty root gives an empty path. Never throws.
std::filesystem::path findTerrainFile(const std::filesystem::path& root, std::string_view fileName,
                                      std::string_view fallbackFolder);

// A tile's grid file (stem + ".GRD") and world file (stem + ".WLD").
std::filesystem::path findTerrainGridFile(const std::filesystem::path& root, const std::string& tileStem);
std::filesystem::path findTerrainWorldFile(const std::filesystem::path& root, const std::string& tileStem);

}  // namespace qz::legacy3d
