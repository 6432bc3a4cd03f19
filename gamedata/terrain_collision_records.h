#pragma once
// The records of the terrain collision set "TERPCK.GI", every field kept as read. Positions are
// absolute in the decoded payload; the `...Offset` fields are the stored 16-bit offsets from the
// record's base (segment x 16).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qz::legacy3d {

// A half-plane of a footprint: the point is inside when (p - point) . normal <= 0.
struct TerpckEdge {
    std::int16_t nx = 0;
    std::int16_t nz = 0;
    std::int16_t px = 0;
    std::int16_t pz = 0;
    bool operator==(const TerpckEdge&) const = default;
};

// The height plane of a footprint.
struct TerpckPlane {
    std::int16_t a = 0;
    std::int16_t b = 0;
    std::int16_t px = 0;
    std::int16_t pz = 0;
    bool operator==(const TerpckPlane&) const = default;
};

// One convex footprint of an object.
struct TerpckSubrecord {
    std::uint32_t position = 0;
    std::uint16_t word0 = 0;
    std::uint16_t word2 = 0;
    std::uint16_t word4 = 0;
    std::uint8_t heightScale = 0;
    std::uint8_t slope = 0;           // slope magnitude
    std::uint8_t slopeDirection = 0;  // 1/256 turns
    std::uint8_t edgeCount = 0;       // at most 32
    std::uint16_t edgeTableOffset = 0;
    std::uint32_t edgeTablePosition = 0;
    std::uint16_t baseHeight = 0;
    std::uint16_t planeOffset = 0;
    std::uint32_t planePosition = 0;
    TerpckPlane plane;
    std::vector<TerpckEdge> edges;
};

// One object kind: a box around its origin and its footprints, in model units.
struct TerpckCollisionRecord {
    std::uint64_t index = 0;  // number among the far pointers
    std::uint16_t offset = 0;
    std::uint16_t segment = 0;
    std::uint32_t position = 0;  // segment x 16 + offset
    std::int16_t halfX = 0;
    std::int16_t halfZ = 0;
    std::uint8_t solidBox = 0;  // non-zero: the whole box is footprint 0
    std::uint8_t byte5 = 0;     // meaning given by the battle runtime's terrain query
    std::uint8_t byte6 = 0;
    std::uint8_t subrecordCount = 0;
    std::uint16_t subrecordTableOffset = 0;
    std::uint32_t subrecordTablePosition = 0;
    std::vector<TerpckSubrecord> subrecords;
};

// An entry of the slice table, which shares its 120 bytes with the start of the far pointers.
struct TerpckSlice {
    std::uint16_t word = 0;
    std::uint16_t offset = 0;
    std::uint16_t start = 0;  // offset + 120
    std::uint16_t length = 0;
};

struct TerpckQuad {
    std::array<std::uint16_t, 4> words{};
};

struct TerpckCollisionSet {
    std::string name;                // the file's stem
    std::uint64_t fileBytes = 0;     // as stored
    std::uint64_t decodedBytes = 0;  // after the container
    std::vector<TerpckCollisionRecord> records;
    std::vector<TerpckSlice> slices;  // always 30
    std::vector<TerpckQuad> quads;    // the pool from byte 1328 on
};

}  // namespace qz::legacy3d
