#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "gamedata/cockpit_minimap.h"
#include "tests/gamedata/cockpit/cockpit_test_util.h"
#include "tests/support/model_table_writer.h"
#include "tests/support/wld_writer.h"

namespace {

using testsupport::ModelCommandSpec;
using testsupport::ModelPartSpec;
using testsupport::ModelPrimitiveSpec;
using testsupport::ModelRecordSpec;
using testsupport::ModelVariantSpec;
using testsupport::WldEntrySpec;

// A ground point and a height; the model table stores (x, ground z, height) and the mesh's "xzy"
// order makes the height its y.
struct Corner {
    std::int16_t x = 0;
    std::int16_t z = 0;
    std::int16_t height = 0;
};

ModelRecordSpec recordOf(const std::vector<Corner>& corners,
                         const std::vector<std::vector<std::uint8_t>>& faces) {
    ModelRecordSpec record;
    for (const Corner& c : corners)
        record.vertices.push_back({c.x, c.z, c.height});
    ModelCommandSpec draw;
    for (const std::vector<std::uint8_t>& face : faces)
        draw.primitives.push_back(ModelPrimitiveSpec{0x81, {4, 4, 4, 4}, 0, face});
    record.parts.push_back(ModelPartSpec{0, {ModelVariantSpec{{draw}}}});
    return record;
}

ModelRecordSpec triangleRecord(Corner a, Corner b, Corner c) {
    return recordOf({a, b, c}, {{0, 1, 2}});
}

// A block standing on the ground, `half` to each side, `height` high.
ModelRecordSpec blockRecord(std::int16_t half, std::int16_t height) {
    std::vector<Corner> corners;
    for (int k = 0; k < 8; ++k) {
        corners.push_back({static_cast<std::int16_t>((k & 1) ? half : -half),
                           static_cast<std::int16_t>((k & 2) ? half : -half),
                           static_cast<std::int16_t>((k & 4) ? height : 0)});
    }
    return recordOf(corners,
                    {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}});
}

// A terrain 177152 units wide and flat in z gives placement cells of exactly 512 units, so an object
// placed at ground point (x, z) has the world entry (x - 44160, 24000 - z).
WldEntrySpec placedAt(std::uint16_t kind, std::int32_t x, std::int32_t z) {
    return WldEntrySpec{kind, x - 44160, 24000 - z, 0};
}

class MinimapFolder : public ::testing::Test {
  protected:
    CockpitMinimap build(const std::vector<ModelRecordSpec>& records,
                         const std::vector<WldEntrySpec>& objects) {
        testsupport::ModelTableSpec recipe;
        recipe.records = records;
        cockpittest::writeBytes(folder / "TERPCK.TBL", testsupport::writeModelTable(recipe).bytes);
        for (int k = 0; k < 4; ++k) {
            const std::filesystem::path path = folder / ("TILE" + std::to_string(k) + ".WLD");
            cockpittest::writeBytes(path, k == 1 ? testsupport::wldBytes(objects) : ByteImage{});
        }
        return buildCockpitMinimap(request());
    }

    CockpitMinimapRequest request() const {
        CockpitMinimapRequest r;
        for (int k = 0; k < 4; ++k)
            r.wldPaths.push_back(folder / ("TILE" + std::to_string(k) + ".WLD"));
        r.xEnd = 177152.0;
        r.modelTablePath = folder / "TERPCK.TBL";
        return r;
    }

    testsupport::TempFolder folder;
};

std::vector<std::pair<double, double>> positions(const CockpitMinimap& minimap) {
    std::vector<std::pair<double, double>> out;
    for (const MinimapCell& cell : minimap.cells)
        out.emplace_back(cell.x, cell.z);
    return out;
}

TEST(MinimapCellSize, FromTheTerrainBounds) {
    CockpitMinimapRequest r;
    r.xOrigin = -100.0;
    r.xEnd = 72.0;  // 172 wide, 92 deep: below one cell each
    r.zOrigin = 8.0;
    r.zEnd = 100.0;
    EXPECT_EQ(minimapPlacementCellSize(r), 1.0f);
    r.xOrigin = 0.0;
    r.xEnd = 17300.0;
    r.zOrigin = -9300.0;
    r.zEnd = 0.0;
    EXPECT_EQ(minimapPlacementCellSize(r), 100.0f);
    r.xEnd = 177152.0;
    r.zEnd = r.zOrigin;
    EXPECT_EQ(minimapPlacementCellSize(r), 512.0f);
}

