/*
 * Pins down the integer arithmetic of the terrain collision query on records built in memory. A
 * query subtracts the origin, shifts the difference, compares it with the half extents, and only
 * inside that box tests a cached footprint and then the others in order. The later tests take the
 * helpers one at a time: the convex edge test, the height on a plane, coordinate scaling and the
 * slope by heading. Many cases sit at the limits of 16 or 32 bits, because wrapping, saturation
 * and rounding are part of the expected results.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "gamedata/terrain_collision_query.h"
#include "tests/gamedata/legacy3d/parse_error_text.h"
#include "tests/support/terpck_writer.h"

namespace {

using namespace qz::legacy3d;
using legacy3dtest::parseErrorText;

// Goes through the writer's recipe type so that footprints made by rectangleFootprint can be
// queried without writing a file.
TerpckSubrecord subrecordOf(const testsupport::TerpckSubrecordSpec& recipe) {
    TerpckSubrecord sub;
    sub.heightScale = recipe.heightScale;
    sub.slope = recipe.slope;
    sub.slopeDirection = recipe.slopeDirection;
    sub.edges = recipe.edges;
    sub.edgeCount = static_cast<std::uint8_t>(recipe.edges.size());
    sub.baseHeight = recipe.baseHeight;
    sub.plane = recipe.plane;
    return sub;
}

TerpckSubrecord withEdges(std::vector<TerpckEdge> edges) {
    TerpckSubrecord sub;
    // The count has to be taken before the move, which leaves edges with no size to rely on.
    sub.edgeCount = static_cast<std::uint8_t>(edges.size());
    sub.edges = std::move(edges);
    return sub;
}

// Two footprints side by side along x: [-20, 0] and [1, 20], both z in [-10, 10].
TerpckCollisionRecord twoFootprintRecord() {
    TerpckCollisionRecord record;
    // The half extents enclose both footprints, so at shift 0 a point in either of them also
    // passes the box test.
    record.halfX = 20;
    record.halfZ = 10;
    record.subrecords.push_back(subrecordOf(testsupport::rectangleFootprint(-20, -10, 0, 10, 0)));
    record.subrecords.push_back(subrecordOf(testsupport::rectangleFootprint(1, -10, 20, 10, 0)));
    record.subrecordCount = 2;
    return record;
}

TEST(TerrainCollisionQuery, LocalAndAbsoluteCoordinates) {
    TerpckCollisionRecord record = twoFootprintRecord();
    record.halfX = 100;
    record.halfZ = 100;
    // An arithmetic shift rounds toward minus infinity.
    TerrainCollisionQuery q = queryTerrainCollision(record, 993, 1009, 1000, 1000, 2, std::nullopt);
    EXPECT_EQ(q.dx, -7);
    EXPECT_EQ(q.dz, 9);
    EXPECT_EQ(q.localX, -2);
    EXPECT_EQ(q.localZ, 2);
    EXPECT_EQ(q.absX, 2);
    EXPECT_EQ(q.absZ, 2);
    EXPECT_TRUE(q.insideBox);
    EXPECT_EQ(q.hit, std::optional<std::uint64_t>(0));

    q = queryTerrainCollision(record, -7, 5, 0, 0, 0, std::nullopt);
    EXPECT_EQ(q.localX, -7);
    EXPECT_EQ(q.absX, 7);

    // Shifts by 31 or more leave the sign alone; the difference wraps in 32 bits.
    q = queryTerrainCollision(record, -5, 5, 0, 0, 200, std::nullopt);
    // -5 shifted by 31 is -1 and 5 shifted by 31 is 0.
    EXPECT_EQ(q.localX, -1);
    EXPECT_EQ(q.localZ, 0);
    q = queryTerrainCollision(record, std::numeric_limits<std::int32_t>::max(), 0, -1, 0, 0, std::nullopt);
    EXPECT_EQ(q.dx, std::numeric_limits<std::int32_t>::min());
    // The absolute value saturates. Were it to stay at the negative minimum, it would compare as
    // smaller than the half width and the point would count as inside.
    EXPECT_EQ(q.absX, std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(q.insideX);
}

TEST(TerrainCollisionQuery, HalfExtentsBoundTheBox) {
    TerpckCollisionRecord record = twoFootprintRecord();
    record.halfX = 10;
    struct Case {
        std::int32_t x, z;
        bool insideX, insideZ;
    };
    // At x = 11 insideZ is false although z = 0 is in range: once x fails, z is not judged. The
    // bound itself, 10 on either side, is inside.
    for (const Case c : {Case{10, 0, true, true}, Case{-10, 10, true, true}, Case{11, 0, false, false},
                         Case{-11, 0, false, false}, Case{0, 11, true, false}, Case{0, -11, true, false}}) {
        const TerrainCollisionQuery q = queryTerrainCollision(record, c.x, c.z, 0, 0, 0, std::nullopt);
        EXPECT_EQ(q.insideX, c.insideX) << c.x << ", " << c.z;
        EXPECT_EQ(q.insideZ, c.insideZ) << c.x << ", " << c.z;
        EXPECT_EQ(q.insideBox, c.insideX && c.insideZ);
        if (!q.insideBox) {
            EXPECT_EQ(q.tests, 0u);
            EXPECT_FALSE(q.hit.has_value());
        }
    }
    // Even a distance of 0 is greater than -1, so a negative half width contains nothing.
    record.halfX = -1;
    EXPECT_FALSE(queryTerrainCollision(record, 0, 0, 0, 0, 0, std::nullopt).insideX);
}

// The scan's shortcut must give the query's own insideX at every edge: the bound itself, the
// rounding of the shift, the wrap of the difference, |INT32_MIN| and a negative half width.
TEST(TerrainCollisionQuery, HalfWidthShortcutAgreesWithTheQuery) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        std::int16_t halfX;
        std::int32_t x, originX;
        std::uint8_t shift;
        bool inside;
    };
    // With shift 2, 43 becomes 10 and 44 becomes 11, while -40 becomes -10 and -41 becomes -11, so
    // the two sides are not symmetric before the shift. In the case named wrapped close, the
    // minimum less the maximum wraps to 1, which is well inside 100.
    for (const Case c :
         {Case{"on the bound", 10, 1010, 1000, 0, true}, Case{"one past the bound", 10, 1011, 1000, 0, false},
          Case{"on the far bound", 10, 990, 1000, 0, true},
          Case{"one short of the far bound", 10, 989, 1000, 0, false},
          Case{"shifted onto the bound", 10, 43, 0, 2, true},
          Case{"shifted past the bound", 10, 44, 0, 2, false},
          Case{"shifted onto the far bound", 10, -40, 0, 2, true},
          Case{"rounded toward minus infinity, past it", 10, -41, 0, 2, false},
          Case{"a shift of 31 keeps the sign", 0, -5, 0, 200, false},
          Case{"wrapped to INT32_MIN", 100, kMax, -1, 0, false},
          Case{"wrapped close", 100, kMin, kMax, 0, true},
          Case{"a negative half width", -1, 0, 0, 0, false}}) {
        TerpckCollisionRecord record = twoFootprintRecord();
        record.halfX = c.halfX;
        EXPECT_EQ(insideCollisionHalfX(record, c.x, c.originX, c.shift), c.inside) << c.name;
        EXPECT_EQ(queryTerrainCollision(record, c.x, 0, c.originX, 0, c.shift, std::nullopt).insideX,
                  c.inside)
            << c.name;
    }
}

TEST(TerrainCollisionQuery, SolidBoxesAndEmptyRecords) {
    TerpckCollisionRecord record = twoFootprintRecord();
    record.solidBox = 1;
    // x = 15 lies in the second footprint and the cache names it, yet the hit is 0: a solid box
    // answers for the record before any footprint or cache is looked at.
    TerrainCollisionQuery q = queryTerrainCollision(record, 15, 0, 0, 0, 0, std::uint8_t{1});
    EXPECT_TRUE(q.solid);
    EXPECT_EQ(q.hit, std::optional<std::uint64_t>(0));
    EXPECT_EQ(q.tests, 0u);
    EXPECT_FALSE(q.cacheTried);
    // With no subrecord left there is no index to report, so the record is not solid even though
    // solidBox is still 1.
    record.subrecords.clear();
    q = queryTerrainCollision(record, 15, 0, 0, 0, 0, std::nullopt);
    EXPECT_TRUE(q.insideBox);
    EXPECT_FALSE(q.solid);
    EXPECT_FALSE(q.hit.has_value());
}

TEST(TerrainCollisionQuery, CachedFootprints) {
    const TerpckCollisionRecord record = twoFootprintRecord();
    struct Case {
        std::int32_t x;
        std::optional<std::uint8_t> cached;
        std::optional<std::uint64_t> hit;
        std::uint64_t tests;
        bool cacheHit;
    };
    // The count includes the cached test. For x = 15 with cache 0, footprint 0 fails as the cache,
    // fails again in the scan, and footprint 1 then hits: 3 tests. For x = -5 with cache 1, the
    // cache fails and footprint 0 hits: 2 tests. x = 0 is on the edge of footprint 0 and hits at
    // once.
    const Case cases[] = {
        {15, std::nullopt, 1, 2, false},
        {15, 1, 1, 1, true},   // a repeated query on one footprint: one test
        {15, 0, 1, 3, false},  // the missed cache is tested again in the scan
        {-5, 1, 0, 2, false},
        {0, std::nullopt, 0, 1, false},
    };
    for (const Case& c : cases) {
        const TerrainCollisionQuery q = queryTerrainCollision(record, c.x, 0, 0, 0, 0, c.cached);
        EXPECT_EQ(q.hit, c.hit) << c.x;
        EXPECT_EQ(q.tests, c.tests) << c.x;
        EXPECT_EQ(q.cacheTried, c.cached.has_value());
        EXPECT_EQ(q.cacheHit, c.cacheHit);
    }
    // A point in the box but in neither footprint (the gap between 0 and 1 is not a gap in integer
    // points, so use a narrower second footprint).
    TerpckCollisionRecord gap = record;
    gap.subrecords[1] = subrecordOf(testsupport::rectangleFootprint(5, -10, 20, 10, 0));
    // x = 3 falls between 0 and 5. The cached footprint 1 is tested, then 0 and 1 in the scan,
    // which makes 3 tests without a hit.
    const TerrainCollisionQuery miss = queryTerrainCollision(gap, 3, 0, 0, 0, 0, std::uint8_t{1});
    EXPECT_FALSE(miss.hit.has_value());
    EXPECT_EQ(miss.tests, 3u);
    // The record has subrecords 0 and 1 only, so a cached index of 2 is an error and is not
    // treated as a miss.
    EXPECT_EQ(parseErrorText([&] { queryTerrainCollision(record, 15, 0, 0, 0, 0, std::uint8_t{2}); }),
              "TERPCK.GI cached collision subrecord index is out of range");
    // Outside the box the cache is never looked at.
    EXPECT_EQ(parseErrorText([&] { queryTerrainCollision(record, 99, 0, 0, 0, 0, std::uint8_t{2}); }),
              "<no error>");
}

TEST(TerrainCollisionQuery, ConvexEdgesWrapTo16Bits) {
    const TerpckSubrecord square = subrecordOf(testsupport::rectangleFootprint(-10, -10, 10, 10, 0));
    EXPECT_TRUE(isInsideConvexEdges(square, 10, -10));  // edges belong to the footprint
    EXPECT_FALSE(isInsideConvexEdges(square, 11, 0));
    EXPECT_FALSE(isInsideConvexEdges(square, 0, -11));
    // A footprint without edges contains nothing, not everything.
    EXPECT_FALSE(isInsideConvexEdges(TerpckSubrecord{}, 0, 0));
    TerpckSubrecord tooMany = square;
    // An edge of zeros gives a product of 0, which counts as inside, and the square's own four
    // edges contain (0, 0). The refusal therefore comes from the number of edges alone.
    tooMany.edges.resize(33, TerpckEdge{0, 0, 0, 0});
    EXPECT_FALSE(isInsideConvexEdges(tooMany, 0, 0));
    // A half-plane x <= 32767 around px = 32767: -32768 - 32767 wraps to 1, outside.
    const TerpckSubrecord edge = withEdges({TerpckEdge{1, 0, 32767, 0}});
    EXPECT_TRUE(isInsideConvexEdges(edge, 32767, 0));
    EXPECT_FALSE(isInsideConvexEdges(edge, -32768, 0));
    // Products of full-range values and their sum are exact (2^31 would overflow 32 bits).
    const TerpckSubrecord corner = withEdges({TerpckEdge{-32768, -32768, 0, 0}});
    EXPECT_TRUE(isInsideConvexEdges(corner, 0, 0));
    EXPECT_FALSE(isInsideConvexEdges(corner, -32768, -32768));
}

TEST(TerrainCollisionQuery, PlaneHeight) {
    TerpckSubrecord ramp;
    ramp.plane = TerpckPlane{-128, 0, -400, 0};
    ramp.heightScale = 128;
    ramp.baseHeight = 10;
    EXPECT_EQ(terrainPlaneHeight(ramp, -400, 0), 10);
    // x = 400 is 800 away from the plane's point: 800 x 128 x 128 = 13107200, whose bits from 16
    // up give 200, and the base adds 10. The plane has no z part, so the 77 below changes nothing.
    EXPECT_EQ(terrainPlaneHeight(ramp, 400, 0), 210);
    EXPECT_EQ(terrainPlaneHeight(ramp, 0, 77), 110);
    // Below the plane's point the product turns negative: bits 16..31 of 2^32 - 16384 are 0xFFFF.
    EXPECT_EQ(terrainPlaneHeight(ramp, -401, 0), static_cast<std::uint16_t>(0xFFFF + 10));
    // Wrapping 32-bit products: 255 x (32767 x 32767 + 32767 x 32767) keeps its low 32 bits.
    TerpckSubrecord steep;
    steep.plane = TerpckPlane{32767, 32767, 0, 0};
    steep.heightScale = 255;
    steep.baseHeight = 0xFFFF;
    // Worked out unsigned, so that the wrap is well defined: s = 2147352578 still fits in 32 bits,
    // while 255 times s does not and keeps its low bits.
    const std::uint32_t s = 2u * 32767u * 32767u;
    const std::uint32_t p = 255u * s;
    EXPECT_EQ(terrainPlaneHeight(steep, -32767, -32767), static_cast<std::uint16_t>((p >> 16) + 0xFFFF));
}

TEST(TerrainCollisionQuery, ScaleCoordinate) {
    struct Case {
        std::uint16_t value;
        std::uint8_t shift;
        std::int32_t base, result;
    };
    // The value is read as signed 16 bits: 0xFFFF is -1, and -1 shifted by 4 is -16. A shift of 32
    // or more leaves just the base. In the last case 0x7FFF0000 plus the maximum wraps to -65537.
    for (const Case c :
         {Case{5, 0, 100, 105}, Case{5, 3, 100, 140}, Case{0xFFFF, 4, 0, -16},
          Case{0x8000, 16, 0, std::numeric_limits<std::int32_t>::min()},
          Case{1, 31, 0, std::numeric_limits<std::int32_t>::min()}, Case{7, 32, 9, 9}, Case{7, 255, -3, -3},
          Case{0x7FFF, 16, std::numeric_limits<std::int32_t>::max(), -65537}}) {
        EXPECT_EQ(scaleCoordinate(c.value, c.shift, c.base), c.result) << c.value << " << " << int(c.shift);
    }
}

TEST(TerrainCollisionQuery, SlopeByHeading) {
    TerpckSubrecord sub;
    sub.slope = 64;
    sub.slopeDirection = 0;
    // The second and third arguments are compared with the along and across results as signed
    // bytes: a result above its argument gives 0x0100, an equal one 0 and a smaller one 0xFF00.
    // Here along 64 is above 0 and across equals 0.
    TerrainSlope slope = terrainSlopeBytes(sub, 0, 0, 0);
    EXPECT_EQ(slope.along, 64);
    EXPECT_EQ(slope.across, 0);
    EXPECT_EQ(slope.alongSign, 0x0100);
    EXPECT_EQ(slope.acrossSign, 0);
    // Headings have 256 steps to a full turn, so 128 faces the other way and the same slope comes
    // out negated.
    slope = terrainSlopeBytes(sub, 0, 0, 128);
    EXPECT_EQ(slope.along, 192);  // -64 as a signed byte
    EXPECT_EQ(slope.alongSign, 0xFF00);
    slope = terrainSlopeBytes(sub, 0, 0, 192);  // the slope a quarter turn to the left
    EXPECT_EQ(slope.along, 0);
    EXPECT_EQ(slope.across, 64);
    // Across is -64 here, compared with the argument 64, so its sign word is the one for smaller.
    slope = terrainSlopeBytes(sub, 0, 64, 64);
    EXPECT_EQ(slope.across, 192);
    EXPECT_EQ(slope.acrossSign, 0xFF00);

    sub.slope = 200;
    sub.slopeDirection = 10;
    slope = terrainSlopeBytes(sub, 0x80, 0x7F, 0);
    // along: (64 - 10) x 200 = 10800 >> 6 = 168; across: |10 - 64| = 54, (64 - 54) x 200 >> 6 = 31.
    EXPECT_EQ(slope.along, 168);
    EXPECT_EQ(slope.across, 31);
    EXPECT_EQ(slope.alongSign, 0x0100);   // -88 > -128
    EXPECT_EQ(slope.acrossSign, 0xFF00);  // 31 < 127
    sub.slopeDirection = 128;             // |128| = 128: (64 - 128) wraps to 65472
    slope = terrainSlopeBytes(sub, 0, 0, 0);
    // 65472 x 200 keeps 52736 in 16 bits; shifted by 6 that is 824, whose low byte is 56.
    EXPECT_EQ(slope.along, static_cast<std::uint8_t>(static_cast<std::uint16_t>(65472u * 200u) >> 6));
}

}  // namespace
