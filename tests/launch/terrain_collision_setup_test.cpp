/*
 * These tests check the path from finding a folder of game assets to filling a launch record with
 * collision data. renderAssetCandidates lists the folders to try, findRenderAssetRoot picks one by
 * looking for TERPCK.TBL, and prepareTerrainCollision reads the scenario's tiles, catalog and
 * model tables from there into the record. The assets are synthetic files written to temporary
 * folders, in a flat or a sorted layout. Failure cases start from a complete flat folder, spoil
 * one thing and check both the message and that the record is unchanged. The last test runs the
 * same steps through App.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "battle/terrain_layout.h"
#include "gamedata/scenario_file.h"
#include "launch/terrain_collision_setup.h"
#include "mechs/battle_model_profile.h"
#include "mechs/mech_presets.h"
#include "shell/app.h"
#include "tests/support/battle_launch_builder.h"
#include "tests/support/chassis_model_fixture.h"
#include "tests/support/error_text.h"
#include "tests/support/fake_host.h"
#include "tests/support/snario_writer.h"
#include "tests/support/synthetic_terrain.h"
#include "tests/support/temp_folder.h"

namespace {

const mech3d::LimbCorrectionFingerprints kNoLimbFingerprints{};  // the limb repair stays off

namespace fs = std::filesystem;
using qz::battle::BattleLaunchConfig;
using testsupport::errorOf;

// Index of the scenario used throughout. A scenario file written by a test therefore needs at
// least three records for this one to exist.
constexpr std::uint64_t kScenario = 2;

// Creates missing parent folders and replaces an existing file. An empty byte list gives a file of
// size zero, which still exists.
void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Keeps just the file name of the preset's table path, because the caller supplies the folder.
std::string chassisTableName(const std::string& id) {
    return mech3d::mechPresetModelTablePath(id).filename().string();
}

// Every file a battle's collision set-up reads. Flat: side by side in the root (the chassis tables
// under TBL/viewer8, where the verified copy keeps them). Sorted: SNARIO.DAT in "DAT" and every
// other file in the old game's own sub-folder.
void writeBattleAssets(const fs::path& root, bool sorted) {
    for (const testsupport::NamedBytes& file : testsupport::syntheticTerrainFiles()) {
        fs::path folder = root;
        if (sorted) {
            // Takes the last three characters, so a two-letter extension arrives with its dot:
            // "TERPCK.GI" gives ".GI". A name shorter than three characters would make substr
            // throw.
            const std::string ext = file.name.substr(file.name.size() - 3);
            if (ext == "DAT")
                folder = root / "DAT";
            else if (ext == "TBL")
                folder = root / "TBL" / "viewer8";
            else if (ext == ".GI")
                folder = root / "GI";
            else
                folder = root / ext;  // "GRD" or "WLD"
        }
        writeBytes(folder / file.name, file.bytes);
    }
    // The projectile models are not among the synthetic terrain files, so their table is written
    // separately, next to the other tables in either layout.
    writeBytes((sorted ? root / "TBL" / "viewer8" : root) / "OTHPCK.TBL",
               testsupport::writeModelTable(testsupport::projectileModelSpec()).bytes);
    for (const mech3d::MechPresetListing& preset : mech3d::listMechPresets())
        testsupport::writeChassisModelTable(root, chassisTableName(preset.id));
}

// Reads the tile names back from the scenario file, so tests can remove or replace the right tile
// files without fixed names. The file must hold record kScenario, as the lookup result is
// dereferenced directly.
std::vector<std::string> scenarioStems(const fs::path& scenarioFile) {
    const auto records = qz::legacy3d::readTerrainScenarioFile(scenarioFile);
    const auto stems = qz::legacy3d::readScenarioTiles(*qz::legacy3d::scenarioRecordAt(records, kScenario));
    return {stems.begin(), stems.end()};
}

BattleLaunchConfig launchOn(const fs::path& scenarioFile) {
    BattleLaunchConfig config;
    config.scenarioPath = scenarioFile;
    config.scenarioIndex = kScenario;
    // Two leftover entries with the same id. A successful set-up has to replace them, not append
    // to them, and a failed one has to leave them in place.
    config.collisionRadii = {{"stale", 1.0}, {"stale", 2.0}};
    return config;
}

TEST(RenderAssetRoot, CandidatesInTheirOrder) {
    const fs::path t = "/t";
    EXPECT_EQ(
        renderAssetCandidates(t / "a" / "DAT" / "SNARIO.DAT", t / "res", t / "p" / "q" / "exe", t / "cwd"),
        (std::vector<fs::path>{t / "a" / "DAT", t / "a", t / "res", t / "p" / "q" / "exe",
                               t / "cwd" / "Sorted Original Files",
                               t / "p" / "q" / "exe" / "Sorted Original Files",
                               t / "p" / "q" / "Sorted Original Files", t / "p" / "Sorted Original Files"}));
    // A scenario folder not named "DAT" has no parent candidate.
    EXPECT_EQ(
        renderAssetCandidates(t / "a" / "SNARIO.DAT", t / "res", t / "p" / "q" / "exe", t / "cwd").size(),
        7u);
    // The folder name is compared without regard to case: "dat" also adds its parent as the second
    // candidate.
    EXPECT_EQ(renderAssetCandidates(t / "a" / "dat" / "SNARIO.DAT", t / "res", t / "exe", t / "cwd")[1],
              t / "a");
}

TEST(RenderAssetRoot, FirstCandidateHoldingTheTerrainModelTableWins) {
    // Each round uses a new folder, so tables from the round before cannot count. With first = 2,
    // candidates 0 and 1 hold nothing and candidates 2 to 7 all hold a table, so number 2 must
    // win.
    for (std::size_t first = 0; first < 8; ++first) {
        testsupport::TempFolder folder;
        const fs::path t = folder.path();
        const std::vector<fs::path> candidates = renderAssetCandidates(
            t / "a" / "DAT" / "SNARIO.DAT", t / "res", t / "p" / "q" / "exe", t / "cwd");
        ASSERT_EQ(candidates.size(), 8u);
        // The table in this candidate and in every later one, in both of its places.
        for (std::size_t k = first; k < candidates.size(); ++k) {
            // Even candidates get the table under TBL/viewer8 and odd ones directly in the folder,
            // so both places are tried over the run of the loop.
            const fs::path where = k % 2 == 0 ? candidates[k] / "TBL" / "viewer8" : candidates[k];
            fs::create_directories(where);
            testsupport::writeFile(where / "TERPCK.TBL", "x");
        }
        EXPECT_EQ(findRenderAssetRoot(candidates), candidates[first]) << first;
    }
    testsupport::TempFolder none;
    const std::vector<fs::path> candidates =
        renderAssetCandidates(none / "DAT" / "SNARIO.DAT", none / "res", none / "exe", none / "cwd");
    // With no table anywhere the first candidate is returned, even though that folder does not
    // exist. A result is therefore no proof that the table was found.
    EXPECT_EQ(findRenderAssetRoot(candidates), none / "DAT");
    // Any kind of entry counts.
    fs::create_directories(none / "res" / "TBL" / "viewer8" / "TERPCK.TBL");
    // A folder named TERPCK.TBL is enough, since the search tests for existence and not for a
    // regular file.
    EXPECT_EQ(findRenderAssetRoot(candidates), none / "res");
}

TEST(TerrainCollisionSetup, FlatAndSortedFoldersGiveTheSameData) {
    testsupport::TempFolder flat;
    writeBattleAssets(flat.path(), false);
    testsupport::TempFolder sorted;
    writeBattleAssets(sorted.path(), true);

    BattleLaunchConfig fromFlat = launchOn(flat / "SNARIO.DAT");
    // The other starting folders are left empty, so the root has to come from the scenario path.
    const fs::path flatRoot = findRenderAssetRoot(renderAssetCandidates(fromFlat.scenarioPath, {}, {}, {}));
    EXPECT_EQ(flatRoot, flat.path());
    prepareTerrainCollision(fromFlat, flatRoot, kNoLimbFingerprints);

    BattleLaunchConfig fromSorted = launchOn(sorted.path() / "DAT" / "SNARIO.DAT");
    const fs::path sortedRoot =
        findRenderAssetRoot(renderAssetCandidates(fromSorted.scenarioPath, {}, {}, {}));
    // "DAT" itself comes first in the list but holds no table, so the search moves on to its
    // parent, where TBL/viewer8 has one.
    EXPECT_EQ(sortedRoot, sorted.path());  // the parent of "DAT"
    prepareTerrainCollision(fromSorted, sortedRoot, kNoLimbFingerprints);

    // What the battle's own builders make of the scenario's tiles.
    BattleLaunchConfig expected;
    // The reference record is built separately from the test support's terrain for the same
    // scenario, so the comparison does not rest on prepareTerrainCollision agreeing with itself.
    testsupport::addBattleTerrain(expected, testsupport::writeBattleTerrain(flat.path(), kScenario),
                                  kScenario);
    // Both records are held against the same expected values, which also proves them equal to each
    // other in these fields.
    for (const BattleLaunchConfig* config : {&fromFlat, &fromSorted}) {
        EXPECT_EQ(config->collisionReady, 1);
        EXPECT_TRUE(config->collisionGrid.valid);
        EXPECT_EQ(config->collisionGrid, expected.collisionGrid);
        EXPECT_EQ(config->objectCollision, expected.objectCollision);
        EXPECT_EQ(config->sceneCatalog.digest(), expected.sceneCatalog.digest());
        // ASSERT stops the test here if the size is wrong; the next line would otherwise index
        // past the end.
        ASSERT_EQ(config->projectileProfiles.size(), 2u);
        EXPECT_EQ(config->projectileProfiles[1].digest, expected.projectileProfiles[1].digest);

        const std::vector<mech3d::MechPresetListing> presets = mech3d::listMechPresets();
        ASSERT_EQ(presets.size(), 8u);
        ASSERT_EQ(config->collisionRadii.size(), 8u);  // the stale entries are gone
        ASSERT_EQ(config->hitProfiles.size(), 8u);
        for (std::size_t i = 0; i < presets.size(); ++i) {
            EXPECT_EQ(config->collisionRadii[i].presetId, presets[i].id);
            // Measured from the flat folder for both records, so the sorted layout must give
            // exactly the same radius. The entries follow the order of the preset list.
            EXPECT_EQ(config->collisionRadii[i].radius,
                      mech3d::measureCollisionRadius(flatRoot, presets[i].id, kNoLimbFingerprints));
            EXPECT_EQ(config->collisionRadii[i].tag, "catalog_bind_pose_horizontal_assembly_bounds");
            EXPECT_EQ(
                config->hitProfiles[i].fingerprint,
                mech3d::buildBattleModelProfile(flatRoot, presets[i].id, kNoLimbFingerprints).fingerprint);
        }
    }
}

// A flat folder with one change; the set-up must fail with the message and leave the record alone.
class TerrainCollisionFailure : public ::testing::Test {
  protected:
    TerrainCollisionFailure() {
        writeBattleAssets(folder.path(), false);
        // Read while the scenario file is still intact, because some tests overwrite it later.
        stems = scenarioStems(folder / "SNARIO.DAT");
    }

    // Takes the record by value, so a caller can reuse its own copy for the next case. The
    // comparison with the earlier copy shows that a failed set-up leaves no partial result: the
    // stale radii and the old grid are still there.
    std::string failure(BattleLaunchConfig config) const {
        const BattleLaunchConfig before = config;
        const std::string message =
            errorOf([&] { prepareTerrainCollision(config, folder.path(), kNoLimbFingerprints); });
        EXPECT_EQ(config.collisionReady, 0);
        EXPECT_EQ(config.collisionRadii, before.collisionRadii);
        EXPECT_EQ(config.collisionGrid, before.collisionGrid);
        return message;
    }
    std::string failure() const { return failure(launchOn(folder / "SNARIO.DAT")); }

    fs::path tile(const std::string& stem, const std::string& ext) const {
        return folder / (stem + "." + ext);
    }

    testsupport::TempFolder folder;
    std::vector<std::string> stems;
};

TEST_F(TerrainCollisionFailure, ScenarioMustBeAnActiveTerrainLayout) {
    const std::string message = "campaign battle collision scenario is not an active terrain layout";
    for (const std::string& stem : stems)
        fs::remove(tile(stem, "WLD"));  // refused before any tile is looked at
    BattleLaunchConfig twenty = launchOn(folder / "SNARIO.DAT");
    // One index beyond the active layouts and then the largest 64-bit value, which would wrap to 0
    // if the code added one to it before a range check. Both get the same message.
    twenty.scenarioIndex = 20;
    EXPECT_EQ(failure(twenty), message);
    twenty.scenarioIndex = ~std::uint64_t{0};
    EXPECT_EQ(failure(twenty), message);

    testsupport::SnarioSpec bad;
    // Three records make index 2 present, so this refusal comes from the record's content, a tile
    // list containing 16, and not from a missing record.
    bad.scenarios.resize(3);
    bad.scenarios[kScenario].tiles = {1, 16, 2, 3};
    bad.placementTables = false;
    writeBytes(folder / "SNARIO.DAT", testsupport::snarioBytes(bad));
    EXPECT_EQ(failure(), message);
}

TEST_F(TerrainCollisionFailure, MissingTileFilesInTileOrder) {
    const std::string wld = "campaign battle collision WLD resource is unavailable: ";
    const std::string grd = "campaign battle collision GRD resource is unavailable: ";
    // Tile 0's grid is missing and tile 1's world: tile 0 is checked whole first.
    fs::remove(tile(stems[0], "GRD"));
    fs::remove(tile(stems[1], "WLD"));
    // The message names the path in the sorted layout, GRD/<stem>.GRD, although this folder is
    // flat.
    EXPECT_EQ(failure(), grd + (folder.path() / "GRD" / (stems[0] + ".GRD")).string());
    // An empty file passes the presence check, so the error moves on to tile 1. Sizes are not
    // looked at until the tiles are built.
    writeBytes(tile(stems[0], "GRD"), {});  // present again (the builder would refuse its size)
    EXPECT_EQ(failure(), wld + (folder.path() / "WLD" / (stems[1] + ".WLD")).string());

    // A folder where the world file should be.
    fs::create_directories(folder.path() / "WLD" / (stems[1] + ".WLD"));
    EXPECT_EQ(failure(), wld + (folder.path() / "WLD" / (stems[1] + ".WLD")).string());
}

TEST_F(TerrainCollisionFailure, MissingCatalogAndModelTables) {
    fs::remove(folder / "TERPCK.GI");
    EXPECT_EQ(failure(), "campaign battle TERPCK.GI collision catalog is unavailable: " +
                             (folder.path() / "GI" / "TERPCK.GI").string());

    // A fresh folder is needed because the fixture's one has just lost its catalog, and that error
    // would come first.
    testsupport::TempFolder noTable;
    writeBattleAssets(noTable.path(), false);
    fs::remove(noTable / "TERPCK.TBL");
    BattleLaunchConfig config = launchOn(noTable / "SNARIO.DAT");
    const std::string message =
        errorOf([&] { prepareTerrainCollision(config, noTable.path(), kNoLimbFingerprints); });
    // The exact text belongs to the table reader, so the test only asks that some error is raised
    // and that the record is not marked ready.
    EXPECT_NE(message, "no error");  // the builder that opens the table reports it
    EXPECT_EQ(config.collisionReady, 0);
}

TEST(AppBattleSetup, FoldersComeFromTheApp) {
    testsupport::TempFolder folder;
    testsupport::FakeHost host;
    host.exeDir = folder / "bin";
    host.curDir = folder / "work";
    App app(host, folder / "Original");

    // The scenario file: the resource root, else the working folder's sorted copy.
    const fs::path sorted = folder.path() / "work" / "Sorted Original Files" / "DAT";
    fs::create_directories(sorted);
    // The content is not a real scenario; the lookup returns the path because the file exists.
    // "Original" has not been created yet, so the working folder's copy is found.
    testsupport::writeFile(sorted / "SNARIO.DAT", "x");
    EXPECT_EQ(app.findScenarioFile(), sorted / "SNARIO.DAT");
    fs::create_directories(folder / "Original");
    testsupport::writeFile(folder / "Original" / "SNARIO.DAT", "x");
    EXPECT_EQ(app.findScenarioFile(), folder / "Original" / "SNARIO.DAT");

    // The render asset root: the program's folder before the working folder's sorted copy.
    BattleLaunchConfig config;
    // This folder is never created, so the candidates taken from the scenario path cannot match
    // and the app's own folders decide.
    config.scenarioPath = folder / "elsewhere" / "SNARIO.DAT";
    // Goes from the lower-ranked folder to the higher. Each new table must win while the earlier
    // ones still exist, which proves the order and not just that each folder is searched.
    for (const fs::path& where : {folder.path() / "work" / "Sorted Original Files", folder.path() / "bin"}) {
        fs::create_directories(where);
        testsupport::writeFile(where / "TERPCK.TBL", "x");
        EXPECT_EQ(app.findTerpckTable(config), where);
    }
    testsupport::writeFile(folder / "Original" / "TERPCK.TBL", "x");
    EXPECT_EQ(app.findTerpckTable(config), folder / "Original");

    testsupport::TempFolder assets;
    writeBattleAssets(assets.path(), false);
    config = launchOn(assets / "SNARIO.DAT");
    // The scenario's own folder ranks above "Original", whose one-byte table could not be parsed.
    // The set-up succeeds only if the root is the assets folder.
    app.prepareBattleTerrainCollision(config, app.findTerpckTable(config));
    EXPECT_EQ(config.collisionReady, 1);
    EXPECT_EQ(config.hitProfiles.size(), 8u);
}

}  // namespace