TEST_F(MinimapFolder, TriangleCoversGridPointsOnItsEdges) {
    // World corners (0, 1000), (1000, 1000), (0, 0) once mirrored about the centre: the hypotenuse
    // passes exactly through (500, 500).
    const CockpitMinimap minimap =
        build({triangleRecord({0, 0, 0}, {1000, 0, 0}, {0, 1000, 0})}, {placedAt(0, 500, 500)});
    ASSERT_TRUE(minimap.ok) << minimap.status;
    EXPECT_EQ(minimap.status, "");
    EXPECT_EQ(minimap.method, "WLD_TERPCK_projected_triangle_raster_surface_flat_mountain_height_bands");
    const std::vector<std::pair<double, double>> expected = {{0, 0},     {0, 500},    {0, 1000},
                                                             {500, 500}, {500, 1000}, {1000, 1000}};
    EXPECT_EQ(positions(minimap), expected);
    for (const MinimapCell& cell : minimap.cells)
        EXPECT_EQ(cell.band, 0);
    EXPECT_EQ(minimap.bandCells, (std::array<std::uint64_t, 4>{6, 0, 0, 0}));
    // Height 0: neither flat nor mountain, yet drawn.
    EXPECT_EQ(minimap.flatObjects, 0u);
    EXPECT_EQ(minimap.mountainObjects, 0u);
}

TEST_F(MinimapFolder, DegenerateTrianglesAndEmptyMeshesCoverNothing) {
    const CockpitMinimap minimap =
        build({triangleRecord({0, 0, 0}, {500, 500, 50}, {1000, 1000, 0}), recordOf({}, {})},
              {placedAt(0, 2000, 2000), placedAt(1, 0, 0)});
    ASSERT_TRUE(minimap.ok) << minimap.status;
    EXPECT_TRUE(minimap.cells.empty());
    EXPECT_EQ(minimap.flatObjects, 1u);  // 50 high
}

TEST_F(MinimapFolder, HeightBands) {
    // 300 high is flat: band 0 everywhere; 301 is a mountain whose top face reaches band 3.
    for (const std::int16_t height : {std::int16_t{300}, std::int16_t{301}}) {
        const CockpitMinimap minimap = build({blockRecord(500, height)}, {placedAt(0, 1000, 1000)});
        ASSERT_TRUE(minimap.ok) << minimap.status;
        ASSERT_EQ(minimap.cells.size(), 9u);  // 500 .. 1500 both ways, edges included
        EXPECT_EQ(minimap.cells.front().x, 500.0);
        EXPECT_EQ(minimap.cells.front().z, 500.0);
        EXPECT_EQ(minimap.cells.back().x, 1500.0);
        EXPECT_EQ(minimap.cells.back().z, 1500.0);
        const bool mountain = height > 300;
        for (const MinimapCell& cell : minimap.cells)
            EXPECT_EQ(cell.band, mountain ? 3 : 0);
        EXPECT_EQ(minimap.flatObjects, mountain ? 0u : 1u);
        EXPECT_EQ(minimap.mountainObjects, mountain ? 1u : 0u);
        EXPECT_EQ(minimap.multiBandMountains, mountain ? 1u : 0u);  // bottom 0, top 3
        EXPECT_EQ(minimap.allBandMountains, 0u);
    }
}

TEST_F(MinimapFolder, SlopeReachesEveryBand) {
    // A slope rising from x = 0 to 800 units at x = 4000: the band follows x / 4000.
    const ModelRecordSpec slope = triangleRecord({0, 0, 0}, {4000, 0, 800}, {0, 4000, 0});
    const CockpitMinimap minimap = build({slope}, {placedAt(0, 2000, 2000)});
    ASSERT_TRUE(minimap.ok) << minimap.status;
    // World corners (0, 4000), (4000, 4000), (0, 0): the cells with 0 <= x <= z <= 4000.
    std::vector<MinimapCell> expected;
    for (int j = 0; j <= 8; ++j) {
        const std::uint8_t band = static_cast<std::uint8_t>(j < 2 ? 0 : j < 4 ? 1 : j < 6 ? 2 : 3);
        for (int i = j; i <= 8; ++i)
            expected.push_back({500.0 * j, 500.0 * i, band});
    }
    EXPECT_EQ(minimap.cells, expected);
    EXPECT_EQ(minimap.bandCells, (std::array<std::uint64_t, 4>{17, 13, 9, 6}));
    EXPECT_EQ(minimap.mountainObjects, 1u);
    EXPECT_EQ(minimap.multiBandMountains, 1u);
    EXPECT_EQ(minimap.allBandMountains, 1u);
}

