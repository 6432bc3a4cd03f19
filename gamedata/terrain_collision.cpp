/*
 * Parses the decoded TERPCK.GI payload into collision records, slices and quads. Control runs from
 * readTerpckCollision through parseTerpckCollision, which decodes the file, to parseTerpckPayload,
 * which builds the set. Records are reached through a table of far pointers at the payload's
 * start, and each leads on to subrecords with their edges and plane; the slices are read from the
 * same start, and the quads fill the payload from kTerpckQuadPoolStart to its end. A failed check
 * throws, so no partial set is returned.
 */
#include "gamedata/terrain_collision.h"

#include <vector>

#include "gamedata/container_codecs.h"
#include "gamedata/legacy3d_files.h"
#include "gamedata/legacy3d_parse_error.h"

namespace qz::legacy3d {
namespace {

// What a parsed record holds, to keep the whole set under kTerpckOutputLimit.
std::uint64_t recordStorage(const TerpckCollisionRecord& record) {
    // The payload's size does not bound this storage, because several far pointers may name the
    // same bytes and each gets its own parsed copy.
    std::uint64_t bytes = sizeof(TerpckCollisionRecord) + record.subrecords.size() * sizeof(TerpckSubrecord);
    for (const TerpckSubrecord& sub : record.subrecords)
        bytes += sub.edges.size() * sizeof(TerpckEdge);
    return bytes;
}

// Reads 8 bytes as four signed words; readSubrecord has checked the whole edge table before it
// calls this.
TerpckEdge readEdge(ByteSpan payload, std::uint64_t at) {
    return TerpckEdge{readI16At(payload, at), readI16At(payload, at + 2), readI16At(payload, at + 4),
                      readI16At(payload, at + 6)};
}

TerpckPlane readPlane(ByteSpan payload, std::uint64_t at) {
    return TerpckPlane{readI16At(payload, at), readI16At(payload, at + 2), readI16At(payload, at + 4),
                       readI16At(payload, at + 6)};
}

// The 16 header bytes need no range check here, since readRecord has checked the whole subrecord
// table. The edge and plane offsets count from base, the start of the record's segment, not from
// the subrecord's own position.
TerpckSubrecord readSubrecord(ByteSpan payload, std::uint32_t base, std::uint32_t position) {
    TerpckSubrecord sub;
    sub.position = position;
    sub.word0 = readU16At(payload, position);
    sub.word2 = readU16At(payload, position + 2);
    sub.word4 = readU16At(payload, position + 4);
    sub.heightScale = readU8At(payload, position + 6);
    sub.slope = readU8At(payload, position + 7);
    sub.slopeDirection = readU8At(payload, position + 8);
    sub.edgeCount = readU8At(payload, position + 9);
    sub.edgeTableOffset = readU16At(payload, position + 10);
    sub.baseHeight = readU16At(payload, position + 12);
    sub.planeOffset = readU16At(payload, position + 14);
    // A count equal to the limit passes. The test comes before the edges are reserved and read.
    if (sub.edgeCount > kTerpckEdgeLimit) {
        throw ParseError("TERPCK.GI collision subrecord exceeds original 32-edge limit");
    }
    sub.edgeTablePosition = base + sub.edgeTableOffset;
    // With no edges the length is 0, yet the table position must still not lie beyond the
    // payload's end.
    requireTerpckRange(payload, sub.edgeTablePosition, kTerpckEdgeBytes * sub.edgeCount,
                       "half-plane edge table");
    sub.edges.reserve(sub.edgeCount);
    for (std::uint32_t e = 0; e < sub.edgeCount; ++e) {
        sub.edges.push_back(readEdge(payload, sub.edgeTablePosition + kTerpckEdgeBytes * e));
    }
    sub.planePosition = base + sub.planeOffset;
    requireTerpckRange(payload, sub.planePosition, kTerpckPlaneBytes, "plane tuple");
    sub.plane = readPlane(payload, sub.planePosition);
    return sub;
}

TerpckCollisionRecord readRecord(ByteSpan payload, std::uint16_t offset, std::uint16_t segment) {
    TerpckCollisionRecord record;
    record.offset = offset;
    record.segment = segment;
    // At most 0xFFFF0 + 0xFFFF: positions always fit 32 bits.
    const std::uint32_t base = static_cast<std::uint32_t>(segment) * 16u;
    // Segment 0x0012 with offset 0x0008 gives 0x120 + 0x008 = 0x128. base is kept apart because
    // the offsets stored in the record and its subrecords are relative to the same segment.
    record.position = base + offset;
    requireTerpckRange(payload, record.position, kTerpckRecordBytes, "collision record");
    record.halfX = readI16At(payload, record.position);
    record.halfZ = readI16At(payload, record.position + 2);
    record.solidBox = readU8At(payload, record.position + 4);
    record.byte5 = readU8At(payload, record.position + 5);
    record.byte6 = readU8At(payload, record.position + 6);
    record.subrecordCount = readU8At(payload, record.position + 7);
    record.subrecordTableOffset = readU16At(payload, record.position + 8);
    record.subrecordTablePosition = base + record.subrecordTableOffset;
    // The count is a single byte, so a record has at most 255 subrecords; 0 is accepted and leaves
    // the list empty.
    requireTerpckRange(payload, record.subrecordTablePosition, kTerpckSubrecordBytes * record.subrecordCount,
                       "collision subrecord table");
    record.subrecords.reserve(record.subrecordCount);
    for (std::uint32_t i = 0; i < record.subrecordCount; ++i) {
        record.subrecords.push_back(readSubrecord(
            payload, base,
            record.subrecordTablePosition + static_cast<std::uint32_t>(kTerpckSubrecordBytes) * i));
    }
    return record;
}

std::vector<TerpckCollisionRecord> readRecords(ByteSpan payload) {
    std::vector<TerpckCollisionRecord> records;
    std::uint64_t storage = 0;
    std::uint64_t p = 0;
    for (;; p += 4) {
        // p grows by 4 only after 4 bytes were found at it, so it never passes the size and the
        // subtraction cannot wrap. Inside this branch the call throws without exception: a table
        // that runs out before its end mark is an error.
        if (payload.size() - p < 4)
            requireTerpckRange(payload, p, 4, "far-pointer table");
        const std::uint16_t offset = readU16At(payload, p);
        const std::uint16_t segment = readU16At(payload, p + 2);
        // The table has no count and ends at the first pair of zeros; a pair with just one zero is
        // still a pointer.
        if (offset == 0 && segment == 0)
            break;
        TerpckCollisionRecord record = readRecord(payload, offset, segment);
        // The index is the record's place in the pointer table, which readRecord does not know.
        record.index = records.size();
        storage += recordStorage(record);
        // Testing after each record stops a long table early, with at most one record held beyond
        // the limit.
        if (storage > kTerpckOutputLimit)
            throw ParseError("TERPCK.GI collision records exceed the parse output limit");
        records.push_back(std::move(record));
    }
    if (records.empty())
        throw ParseError("TERPCK.GI collision far-pointer table is empty");
    return records;
}

std::vector<TerpckSlice> readSlices(ByteSpan payload) {
    // Two passes are needed: a slice's length is the gap to the next slice's start, so the starts
    // must be known first.
    std::vector<TerpckSlice> slices(kTerpckSliceCount);
    for (std::size_t j = 0; j < kTerpckSliceCount; ++j) {
        // These are the same leading words that readRecords takes as far pointers: a pointer's
        // offset word is read here as word, and its segment word as offset.
        slices[j].word = readU16At(payload, 4 * j);
        slices[j].offset = readU16At(payload, 4 * j + 2);
        // The sum is tested before it is narrowed to 16 bits below.
        if (slices[j].offset + kTerpckSliceBase >= kTerpckQuadPoolStart) {
            throw ParseError("TERPCK.GI slice offset reaches quad pool");
        }
        slices[j].start = static_cast<std::uint16_t>(slices[j].offset + kTerpckSliceBase);
    }
    for (std::size_t j = 0; j < kTerpckSliceCount; ++j) {
        // The last slice runs up to the quad pool. Starts of 100 and 140 give a length of 40;
        // equal starts are allowed and give 0, while a falling start throws.
        const std::uint64_t end = j + 1 < kTerpckSliceCount ? slices[j + 1].start : kTerpckQuadPoolStart;
        if (end < slices[j].start)
            throw ParseError("TERPCK.GI slice offsets are not monotonic");
        slices[j].length = static_cast<std::uint16_t>(end - slices[j].start);
    }
    return slices;
}

}  // namespace

void requireTerpckRange(ByteSpan payload, std::uint64_t position, std::uint64_t length,
                        std::string_view name) {
    const std::uint64_t size = payload.size();
    // Testing the position first keeps size - position from wrapping, and position + length is
    // never formed, as it could overflow. For size 100, position 96 with length 8 fails because 4
    // < 8, while position 100 with length 0 passes.
    if (position > size || size - position < length) {
        throw ParseError("TERPCK.GI " + std::string(name) + " is out of range");
    }
}

TerpckCollisionSet readTerpckCollision(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    return parseTerpckCollision(bytes, path);
}

TerpckCollisionSet parseTerpckCollision(ByteSpan fileBytes, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> decoded = decodeResourceFile(fileBytes, path);
    // fileBytes.size() is the length before decoding; the set keeps it beside the decoded length.
    return parseTerpckPayload(decoded, pathStem(path), fileBytes.size());
}

TerpckCollisionSet parseTerpckPayload(ByteSpan decoded, const std::string& name, std::uint64_t fileBytes) {
    // The minimum size keeps the subtraction for quadCount from wrapping. A payload that ends
    // right at the pool start can pass and then has no quads.
    if (decoded.size() < kTerpckQuadPoolStart || decoded.size() % 8 != 0) {
        throw ParseError("TERPCK.GI decoded payload does not match expected terrain-vector layout");
    }
    TerpckCollisionSet set;
    set.name = name;
    set.fileBytes = fileBytes;
    set.decodedBytes = decoded.size();
    set.records = readRecords(decoded);
    set.slices = readSlices(decoded);
    const std::uint64_t quadCount = (decoded.size() - kTerpckQuadPoolStart) / 8;
    set.quads.resize(static_cast<std::size_t>(quadCount));
    for (std::uint64_t q = 0; q < quadCount; ++q) {
        for (std::size_t w = 0; w < 4; ++w) {
            // Quad 2's word 3 lies 8 x 2 + 2 x 3 = 22 bytes into the pool.
            set.quads[static_cast<std::size_t>(q)].words[w] =
                readU16At(decoded, kTerpckQuadPoolStart + 8 * q + 2 * w);
        }
    }
    return set;
}

}  // namespace qz::legacy3d
