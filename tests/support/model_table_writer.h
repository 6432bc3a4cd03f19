#pragma once
// Writer of legacy model tables (.TBL): the inverse of parseLegacyModelRecords. It lays out plain
// record descriptions and reports where it put each table, so tests can change single bytes to
// show a reader error with the smallest file that causes it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/legacy_model_records.h"

namespace testsupport {

struct ModelPrimitiveSpec {
    std::uint8_t type = 0x81;
    std::array<std::uint8_t, 4> colorBytes{};
    std::uint8_t flags = 0;
    std::vector<std::uint8_t> indices;  // written as stored, then 0xFF
};

struct ModelCommandSpec {
    std::uint8_t code = 0;
    std::uint8_t type = 0;  // 0 drawing command (its primitives are written), 1 parameters, others bare
    std::uint16_t word6 = 0;
    std::uint16_t param = 0;
    std::array<std::uint8_t, 4> paramBytes{};
    std::vector<ModelPrimitiveSpec> primitives;
};

struct ModelVariantSpec {
    std::vector<ModelCommandSpec> commands;
};

struct ModelPartSpec {
    std::uint8_t anchorVertex = 0;
    std::vector<ModelVariantSpec> variants;
};

struct ModelRecordSpec {
    // The prefix lies this far behind the record base. Not 0 by default: a first far pointer with an
    // offset whose low byte is 0..2 makes a bare image begin like a container header.
    std::uint16_t pointerOffset = 4;
    std::uint8_t prefixByte0 = 0;
    std::uint8_t prefixByte1 = 0;
    std::uint16_t prefixWord2 = 0;
    std::vector<qz::legacy3d::LegacyVertex> vertices;  // at most 255
    std::vector<ModelPartSpec> parts;
};

struct ModelTableSpec {
    std::vector<ModelRecordSpec> records;
    bool closePointerTable = true;  // end the pointer table with a (0, 0) entry
};

// Absolute byte positions of what the writer placed for one record.
struct ModelRecordLayout {
    std::uint32_t base = 0;
    std::uint32_t position = 0;  // the prefix
    std::uint32_t partTable = 0;
    std::uint32_t vertexTable = 0;
    std::vector<std::uint32_t> variantTables;              // per part
    std::vector<std::vector<std::uint32_t>> commandLists;  // per part, per variant
    std::vector<std::uint32_t> primitiveTables;            // per type-0 command, in table order
    std::vector<std::uint32_t> indexLists;                 // per primitive, in table order
};

struct ModelTableImage {
    std::vector<std::uint8_t> bytes;
    std::vector<ModelRecordLayout> records;
};

// Each record starts on a 16-byte boundary (its base) and must fit in 64 KiB behind it; the whole
// table must fit below 1 MiB (paragraphs are 16-bit). Throws std::length_error otherwise.
// The bare image is a valid table file by itself as long as the first record's pointerOffset keeps
// its low byte above 2; with 0 (offset 0 at paragraph 1) it reads as "stored, 256 bytes".
ModelTableImage writeModelTable(const ModelTableSpec& recipe);

void setTableU8(std::vector<std::uint8_t>& bytes, std::size_t position, std::uint8_t value);
void setTableU16(std::vector<std::uint8_t>& bytes, std::size_t position, std::uint16_t value);

// Invented shapes for tests, benchmarks and the synthetic folder.
// A box of the given half extents around the origin: 8 vertices, one part, six quads whose colour
// bytes are all `shade`.
ModelRecordSpec boxModelRecord(std::int16_t halfX, std::int16_t halfY, std::int16_t halfZ,
                               std::uint8_t shade);
// A record of `parts` parts, each a stack of `primitivesPerPart` quads and lines over one shared
// vertex ring, two variants per part.
ModelRecordSpec layeredModelRecord(std::uint32_t parts, std::uint32_t primitivesPerPart);

}  // namespace testsupport
