/*
 * Exercises the builders that turn terrain files into collision grids, surfaces, footprints, a
 * scene catalogue and projectile triangles, along with the hull and scene query functions. Most
 * tests write small synthetic files into a TempFolder, hand the paths to a builder and compare the
 * result with fixed values. Refused input goes through expectMessage, so the exact error text is
 * pinned too. No state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "battle/terrain_collision_data.h"
#include "battle/terrain_scene_query.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_world.h"
#include "tests/support/battle_launch_builder.h"
#include "tests/support/grd_writer.h"
#include "tests/support/model_table_writer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/terpck_writer.h"
#include "tests/support/wld_writer.h"

namespace {

using qz::battle::Point2;

// Binary mode prevents line-end translation, which on some platforms would insert bytes and shift
// the rest. The stream closes on return, so a builder called afterwards reads the complete file.
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Requires f to throw something derived from std::exception whose whole text equals message. If f
// returns normally, FAIL leaves only this helper, so the calling test still runs its later cases.
template <typename F>
void expectMessage(F&& f, const std::string& message) {
    try {
        f();
        FAIL() << "no error, expected: " << message;
    } catch (const std::exception& e) {
        EXPECT_EQ(e.what(), message);
    }
}

// The name leads to no file, so a builder that opened its input before checking its arguments
// would report a different error and the message comparison would fail.
std::vector<std::filesystem::path> missing(std::size_t count) {
    return std::vector<std::filesystem::path>(count, "no_such_file.GRD");
}

TEST(CollisionGrid, RefusesOtherThanFourPathsOrABadCellSizeBeforeReading) {
    const std::string message =
        "battle terrain collision grid requires four GRD paths and a positive cell size";
    expectMessage([] { qz::battle::buildCollisionGrid(missing(3), 500.0); }, message);
    expectMessage([] { qz::battle::buildCollisionGrid(missing(5), 500.0); }, message);
    expectMessage([] { qz::battle::buildCollisionGrid(missing(4), 0.0); }, message);
}

// Each tile covers 87 by 47 cells, and two lie side by side in x and in z: 2 x 87 = 174, 2 x 47 =
// 94. The low bit of the slot picks the x half, the next bit the z half. Within a tile, file row r
// lands at z = 46 - r, so row 46 comes first.
TEST(CollisionGrid, JoinsTheFourTilesWithTheirRowsMirrored) {
    testsupport::TempFolder folder;
    std::vector<std::filesystem::path> paths;
    for (std::uint8_t slot = 0; slot < 4; ++slot) {
        qz::legacy3d::TerrainGrid tile = testsupport::blankTerrainGrid();
        testsupport::setGridCell(tile, 0, 46, static_cast<std::uint8_t>(10 + slot));  // byte 46 of the file
        testsupport::setGridCell(tile, 0, 0, static_cast<std::uint8_t>(20 + slot));
        paths.push_back(folder / ("T" + std::to_string(slot) + ".GRD"));
        writeBytes(paths.back(), testsupport::grdBytes(tile));
    }
    const qz::battle::CollisionGrid grid = qz::battle::buildCollisionGrid(paths, 500.0);
    ASSERT_TRUE(grid.valid);
    EXPECT_EQ(grid.tag, "DROSK.EXE:FUN_1000_9700:nonzero_GRD_5x5_four_substep_probe");
    EXPECT_EQ(grid.width, 174);
    EXPECT_EQ(grid.height, 94);
    EXPECT_EQ(grid.cellSize, 500.0);
    ASSERT_EQ(grid.cells.size(), 16356u);
    // z runs fastest: the 94 cells of one x are stored together. Cell (87, 47) is therefore at 87
    // x 94 + 47 = 8225.
    const auto cell = [&](int x, int z) { return grid.cells[static_cast<std::size_t>(x * 94 + z)]; };
    EXPECT_EQ(cell(0, 0), 10);    // slot 0, file byte 46
    EXPECT_EQ(cell(87, 0), 11);   // slot 1: high x, low z
    EXPECT_EQ(cell(0, 47), 12);   // slot 2: low x, high z
    EXPECT_EQ(cell(87, 47), 13);  // slot 3, file byte 46
    EXPECT_EQ(cell(0, 46), 20);   // file byte 0 ends its tile's rows
}

// A terrain model table whose records have the given vertical extents (model y) and footprint
// half-widths; every record is a box.
std::filesystem::path writeTerrainModels(const testsupport::TempFolder& folder,
                                         const std::vector<std::array<std::int16_t, 3>>& boxes) {
    testsupport::ModelTableSpec recipe;
    for (const auto& box : boxes)  // stored (x, y, z) shows as (x, z, y)
        recipe.records.push_back(testsupport::boxModelRecord(box[0], box[2], box[1], 3));
    const std::filesystem::path path = folder / "TERPCK.TBL";
    writeBytes(path, testsupport::writeModelTable(recipe).bytes);
    return path;
}

// The builder insists on four worlds, but only slot 0 receives entries, so ordinals and rows in a
// result can be traced to slot0 alone.
std::vector<std::filesystem::path> writeWorlds(const testsupport::TempFolder& folder,
                                               const std::vector<testsupport::WldEntrySpec>& slot0) {
    std::vector<std::filesystem::path> paths;
    for (int slot = 0; slot < 4; ++slot) {
        paths.push_back(folder / ("W" + std::to_string(slot) + ".WLD"));
        writeBytes(paths.back(),
                   testsupport::wldBytes(slot == 0 ? slot0 : std::vector<testsupport::WldEntrySpec>{}));
    }
    return paths;
}

// A model's height is twice its vertical half extent. 2 x 150 = 300 still makes a surface and 2 x
// 151 = 302 makes a footprint, so the limit itself belongs to the surfaces. The record with no x
// width ends up in neither list.
TEST(TerrainObjectCollision, SortsPlacementsIntoSurfacesAndFootprintsByHeight) {
    testsupport::TempFolder folder;
    // Record 0 is flat, 1 stands exactly 300 tall, 2 stands 302 tall (half extents 151).
    const auto models = writeTerrainModels(folder, {{{0, 50, 40}}, {{60, 150, 40}}, {{60, 151, 40}}});
    const auto worlds = writeWorlds(folder, {{0, 0, 0, 0}, {1, 1024, -512, 0}, {2, -512, 512, 0}});
    const qz::battle::TerrainObjectCollision collision =
        qz::battle::buildTerrainObjectCollision(models, worlds, 0.0, 86500.0, 0.0, 46500.0, 500.0);
    ASSERT_TRUE(collision.valid);
    EXPECT_EQ(collision.tag, "WLD_TERPCK_typed_surface_and_convex_footprint_collision_v2");
    ASSERT_EQ(collision.surfaces.size(), 1u);
    ASSERT_EQ(collision.footprints.size(), 1u);
    const qz::battle::TypedSurface& surface = collision.surfaces[0];
    EXPECT_EQ(surface.ordinal, 2);  // the flat model used number 1
    EXPECT_EQ(surface.recordId, 1);
    EXPECT_EQ(surface.height, 300.0);
    EXPECT_EQ(surface.kind, "original_GI_height_and_player_pitch_nonblocking");
    // (1024 + 44160) / 512 x 500 and (24000 + 512) / 512 x 500.
    EXPECT_EQ(surface.centerX, 44125.0);
    // The z axis is turned round: the placement's -512 enters as +512, giving 24512 / 512 = 47.875
    // cells and 47.875 x 500 = 23937.5.
    EXPECT_EQ(surface.centerZ, 23937.5);
    // The half extents keep the model's own numbers; the 500 / 512 scale applied to the centre
    // does not touch them.
    EXPECT_EQ(surface.halfExtentX, 60.0);
    EXPECT_EQ(surface.halfExtentZ, 40.0);
    const qz::battle::ConvexFootprint& footprint = collision.footprints[0];
    // Ordinals start at 1 and run on across both lists, while worldRow counts from 0 within its
    // file, so the third placement is ordinal 3 and row 2.
    EXPECT_EQ(footprint.ordinal, 3);
    EXPECT_EQ(footprint.worldSlot, 0u);
    EXPECT_EQ(footprint.worldRow, 2u);
    EXPECT_EQ(footprint.height, 302.0);
    // The box outline around its placement, corners counter-clockwise from the lowest x, z.
    const double cx = footprint.centerX;
    const double cz = footprint.centerZ;
    const std::vector<Point2> expected = {
        {cx - 60, cz - 40}, {cx + 60, cz - 40}, {cx + 60, cz + 40}, {cx - 60, cz + 40}};
    EXPECT_EQ(footprint.hull, expected);
}

// The table holds record 0 alone. The first three calls each break one argument: a single world,
// an x range from 1 to 1, a cell size of 0. The last has good arguments but places record 1.
TEST(TerrainObjectCollision, RefusesBadArgumentsAndUnknownRecords) {
    testsupport::TempFolder folder;
    const auto models = writeTerrainModels(folder, {{{60, 200, 40}}});
    const auto worlds = writeWorlds(folder, {{1, 0, 0, 0}});
    const std::string arguments =
        "battle terrain object collision requires TERPCK, four WLD paths, bounds, and cell size";
    expectMessage([&] { qz::battle::buildTerrainObjectCollision(models, {worlds[0]}, 0, 1, 0, 1, 500); },
                  arguments);
    expectMessage([&] { qz::battle::buildTerrainObjectCollision(models, worlds, 1, 1, 0, 1, 500); },
                  arguments);
    expectMessage([&] { qz::battle::buildTerrainObjectCollision(models, worlds, 0, 1, 0, 1, 0); }, arguments);
    expectMessage([&] { qz::battle::buildTerrainObjectCollision(models, worlds, 0, 1, 0, 1, 500); },
                  "battle terrain collision object record is out of range");
}

// (1, 0) and (2, 1) lie on edges, (1, 1) lies inside, and (0, 0.0005) merges with the origin,
// which leaves the four corners counter-clockwise.
TEST(ConvexHull, DropsCollinearPointsNearDuplicatesAndStartsAtTheLowestPoint) {
    const std::vector<Point2> square = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 0.0005}, {0, 2}, {1, 1}, {2, 1}};
    const std::vector<Point2> expected = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_EQ(qz::battle::convexHull2d(square), expected);
    // Two points that count as one, and a line, give no polygon.
    EXPECT_EQ(qz::battle::convexHull2d({{1, 1}, {1.0009, 0.9995}}).size(), 1u);
    // A line leaves two points, so a caller must check for three corners before treating the
    // result as an area. The merged pair above is about 0.00103 apart, so a plain distance limit
    // of 0.001 would have kept both.
    EXPECT_EQ(qz::battle::convexHull2d({{0, 0}, {1, 1}, {2, 2}, {3, 3}}).size(), 2u);
}

// Objects keep their index even when their kind names no record; queryObjects is a separate list
// of indices that leaves those out. With 8 records the usable kinds are 0 to 7, so 3 and 7 are
// listed, while 8 and 0xFFFF, read as -1, are not.
TEST(TerrainSceneCatalog, CopiesRecordsAndQueriesOnlyObjectsThatNameOne) {
    testsupport::TempFolder folder;
    const testsupport::BattleTerrainFiles files = testsupport::writeBattleTerrain(folder.path(), 2);
    // A kind no record has, and one that the signed word makes negative.
    std::vector<testsupport::WldEntrySpec> entries = {
        {3, 100, 200, 7}, {8, 0, 0, 0}, {0xFFFF, 5, 5, 0}, {7, -4, 9, 1}};
    auto worlds = files.worldPaths;
    worlds[1] = folder / "EXTRA.WLD";
    writeBytes(worlds[1], testsupport::wldBytes(entries));
    const qz::battle::TerrainSceneCatalog catalog =
        qz::battle::buildTerrainSceneCatalog(files.collisionSet, files.terrainModels, worlds);
    ASSERT_TRUE(catalog.valid);
    EXPECT_EQ(catalog.tag, "DROSK.EXE:242c+afd5+b0af+1e78:D5CE_scene_catalog");
    EXPECT_EQ(catalog.worldFileCount, 4u);
    EXPECT_EQ(catalog.records.size(), 8u);
    EXPECT_EQ(catalog.recordScaleShift.size(), 8u);
    const auto first = std::find_if(catalog.objects.begin(), catalog.objects.end(),
                                    [](const qz::battle::TerrainSceneObject& o) { return o.worldSlot == 1; });
    ASSERT_NE(first, catalog.objects.end());
    const std::uint64_t base = static_cast<std::uint64_t>(first - catalog.objects.begin());
    EXPECT_EQ(first->recordId, 3);
    EXPECT_EQ(first->flags, 0x10);
    EXPECT_EQ(first->oldX, 100);
    EXPECT_EQ(first->oldZ, 200);
    EXPECT_EQ(first->oldThird, 7);
    const auto queried = [&](std::uint64_t index) {
        return std::find(catalog.queryObjects.begin(), catalog.queryObjects.end(), index) !=
               catalog.queryObjects.end();
    };
    EXPECT_TRUE(queried(base));
    EXPECT_FALSE(queried(base + 1));  // kind 8: no record
    EXPECT_FALSE(queried(base + 2));  // kind -1
    EXPECT_TRUE(queried(base + 3));

    qz::battle::TerrainQuery query;
    query.valid = true;
    query.catalogPresent = true;
    // An index equal to the object count is one past the end. Both this call and the one for kind
    // 8 are turned away before anything is counted.
    EXPECT_FALSE(qz::battle::querySceneObject(catalog, 0, 0, query, catalog.objects.size(), 0).has_value());
    EXPECT_FALSE(qz::battle::querySceneObject(catalog, 0, 0, query, base + 1, 0).has_value());
    EXPECT_EQ(query.queriesMade, 0u);
    // Far from the object: counted, no contact. At its origin with a cached footprint out of range:
    // the reader's error makes the whole contact query invalid.
    EXPECT_FALSE(qz::battle::querySceneObject(catalog, 20000, 20000, query, base, 0).has_value());
    EXPECT_EQ(query.queriesMade, 1u);
    EXPECT_TRUE(query.valid);
    // (100, 200) is the object's own origin, so this query gets as far as reading the footprint.
    // The failure returns an empty result just as a miss does; only the cleared flags tell them
    // apart.
    EXPECT_FALSE(qz::battle::querySceneObject(catalog, 100, 200, query, base, 0x01FF).has_value());
    EXPECT_FALSE(query.valid);
    EXPECT_FALSE(query.catalogPresent);
}

TEST(TerrainSceneCatalog, RefusesWrongWorldCountsAndAShortModelTable) {
    testsupport::TempFolder folder;
    const testsupport::BattleTerrainFiles files = testsupport::writeBattleTerrain(folder.path(), 2);
    expectMessage([&] { qz::battle::buildTerrainSceneCatalog(files.collisionSet, files.terrainModels, {}); },
                  "original battle terrain scene requires exactly four WLD resources");
    const auto shortTable = writeTerrainModels(folder, {{{10, 10, 10}}});
    expectMessage(
        [&] { qz::battle::buildTerrainSceneCatalog(files.collisionSet, shortTable, files.worldPaths); },
        "TERPCK.TBL does not cover every TERPCK.GI collision record");
}

// A polygon of n corners is cut into n - 2 triangles, so six quads give 6 x 2 = 12. The builder
// wants records 0 and 1, and a table with one record is refused instead of giving a shorter list.
TEST(ProjectileProfiles, FanPolygonsIntoTrianglesWithSwappedAxes) {
    testsupport::TempFolder folder;
    const testsupport::BattleTerrainFiles files = testsupport::writeBattleTerrain(folder.path(), 2);
    const std::vector<qz::battle::ProjectileCollisionProfile> profiles =
        qz::battle::buildProjectileCollisionProfiles(files.projectileModels);
    ASSERT_EQ(profiles.size(), 2u);
    for (std::uint16_t id = 0; id < 2; ++id) {
        const qz::battle::ProjectileCollisionProfile& profile = profiles[id];
        EXPECT_TRUE(profile.valid);
        EXPECT_EQ(profile.recordId, id);
        EXPECT_EQ(profile.triangles.size(), 12u);  // six quads
        EXPECT_NE(profile.digest, 0u);
        EXPECT_EQ(profile.flagA, 1);
        EXPECT_EQ(profile.flagB, 0);
        EXPECT_EQ(profile.tag, "OTHPCK.TBL:record_" + std::to_string(id) + ":raw_polygon_triangles_xzy");
        EXPECT_EQ(profile.triangles[0].componentId, -1);
        EXPECT_EQ(profile.triangles[0].section, 5);
    }
    // Record 0 stores (x, y, z) = (+-6, +-6, +-30); its points are (x, z, y), so y spans 30.
    double maxY = 0.0;
    for (const auto& triangle : profiles[0].triangles)
        for (const auto& v : triangle.vertices)
            maxY = std::max(maxY, v.y);
    // Without the axis swap the largest y would be 6.
    EXPECT_EQ(maxY, 30.0);
    EXPECT_NE(profiles[0].digest, profiles[1].digest);

    testsupport::ModelTableSpec one;
    one.records.push_back(testsupport::boxModelRecord(4, 4, 4, 1));
    const auto path = folder / "ONE.TBL";
    writeBytes(path, testsupport::writeModelTable(one).bytes);
    expectMessage([&] { qz::battle::buildProjectileCollisionProfiles(path); },
                  "projectile collision profile record is out of range");
}

}  // namespace
