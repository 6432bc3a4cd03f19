/*
 * Covers the font reader from file bytes to single pixels. A payload is four bytes, namely width,
 * height, first code and glyph count, followed by one byte for each glyph row; it may stand bare
 * or inside a tagged chunk with a length. Parsing must refuse sizes that don't match exactly,
 * because the glyph lookups then index the rows by code and row.
 */
#include <gtest/gtest.h>

#include "tests/support/error_text.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "gamedata/fnt_font.h"
#include "tests/support/fnt_writer.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::fntChunk;
using testsupport::fntPayload;

using testsupport::errorOf;

// Since 29 is odd, the first 256 bytes are all different, so shifted or swapped rows would not
// compare equal.
ByteImage rowsOf(std::size_t count) {
    ByteImage rows(count);
    for (std::size_t i = 0; i < count; ++i)
        rows[i] = static_cast<std::uint8_t>(i * 29 + 1);
    return rows;
}

TEST(FntFont, ReadsBarePayloadsAndChunks) {
    const FntFont font = testsupport::inventedFont(8, 8, 32, 96);
    const ByteImage payload = fntPayload(font);
    EXPECT_EQ(parseFntFont(payload), font);
    EXPECT_EQ(parseFntFont(fntChunk(payload)), font);
    ByteImage trailing = fntChunk(payload);
    trailing.insert(trailing.end(), {1, 2, 3});  // after the declared length: ignored
    EXPECT_EQ(parseFntFont(trailing), font);

    const FntFont empty = parseFntFont(fntPayload(3, 4, 65, 0, {}));  // exactly 4 bytes, no glyph
    EXPECT_EQ(empty.glyphCount, 0);
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_FALSE(empty.hasGlyph(65));

    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "6X6.FNT", std::string(payload.begin(), payload.end()));
    EXPECT_EQ(readFntFont(folder / "6x6.fnt"), font);
    EXPECT_EQ(errorOf([&] { readFntFont(folder / "FOX88.FNT"); }), "unable to open file");
}

TEST(FntFont, RejectsPayloadsOutsideTheLimits) {
    struct Case {
        const char* what;
        ByteImage file;
        const char* message;
    };
    // Three glyphs of 6 rows need 18 row bytes. The cases below vary this payload, and where a
    // height changes the row count follows it (3 x 17 = 51), so the limit itself causes the
    // refusal and not a wrong size.
    const ByteImage fine = fntPayload(6, 6, 32, 3, rowsOf(18));
    ByteImage longer = fine, shorter = fine;
    longer.push_back(0);
    shorter.pop_back();
    // When the declared length doesn't fit the file, the tag is read as the payload's header: 'F'
    // is 70, far above the widest glyph of 8, hence "not recognized" rather than a chunk error. A
    // chunk that does fit but holds fewer than 4 bytes is "too small".
    const Case cases[] = {
        {"width 0", fntPayload(0, 6, 32, 3, rowsOf(18)), "FNT payload was not recognized"},
        {"width 9", fntPayload(9, 6, 32, 3, rowsOf(18)), "FNT payload was not recognized"},
        {"height 0", fntPayload(6, 0, 32, 3, {}), "FNT payload was not recognized"},
        {"height 17", fntPayload(6, 17, 32, 3, rowsOf(51)), "FNT payload was not recognized"},
        {"one row byte too many", longer, "FNT payload was not recognized"},
        {"one row byte too few", shorter, "FNT payload was not recognized"},
        {"a chunk longer than the file is a bare payload", fntChunk(fine, 100),
         "FNT payload was not recognized"},
        {"a chunk of length 2^32 - 1 does not wrap", fntChunk(fine, 0xFFFFFFFFu),
         "FNT payload was not recognized"},
        {"three bytes", {8, 8, 0}, "FNT payload is too small"},
        {"empty file", {}, "FNT payload is too small"},
        {"chunk of length 0", fntChunk(fine, 0), "FNT payload is too small"},
        {"chunk of length 3", fntChunk(fine, 3), "FNT payload is too small"},
        {"a tag alone is no chunk", {'F', 'N', 'T', ':', 0, 0, 0}, "FNT payload was not recognized"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { parseFntFont(c.file); }), c.message) << c.what;
    EXPECT_NO_THROW(parseFntFont(fine));
    // Largest width, height and count together: 4 + 255 x 16 bytes.
    EXPECT_NO_THROW(parseFntFont(fntPayload(8, 16, 0, 255, rowsOf(255 * 16))));
    EXPECT_NO_THROW(parseFntFont(fntPayload(1, 1, 255, 1, rowsOf(1))));
}

TEST(FntFont, GlyphLookup) {
    FntFont font = testsupport::inventedFont(6, 6, 32, 96);
    EXPECT_FALSE(font.hasGlyph(31));
    EXPECT_TRUE(font.hasGlyph(32));
    EXPECT_TRUE(font.hasGlyph(127));  // glyph 95
    EXPECT_FALSE(font.hasGlyph(128));
    // Glyph 95 is the last, so its rows are bytes 570 to 575 and a row 6 would lie past the end of
    // the data.
    font.rows[95 * 6 + 2] = 0xA5;
    EXPECT_EQ(font.glyphRow(127, 2), 0xA5);
    EXPECT_EQ(font.glyphRow(127, 6), 0);  // below the glyph
    EXPECT_EQ(font.glyphRow(128, 0), 0);
    // 0xA5 is 1010 0101, which sets columns 0, 2, 5 and 7.
    EXPECT_TRUE(font.pixelSet(127, 2, 0));  // bit 7 is the leftmost column
    EXPECT_FALSE(font.pixelSet(127, 2, 1));
    EXPECT_TRUE(font.pixelSet(127, 2, 5));
    EXPECT_FALSE(font.pixelSet(127, 2, 7));  // bit 0 is set but beyond the width of 6

    // The invented strokes: '1' is .#. ##. .#. .#. ### at the top-left of its cell.
    EXPECT_EQ(font.glyphRow('1', 0), 0x40);
    EXPECT_EQ(font.glyphRow('1', 4), 0xE0);
    EXPECT_EQ(font.glyphRow('1', 5), 0x00);
    EXPECT_EQ(font.glyphRow('a', 2), font.glyphRow('A', 2));

    const FntFont none;
    // The counter is an int because an 8-bit one would never reach 256 and the loop would not end.
    for (int code = 0; code < 256; ++code)
        EXPECT_FALSE(none.hasGlyph(static_cast<std::uint8_t>(code)));

    // Codes 200 to 255: first code plus count is 256, which would become 0 in 8 bits and hide the
    // glyphs.
    const FntFont high = parseFntFont(fntPayload(8, 1, 200, 56, rowsOf(56)));
    EXPECT_TRUE(high.hasGlyph(255));
    EXPECT_FALSE(high.hasGlyph(199));
}

}  // namespace
