/*
 * Parses a decoded model table top down: the pointer table gives a record's position and base, the
 * record its vertices and parts, a part its variants' command lists, and a type-0 command its
 * primitives. A record's prefix is found through its pointer; the tables below it are found by
 * adding a stored 16-bit offset to the record's base. One OutputBudget travels by reference
 * through a whole parse, so a table shared by several owners is counted again for each of them. A
 * failed check throws, and no partial result is returned.
 */
#include "gamedata/legacy_model_table.h"

#include <algorithm>

#include "gamedata/container_codecs.h"
#include "gamedata/legacy3d_files.h"
#include "gamedata/legacy3d_parse_error.h"

namespace qz::legacy3d {
namespace {

// Strides in the file, kept apart from the structs' sizeof that the budget counts. The prefix ends
// at 14 because its last field, the part table offset, is the word at 12.
constexpr std::size_t kPrefixBytes = 14;
constexpr std::size_t kDescriptorBytes = 8;
constexpr std::size_t kVertexBytes = 6;
constexpr std::size_t kVariantBytes = 4;
constexpr std::size_t kCommandBytes = 8;
constexpr std::size_t kPrimitiveBytes = 8;
constexpr std::uint8_t kIndexListEnd = 0xFF;
constexpr std::uint64_t kIndexEntryCost = 8;
// A variant without commands stores nothing, yet visiting it takes time. At 4 bytes a visit, the
// 64 MiB limit allows at most 16,777,216 visits however many parts share one variant table.
constexpr std::uint64_t kVariantVisitCost = 4;
// A pointer table can hold millions of entries; reserve only what a real table holds.
constexpr std::size_t kRecordReserveCap = 1024;

// Running total of one parse's output. Callers charge before they reserve or copy, so an oversized
// count throws before its memory is taken; a total exactly at the limit still passes.
class OutputBudget {
  public:
    void charge(std::uint64_t bytes) {
        used_ += bytes;
        if (used_ > kModelTableOutputLimit)
            throw ParseError("model table output exceeds 64 MiB limit");
    }

