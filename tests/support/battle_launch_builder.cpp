/*
 * Builds launch records for battles on synthetic terrain. writeBattleTerrain puts the files into a
 * folder and reads the scenario back to find its tiles, addBattleTerrain turns those files into
 * the collision structures of a launch record, and eightWalkerLaunch combines both with rules and
 * rosters. Hit profiles are not part of that record; a caller that needs them adds them with
 * addBoxHitProfiles.
 */
#include "tests/support/battle_launch_builder.h"

#include <array>
#include <fstream>
#include <stdexcept>

#include "battle/terrain_layout.h"
#include "gamedata/scenario_file.h"
#include "gamedata/terrain_files.h"
#include "mechs/battle_model_profile.h"
#include "tests/support/chassis_model_fixture.h"
#include "tests/support/synthetic_terrain.h"
#include "tests/support/temp_folder.h"

namespace testsupport {

namespace {

// Replaces an existing file. A failed open is caught by the same test as a failed write, since
// writing to a stream that is not open leaves it in a failed state.
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

ModelTableSpec projectileModelSpec() {
    ModelTableSpec recipe;
    // The order of these two calls sets the record numbers, so swapping them would exchange the
    // shell and the missile.
    recipe.records.push_back(boxModelRecord(6, 6, 30, 9));
    recipe.records.push_back(boxModelRecord(9, 9, 55, 12));
    return recipe;
}

BattleTerrainFiles writeBattleTerrain(const std::filesystem::path& folder, std::uint64_t scenarioIndex) {
    // Must come first: the scenario file and the tile files looked up below are the ones written
    // here.
    writeSyntheticTerrain(folder);
    BattleTerrainFiles files;
    files.root = folder;
    files.scenarioFile = folder / qz::legacy3d::kScenarioFileName;
    files.collisionSet = folder / qz::legacy3d::kCollisionFileName;
    files.terrainModels = folder / kTerrainModelFileName;
    files.projectileModels = folder / kProjectileModelFileName;
    writeBytes(files.projectileModels, writeModelTable(projectileModelSpec()).bytes);

    // Read back with the game's own reader, so the paths follow what the scenario file really
    // says.
    const std::vector<qz::legacy3d::ScenarioRecord> records =
        qz::legacy3d::readTerrainScenarioFile(files.scenarioFile);
    const std::optional<qz::legacy3d::ScenarioRecord> record =
        qz::legacy3d::scenarioRecordAt(records, scenarioIndex);
    // An index that the file does not hold gives no record; throwing here names the index instead
    // of failing later on empty tile lists.
    if (!record)
        throw std::runtime_error("synthetic terrain has no scenario " + std::to_string(scenarioIndex));
    // Each tile adds one path to both lists, so the same position in gridPaths and worldPaths
    // belongs to the same tile.
    for (const std::string& stem : qz::legacy3d::readScenarioTiles(*record)) {
        files.gridPaths.push_back(qz::legacy3d::findTerrainGridFile(folder, stem));
        files.worldPaths.push_back(qz::legacy3d::findTerrainWorldFile(folder, stem));
    }
    return files;
}

// The scenario index must be the one the files were collected for, because the tile paths already
// belong to that scenario. The structures are assigned, not appended, so a second call replaces
// the first terrain.
void addBattleTerrain(qz::battle::BattleLaunchConfig& config, const BattleTerrainFiles& files,
                      std::uint64_t scenarioIndex) {
    config.scenarioPath = files.scenarioFile;
    config.scenarioIndex = scenarioIndex;
    // The cell size has to be final before this call: the grid and the object bounds are built
    // from it, and a later change would not rescale them.
    const double cell = config.cellSize;
    config.collisionGrid = qz::battle::buildCollisionGrid(files.gridPaths, cell);
    config.objectCollision = qz::battle::buildTerrainObjectCollision(
        files.terrainModels, files.worldPaths, 0.0, cell * qz::battle::kFieldMaxColumn, 0.0,
        cell * qz::battle::kFieldMaxRow, cell);
    config.sceneCatalog =
        qz::battle::buildTerrainSceneCatalog(files.collisionSet, files.terrainModels, files.worldPaths);
    config.projectileProfiles = qz::battle::buildProjectileCollisionProfiles(files.projectileModels);
}

// Sets only these five fields; the others keep the defaults of LaunchRosterEntry.
qz::battle::LaunchRosterEntry rosterEntry(const std::string& chassisId, std::uint8_t team, double x, double z,
                                          double heading) {
    qz::battle::LaunchRosterEntry entry;
    entry.chassisId = chassisId;
    entry.team = team;
    entry.x = x;
    entry.z = z;
    entry.heading = heading;
    return entry;
}

// Leaves behaviourMode and tickSeconds alone, which is why eightWalkerLaunch sets them itself.
void enableCompleteRules(qz::battle::BattleLaunchConfig& config) {
    config.deterministicCombat = 1;
    config.individualWeapons = 1;
    config.featureSwitch3 = 1;
    config.originalHeat = 1;
    config.criticalEffects = 1;
    config.collisionReady = 1;
}

qz::battle::BattleLaunchConfig eightWalkerLaunch(const BattleTerrainFiles& terrain,
                                                 std::uint64_t scenarioIndex, double opposingX,
                                                 double opposingZ) {
    qz::battle::BattleLaunchConfig config;
    addBattleTerrain(config, terrain, scenarioIndex);
    enableCompleteRules(config);
    config.behaviourMode = qz::battle::kBehaviourReplacement;
    config.tickSeconds = 0.05;
    // The player is given by chassis alone and has no roster entry, so the rosters hold seven of
    // the eight walkers.
    config.playerChassisId = "dravelin";
    const char* allies[] = {"talvek", "ostrevan", "kestrin"};
    // Allies are 600 apart on team 0: x is 42000, 42600 and 43200.
    for (int i = 0; i < 3; ++i)
        config.alliedRoster.push_back(rosterEntry(allies[i], 0, 42000.0 + 600.0 * i, 22000.0));
    const char* opposition[] = {"castovane", "skellion", "mordakel", "tessarin"};
    // Opponents are on team 1 with the same spacing: from an opposingX of 50000 they stand at
    // 50000, 50600, 51200 and 51800.
    for (int i = 0; i < 4; ++i)
        config.opposingRoster.push_back(rosterEntry(opposition[i], 1, opposingX + 600.0 * i, opposingZ));
    return config;
}

qz::battle::VorraskHitProfile boxHitProfile(const std::string& chassisId) {
    // Built on the first call and shared by later ones; the chassis differ only in the id passed
    // on, not in their boxes.
    static const mech3d::ModelTable table = chassisModelTable("BOXPCK");
    return mech3d::buildBattleModelProfileFromTable(chassisId, table, mech3d::LimbCorrectionFingerprints{});
}

// Appends without looking for an id already present, so a repeated id gives a second profile.
void addBoxHitProfiles(qz::battle::BattleLaunchConfig& config, const std::vector<std::string>& chassisIds) {
    for (const std::string& id : chassisIds)
        config.hitProfiles.push_back(boxHitProfile(id));
}

std::vector<qz::battle::ProjectileCollisionProfile> syntheticProjectileProfiles() {
    // The profile builder reads from a path, so the table goes through a temporary file once. The
    // folder lives only inside the lambda, and callers get their own copy of the finished
    // profiles.
    static const std::vector<qz::battle::ProjectileCollisionProfile> profiles = [] {
        const TempFolder folder;
        const std::filesystem::path path = folder / kProjectileModelFileName;
        writeBytes(path, writeModelTable(projectileModelSpec()).bytes);
        return qz::battle::buildProjectileCollisionProfiles(path);
    }();
    return profiles;
}

}  // namespace testsupport
