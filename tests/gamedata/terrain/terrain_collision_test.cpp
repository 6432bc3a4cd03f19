/*
 * Checks how a TERPCK collision payload becomes records, footprints, slices and quads, and which
 * error text a malformed layout gives. A recipe goes to the support writer, which returns the
 * payload together with the positions it chose, so expectations are taken from that image instead
 * of being fixed by hand. Error tests change a few words in such a payload, or build one by hand,
 * and compare the message. One overlap shapes many cases: the 30 four-byte slice entries fill the
 * first 120 bytes, which also hold the first far pointers, so a pointer's segment word is a slice
 * offset too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/terrain_collision.h"
#include "tests/gamedata/legacy3d/parse_error_text.h"
#include "tests/support/byte_poke.h"
#include "tests/support/container_writer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/terpck_writer.h"

namespace {

using namespace qz::legacy3d;
using legacy3dtest::parseErrorText;
using testsupport::pokeU16;
using testsupport::pokeU8;
using testsupport::TerpckRecordSpec;
using testsupport::TerpckSpec;
using testsupport::TerpckSubrecordSpec;

// Built from the iterator range, so zero bytes inside a payload are kept and the string has the
// same length as the vector.
std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The two records cover both shapes: one with two footprints, a rectangle of 4 edges and a polygon
// at the 32-edge limit, and one with no footprints. Nearly every field gets its own value, so a
// parser that reads a neighbouring offset fails the comparison.
TerpckSpec twoRecordSpec() {
    TerpckSpec recipe;
    TerpckRecordSpec solid;
    solid.halfX = 300;
    solid.halfZ = -4;
    solid.solidBox = 1;
    solid.byte5 = 0xA5;
    solid.byte6 = 2;
    TerpckSubrecordSpec roof = testsupport::rectangleFootprint(-300, -300, 300, 300, 500);
    roof.word0 = 0x1111;
    roof.word2 = 0x2222;
    roof.word4 = 0x3333;
    roof.heightScale = 127;
    roof.slope = 75;
    roof.slopeDirection = 192;
    roof.plane = TerpckPlane{-600, 7, -360, 9};
    solid.subrecords.push_back(roof);
    solid.subrecords.push_back(testsupport::regularFootprint(32, 100, 3));
    recipe.records.push_back(solid);
    TerpckRecordSpec bare;
    bare.halfX = 1;
    bare.halfZ = 2;
    recipe.records.push_back(bare);
    recipe.quads.push_back(TerpckQuad{{1, 2, 3, 0xFFFF}});
    return recipe;
}

// Passes the payload's own size as the file size, as for a file without a container. A payload
// that parses gives "<no error>", so passing and failing cases can share one comparison.
std::string payloadError(const std::vector<std::uint8_t>& payload) {
    return parseErrorText([&] { parseTerpckPayload(payload, "TERPCK", payload.size()); });
}

TEST(TerpckCollision, ReadsRecordsFootprintsSlicesAndQuads) {
    const testsupport::TerpckImage image = testsupport::writeTerpckPayload(twoRecordSpec());
    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "TERPCK.GI", text(image.payload));
    const TerpckCollisionSet set = readTerpckCollision(folder / "TERPCK.GI");

    EXPECT_EQ(set.name, "TERPCK");
    EXPECT_EQ(set.fileBytes, image.payload.size());
    EXPECT_EQ(set.decodedBytes, image.payload.size());
    ASSERT_EQ(set.records.size(), 2u);
    const TerpckCollisionRecord& r = set.records[0];
    EXPECT_EQ(r.index, 0u);
    EXPECT_EQ(r.segment, 0);
    // With segment 0 the base is 0, so the absolute position and the stored offset are the same
    // number.
    EXPECT_EQ(r.position, image.records[0].position);
    EXPECT_EQ(r.offset, image.records[0].position);
    EXPECT_EQ(r.halfX, 300);
    EXPECT_EQ(r.halfZ, -4);
    EXPECT_EQ(r.solidBox, 1);
    EXPECT_EQ(r.byte5, 0xA5);
    EXPECT_EQ(r.byte6, 2);
    EXPECT_EQ(r.subrecordCount, 2);
    EXPECT_EQ(r.subrecordTablePosition, image.records[0].subrecordTable);
    ASSERT_EQ(r.subrecords.size(), 2u);
    const TerpckSubrecord& s = r.subrecords[0];
    EXPECT_EQ(s.position, image.records[0].subrecordTable);
    EXPECT_EQ(s.word0, 0x1111);
    EXPECT_EQ(s.word2, 0x2222);
    EXPECT_EQ(s.word4, 0x3333);
    EXPECT_EQ(s.heightScale, 127);
    EXPECT_EQ(s.slope, 75);
    EXPECT_EQ(s.slopeDirection, 192);
    EXPECT_EQ(s.edgeCount, 4);
    EXPECT_EQ(s.edgeTablePosition, image.records[0].edgeTables[0]);
    EXPECT_EQ(s.baseHeight, 500);
    EXPECT_EQ(s.planePosition, image.records[0].planes[0]);
    EXPECT_EQ(s.plane, (TerpckPlane{-600, 7, -360, 9}));
    // The height argument differs (0 here, 500 in the recipe) because the edges do not depend on
    // it; the height is checked separately as baseHeight.
    EXPECT_EQ(s.edges, testsupport::rectangleFootprint(-300, -300, 300, 300, 0).edges);
    EXPECT_EQ(r.subrecords[1].edges.size(), 32u);
    EXPECT_TRUE(set.records[1].subrecords.empty());
    EXPECT_EQ(set.records[1].index, 1u);

    ASSERT_EQ(set.slices.size(), 30u);
    // The pointers' segments are all 0, so every slice starts at 120; the last runs to 1328.
    for (std::size_t j = 0; j < 29; ++j) {
        EXPECT_EQ(set.slices[j].start, 120);
        EXPECT_EQ(set.slices[j].length, 0);
    }
    // The first word of slice entry 0 is the offset word of far pointer 0, which shows the two
    // tables sharing their bytes.
    EXPECT_EQ(set.slices[0].word, image.records[0].position);
    // 1328 - 120 = 1208: the last slice has no successor, so it ends where the quad pool begins.
    EXPECT_EQ(set.slices[29].length, 1208);
    // Everything from byte 1328 to the end is read as eight-byte quads, so the recipe's quad is
    // found by its byte position, not at index 0.
    ASSERT_EQ(set.quads.size(), (image.payload.size() - 1328) / 8);
    EXPECT_EQ(set.quads[(image.quadStart - 1328) / 8].words, (std::array<std::uint16_t, 4>{1, 2, 3, 0xFFFF}));
}

TEST(TerpckCollision, OffsetsCountFromTheSegmentBase) {
    // Thirty plain records keep the slice table valid; the thirty-first is named by paragraph.
    TerpckSpec recipe;
    recipe.records.resize(30);
    TerpckRecordSpec far;
    far.halfX = 77;
    // A segment counts 16-byte paragraphs: 0x0100 x 16 = 4096. Stored offsets are relative to that
    // base, while positions are absolute in the payload.
    far.segment = 0x0100;  // base 4096
    far.subrecords.push_back(testsupport::rectangleFootprint(-1, -1, 1, 1, 0));
    recipe.records.push_back(far);
    const testsupport::TerpckImage image = testsupport::writeTerpckPayload(recipe);
    const TerpckCollisionSet set = parseTerpckPayload(image.payload, "T", image.payload.size());
    ASSERT_EQ(set.records.size(), 31u);
    const TerpckCollisionRecord& r = set.records[30];
    EXPECT_EQ(r.segment, 0x0100);
    EXPECT_EQ(r.position, image.records[30].position);
    EXPECT_EQ(r.offset, image.records[30].position - 4096);
    EXPECT_EQ(r.halfX, 77);
    EXPECT_EQ(r.subrecords.at(0).edgeTablePosition, image.records[30].edgeTables[0]);
    // The record's segment also applies to the tables its subrecords name, so the edge table
    // offset is 4096 less than its position.
    EXPECT_EQ(r.subrecords.at(0).edgeTableOffset, image.records[30].edgeTables[0] - 4096);
}

TEST(TerpckCollision, ContainerWrappedFilesDecodeFirst) {
    const testsupport::TerpckImage image = testsupport::writeTerpckPayload(twoRecordSpec());
    testsupport::TempFolder folder;
    const std::vector<std::uint8_t> file = testsupport::lzwContainer(image.payload);
    testsupport::writeFile(folder / "terpck.gi", text(file));
    const TerpckCollisionSet set = readTerpckCollision(folder / "terpck.gi");
    // fileBytes counts the wrapped file and decodedBytes the payload after decoding; they were
    // equal in the plain file above.
    EXPECT_EQ(set.fileBytes, file.size());
    EXPECT_EQ(set.decodedBytes, image.payload.size());
    EXPECT_EQ(set.records.size(), 2u);

    // A container error carries the file's context.
    std::vector<std::uint8_t> broken = testsupport::containerBytes(1, 2000, std::vector<std::uint8_t>{0x05});
    testsupport::writeFile(folder / "BROKEN.GI", text(broken));
    const std::string error = parseErrorText([&] { readTerpckCollision(folder / "BROKEN.GI"); });
    EXPECT_NE(error.find("path=" + (folder / "BROKEN.GI").string()), std::string::npos) << error;
}

TEST(TerpckCollision, PayloadLayoutErrors) {
    std::vector<std::uint8_t> good = testsupport::writeTerpckPayload(twoRecordSpec()).payload;
    // 1328 bytes is the smallest accepted layout: the slice area is complete and the quad pool is
    // empty.
    good.resize(1328);
    EXPECT_EQ(payloadError(good), "<no error>");
    // 1320 ends before the quad pool starts, 1332 leaves 4 bytes that do not fill an eight-byte
    // quad, and 0 is an empty payload.
    for (const std::size_t size : {std::size_t{1320}, std::size_t{1332}, std::size_t{0}}) {
        std::vector<std::uint8_t> payload = good;
        payload.resize(size);
        EXPECT_EQ(payloadError(payload),
                  "TERPCK.GI decoded payload does not match expected terrain-vector layout");
    }
    // With all bytes zero the first far pointer is already the (0, 0) terminator.
    EXPECT_EQ(payloadError(std::vector<std::uint8_t>(1328, 0)),
              "TERPCK.GI collision far-pointer table is empty");
    // Every entry (8, 0): each names a valid empty record at byte 8, and no (0, 0) entry ever comes.
    std::vector<std::uint8_t> endless(1328);
    // Only the offset word is set, so each segment stays 0 and the slice offsets remain valid.
    // Byte 15, the footprint count of the record at 8, is 0 too.
    for (std::size_t p = 0; p < endless.size(); p += 4)
        pokeU16(endless, p, 8);
    EXPECT_EQ(payloadError(endless), "TERPCK.GI far-pointer table is out of range");
}

TEST(TerpckCollision, RegionErrorsNameTheRegion) {
    const testsupport::TerpckImage image = testsupport::writeTerpckPayload(twoRecordSpec());
    const testsupport::TerpckRecordLayout& r = image.records[0];
    // Record 0 has segment 0, so a poked offset is an absolute position and values can be written
    // relative to the payload's end.
    const std::uint16_t end = static_cast<std::uint16_t>(image.payload.size());
    struct Case {
        std::size_t position;
        std::uint16_t value;
        std::string error;
    };
    // Each case moves one region too near the end. The record needs its table word at +8, so 8
    // bytes are too few; two 16-byte subrecords need 32 bytes, not 16; the plane tuple needs 8, so
    // end - 4 fails and end - 8 passes.
    const Case cases[] = {
        {r.pointer, static_cast<std::uint16_t>(end - 8), "TERPCK.GI collision record is out of range"},
        {r.position + 8, static_cast<std::uint16_t>(end - 16),
         "TERPCK.GI collision subrecord table is out of range"},
        {r.subrecordTable + 10, static_cast<std::uint16_t>(end - 24),
         "TERPCK.GI half-plane edge table is out of range"},
        {r.subrecordTable + 14, static_cast<std::uint16_t>(end - 4), "TERPCK.GI plane tuple is out of range"},
        // Regions may end exactly at the payload's end.
        {r.subrecordTable + 14, static_cast<std::uint16_t>(end - 8), "<no error>"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> payload = image.payload;
        pokeU16(payload, c.position, c.value);
        EXPECT_EQ(payloadError(payload), c.error) << c.position;
    }
    // The largest 64-bit position plus 1 wraps to 0, so a plain sum compared with the size would
    // accept it. The range check has to reject it without relying on that sum.
    EXPECT_EQ(parseErrorText([&] { requireTerpckRange(image.payload, ~0ull, 1, "quad"); }),
              "TERPCK.GI quad is out of range");
}

TEST(TerpckCollision, ThirtyTwoEdgesAtMost) {
    // Tests both sides of the limit: 32 edges parse, 33 do not.
    for (const std::size_t edges : {std::size_t{32}, std::size_t{33}}) {
        TerpckSpec recipe;
        recipe.records.emplace_back();
        recipe.records[0].subrecords.emplace_back();
        recipe.records[0].subrecords[0].edges.resize(edges);
        const std::vector<std::uint8_t> payload = testsupport::writeTerpckPayload(recipe).payload;
        EXPECT_EQ(
            payloadError(payload),
            edges == 32 ? "<no error>" : "TERPCK.GI collision subrecord exceeds original 32-edge limit");
    }
}

TEST(TerpckCollision, SliceTableRules) {
    // Thirty-one records, so the slice table lies wholly in pointer entries 0..29 and their
    // segments are its offsets; the writer places each record behind its segment's base.
    const auto withSegments = [](const std::vector<std::pair<std::size_t, std::uint16_t>>& segments) {
        TerpckSpec recipe;
        recipe.records.resize(31);
        for (const auto& [slice, segment] : segments)
            recipe.records[slice].segment = segment;
        return testsupport::writeTerpckPayload(recipe).payload;
    };
    // Offsets 0, 10, 5 fall at slice 2.
    EXPECT_EQ(payloadError(withSegments({{0, 0}, {1, 10}, {2, 5}})),
              "TERPCK.GI slice offsets are not monotonic");
    // Offsets must stay below 1208, since 120 + 1208 is the quad pool's start. Slice 1 falls back
    // to 0 here, yet the pool error is the one reported, so that check on slice 0 comes before the
    // order check.
    EXPECT_EQ(payloadError(withSegments({{0, 1208}})), "TERPCK.GI slice offset reaches quad pool");
    EXPECT_EQ(payloadError(withSegments({{29, 1208}})), "TERPCK.GI slice offset reaches quad pool");

    // The highest accepted offset: the slice starts at 120 + 1207 = 1327 and has one byte before
    // the pool at 1328. Slice 28 still starts at 120 and so runs for 1207 bytes.
    const std::vector<std::uint8_t> last = withSegments({{29, 1207}});
    const TerpckCollisionSet set = parseTerpckPayload(last, "T", last.size());
    EXPECT_EQ(set.slices[29].offset, 1207);
    EXPECT_EQ(set.slices[29].start, 1327);
    EXPECT_EQ(set.slices[29].length, 1);
    EXPECT_EQ(set.slices[28].length, 1207);
    // The record sits at the very start of its segment, with offset 0. Only offset and segment
    // both zero end the table, so it still counts as a record.
    EXPECT_EQ(set.records[29].position, 1207u * 16);

    // With fewer than 30 records the (0, 0) entry is slice 1, starting at 120: a record named by
    // a non-zero segment before it breaks the order.
    TerpckSpec one;
    // Slice 0 gets offset 9 and the terminator gives slice 1 offset 0.
    one.records.emplace_back();
    one.records[0].segment = 9;
    EXPECT_EQ(payloadError(testsupport::writeTerpckPayload(one).payload),
              "TERPCK.GI slice offsets are not monotonic");
}

TEST(TerpckCollision, SharedTablesCannotMakeAnEnormousSet) {
    // Every pointer names one record of 255 footprints of 32 edges, all sharing one edge table.
    std::vector<std::uint8_t> payload(65536, 0);
    // The regions may overlap, as the parser only needs each to lie inside the payload: the edge
    // table at 64000 falls within the 255 x 16 bytes of subrecords that start at 61000.
    const std::size_t record = 60000;
    const std::size_t table = 61000;
    pokeU16(payload, record, 100);
    pokeU8(payload, record + 7, 255);
    pokeU16(payload, record + 8, static_cast<std::uint16_t>(table));
    for (std::size_t i = 0; i < 255; ++i) {
        pokeU8(payload, table + 16 * i + 9, 32);
        pokeU16(payload, table + 16 * i + 10, 64000);
        pokeU16(payload, table + 16 * i + 14, 65000);
    }
    // 59000 / 4 = 14750 pointers, each to 255 footprints of 32 edges, would expand 64 KiB into
    // about 120 million edges. The limit must therefore count parsed output, because every range
    // is valid. The zero bytes at 59000 would end the table.
    for (std::size_t p = 0; p < 59000; p += 4)
        pokeU16(payload, p, static_cast<std::uint16_t>(record));
    EXPECT_EQ(payloadError(payload), "TERPCK.GI collision records exceed the parse output limit");
}

}  // namespace