  private:
    std::uint64_t used_ = 0;
};

// Wraps modulo 65536, because a table may start near the end of the 16-bit range and run past it:
// entry 1 of an 8-byte table at offset 0xFFF8 lies 0x10000 above the base and is recorded as 0.
std::uint16_t relative16(std::uint64_t position, std::uint64_t base) {
    return static_cast<std::uint16_t>((position - base) & 0xFFFFu);
}

// The order of the tests matters: type 0x80 is a line even with no or five indices, and two
// indices make a line even under type 0x81. Expects the count after a doubled first entry has been
// dropped.
const char* primitiveKind(std::uint8_t type, std::size_t indexCount) {
    if (type == kPrimitiveTypeLine)
        return "line";
    if (indexCount == 2)
        return "line";
    if (indexCount < 3)
        return "degenerate";
    if (type == kPrimitiveTypePolygon)
        return "polygon";
    return "polygon_candidate";
}

std::vector<LegacyPrimitive> readPrimitives(ByteSpan data, std::uint64_t base, std::uint64_t commandPosition,
                                            std::uint32_t partIndex, std::uint32_t commandIndex,
                                            OutputBudget& budget) {
    // Already covered by the command list check when readCommand calls, but readPrimitiveList
    // passes on a position straight from its caller.
    requireRange(data, commandPosition, kCommandBytes, "type-0 command");
    const std::uint16_t count = readU16At(data, commandPosition + 2);
    const std::uint64_t table = base + readU16At(data, commandPosition + 4);
    requireRange(data, table, std::uint64_t{count} * kPrimitiveBytes, "primitive descriptor table");
    budget.charge(std::uint64_t{count} * sizeof(LegacyPrimitive));
    std::vector<LegacyPrimitive> primitives;
    primitives.reserve(count);
    for (std::uint32_t q = 0; q < count; ++q) {
        const std::uint64_t at = table + std::uint64_t{q} * kPrimitiveBytes;
        LegacyPrimitive primitive;
        primitive.partIndex = partIndex;
        primitive.commandIndex = commandIndex;
        primitive.primitiveIndex = q;
        primitive.offset = relative16(at, base);
        primitive.type = readU8At(data, at);
        for (std::size_t b = 0; b < 4; ++b)
            primitive.colorBytes[b] = readU8At(data, at + 1 + b);
        primitive.flags = readU8At(data, at + 5);
        primitive.indexListOffset = readU16At(data, at + 6);
        // Index lists are relative to the record's base, not to the primitive table.
        const std::uint64_t list = base + primitive.indexListOffset;
        // Proves that the list starts inside the data, which the iterator arithmetic below depends
        // on.
        requireRange(data, list, 1, "primitive index list");
        const auto first = data.begin() + static_cast<std::ptrdiff_t>(list);
        // Without a closing 0xFF the list runs to the end of the data; the charge that follows
        // limits what such lists can copy.
        const auto last = std::find(first, data.end(), kIndexListEnd);
        budget.charge(static_cast<std::uint64_t>(last - first) * kIndexEntryCost);
        primitive.rawIndices.assign(first, last);
        // Only one copy is dropped: 4 4 7 9 becomes 4 7 9, a polygon under type 0x81, while 4 4
        // becomes the single index 4 and is degenerate unless the type is 0x80.
        const bool doubledFirst =
            primitive.rawIndices.size() >= 2 && primitive.rawIndices[0] == primitive.rawIndices[1];
        primitive.indices.assign(primitive.rawIndices.begin() + (doubledFirst ? 1 : 0),
                                 primitive.rawIndices.end());
        primitive.kind = primitiveKind(primitive.type, primitive.indices.size());
        primitives.push_back(std::move(primitive));
    }
    return primitives;
}

// The caller must have checked the 8 bytes at `at`. Bytes 2..7 are read according to the type; for
// types other than 0 and 1 they are not kept, and the fields stay zero.
LegacyCommand readCommand(ByteSpan data, std::uint64_t base, std::uint64_t at, std::uint32_t partIndex,
                          std::uint32_t variantIndex, std::uint32_t commandIndex, OutputBudget& budget) {
    budget.charge(sizeof(LegacyCommand));
    LegacyCommand command;
    command.partIndex = partIndex;
    command.variantIndex = variantIndex;
    command.commandIndex = commandIndex;
    command.offset = relative16(at, base);
    command.code = readU8At(data, at);
    command.type = readU8At(data, at + 1);
    if (command.type == 0) {
        command.primitiveCount = readU16At(data, at + 2);
        command.primitiveTableOffset = readU16At(data, at + 4);
        command.word6 = readU16At(data, at + 6);
        // Primitives carry the part and command index but not the variant, and command indices
        // restart at 0 in each variant, so the two numbers alone do not identify a command within
        // a part.
        command.primitives = readPrimitives(data, base, at, partIndex, commandIndex, budget);
    } else if (command.type == 1) {
        command.param = readU16At(data, at + 2);
        for (std::size_t b = 0; b < 4; ++b)
            command.paramBytes[b] = readU8At(data, at + 4 + b);
    }
    return command;
}

// Needs record.vertices filled beforehand, since the anchor is copied from it. The part's own
// vertex count and table offset are only stored here; no vertices are read through them.
LegacyPart readPart(ByteSpan data, const LegacyModelRecord& record, std::uint64_t at, std::uint32_t partIndex,
                    OutputBudget& budget) {
    const std::uint64_t base = record.base;
    LegacyPart part;
    part.index = partIndex;
    part.descriptorOffset = relative16(at, base);
    part.anchorVertex = readU8At(data, at);
    part.vertexCount = readU8At(data, at + 1);
    part.vertexTableOffset = readU16At(data, at + 2);
    part.variantCount = readU16At(data, at + 4);
    part.variantTableOffset = readU16At(data, at + 6);
    if (part.anchorVertex < record.vertices.size())
        part.anchor = record.vertices[part.anchorVertex];

    const std::uint64_t variants = base + part.variantTableOffset;
    requireRange(data, variants, std::uint64_t{part.variantCount} * kVariantBytes, "variant table");
    for (std::uint32_t j = 0; j < part.variantCount; ++j) {
        budget.charge(kVariantVisitCost);
        const std::uint64_t entry = variants + std::uint64_t{j} * kVariantBytes;
        const std::uint16_t count = readU16At(data, entry);
        const std::uint64_t list = base + readU16At(data, entry + 2);
        // Checks the whole list once, so the command reads in the loop stay within the data. An
        // empty list must still pass this check.
        requireRange(data, list, std::uint64_t{count} * kCommandBytes, "command list");
        for (std::uint32_t c = 0; c < count; ++c) {
            part.commands.push_back(
                readCommand(data, base, list + std::uint64_t{c} * kCommandBytes, partIndex, j, c, budget));
        }
    }
    return part;
}

// Reads the prefix, then the shared vertex table, then the parts, which look up their anchors in
// those vertices. `index` is the entry's place in the pointer table.
LegacyModelRecord readRecord(ByteSpan data, const LegacyPointerEntry& entry, std::uint32_t index,
                             const std::string& name, OutputBudget& budget) {
    // The name is charged too, because each record holds its own copy of it.
    budget.charge(sizeof(LegacyModelRecord) + name.size());
    LegacyModelRecord record;
    record.name = name;
    record.index = index;
    record.offset = entry.offset;
    record.paragraph = entry.paragraph;
    // Offsets count from the paragraph's start, not from the record's position: paragraph 2 with
    // offset 16 puts the prefix at 48 but the base at 32.
    record.base = static_cast<std::uint32_t>(entry.paragraph) * 16u;
    const std::uint64_t base = record.base;
    const std::uint64_t at = entry.position;
    requireRange(data, at, kPrefixBytes, "record prefix");
    record.prefixByte0 = readU8At(data, at);
    record.prefixByte1 = readU8At(data, at + 1);
    // Prefix bytes 4..9 are covered by the range check but not kept.
    record.prefixWord2 = readU16At(data, at + 2);
    record.partCount = readU16At(data, at + 10);
    record.partTableOffset = readU16At(data, at + 12);

    const std::uint64_t partTable = base + record.partTableOffset;
    requireRange(data, partTable, std::uint64_t{record.partCount} * kDescriptorBytes,
                 "part descriptor table");
    // One vertex table serves every part; the first descriptor names it, read even without parts.
    const std::uint8_t vertexCount = readU8At(data, partTable + 1);
    const std::uint64_t vertexTable = base + readU16At(data, partTable + 2);
    requireRange(data, vertexTable, std::uint64_t{vertexCount} * kVertexBytes, "vertex table");
    budget.charge(std::uint64_t{vertexCount} * sizeof(LegacyVertex));
    record.vertices.reserve(vertexCount);
    for (std::uint32_t v = 0; v < vertexCount; ++v) {
        const std::uint64_t p = vertexTable + std::uint64_t{v} * kVertexBytes;
        record.vertices.push_back(
            LegacyVertex{readI16At(data, p), readI16At(data, p + 2), readI16At(data, p + 4)});
    }

    // Charged before the reserve, as a stored count can ask for up to 65535 parts.
    budget.charge(std::uint64_t{record.partCount} * sizeof(LegacyPart));
    record.parts.reserve(record.partCount);
    for (std::uint32_t i = 0; i < record.partCount; ++i) {
        record.parts.push_back(
            readPart(data, record, partTable + std::uint64_t{i} * kDescriptorBytes, i, budget));
    }
    return record;
}

}  // namespace

// The closing (0, 0) entry is part of the result, so callers must skip it themselves. Bytes 10 00
// 02 00 give offset 16, paragraph 2 and position 48; the largest position, 1,114,095, fits easily
// in 32 bits.
std::vector<LegacyPointerEntry> readPointerTable(ByteSpan decoded) {
    std::vector<LegacyPointerEntry> entries;
    for (std::uint64_t p = 0; p + 4 <= decoded.size(); p += 4) {
        LegacyPointerEntry entry;
        entry.offset = readU16At(decoded, p);
        entry.paragraph = readU16At(decoded, p + 2);
        entry.position = static_cast<std::uint32_t>(entry.paragraph) * 16u + entry.offset;
        entries.push_back(entry);
        if (entry.offset == 0 && entry.paragraph == 0)
            break;
    }
    if (entries.empty())
        throw ParseError("empty pointer table");
    return entries;
}

// Starts a new budget, so the output limit holds for each call on its own. The command's type byte
// is not looked at; the caller has to pass a type-0 command.
std::vector<LegacyPrimitive> readPrimitiveList(ByteSpan decoded, std::uint32_t base,
                                               std::uint32_t commandPosition, std::uint32_t partIndex,
                                               std::uint32_t commandIndex) {
    OutputBudget budget;
    return readPrimitives(decoded, base, commandPosition, partIndex, commandIndex, budget);
}

std::vector<LegacyModelRecord> parseLegacyModelRecords(ByteSpan decoded, const std::string& name) {
    const std::vector<LegacyPointerEntry> entries = readPointerTable(decoded);
    // Shared by all records, which makes the limit apply to the table as a whole.
    OutputBudget budget;
    std::vector<LegacyModelRecord> records;
    records.reserve(std::min(entries.size(), kRecordReserveCap));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        // Skips the closing entry; a table holding nothing else yields an empty vector rather than
        // an error.
        if (entries[k].offset == 0 && entries[k].paragraph == 0)
            continue;
        records.push_back(readRecord(decoded, entries[k], static_cast<std::uint32_t>(k), name, budget));
    }
    return records;
}

// The records own copies of what they keep, so both byte buffers can go when this returns.
std::vector<LegacyModelRecord> parseLegacyModelTable(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    const std::vector<std::uint8_t> decoded = decodeResourceFile(bytes, path);
    return parseLegacyModelRecords(decoded, pathStem(path));
}

}  // namespace qz::legacy3d
