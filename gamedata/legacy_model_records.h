#pragma once
// The records of a legacy model table, every field kept as stored. Positions inside a record are
// relative to its base (paragraph x 16); the `offset` fields are those 16-bit differences.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qz::legacy3d {

struct LegacyVertex {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t z = 0;
    bool operator==(const LegacyVertex&) const = default;
};

struct LegacyPointerEntry {
    std::uint16_t offset = 0;
    std::uint16_t paragraph = 0;
    std::uint32_t position = 0;  // paragraph x 16 + offset
    bool operator==(const LegacyPointerEntry&) const = default;
};

inline constexpr std::uint8_t kPrimitiveTypeLine = 0x80;
inline constexpr std::uint8_t kPrimitiveTypePolygon = 0x81;

struct LegacyPrimitive {
    std::uint32_t partIndex = 0;
    std::uint32_t commandIndex = 0;
    std::uint32_t primitiveIndex = 0;
    std::uint16_t offset = 0;
    std::uint8_t type = 0;                     // 0x80 line, 0x81 polygon, other values unmarked
    std::array<std::uint8_t, 4> colorBytes{};  // descriptor bytes 1..4
    std::uint8_t flags = 0;                    // descriptor byte 5
    std::uint16_t indexListOffset = 0;
    std::vector<std::uint8_t> rawIndices;  // as stored, without the closing 0xFF
    std::vector<std::uint8_t> indices;     // rawIndices less a doubled first entry
    std::string kind;                      // "line", "degenerate", "polygon", "polygon_candidate"
};

struct LegacyCommand {
    std::uint32_t partIndex = 0;
    std::uint32_t variantIndex = 0;
    std::uint32_t commandIndex = 0;
    std::uint16_t offset = 0;
    std::uint8_t code = 0;
    std::uint8_t type = 0;
    std::uint16_t primitiveCount = 0;          // type 0 only
    std::uint16_t primitiveTableOffset = 0;    // type 0 only
    std::uint16_t word6 = 0;                   // type 0 only
    std::uint16_t param = 0;                   // type 1 only
    std::array<std::uint8_t, 4> paramBytes{};  // type 1 only
    std::vector<LegacyPrimitive> primitives;   // type 0 only
};

struct LegacyPart {
    std::uint32_t index = 0;
    std::uint16_t descriptorOffset = 0;
    std::uint8_t anchorVertex = 0;
    std::uint8_t vertexCount = 0;
    std::uint16_t vertexTableOffset = 0;
    std::uint16_t variantCount = 0;
    std::uint16_t variantTableOffset = 0;
    LegacyVertex anchor;                  // vertex anchorVertex of the record, else 0, 0, 0
    std::vector<LegacyCommand> commands;  // every variant's commands, variant by variant
};

struct LegacyModelRecord {
    std::string name;  // the table file's stem
    std::uint32_t index = 0;
    std::uint16_t offset = 0;
    std::uint16_t paragraph = 0;
    std::uint32_t base = 0;
    std::uint8_t prefixByte0 = 0;
    std::uint8_t prefixByte1 = 0;
    std::uint16_t prefixWord2 = 0;
    std::uint16_t partCount = 0;
    std::uint16_t partTableOffset = 0;
    std::vector<LegacyVertex> vertices;
    std::vector<LegacyPart> parts;
};

}  // namespace qz::legacy3d
