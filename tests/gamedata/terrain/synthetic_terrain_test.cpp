// The synthetic folder's terrain, read the way the battle and the viewport read a field: scenario,
// tile names, the four grids joined, the four worlds, the collision set and its models.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gamedata/legacy_model_table.h"
#include "gamedata/scenario_file.h"
#include "gamedata/terrain_collision.h"
#include "gamedata/terrain_collision_query.h"
#include "gamedata/terrain_files.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_grid_mesh.h"
#include "gamedata/terrain_world.h"
#include "tests/support/synthetic_terrain.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace qz::legacy3d;

// The folder is written once and shared by the tests of this suite, so they must only read from
// it; a test that changed a file would affect the ones that run after it.
class SyntheticTerrain : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new testsupport::TempFolder;
        testsupport::writeSyntheticTerrain(folder_->path());
    }
    // Deleting the TempFolder ends its life with the suite, and the null pointer keeps a stale
    // folder from being used later.
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static const std::filesystem::path& root() { return folder_->path(); }

  private:
    static testsupport::TempFolder* folder_;
};

testsupport::TempFolder* SyntheticTerrain::folder_ = nullptr;

// Cells are 512 units wide, counted from x = -44160: x = 0 gives 44160 / 512 = 86. Integer
// division rounds toward zero, so an x just below -44160 would also give column 0; callers must
// pass points inside the field.
std::int32_t cellColumn(std::int32_t x) {
    return (x + 44160) / 512;
}

// Rows count down from z = 24000, so a smaller z gives a larger row: z = 0 gives row 46 and z =
// -512 gives row 47.
std::int32_t cellRow(std::int32_t z) {
    return (24000 - z) / 512;
}

TEST_F(SyntheticTerrain, HoldsEveryTileFileAtTheRoot) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root()))
        names.insert(entry.path().filename().string());
    // 16 tiles with four files each make 64, and the three shared files bring it to 67. The exact
    // count also rules out stray files.
    EXPECT_EQ(names.size(), 67u);
    for (int tile = 0; tile < 16; ++tile) {
        for (const char* suffix : {".GRD", ".WLD", "B.GRD", "B.WLD"}) {
            EXPECT_TRUE(names.count("TILE" + std::to_string(tile) + suffix)) << tile << suffix;
        }
    }
    for (const char* name : {"SNARIO.DAT", "TERPCK.GI", "TERPCK.TBL"})
        EXPECT_TRUE(names.count(name)) << name;
    // The content is made by fixed rules: a second build gives the same bytes.
    const std::vector<testsupport::NamedBytes> again = testsupport::syntheticTerrainFiles();
    for (const testsupport::NamedBytes& file : again) {
        EXPECT_EQ(testsupport::readFile(root() / file.name),
                  std::string(file.bytes.begin(), file.bytes.end()))
            << file.name;
    }
}

// Recorded from the writers' own output once the folder was checked by the tests here: it guards
// the bytes against accidental change and shows that both builds make the same folder (the models
// of TERPCK.TBL come from the model-table writer and are left out).
TEST(SyntheticTerrainBytes, AreTheSameOnEveryBuild) {
    // A 64-bit FNV-1a hash: each byte is xored in before the multiplication, which wraps modulo
    // 2^64. The result depends on the order of the bytes, so a changed file order alters the
    // digest too.
    std::uint64_t digest = 0xcbf29ce484222325ull;
    const auto mix = [&](std::uint8_t byte) {
        digest ^= byte;
        digest *= 0x100000001b3ull;
    };
    for (const testsupport::NamedBytes& file : testsupport::syntheticTerrainFiles()) {
        if (file.name == "TERPCK.TBL")
            continue;
        // The name is mixed in as well, so renaming a file or swapping the contents of two files
        // is noticed.
        for (const char c : file.name)
            mix(static_cast<std::uint8_t>(c));
        for (const std::uint8_t b : file.bytes)
            mix(b);
    }
    EXPECT_EQ(digest, 0x87e8d8a0655cb521ull);
}