TEST_F(MinimapFolder, OverlapKeepsTheHighestBandAndCellsStaySorted) {
    // A flat block and a mountain share cells; the raster is sorted by x, then z, whatever the order
    // in which the objects came.
    const CockpitMinimap minimap =
        build({blockRecord(500, 100), blockRecord(500, 900)},
              {placedAt(0, 3000, 1000), placedAt(1, 2500, 1000), placedAt(0, 0, 0)});
    ASSERT_TRUE(minimap.ok) << minimap.status;
    EXPECT_EQ(minimap.flatObjects, 2u);
    EXPECT_EQ(minimap.mountainObjects, 1u);
    for (std::size_t k = 1; k < minimap.cells.size(); ++k) {
        const MinimapCell& a = minimap.cells[k - 1];
        const MinimapCell& b = minimap.cells[k];
        EXPECT_TRUE(a.x < b.x || (a.x == b.x && a.z < b.z));
    }
    for (const MinimapCell& cell : minimap.cells) {
        const bool underMountain = cell.x >= 2000 && cell.x <= 3000 && cell.z >= 500 && cell.z <= 1500;
        EXPECT_EQ(cell.band, underMountain ? 3 : 0) << cell.x << "," << cell.z;
    }
    EXPECT_EQ(minimap.cells.size(), 12u + 9u);  // the two blocks side by side, and the one at (0, 0)
}

TEST_F(MinimapFolder, Failures) {
    const ModelRecordSpec block = blockRecord(500, 100);
    CockpitMinimap minimap = build({block}, {placedAt(1, 0, 0)});
    EXPECT_FALSE(minimap.ok);
    EXPECT_EQ(minimap.status, "campaign cockpit minimap TERPCK record is out of range");
    EXPECT_TRUE(minimap.cells.empty());
    ASSERT_TRUE(build({block}, {placedAt(0, 0, 0)}).ok);

    CockpitMinimapRequest r = request();
    r.wldPaths.pop_back();
    EXPECT_EQ(buildCockpitMinimap(r).status, "campaign cockpit minimap requires TERPCK and four WLD tiles");
    r = request();
    r.wldPaths.push_back(r.wldPaths.front());
    EXPECT_EQ(buildCockpitMinimap(r).status, "campaign cockpit minimap requires TERPCK and four WLD tiles");
    r = request();
    r.modelTablePath.clear();
    EXPECT_EQ(buildCockpitMinimap(r).status, "campaign cockpit minimap requires TERPCK and four WLD tiles");
    r = request();
    r.wldPaths[2] = folder / "TILE9.WLD";
    EXPECT_EQ(buildCockpitMinimap(r).status, "could not open file: " + (folder / "TILE9.WLD").string());
    r = request();
    r.xEnd = std::numeric_limits<double>::infinity();
    EXPECT_EQ(buildCockpitMinimap(r).status, "campaign cockpit minimap coordinates are out of range");
    r.xEnd = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(buildCockpitMinimap(r).status, "campaign cockpit minimap coordinates are out of range");

    // Many large objects on one spot: the raster gives up instead of testing points without end. Each
    // of these blocks tests 2 x 2 x 129 x 129 points (two faces seen from above).
    build({blockRecord(32000, 900)}, std::vector<WldEntrySpec>(2, placedAt(0, 0, 0)));
    EXPECT_TRUE(buildCockpitMinimap(request(), 2 * 4 * 129 * 129).ok);
    minimap = buildCockpitMinimap(request(), 2 * 4 * 129 * 129 - 1);
    EXPECT_FALSE(minimap.ok);
    EXPECT_EQ(minimap.status, "campaign cockpit minimap raster exceeds its work limit");
}

}  // namespace
