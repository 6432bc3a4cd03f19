#pragma once
// Launch records for battle tests and benchmarks: the synthetic terrain set written into a folder
// with a projectile model table, the four terrain collision structures built from one scenario's
// tiles, roster entries, and launch records for the complete rule sets.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "battle/battle_launch_config.h"
#include "tests/support/model_table_writer.h"

namespace testsupport {

inline constexpr const char* kProjectileModelFileName = "OTHPCK.TBL";
inline constexpr const char* kTerrainModelFileName = "TERPCK.TBL";

struct BattleTerrainFiles {
    std::filesystem::path root;
    std::filesystem::path scenarioFile;
    std::filesystem::path collisionSet;
    std::filesystem::path terrainModels;
    std::filesystem::path projectileModels;
    std::vector<std::filesystem::path> gridPaths;   // tile slots 0..3 of the scenario
    std::vector<std::filesystem::path> worldPaths;  // the same
};

// Two invented projectile models: record 0 a shell, record 1 a missile.
ModelTableSpec projectileModelSpec();

// Writes the synthetic terrain and "OTHPCK.TBL" into the folder and names the files of one
// scenario's four tiles.
BattleTerrainFiles writeBattleTerrain(const std::filesystem::path& folder, std::uint64_t scenarioIndex);

// The synthetic terrain of one scenario written into a temporary folder of the given name, which is
// removed again with it.
struct ScratchBattleTerrain {
    std::filesystem::path folder;
    BattleTerrainFiles files;
    ScratchBattleTerrain(const std::string& folderName, std::uint64_t scenarioIndex)
        : folder(std::filesystem::temp_directory_path() / folderName) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        files = writeBattleTerrain(folder, scenarioIndex);
    }
    ~ScratchBattleTerrain() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ScratchBattleTerrain(const ScratchBattleTerrain&) = delete;
    ScratchBattleTerrain& operator=(const ScratchBattleTerrain&) = delete;
};

// The scenario file and index and the four collision structures, built with the battle's own
// builders, as a launch prepares them.
void addBattleTerrain(qz::battle::BattleLaunchConfig& config, const BattleTerrainFiles& files,
                      std::uint64_t scenarioIndex);

qz::battle::LaunchRosterEntry rosterEntry(const std::string& chassisId, std::uint8_t team, double x, double z,
                                          double heading = 0.0);

// Every combat rule switch on, with the collision tuning.
void enableCompleteRules(qz::battle::BattleLaunchConfig& config);

// Eight walkers of every chassis on the synthetic terrain of the scenario under the complete
// replacement rules at 0.05 s a tick: the player and three allies in a row at z 22000 from x 42000,
// the four opponents in a row from the given point.
qz::battle::BattleLaunchConfig eightWalkerLaunch(const BattleTerrainFiles& terrain,
                                                 std::uint64_t scenarioIndex, double opposingX,
                                                 double opposingZ);

// The hit profile of a chassis built from the synthetic six-box walker model
// (tests/support/chassis_model_fixture.h): arms at x -180..-120 (right) and 120..180 (left), legs
// below y 160, the torso x -100..100, y 160..280, the cockpit (head) above it up to y 340.
qz::battle::VorraskHitProfile boxHitProfile(const std::string& chassisId);

// A six-box hit profile for each of the chassis, appended to the launch record.
void addBoxHitProfiles(qz::battle::BattleLaunchConfig& config, const std::vector<std::string>& chassisIds);

// The collision profiles of the two invented projectile models, as a launch builds them.
std::vector<qz::battle::ProjectileCollisionProfile> syntheticProjectileProfiles();

}  // namespace testsupport
