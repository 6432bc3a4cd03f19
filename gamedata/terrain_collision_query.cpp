/*
 * Tests a point against one placed collision record in integer arithmetic, and derives height,
 * slope and scaled coordinates from footprint data. A query narrows step by step: offset from the
 * origin, shift into model units, box test, then the edge tests of single footprints. The height
 * and slope functions take one footprint, such as the one whose index a query leaves in `hit`. No
 * state is kept between calls, so a footprint to be tried first has to be passed in.
 */
#include "gamedata/terrain_collision_query.h"

#include <limits>

#include "gamedata/legacy3d_parse_error.h"
#include "gamedata/terrain_collision.h"

namespace qz::legacy3d {
namespace {

std::int16_t wrappingDifference16(std::int16_t a, std::int16_t b) {
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(static_cast<std::uint16_t>(a) - static_cast<std::uint16_t>(b)));
}

// Takes the byte as a signed angle and drops the sign: 200 stands for -56 and gives 56, while 128
// stays 128.
std::uint8_t byteMagnitude(std::uint8_t u) {
    return u < 128 ? u : static_cast<std::uint8_t>(256 - u);
}

// The old 1/64-step cosine: the low byte of (((64 - |angle|) mod 2^16) x m mod 2^16) >> 6.
std::uint8_t slopeComponent(std::uint8_t angle, std::uint8_t magnitude) {
    // At angle 128 this is 64 - 128, kept as 65472. With magnitude 10 the product wraps to 64896,
    // the shift gives 1014 and the low byte is 246, which is -10 as a signed byte. Angle 0 gives
    // 10 and angle 64 gives 0.
    const std::uint16_t t = static_cast<std::uint16_t>(64 - byteMagnitude(angle));
    const std::uint16_t product = static_cast<std::uint16_t>(static_cast<std::uint32_t>(t) * magnitude);
    return static_cast<std::uint8_t>(product >> 6);
}

// Both bytes are compared as signed: 246 counts as -10 and so lies below 5.
std::uint16_t compareSigned(std::uint8_t value, std::uint8_t reference) {
    const std::int8_t v = static_cast<std::int8_t>(value);
    const std::int8_t r = static_cast<std::int8_t>(reference);
    if (v < r)
        return 0xFF00;
    if (v > r)
        return 0x0100;
    return 0;
}

}  // namespace

TerrainCollisionQuery queryTerrainCollision(const TerpckCollisionRecord& record, std::int32_t x,
                                            std::int32_t z, std::int32_t originX, std::int32_t originZ,
                                            std::uint8_t scaleShift,
                                            std::optional<std::uint8_t> cachedFootprint) {
    TerrainCollisionQuery q;
    q.dx = wrappingDifference(x, originX);
    q.dz = wrappingDifference(z, originZ);
    // The shift comes before the magnitude, so the two sides differ: with a shift of 3 an offset
    // of 100 becomes 12, but -100 becomes -13. A half width of 12 holds the first and not the
    // second.
    q.localX = arithmeticShiftRight(q.dx, scaleShift);
    q.localZ = arithmeticShiftRight(q.dz, scaleShift);
    q.absX = saturatingAbs(q.localX);
    q.absZ = saturatingAbs(q.localZ);
    q.insideX = q.absX <= static_cast<std::int32_t>(record.halfX);
    if (!q.insideX)
        return q;
    q.insideZ = q.absZ <= static_cast<std::int32_t>(record.halfZ);
    if (!q.insideZ)
        return q;
    q.insideBox = true;
    // Tested before the solid flag, so that a hit of 0 always names an existing footprint.
    if (record.subrecords.empty())
        return q;
    if (record.solidBox != 0) {
        q.solid = true;
        q.hit = 0;
        return q;
    }
    // The footprint tests see the local point as the old 16-bit words.
    const std::int16_t px = static_cast<std::int16_t>(static_cast<std::uint32_t>(q.localX) & 0xFFFFu);
    // Both magnitudes have passed a 16-bit half width, so the narrowing loses nothing.
    const std::int16_t pz = static_cast<std::int16_t>(static_cast<std::uint32_t>(q.localZ) & 0xFFFFu);
    if (cachedFootprint) {
        const std::uint8_t c = *cachedFootprint;
        if (c >= record.subrecords.size()) {
            throw ParseError("TERPCK.GI cached collision subrecord index is out of range");
        }
        ++q.tests;
        q.cacheTried = true;
        if (isInsideConvexEdges(record.subrecords[c], px, pz)) {
            q.cacheHit = true;
            q.hit = c;
            return q;
        }
    }
    // A cached footprint that missed is tested again here and counted twice. Where footprints
    // overlap, the lowest index wins unless the cached one already held the point.
    for (std::size_t i = 0; i < record.subrecords.size(); ++i) {
        ++q.tests;
        if (isInsideConvexEdges(record.subrecords[i], px, pz)) {
            q.hit = i;
            return q;
        }
    }
    return q;
}

