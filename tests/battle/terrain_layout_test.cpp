/*
 * Checks how buildTerrainLayout condenses a BattleLaunchConfig into a TerrainLayout of bounds,
 * tile names, counts and digests. A config is filled first, by hand or by addBattleTerrain from
 * synthetic files, and the layout built from it is compared with fixed values. Inconsistent config
 * data has to end in an exception with an exact text. The grid digest and clampPosition are also
 * called directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "battle/battle_launch_config.h"
#include "battle/terrain_layout.h"
#include "gamedata/fnv_digest.h"
#include "tests/support/battle_launch_builder.h"
#include "tests/support/snario_writer.h"
#include "tests/support/temp_folder.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::Point3;
using qz::battle::TerrainLayout;

template <typename F>
void expectMessage(F&& f, const std::string& message) {
    try {
        f();
        FAIL() << "no error, expected: " << message;
    } catch (const std::exception& e) {
        EXPECT_EQ(e.what(), message);
    }
}

// Without a scenario path there are no tile names, yet the bounds are already set. They equal 173
// x 500 and 93 x 500, one cell less each way than a 174 by 94 grid of 500-unit cells.
TEST(TerrainLayout, WithoutScenarioStaysInactiveWithItsBoundsSet) {
    BattleLaunchConfig config;
    config.terrainType = 2;
    config.variantFlag = 1;
    const TerrainLayout layout = qz::battle::buildTerrainLayout(config);
    EXPECT_FALSE(layout.active);
    EXPECT_TRUE(layout.tileNames.empty());
    EXPECT_EQ(layout.scenarioIndex, 2u);
    EXPECT_EQ(layout.terrainTheme, 2);
    EXPECT_EQ(layout.variantFlag, 1);
    EXPECT_EQ(layout.minX, 0.0);
    EXPECT_EQ(layout.maxX, 86500.0);
    EXPECT_EQ(layout.minZ, 0.0);
    EXPECT_EQ(layout.maxZ, 46500.0);
    EXPECT_FALSE(layout.gridPresent);
    EXPECT_EQ(layout.footprintCount, 0u);
    EXPECT_FALSE(layout.sceneCatalogPresent);
}

// Counts and digests of scenario 2 of the synthetic terrain. The digests were recorded from this
// code's own output once the builders were checked against their rules: they guard against
// regressions only.
TEST(TerrainLayout, SyntheticScenarioCountsAndDigests) {
    testsupport::TempFolder folder;
    const testsupport::BattleTerrainFiles files = testsupport::writeBattleTerrain(folder.path(), 2);
    BattleLaunchConfig config;
    testsupport::addBattleTerrain(config, files, 2);
    const TerrainLayout layout = qz::battle::buildTerrainLayout(config);
    EXPECT_TRUE(layout.active);
    EXPECT_EQ(layout.scenarioIndex, 2u);
    ASSERT_EQ(layout.tileNames.size(), 4u);
    EXPECT_TRUE(layout.gridPresent);
    EXPECT_EQ(layout.gridTag, "DROSK.EXE:FUN_1000_9700:nonzero_GRD_5x5_four_substep_probe");
    EXPECT_EQ(layout.gridWidth, 174);
    EXPECT_EQ(layout.gridHeight, 94);
    EXPECT_EQ(layout.gridCellSize, 500.0);
    // Recomputing from the config's own cells shows what the digest covers; the constant further
    // down pins its value.
    EXPECT_EQ(layout.gridDigest, qz::battle::collisionGridDigest(174, 94, 500.0, config.collisionGrid.cells));
    EXPECT_TRUE(layout.sceneCatalogPresent);
    EXPECT_EQ(layout.sceneRecordCount, 8u);
    EXPECT_EQ(layout.sceneObjectCount, config.sceneCatalog.objects.size());
    EXPECT_EQ(layout.variant, 0);
    EXPECT_EQ(layout.tileNames, (std::vector<std::string>{"TILE10", "TILE7", "TILE0", "TILE13"}));
    EXPECT_EQ(layout.gridNonZeroCells, 823u);
    EXPECT_EQ(layout.gridDigest, 0xa0e045bb4150479dull);
    // 200 footprints and 105 surfaces add up to the 305 scene objects, so no synthetic placement
    // is dropped as flat.
    EXPECT_EQ(layout.footprintCount, 200u);
    EXPECT_EQ(layout.footprintDigest, 0x991f3a8b90eca6eaull);
    EXPECT_EQ(layout.surfaceCount, 105u);
    EXPECT_EQ(layout.surfaceDigest, 0x6ea8535c8dbf21d7ull);
    EXPECT_EQ(layout.sceneObjectCount, 305u);
    EXPECT_EQ(layout.sceneQueryCount, 305u);
    EXPECT_EQ(layout.sceneCatalogDigest, 0xaf9350d2882e9aecull);
    // Every placement of the synthetic kinds is a box: a four-cornered outline around its point.
    for (const qz::battle::ConvexFootprint& footprint : config.objectCollision.footprints) {
        ASSERT_EQ(footprint.hull.size(), 4u);
        EXPECT_DOUBLE_EQ(footprint.hull[0].x + footprint.hull[2].x, 2 * footprint.centerX);
        EXPECT_DOUBLE_EQ(footprint.hull[0].z + footprint.hull[2].z, 2 * footprint.centerZ);
        EXPECT_GT(footprint.height, 300.0);
    }
}

// Width 2 and height 3 enter as 32-bit numbers, low byte first, with their bytes taken in turn: 2,
// 3, then three pairs of zeros. The cell size follows as a 64-bit count of thousandths, 500.0 x
// 1000 = 500000, then the cells, one byte each. Another order would change the recorded grid
// digests.
TEST(TerrainLayout, GridDigestInterleavesTheSizesThenRoundedCellSizeThenCells) {
    qz::FnvDigest expected;
    for (const std::uint8_t b : {2, 3, 0, 0, 0, 0, 0, 0})
        expected.mixByte(b);
    expected.mixValue(std::int64_t{500000});
    for (const std::uint8_t b : {1, 0, 0, 7, 0, 9})
        expected.mixByte(b);
    EXPECT_EQ(qz::battle::collisionGridDigest(2, 3, 500.0, {1, 0, 0, 7, 0, 9}), expected.value());
}

// The scene cases build on one config: each step satisfies the check that failed before, so the
// next is reached. World file count comes first, then query indices against objects, then record
// ids against records.
TEST(TerrainLayout, RefusesMalformedGridAndSceneData) {
    BattleLaunchConfig grid;
    grid.collisionGrid.valid = true;
    grid.collisionGrid.cellSize = 500.0;
    grid.collisionGrid.cells.assign(100, 0);
    expectMessage([&] { qz::battle::buildTerrainLayout(grid); },
                  "battle terrain collision grid is malformed");

    BattleLaunchConfig scene;
    scene.sceneCatalog.valid = true;
    scene.sceneCatalog.worldFileCount = 3;
    expectMessage([&] { qz::battle::buildTerrainLayout(scene); },
                  "original terrain scene catalog is malformed");
    scene.sceneCatalog.worldFileCount = 4;
    scene.sceneCatalog.queryObjects = {0};
    expectMessage([&] { qz::battle::buildTerrainLayout(scene); },
                  "original terrain scene query object index is out of range");
    scene.sceneCatalog.objects.push_back(qz::battle::TerrainSceneObject{});
    expectMessage([&] { qz::battle::buildTerrainLayout(scene); },
                  "original terrain scene query record index is out of range");
}

// Records 0 to 21 exist. Record 20 has the same tiles as record 1 yet is refused, so its number
// alone rules it out, while record 3 is refused for its tile 16. Index 22 is one past the end and
// gets its own message for an absent record.
TEST(TerrainLayout, ScenarioIndexMustNameAUsableRecord) {
    testsupport::TempFolder folder;
    testsupport::SnarioSpec recipe;
    recipe.placementTables = false;
    for (int i = 0; i < 22; ++i) {
        testsupport::SnarioScenarioSpec s;
        s.tiles = {0, 1, 2, static_cast<std::uint8_t>(i == 3 ? 16 : 3)};
        recipe.scenarios.push_back(s);
    }
    const auto bytes = testsupport::snarioBytes(recipe);
    const auto path = folder / "SNARIO.DAT";
    // The temporary stream is destroyed at the end of the statement, so the file is complete
    // before a layout reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    BattleLaunchConfig config;
    config.scenarioPath = path;
    config.scenarioIndex = 20;
    expectMessage([&] { qz::battle::buildTerrainLayout(config); },
                  "battle terrain scenario is not an active terrain layout candidate: 20");
    config.scenarioIndex = 3;
    expectMessage([&] { qz::battle::buildTerrainLayout(config); },
                  "battle terrain scenario is not an active terrain layout candidate: 3");
    config.scenarioIndex = 22;
    expectMessage([&] { qz::battle::buildTerrainLayout(config); },
                  "battle terrain scenario index not found: 22");
    config.scenarioIndex = 1;
    const TerrainLayout layout = qz::battle::buildTerrainLayout(config);
    EXPECT_TRUE(layout.active);
    EXPECT_EQ(layout.tileNames, (std::vector<std::string>{"TILE0", "TILE1", "TILE2", "TILE3"}));
}

TEST(TerrainLayout, ClampKeepsPointsOnTheField) {
    TerrainLayout layout;
    layout.maxX = 86500.0;
    layout.maxZ = 46500.0;
    Point3 inside{100.0, 7.0, 200.0};
    EXPECT_FALSE(layout.clampPosition(inside));
    EXPECT_EQ(inside, (Point3{100.0, 7.0, 200.0}));
    Point3 west{-1.0, 7.0, 50000.0};
    EXPECT_TRUE(layout.clampPosition(west));
    EXPECT_EQ(west, (Point3{0.0, 7.0, 46500.0}));
    // Ordered comparisons with NaN are false, so a clamp made only of less-than and greater-than
    // tests could let it through. It has to become the lower bound and count as a change.
    Point3 lost{std::numeric_limits<double>::quiet_NaN(), 0.0, 10.0};
    EXPECT_TRUE(layout.clampPosition(lost));
    EXPECT_EQ(lost.x, 0.0);
    // With no upper bounds set there is no field to clamp to, so even a negative point stays and
    // the result is false.
    TerrainLayout empty;
    Point3 any{-5.0, 0.0, -5.0};
    EXPECT_FALSE(empty.clampPosition(any));
    EXPECT_EQ(any.x, -5.0);
}

}  // namespace
