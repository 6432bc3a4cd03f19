#pragma once
// Writer of the terrain collision set "TERPCK.GI": the inverse of parseTerpckPayload. It lays out
// plain record descriptions behind a far-pointer table and reports where it put each table, so
// tests can break single fields; wrap the payload with the container writer for a file.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "gamedata/terrain_collision_records.h"

namespace testsupport {

struct TerpckSubrecordSpec {
    std::uint16_t word0 = 0;
    std::uint16_t word2 = 0;
    std::uint16_t word4 = 0;
    std::uint8_t heightScale = 0;
    std::uint8_t slope = 0;
    std::uint8_t slopeDirection = 0;
    std::vector<qz::legacy3d::TerpckEdge> edges;  // the stored count is their number (mod 256)
    std::uint16_t baseHeight = 0;
    qz::legacy3d::TerpckPlane plane;
};

struct TerpckRecordSpec {
    std::int16_t halfX = 0;
    std::int16_t halfZ = 0;
    std::uint8_t solidBox = 0;
    std::uint8_t byte5 = 0;
    std::uint8_t byte6 = 0;
    std::vector<TerpckSubrecordSpec> subrecords;
    // The far pointer's segment; every offset of the record counts from segment x 16. Without it
    // the segment is 0 and offsets are positions. A valid set keeps the segments of its first 30
    // pointers non-decreasing and at most 1207 (they double as slice offsets), and 0 when it has
    // fewer than 30 records.
    std::optional<std::uint16_t> segment;
};

struct TerpckSpec {
    std::vector<TerpckRecordSpec> records;
    std::vector<qz::legacy3d::TerpckQuad> quads;  // appended behind the records, from 1328 at the earliest
};

struct TerpckRecordLayout {
    std::uint32_t pointer = 0;  // its far-pointer entry
    std::uint32_t position = 0;
    std::uint32_t subrecordTable = 0;
    std::vector<std::uint32_t> edgeTables;  // per subrecord
    std::vector<std::uint32_t> planes;      // per subrecord
};

struct TerpckImage {
    std::vector<std::uint8_t> payload;  // a multiple of 8, at least 1328 bytes
    std::uint32_t quadStart = 0;        // where its quads begin
    std::vector<TerpckRecordLayout> records;
};

// Records start at byte 120 (behind the slice table) or behind the pointer table, on 16-byte
// boundaries. Throws std::length_error when an offset does not fit 16 bits behind its base.
TerpckImage writeTerpckPayload(const TerpckSpec& recipe);

// A convex footprint through `corners` in counter-clockwise order (x right, z up), with outward
// normals along the edges' perpendiculars; flat at `baseHeight`. Throws std::length_error when a
// normal does not fit 16 bits.
TerpckSubrecordSpec convexFootprint(const std::vector<std::array<std::int16_t, 2>>& corners,
                                    std::uint16_t baseHeight);

// An axis-aligned rectangle from (x0, z0) to (x1, z1).
TerpckSubrecordSpec rectangleFootprint(std::int16_t x0, std::int16_t z0, std::int16_t x1, std::int16_t z1,
                                       std::uint16_t baseHeight);

// A regular polygon of 4, 8, 16 or 32 corners at `radius` around the origin, the first on the x
// axis; integer arithmetic only, so it is the same on every build.
TerpckSubrecordSpec regularFootprint(std::uint32_t corners, std::int16_t radius, std::uint16_t baseHeight);

}  // namespace testsupport
