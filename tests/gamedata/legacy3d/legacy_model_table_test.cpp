/*
 * Checks how a binary table of legacy 3D models is decoded into records, first from bytes in
 * memory and at the end from files. Many inputs start as a recipe: writeModelTable turns it into
 * bytes and also reports where each table landed, so a test can compare decoded offsets with those
 * positions, or overwrite one word and expect an exact error. Decoding goes from far pointer to
 * record prefix, part descriptors, variants, commands, primitives and index lists. Offsets stored
 * in a record count from its base, while layout positions and the addresses in error texts count
 * from the start of the data.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gamedata/legacy_model_table.h"
#include "tests/gamedata/legacy3d/parse_error_text.h"
#include "tests/support/container_writer.h"
#include "tests/support/model_table_writer.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace qz::legacy3d;
using namespace testsupport;
using legacy3dtest::parseErrorText;

// Lowercase digits without "0x" or leading zeros, as in the parser's error texts. A 32-bit value
// needs at most eight digits and a terminator, so 16 bytes are enough.
std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

std::vector<LegacyModelRecord> parse(const std::vector<std::uint8_t>& decoded) {
    return parseLegacyModelRecords(decoded, "TEST");
}

// One part, one variant: a setup command, a drawing command with the given primitives, a bare one.
ModelRecordSpec recordWith(std::vector<ModelPrimitiveSpec> primitives) {
    ModelRecordSpec record;
    // Signs and magnitudes differ between coordinates, so a swapped axis or a lost sign shows up
    // in a comparison.
    record.vertices = {{1, 2, 3}, {-4, 5, -6}, {7, -8, 9}, {10, 11, 12}};
    ModelCommandSpec setup{0x11, 1, 0, 0xBEEF, {1, 2, 3, 4}, {}};
    // Type 0 makes this the drawing command. It stands second, which is why tests reach the
    // primitives through commands[1].
    ModelCommandSpec draw{0x22, 0, 0x1234, 0, {}, std::move(primitives)};
    ModelCommandSpec bare{0x33, 7, 0, 0, {}, {}};
    // The leading 1 is the anchor vertex, so this part's anchor reads back as {-4, 5, -6}.
    record.parts.push_back(ModelPartSpec{1, {ModelVariantSpec{{setup, draw, bare}}}});
    return record;
}

ModelPrimitiveSpec polygon(std::vector<std::uint8_t> indices) {
    // The order is type, color bytes, flags, indices. Type 0x81 gives the kind "polygon" only
    // while at least three indices remain after a doubled leading one is dropped.
    return ModelPrimitiveSpec{0x81, {1, 2, 3, 4}, 0x80, std::move(indices)};
}

TEST(ModelTablePointers, EndsAtTheFirstZeroEntryOrWhenFewerThanFourBytesRemain) {
    EXPECT_EQ(parseErrorText([] {
                  readPointerTable(std::vector<std::uint8_t>{1, 2, 3});
              }),
              "empty pointer table");
    EXPECT_EQ(parseErrorText([] { parse({1, 2, 3}); }), "empty pointer table");
    // The closing entry alone counts as a table, so this is no error, but it yields no record. The
    // 9s after it are not taken for a pointer.
    EXPECT_TRUE(parse({0, 0, 0, 0, 9, 9, 9, 9}).empty());

    // An entry is two little-endian words, offset then paragraph, and its position is paragraph *
    // 16 + offset: 0x02 * 16 + 0x10 = 0x30, and 0xFFFF * 16 + 5 = 0xFFFF5. The three 7s lie behind
    // the closing entry and are ignored.
    const std::vector<std::uint8_t> open{0x10, 0, 0x02, 0, 0x05, 0, 0xFF, 0xFF, 0, 0, 0, 0, 7, 7, 7};
    const std::vector<LegacyPointerEntry> entries = readPointerTable(open);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (LegacyPointerEntry{0x10, 0x02, 0x30}));
    EXPECT_EQ(entries[1], (LegacyPointerEntry{0x05, 0xFFFF, 0xFFFF5}));
    EXPECT_EQ(entries[2], (LegacyPointerEntry{0, 0, 0}));  // the closing entry is kept
    // Without a (0, 0) entry every 4 bytes form an entry until fewer than 4 remain.
    EXPECT_EQ(readPointerTable(std::vector<std::uint8_t>{1, 0, 2, 0, 3, 0, 4, 0, 9, 9, 9}).size(), 2u);
}

TEST(ModelTableRecords, FarPointerPlacesThePrefixAndTheBaseSeparately) {
    // Entry (0x0010, 0x0002): prefix at 0x30, base 0x20; part table offset 0x40 means byte 0x60.
    std::vector<std::uint8_t> bytes(0x70, 0);
    setTableU16(bytes, 0, 0x0010);
    setTableU16(bytes, 2, 0x0002);
    setTableU8(bytes, 0x30, 0xA1);
    setTableU8(bytes, 0x31, 0xB2);
    setTableU16(bytes, 0x32, 0xC3D4);
    // The part count sits at prefix + 10 and the part table offset at prefix + 12. The prefix is
    // found through the full pointer (0x30), but that offset is added to the base (0x20).
    setTableU16(bytes, 0x3A, 1);
    setTableU16(bytes, 0x3C, 0x40);
    // Descriptor bytes from 0x60: anchor index, vertex count, then the vertex table offset as a
    // word.
    setTableU8(bytes, 0x61, 1);      // one vertex,
    setTableU16(bytes, 0x62, 0x48);  // at 0x20 + 0x48 = 0x68
    // Coordinates are signed 16-bit words, so 0xFFFF reads as -1 and 0x8000 as -32768.
    setTableU16(bytes, 0x68, 0xFFFF);
    setTableU16(bytes, 0x6A, 2);
    setTableU16(bytes, 0x6C, 0x8000);
    const std::vector<LegacyModelRecord> records = parse(bytes);
    ASSERT_EQ(records.size(), 1u);
    const LegacyModelRecord& r = records[0];
    EXPECT_EQ(r.name, "TEST");
    EXPECT_EQ(r.index, 0u);
    EXPECT_EQ(r.offset, 0x10);
    EXPECT_EQ(r.paragraph, 2);
    EXPECT_EQ(r.base, 0x20u);
    EXPECT_EQ(r.prefixByte0, 0xA1);
    EXPECT_EQ(r.prefixByte1, 0xB2);
    EXPECT_EQ(r.prefixWord2, 0xC3D4);
    EXPECT_EQ(r.partCount, 1);
    EXPECT_EQ(r.partTableOffset, 0x40);
    ASSERT_EQ(r.vertices.size(), 1u);
    EXPECT_EQ(r.vertices[0], (LegacyVertex{-1, 2, -32768}));
    ASSERT_EQ(r.parts.size(), 1u);
    // Decoded offsets stay relative to the base; the absolute 0x60 is not what gets stored.
    EXPECT_EQ(r.parts[0].descriptorOffset, 0x40);
    EXPECT_EQ(r.parts[0].vertexTableOffset, 0x48);
    EXPECT_EQ(r.parts[0].anchor, (LegacyVertex{-1, 2, -32768}));
    EXPECT_TRUE(r.parts[0].commands.empty());
}

TEST(ModelTableRecords, WrittenTableReadsBackFieldByField) {
    ModelRecordSpec first =
        recordWith({polygon({0, 1, 2, 3}), ModelPrimitiveSpec{0x80, {9, 8, 7, 6}, 5, {3, 2}}});
    first.prefixByte0 = 3;
    first.prefixByte1 = 4;
    first.prefixWord2 = 0x0506;
    // A nonzero offset keeps the record's base and its prefix position apart, so mixing them up
    // makes the checks below fail.
    first.pointerOffset = 0x22;
    // Anchor 200 lies beyond the four vertices, and the empty first variant comes before one with
    // a single default command.
    first.parts.push_back(ModelPartSpec{200, {ModelVariantSpec{}, ModelVariantSpec{{ModelCommandSpec{}}}}});
    ModelTableSpec recipe{{first, boxModelRecord(10, 20, 30, 6)}, true};
    const ModelTableImage image = writeModelTable(recipe);
    const std::vector<LegacyModelRecord> records = parse(image.bytes);
    ASSERT_EQ(records.size(), 2u);

    const LegacyModelRecord& r = records[0];
    const ModelRecordLayout& layout = image.records[0];
    EXPECT_EQ(r.index, 0u);
    EXPECT_EQ(r.base, layout.base);
    EXPECT_EQ(r.offset, 0x22);
    // Base plus pointer offset must give the absolute position of the prefix.
    EXPECT_EQ(r.base + r.offset, layout.position);
    EXPECT_EQ(r.prefixByte0, 3);
    EXPECT_EQ(r.prefixByte1, 4);
    EXPECT_EQ(r.prefixWord2, 0x0506);
    EXPECT_EQ(r.vertices, first.vertices);
    ASSERT_EQ(r.parts.size(), 2u);
    EXPECT_EQ(r.parts[0].anchor, first.vertices[1]);
    EXPECT_EQ(r.parts[1].index, 1u);
    EXPECT_EQ(r.parts[1].anchorVertex, 200);
    EXPECT_EQ(r.parts[1].anchor, (LegacyVertex{0, 0, 0}));  // not below the vertex count
    // Part descriptors are 8 bytes apart. Layout positions are absolute, so the base is subtracted
    // before comparing with a decoded offset.
    EXPECT_EQ(r.parts[1].descriptorOffset, layout.partTable + 8 - layout.base);
    EXPECT_EQ(r.parts[1].vertexCount, 4);
    EXPECT_EQ(r.parts[1].variantCount, 2);

    const std::vector<LegacyCommand>& commands = r.parts[0].commands;
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].code, 0x11);
    EXPECT_EQ(commands[0].type, 1);
    EXPECT_EQ(commands[0].param, 0xBEEF);
    EXPECT_EQ(commands[0].paramBytes, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(commands[0].offset, layout.commandLists[0][0] - layout.base);
    EXPECT_EQ(commands[1].commandIndex, 1u);
    EXPECT_EQ(commands[1].word6, 0x1234);
    // A type-0 command reports its primitive count and leaves param at 0.
    EXPECT_EQ(commands[1].param, 0);
    EXPECT_EQ(commands[1].primitiveCount, 2);
    EXPECT_EQ(commands[1].primitiveTableOffset, layout.primitiveTables[0] - layout.base);
    EXPECT_EQ(commands[2].type, 7);
    EXPECT_TRUE(commands[2].primitives.empty());
    ASSERT_EQ(commands[1].primitives.size(), 2u);
    const LegacyPrimitive& line = commands[1].primitives[1];
    EXPECT_EQ(line.partIndex, 0u);
    EXPECT_EQ(line.commandIndex, 1u);
    EXPECT_EQ(line.primitiveIndex, 1u);
    // Primitive descriptors are also 8 bytes each, so the second one starts 8 bytes after the
    // table.
    EXPECT_EQ(line.offset, layout.primitiveTables[0] + 8 - layout.base);
    EXPECT_EQ(line.type, 0x80);
    EXPECT_EQ(line.colorBytes, (std::array<std::uint8_t, 4>{9, 8, 7, 6}));
    EXPECT_EQ(line.flags, 5);
    EXPECT_EQ(line.indexListOffset, layout.indexLists[1] - layout.base);
    EXPECT_EQ(line.rawIndices, (std::vector<std::uint8_t>{3, 2}));
    EXPECT_EQ(line.kind, "line");
    // The second part's commands follow its variants in order; the empty variant adds none.
    ASSERT_EQ(r.parts[1].commands.size(), 1u);
    EXPECT_EQ(r.parts[1].commands[0].variantIndex, 1u);
    EXPECT_EQ(r.parts[1].commands[0].partIndex, 1u);

    EXPECT_EQ(records[1].index, 1u);
    EXPECT_EQ(records[1].vertices.size(), 8u);
    ASSERT_EQ(records[1].parts.size(), 1u);
    EXPECT_EQ(records[1].parts[0].commands[0].primitives.size(), 6u);
}

TEST(ModelTableRecords, WithoutPartsTheVertexTableStillComesFromTheFirstDescriptor) {
    ModelRecordSpec recipe;
    // The recipe has vertices but no part, so the reader must look at the first descriptor's place
    // even though the part count is 0.
    recipe.vertices = {{1, 1, 1}, {2, 2, 2}};
    ModelTableImage image = writeModelTable(ModelTableSpec{{recipe}, true});
    const std::vector<LegacyModelRecord> records = parse(image.bytes);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].vertices.size(), 2u);
    EXPECT_TRUE(records[0].parts.empty());

    // The part table at the very end: an empty descriptor table passes, its vertex count does not.
    const std::uint32_t base = image.records[0].base;
    const std::uint32_t prefix = image.records[0].position;
    std::vector<std::uint8_t> bytes = image.bytes;
    // Zero descriptors starting exactly at the end are in range. The vertex count is then read
    // from byte 1 of that place, past the data, hence the u8 error.
    setTableU16(bytes, prefix + 12, static_cast<std::uint16_t>(bytes.size() - base));
    EXPECT_EQ(parseErrorText([&] { parse(bytes); }), "u8 read out of range");
    // Two bytes earlier, the vertex count is the last byte and can be read, but the vertex table
    // offset after it starts at the end, so the u16 read fails.
    setTableU16(bytes, prefix + 12, static_cast<std::uint16_t>(bytes.size() - 2 - base));
    EXPECT_EQ(parseErrorText([&] { parse(bytes); }), "u16 read out of range");
}

TEST(ModelTablePrimitives, IndicesDropOneOfTwoEqualLeadingEntriesAndKindsFollowTypeAndCount) {
    struct Case {
        std::uint8_t type;
        std::vector<std::uint8_t> raw;
        std::vector<std::uint8_t> indices;
        const char* kind;
    };
    // The kind follows the count after the drop: {5, 5, 5} becomes {5, 5} and is a line, {4, 4}
    // becomes {4} and is degenerate. A repeat further back, as in {5, 7, 5}, stays. Type 0x80 is a
    // line even with four indices or none, and type 0x00 with three is just a candidate.
    const std::vector<Case> cases = {
        {0x81, {5, 5, 7, 9}, {5, 7, 9}, "polygon"},
        {0x81, {5, 7, 5}, {5, 7, 5}, "polygon"},
        {0x81, {5, 5, 5}, {5, 5}, "line"},
        {0x80, {1, 2, 3, 4}, {1, 2, 3, 4}, "line"},
        {0x80, {}, {}, "line"},
        {0x81, {1, 2}, {1, 2}, "line"},
        {0x00, {1, 2}, {1, 2}, "line"},
        {0x81, {1}, {1}, "degenerate"},
        {0x81, {4, 4}, {4}, "degenerate"},
        {0x42, {}, {}, "degenerate"},
        {0x00, {1, 2, 3}, {1, 2, 3}, "polygon_candidate"},
    };
    std::vector<ModelPrimitiveSpec> primitives;
    for (const Case& c : cases)
        primitives.push_back(ModelPrimitiveSpec{c.type, {}, 0, c.raw});
    const LegacyModelRecord record =
        parse(writeModelTable(ModelTableSpec{{recordWith(primitives)}, true}).bytes)[0];
    const std::vector<LegacyPrimitive>& read = record.parts[0].commands[1].primitives;
    ASSERT_EQ(read.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].rawIndices, cases[i].raw);
        EXPECT_EQ(read[i].indices, cases[i].indices);
        EXPECT_EQ(read[i].kind, cases[i].kind);
    }
}

TEST(ModelTablePrimitives, IndexListEndsAtTheEndOfTheDataButMustStartInside) {
    ModelTableImage image = writeModelTable(ModelTableSpec{{recordWith({polygon({0, 1, 2})})}, true});
    image.bytes.pop_back();  // the closing 0xFF of the last list
    // With the 0xFF gone, the end of the data closes the list and the three indices survive.
    EXPECT_EQ(parse(image.bytes)[0].parts[0].commands[1].primitives[0].rawIndices,
              (std::vector<std::uint8_t>{0, 1, 2}));

    const ModelRecordLayout& layout = image.records[0];
    // The word at primitive + 6 is the index list offset. Pointing it at the size of the data
    // leaves no first byte to read, which is an error and not an empty list.
    setTableU16(image.bytes, layout.primitiveTables[0] + 6,
                static_cast<std::uint16_t>(image.bytes.size() - layout.base));
    EXPECT_EQ(
        parseErrorText([&] { parse(image.bytes); }),
        "primitive index list out of range at 0x" + hex(static_cast<std::uint32_t>(image.bytes.size())));
}

TEST(ModelTableRegions, EachRegionOutsideTheDataNamesItselfAndItsStart) {
    const ModelTableImage image = writeModelTable(ModelTableSpec{{recordWith({polygon({0, 1, 2})})}, true});
    const ModelRecordLayout& l = image.records[0];
    const std::uint32_t size = static_cast<std::uint32_t>(image.bytes.size());
    struct Case {
        const char* name;
        // Absolute position of the 16-bit word that is overwritten with value.
        std::uint32_t at;
        std::uint16_t value;
        std::string message;
    };
    // The prefix takes 14 bytes, so starting it 13 before the end is one byte short. The other
    // rows raise a count to 0xFFFF and leave the table's start alone, so the message names the
    // original position. The last row goes to the second command (+ 8) and its primitive count (+
    // 2).
    const std::vector<Case> cases = {
        {"prefix", 0, static_cast<std::uint16_t>(size - 13 - l.base),
         "record prefix out of range at 0x" + hex(size - 13)},
        {"parts", l.position + 10, 0xFFFF, "part descriptor table out of range at 0x" + hex(l.partTable)},
        {"variants", l.partTable + 4, 0xFFFF, "variant table out of range at 0x" + hex(l.variantTables[0])},
        {"commands", l.variantTables[0], 0xFFFF,
         "command list out of range at 0x" + hex(l.commandLists[0][0])},
        {"primitives", l.commandLists[0][0] + 8 + 2, 0xFFFF,
         "primitive descriptor table out of range at 0x" + hex(l.primitiveTables[0])},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = image.bytes;
        setTableU16(bytes, c.at, c.value);
        EXPECT_EQ(parseErrorText([&] { parse(bytes); }), c.message);
    }
    std::vector<std::uint8_t> bytes = image.bytes;
    // At 6 bytes per vertex, 255 vertices need 1530 bytes, more than the data holds after the
    // vertex table.
    setTableU8(bytes, l.partTable + 1, 255);
    EXPECT_EQ(parseErrorText([&] { parse(bytes); }), "vertex table out of range at 0x" + hex(l.vertexTable));
    // A type-0 command is checked by itself where no command list covers it.
    EXPECT_EQ(parseErrorText([&] { readPrimitiveList(image.bytes, l.base, size - 7, 0, 0); }),
              "type-0 command out of range at 0x" + hex(size - 7));
    // The command position passed in is absolute, and the given part index is copied into the
    // primitives.
    EXPECT_EQ(readPrimitiveList(image.bytes, l.base, l.commandLists[0][0] + 8, 3, 9)[0].partIndex, 3u);
}

TEST(ModelTableRegions, VariantTableMayEndExactlyAtTheEnd) {
    ModelTableImage image = writeModelTable(ModelTableSpec{{recordWith({})}, true});
    const ModelRecordLayout& l = image.records[0];
    image.bytes.insert(image.bytes.end(), 4, 0);  // one variant: no commands
    const std::uint32_t size = static_cast<std::uint32_t>(image.bytes.size());
    setTableU16(image.bytes, l.partTable + 4, 1);
    // Four bytes before the end, the single 4-byte variant entry fits exactly; at three bytes,
    // below, it is one byte too long.
    setTableU16(image.bytes, l.partTable + 6, static_cast<std::uint16_t>(size - 4 - l.base));
    EXPECT_TRUE(parse(image.bytes)[0].parts[0].commands.empty());
    setTableU16(image.bytes, l.partTable + 6, static_cast<std::uint16_t>(size - 3 - l.base));
    EXPECT_EQ(parseErrorText([&] { parse(image.bytes); }),
              "variant table out of range at 0x" + hex(size - 3));
}

TEST(ModelTableRegions, SharedTablesCannotMultiplyIntoUnboundedOutput) {
    // 2000 parts share one variant table of 2000 variants, which share one list of 100 drawing
    // commands: 400 million commands from 20 KB.
    std::vector<std::uint8_t> bytes(0x10, 0);
    setTableU16(bytes, 0, 0);
    // The zero bytes at 4 to 7 form the closing pointer entry, so the table holds one record.
    setTableU16(bytes, 2, 1);  // record at 0x10, base 0x10
    const std::uint32_t base = 0x10;
    // Part descriptors and commands take 8 bytes, variant entries 4. The highest table offset is
    // 16826, so each one fits its 16-bit field.
    const std::uint32_t parts = base + 14, commands = parts + 2000 * 8, primitives = commands + 100 * 8;
    const std::uint32_t indices = primitives + 8, variants = indices + 4;
    bytes.resize(variants + 2000 * 4, 0);
    setTableU16(bytes, base + 10, 2000);
    setTableU16(bytes, base + 12, static_cast<std::uint16_t>(parts - base));
    for (std::uint32_t i = 0; i < 2000; ++i) {
        setTableU16(bytes, parts + 8 * i + 4, 2000);
        setTableU16(bytes, parts + 8 * i + 6, static_cast<std::uint16_t>(variants - base));
        setTableU16(bytes, variants + 4 * i, 100);
        setTableU16(bytes, variants + 4 * i + 2, static_cast<std::uint16_t>(commands - base));
    }
    for (std::uint32_t c = 0; c < 100; ++c) {
        // Type stays 0 from the zero fill, so each command draws, and each one points at the same
        // primitive.
        setTableU16(bytes, commands + 8 * c + 2, 1);
        setTableU16(bytes, commands + 8 * c + 4, static_cast<std::uint16_t>(primitives - base));
    }
    setTableU8(bytes, primitives, 0x81);
    setTableU16(bytes, primitives + 6, static_cast<std::uint16_t>(indices - base));
    // The list is three zero indices and the closing 0xFF.
    setTableU8(bytes, indices + 3, 0xFF);
    // Each table lies inside the data, so the range checks pass and the limit on output size is
    // what stops the expansion.
    EXPECT_EQ(parseErrorText([&] { parse(bytes); }), "model table output exceeds 64 MiB limit");
    // The same table with 20 parts and 20 variants (40,000 commands) is an ordinary table.
    setTableU16(bytes, base + 10, 20);
    for (std::uint32_t i = 0; i < 20; ++i)
        setTableU16(bytes, parts + 8 * i + 4, 20);
    // One part holds 20 variants * 100 commands = 2000.
    EXPECT_EQ(parse(bytes)[0].parts[19].commands.size(), 2000u);
}

TEST(ModelTableFile, ReadsAnyContainerAndNamesRecordsByTheStem) {
    TempFolder folder;
    const ModelTableImage image = writeModelTable(ModelTableSpec{{boxModelRecord(5, 5, 5, 3)}, true});
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files = {
        {"Plain.v1.tbl", image.bytes},
        {"STORED.TBL", storedContainer(image.bytes)},
        {"Packed.tbl", rleContainer(image.bytes)},
        {"LZW.TBL", lzwContainer(image.bytes)},
    };
    for (const auto& [name, bytes] : files) {
        writeFile(folder / name, std::string(bytes.begin(), bytes.end()));
        const std::vector<LegacyModelRecord> records = parseLegacyModelTable(folder / name);
        ASSERT_EQ(records.size(), 1u) << name;
        // Only the last extension is removed: "Plain.v1.tbl" gives "Plain.v1".
        EXPECT_EQ(records[0].name, name.substr(0, name.rfind('.')));
        EXPECT_EQ(records[0].parts[0].commands[0].primitives.size(), 6u);
    }
    // A bare image whose first far pointer is (0, 1) begins 00 00 01 00 00: a stored container
    // header declaring 256 bytes.
    ModelRecordSpec atBase = boxModelRecord(5, 5, 5, 3);
    // Offset 0 puts the prefix right at the base and makes the first two bytes zero, which
    // produces the header-like start.
    atBase.pointerOffset = 0;
    const std::vector<std::uint8_t> bare = writeModelTable(ModelTableSpec{{atBase}, true}).bytes;
    writeFile(folder / "BARE.TBL", std::string(bare.begin(), bare.end()));
    // The header reading wins over the bare table, and the file has fewer than the 256 bytes it
    // seems to declare. Only the start of the message is compared, as the rest depends on the file
    // size.
    EXPECT_NE(parseErrorText([&] {
                  parseLegacyModelTable(folder / "BARE.TBL");
              }).find("stored Vandrel payload shorter than declared size [file_bytes="),
              std::string::npos);
    // Codec 1 is RLE. The run byte 0x05 asks for more literals than the single byte behind it. The
    // 5-byte header and 2 payload bytes give file_bytes=7.
    const std::vector<std::uint8_t> broken = containerBytes(1, 40, std::vector<std::uint8_t>{0x05, 1});
    writeFile(folder / "BROKEN.TBL", std::string(broken.begin(), broken.end()));
    EXPECT_EQ(parseErrorText([&] { parseLegacyModelTable(folder / "BROKEN.TBL"); }),
              "BROKEN.TBL: RLE literal run exceeds payload [file_bytes=7, codec=1, declared_bytes=40, path=" +
                  (folder / "BROKEN.TBL").string() + "]");
    // A file that cannot be opened is reported with its path alone, without the file name prefix
    // or the bracketed details of a decoding error.
    EXPECT_EQ(parseErrorText([&] { parseLegacyModelTable(folder / "NONE.TBL"); }),
              "could not open file: " + (folder / "NONE.TBL").string());
}

}  // namespace
