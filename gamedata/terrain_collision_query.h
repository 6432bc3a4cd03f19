#pragma once
// The integer queries the battle runs against a terrain collision record: which footprint of an
// object holds a point, the height of a footprint there, the scaling back to world units and the
// slope seen along a heading. They reproduce the old game's 16-bit arithmetic, wrap-arounds
// included; they allocate nothing and never throw except for a cached footprint out of range.
#include <cstdint>
#include <limits>
#include <optional>

#include "gamedata/terrain_collision_records.h"

namespace qz::legacy3d {

struct TerrainCollisionQuery {
    std::int32_t dx = 0;
    std::int32_t dz = 0;
    std::int32_t localX = 0;  // after the scale shift
    std::int32_t localZ = 0;
    std::int32_t absX = 0;
    std::int32_t absZ = 0;
    bool insideX = false;
    bool insideZ = false;
    bool insideBox = false;
    bool solid = false;
    bool cacheTried = false;
    bool cacheHit = false;
    std::uint64_t tests = 0;  // footprint tests made
    std::optional<std::uint64_t> hit;
};

struct TerrainSlope {
    std::uint8_t along = 0;
    std::uint8_t across = 0;
    std::uint16_t alongSign = 0;  // 0xFF00 below the reference, 0x0100 above, 0 equal
    std::uint16_t acrossSign = 0;
};

// The point (x, z) against the object of this record placed at (originX, originZ), all in old
// world units; the offsets are shifted right by `scaleShift` into model units. A cached footprint
// is tested first. Throws ParseError "TERPCK.GI cached collision subrecord index is out of range"
// when the cached index is not below the footprint count.
TerrainCollisionQuery queryTerrainCollision(const TerpckCollisionRecord& record, std::int32_t x,
                                            std::int32_t z, std::int32_t originX, std::int32_t originZ,
                                            std::uint8_t scaleShift,
                                            std::optional<std::uint8_t> cachedFootprint);

// The query's arithmetic on an offset: the 32-bit wrapping difference, the shift into model units
// and the magnitude.
inline std::int32_t wrappingDifference(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Rounds toward minus infinity, as the old shifts do; a count of 31 or more leaves only the sign.
inline std::int32_t arithmeticShiftRight(std::int32_t value, std::uint8_t count) {
    if (count >= 31)
        return value < 0 ? -1 : 0;
    return value >> count;
}

// |INT32_MIN| does not exist; a point that far away is simply far outside.
inline std::int32_t saturatingAbs(std::int32_t value) {
    if (value == std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::max();
    return value < 0 ? -value : value;
}

// The first test of that query alone: whether the point lies within the record's half width along
// x of an object at originX (the query's insideX). A scan over many objects passes over those that
// fail it without making the whole query; inline, as the scan runs it for every object.
inline bool insideCollisionHalfX(const TerpckCollisionRecord& record, std::int32_t x, std::int32_t originX,
                                 std::uint8_t scaleShift) {
    return saturatingAbs(arithmeticShiftRight(wrappingDifference(x, originX), scaleShift)) <=
           static_cast<std::int32_t>(record.halfX);
}

// Inside every half-plane of the footprint; false for a footprint without edges or with more
// than 32.
bool isInsideConvexEdges(const TerpckSubrecord& sub, std::int16_t x, std::int16_t z);

// The footprint's plane height at the local point, model units.
std::uint16_t terrainPlaneHeight(const TerpckSubrecord& sub, std::int16_t x, std::int16_t z);

// base + value (as int16) x 2^scaleShift in wrapping 32-bit arithmetic.
std::int32_t scaleCoordinate(std::uint16_t value, std::uint8_t scaleShift, std::int32_t base);

// The footprint's slope along and across a heading (1/256 turns), compared with two reference
// bytes.
TerrainSlope terrainSlopeBytes(const TerpckSubrecord& sub, std::uint8_t refAlong, std::uint8_t refAcross,
                               std::uint8_t heading);

}  // namespace qz::legacy3d