bool isInsideConvexEdges(const TerpckSubrecord& sub, std::int16_t x, std::int16_t z) {
    if (sub.edges.empty() || sub.edges.size() > kTerpckEdgeLimit)
        return false;
    // One edge with the point on its outer side settles it. For normal (1, 0) through x = 10, a
    // point at x = 12 gives 2 and is outside; x = 10 gives 0 and still counts as inside. Each
    // product fits 32 bits, but two of 2^30 would overflow as a sum, hence the 64-bit terms.
    for (const TerpckEdge& edge : sub.edges) {
        // The differences wrap to 16 bits as in the old code; the products and their sum are exact.
        const std::int64_t side =
            static_cast<std::int64_t>(static_cast<std::int32_t>(wrappingDifference16(x, edge.px)) * edge.nx) +
            static_cast<std::int64_t>(static_cast<std::int32_t>(wrappingDifference16(z, edge.pz)) * edge.nz);
        if (side > 0)
            return false;
    }
    return true;
}

std::uint16_t terrainPlaneHeight(const TerpckSubrecord& sub, std::int16_t x, std::int16_t z) {
    // Wrapping 32-bit sums and products, as the old code computes them; only bits 16..31 count.
    const std::int32_t termA = static_cast<std::int32_t>(sub.plane.a) * wrappingDifference16(sub.plane.px, x);
    const std::int32_t termB = static_cast<std::int32_t>(sub.plane.b) * wrappingDifference16(sub.plane.pz, z);
    const std::uint32_t s = static_cast<std::uint32_t>(termA) + static_cast<std::uint32_t>(termB);
    const std::uint32_t p = static_cast<std::uint32_t>(sub.heightScale) * s;
    // The shift is unsigned, yet negative heights come out right modulo 2^16: p = 0xFFFE0000 gives
    // 0xFFFE, and with a base of 100 the result is 98.
    return static_cast<std::uint16_t>((p >> 16) + sub.baseHeight);
}

std::int32_t scaleCoordinate(std::uint16_t value, std::uint8_t scaleShift, std::int32_t base) {
    // The sign is extended before the shift: 0xFFFE with shift 4 and base 100 gives 100 - 32 = 68.
    const std::uint32_t widened =
        static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(value)));
    // Multiplying by 2^32 or more leaves nothing in 32 bits.
    const std::uint32_t scaled = scaleShift >= 32 ? 0u : widened << scaleShift;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) + scaled);
}

TerrainSlope terrainSlopeBytes(const TerpckSubrecord& sub, std::uint8_t refAlong, std::uint8_t refAcross,
                               std::uint8_t heading) {
    // The byte wraps as the angle does, and across is the same slope a quarter turn (64) on.
    // Direction 64 seen from heading 0 with slope 10 gives along 0 and across 10.
    const std::uint8_t d = static_cast<std::uint8_t>(sub.slopeDirection - heading);
    TerrainSlope slope;
    slope.along = slopeComponent(d, sub.slope);
    slope.across = slopeComponent(static_cast<std::uint8_t>(d - 64), sub.slope);
    slope.alongSign = compareSigned(slope.along, refAlong);
    slope.acrossSign = compareSigned(slope.across, refAcross);
    return slope;
}

}  // namespace qz::legacy3d