TEST_F(SyntheticTerrain, EveryScenarioGivesAPlayableField) {
    const std::vector<ScenarioRecord> records =
        readTerrainScenarioFile(findTerrainFile(root(), kScenarioFileName, ""));
    const TerpckCollisionSet collision =
        readTerpckCollision(findTerrainFile(root(), kCollisionFileName, kCollisionFolder));
    const std::vector<LegacyModelRecord> models = parseLegacyModelTable(root() / "TERPCK.TBL");
    // The same kind number indexes both the collision records and the models, so there must be a
    // model for each record.
    ASSERT_GE(models.size(), collision.records.size());
    const testsupport::SnarioSpec placements = testsupport::syntheticScenarioSpec();

    for (std::uint64_t index = 0; index < 20; ++index) {
        const std::optional<ScenarioRecord> record = scenarioRecordAt(records, index);
        ASSERT_TRUE(record.has_value());
        ASSERT_TRUE(isUsableScenarioRecord(*record)) << index;
        const std::array<std::string, 4> stems = readScenarioTiles(*record);
        std::array<TerrainGrid, 4> grids;
        std::vector<TerrainWorldFile> worlds;
        std::set<int> quarters;
        for (std::size_t slot = 0; slot < 4; ++slot) {
            // A slot's grid and world are found by the same stem, so slot, tile id, grid and world
            // stay in step.
            grids[slot] = readTerrainGrid(findTerrainGridFile(root(), stems[slot]));
            worlds.push_back(readTerrainWorldFile(findTerrainWorldFile(root(), stems[slot])));
            // The four tile ids must leave four different remainders modulo 4: tiles 5, 6, 12 and
            // 3 give 1, 2, 0 and 3. A repeated remainder would leave the set smaller than four.
            quarters.insert(record->tiles[slot] % 4);
        }
        EXPECT_EQ(quarters.size(), 4u) << "scenario " << index;
        const TerrainGrid field = composeTerrainGrids(grids, kBattleCollisionGridName, false, true);
        EXPECT_EQ(buildTerrainGridMesh(field, 500.0f).vertices.size(), 16356u);

        std::size_t objects = 0;
        for (const TerrainWorldFile& world : worlds) {
            for (const TerrainWorldEntry& entry : world.entries) {
                // A fatal check, because the kind is used below as an index without any further
                // test.
                ASSERT_LT(entry.kind, collision.records.size());
                ++objects;
            }
        }
        EXPECT_GE(objects, 200u) << "scenario " << index;

        // Each side's groups (every mode) and the objective stand on open ground, clear of every
        // object's collision box.
        for (int slot = 0; slot < 4; ++slot) {
            // The tile id in a slot also selects that slot's placements, so the points checked
            // depend on the tiles of the scenario.
            const int bank = record->tiles[static_cast<std::size_t>(slot)];
            std::vector<testsupport::SnarioCoordinate> points{placements.transforms.at(bank)};
            for (int mode = 0; mode < 5; ++mode) {
                for (const auto& c : placements.blocks.at({mode, bank}))
                    points.push_back(c);
            }
            for (const testsupport::SnarioCoordinate& p : points) {
                // The placement's y is the field's z: it goes to cellRow here and is passed as z
                // to the collision query below.
                EXPECT_EQ(terrainGridSample(field, cellColumn(p.x), cellRow(p.y)), 0)
                    << index << " " << p.x << "," << p.y;
                for (const TerrainWorldFile& world : worlds) {
                    for (const TerrainWorldEntry& entry : world.entries) {
                        // Looks at insideBox and not at hit, which is stricter: a point inside an
                        // object's box but outside its footprints would fail too. The model's
                        // prefix byte is the shift that scales the distance down before it is
                        // compared with the box.
                        EXPECT_FALSE(queryTerrainCollision(collision.records[entry.kind], p.x, p.y, entry.x,
                                                           entry.z, models[entry.kind].prefixByte1,
                                                           std::nullopt)
                                         .insideBox);
                    }
                }
            }
        }
    }
}

TEST_F(SyntheticTerrain, CollisionShapesAnswerQueries) {
    const TerpckCollisionSet set = readTerpckCollision(root() / "TERPCK.GI");
    ASSERT_EQ(set.records.size(), testsupport::kSyntheticTerrainKinds);
    // The ramp rises a quarter of a unit per unit along x; the pyramid's faces meet near 418.
    const TerpckCollisionRecord& ramp = set.records[2];
    // The point less the origin is (200, 0) with shift 0, the same local point whose height is
    // taken below.
    const TerrainCollisionQuery onRamp = queryTerrainCollision(ramp, 1200, 500, 1000, 500, 0, std::nullopt);
    ASSERT_EQ(onRamp.hit, std::optional<std::uint64_t>(0));
    EXPECT_EQ(terrainPlaneHeight(ramp.subrecords[0], 200, 0), 150);
    EXPECT_EQ(terrainSlopeBytes(ramp.subrecords[0], 0, 0, 64).along, 40);
    const TerpckCollisionRecord& pyramid = set.records[5];
    // All four planes must agree at the centre, otherwise the height would jump where one face
    // passes to the next.
    for (std::size_t face = 0; face < 4; ++face) {
        EXPECT_EQ(terrainPlaneHeight(pyramid.subrecords[face], 0, 0), 418) << face;
    }
    // Face 1 answers on the side of positive x, and face 2 on the side of negative z.
    EXPECT_EQ(queryTerrainCollision(pyramid, 300, 0, 0, 0, 0, std::nullopt).hit,
              std::optional<std::uint64_t>(1));
    EXPECT_EQ(queryTerrainCollision(pyramid, 0, -300, 0, 0, 0, std::nullopt).hit,
              std::optional<std::uint64_t>(2));
    // 32 edges are the largest footprint still accepted; isInsideConvexEdges refuses one with 33.
    EXPECT_EQ(set.records[7].subrecords[0].edges.size(), 32u);
    // A solid record answers for its whole box.
    EXPECT_TRUE(queryTerrainCollision(set.records[6], 100, -100, 0, 0, 0, std::nullopt).solid);
}

}  // namespace
