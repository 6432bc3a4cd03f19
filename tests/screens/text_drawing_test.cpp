/*
 * Checks where each text routine puts its glyphs, which part of a glyph it draws, when it stops
 * and in which colour. Most tests draw into a new frame with an invented font and then read the
 * frame back: columnsIn finds the pens of marker glyphs, and coverage gives the box and pixel
 * count of solid ones. Expected colours come from egaPixel, so the drawing must resolve palette
 * entries to the same values. Number formatting is tested at the end without a frame.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "screens/number_text.h"
#include "screens/palette_colors.h"
#include "screens/text_drawing.h"
#include "tests/screens/screen_art.h"

namespace {

using screentest::coverage;
using screentest::egaPixel;
using screentest::solidFont;

// The extreme coordinates show whether pen and limit arithmetic survives values where a plain
// 32-bit addition would overflow.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Every glyph is one column, its leftmost, over all its rows: each drawn glyph marks its pen x.
FntFont markerFont(std::int32_t width, std::int32_t height, std::int32_t first = 32,
                   std::int32_t count = 96) {
    FntFont font = solidFont(width, height, first, count);
    // Bit 7 is the leftmost column. The row count from solidFont is kept, and only the pattern
    // changes.
    font.rows.assign(font.rows.size(), 0x80);
    return font;
}

// The columns of row y that hold the colour.
std::vector<int> columnsIn(const FrameBuffer& frame, int y, std::uint32_t colour) {
    // Columns come out in ascending order, ready to compare with a list of pens.
    std::vector<int> columns;
    for (int x = 0; x < FrameBuffer::width; ++x) {
        if (frame.at(x, y) == colour)
            columns.push_back(x);
    }
    return columns;
}

// Left without a palette of its own; the tests expect its colours to be the EGA ones.
const PictureSet kEga;
const FntFont kSmall = markerFont(6, 6);
const FntFont kEight = markerFont(8, 8);

struct LayoutCase {
    std::string name;
    std::function<void(FrameBuffer&)> draw;
    int row;                // the frame row to read the pens from
    std::vector<int> pens;  // the pen x of every glyph that shows
};

// The limits are tested on both sides. Clipped small text at 10 with a maximum of 30 may reach 40:
// pen 34 + 5 = 39 is drawn, and pen 40 + 5 = 45 is not. Compact text at 20 with a maximum of 15
// may reach 35: pen 28 + 7 = 35 still fits, and pen 36 does not.
const std::vector<LayoutCase>& layoutCases() {
    static const std::vector<LayoutCase> cases = {
        {"small text advances by 6",
         [](FrameBuffer& f) { drawSmallText(f, kEga, kSmall, 10, 20, u"ABCD", 7); },
         20,
         {10, 16, 22, 28}},
        {"a character outside the font still advances",
         [](FrameBuffer& f) {
             // Split so that the B is not read as a third hex digit of the escape. Code 0x14 is
             // 20, below the font's first code 32, so pen 16 stays blank.
             drawSmallText(f, kEga, kSmall, 10, 20,
                           u"A\x14"
                           u"B",
                           7);
         },
         20,
         {10, 22}},
        {"clipped small text stops when pen + 5 passes x + max",
         [](FrameBuffer& f) { drawSmallTextClipped(f, kEga, kSmall, 10, 20, u"ABCDEFG", 7, 30); },
         20,
         {10, 16, 22, 28, 34}},
        {"compact text with max width 7 draws one glyph",
         [](FrameBuffer& f) { drawCompactText(f, kEga, kEight, 20, 20, u"ABC", 7, 7); },
         20,
         {20}},
        {"compact text stops when pen + 7 passes x + max",
         [](FrameBuffer& f) { drawCompactText(f, kEga, kEight, 20, 20, u"ABCD", 7, 15); },
         20,
         {20, 28}},
        {"compact text with a huge max width at the far right",
         [](FrameBuffer& f) { drawCompactText(f, kEga, kEight, kMax, 20, u"ABCD", 7, kMax); },
         20,
         {}},
        {"compact line at 280 stops before the second glyph",
         [](FrameBuffer& f) { drawCompactTextLine(f, kEga, kEight, 280, 20, u"ABC", 7); },
         20,
         {280}},
        {"compact line draws a glyph at pen 286",
         [](FrameBuffer& f) { drawCompactTextLine(f, kEga, kEight, 270, 20, u"ABCD", 7); },
         20,
         {270, 278, 286}},
        {"large text stops before a pen beyond 309",
         [](FrameBuffer& f) { drawLargeText(f, kEga, kEight, 290, 20, u"ABCD", 7); },
         20,
         {290, 298, 306}},
        {"font text stops after the glyph whose advance reaches 312",
         [](FrameBuffer& f) { drawFontText(f, kEga, kEight, 296, 20, u"ABCD", 7); },
         20,
         {296, 304}},
        {"font text with width 6 stops at 314",
         [](FrameBuffer& f) { drawFontText(f, kEga, kSmall, 302, 20, u"ABCD", 7); },
         20,
         {302, 308}},
        {"raw font text has no stop",
         [](FrameBuffer& f) { drawFontTextRgb(f, kEight, 300, 20, "ABCD", egaPixel(7)); },
         20,
         {300, 308, 316}},
        {"caption of 10 characters in 60 columns at 100 starts at 90",
         [](FrameBuffer& f) {
             // Ten characters take 80 columns, so the start is 100 + (60 - 80) / 2 = 90, to the
             // left of the rectangle. A caption that is too wide sticks out on both sides and is
             // not cut.
             drawCaption(f, kEga, kEight, {100, 50, 60, 11}, u"ABCDEFGHIJ", false, 0);
         },
         53,
         {90, 98, 106, 114, 122, 130, 138, 146, 154, 162}},
        {"caption placement rounds toward zero",
         [](FrameBuffer& f) {
             // The slack is -1 - 8 = -9, and half of it is -4 when rounded toward zero: 100 - 4 +
             // 3 = 99. Rounding down would give 98.
             drawCaption(f, kEga, kEight, {100, 50, -1, 12}, u"A", false, 3);
         },
         53,
         {99}},
        {"caption of odd slack",
         [](FrameBuffer& f) {
             // The slack is 61 - 8 = 53, half of it is 26, and the pen is 126.
             drawCaption(f, kEga, kEight, {100, 50, 61, 4}, u"A", false, 0);
         },
         50,
         {126}},
        {"text far to the left draws nothing",
         [](FrameBuffer& f) { drawLargeText(f, kEga, kEight, kMin, 20, u"ABCD", 7); },
         20,
         {}},
    };
    return cases;
}

TEST(TextLayout, EachRoutineAdvancesAndStopsByItsOwnRule) {
    for (const LayoutCase& c : layoutCases()) {
        SCOPED_TRACE(c.name);
        // A new frame for each case, since marks left by an earlier one would be read as pens.
        FrameBuffer frame;
        c.draw(frame);
        EXPECT_EQ(columnsIn(frame, c.row, egaPixel(7)), c.pens);
    }
}

TEST(TextLayout, EachRoutineDrawsItsOwnCellOfTheGlyph) {
    struct Case {
        const char* name;
        FntFont font;
        std::function<void(FrameBuffer&, const FntFont&)> draw;
        // The box expected to be filled, in frame coordinates.
        UiRect drawn;
    };
    const auto small = [](FrameBuffer& f, const FntFont& font) {
        drawSmallText(f, kEga, font, 10, 20, u"A", 7);
    };
    const auto compact = [](FrameBuffer& f, const FntFont& font) {
        drawCompactText(f, kEga, font, 10, 20, u"A", 7, 100);
    };
    const auto large = [](FrameBuffer& f, const FntFont& font) {
        drawLargeText(f, kEga, font, 10, 20, u"A", 7);
    };
    const auto whole = [](FrameBuffer& f, const FntFont& font) {
        drawFontText(f, kEga, font, 10, 20, u"A", 7);
    };
    const auto raw = [](FrameBuffer& f, const FntFont& font) {
        drawFontTextRgb(f, font, 10, 20, "A", egaPixel(7));
    };
    const auto caption = [](FrameBuffer& f, const FntFont& font) {
        // The rectangle is exactly one 8-column advance wide and 5 rows high, so centring adds
        // nothing and the glyph starts at its corner.
        drawCaption(f, kEga, font, {10, 20, 8, 5}, u"A", false, 0);
    };
    // Small cells are at most 5 x 5 and compact ones at most 7 x 5. A glyph smaller than its cell
    // is drawn whole, with nothing read beyond it.
    const Case cases[] = {
        {"small: 5 x 5 of a 6 x 6 glyph", solidFont(6, 6), small, {10, 20, 5, 5}},
        {"small: a 4 x 3 glyph whole", solidFont(4, 3), small, {10, 20, 4, 3}},
        {"compact: 7 x 5 of an 8 x 8 glyph", solidFont(8, 8), compact, {10, 20, 7, 5}},
        {"compact: a 6 x 4 glyph whole", solidFont(6, 4), compact, {10, 20, 6, 4}},
        {"caption: compact cells", solidFont(8, 16), caption, {10, 20, 7, 5}},
        {"large: the whole 8 x 8 glyph", solidFont(8, 8), large, {10, 20, 8, 8}},
        {"font text: the whole 5 x 7 glyph", solidFont(5, 7), whole, {10, 20, 5, 7}},
        {"raw font text: the whole 8 x 16 glyph", solidFont(8, 16), raw, {10, 20, 8, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBuffer frame;
        c.draw(frame, c.font);
        const screentest::Coverage covered = coverage(frame, egaPixel(7));
        EXPECT_EQ(covered.box, c.drawn);
        // The box alone would also fit a glyph with holes. A count equal to the area, such as 7 x
        // 5 = 35, shows that it is filled.
        EXPECT_EQ(covered.count, std::int64_t{c.drawn.width} * c.drawn.height);
    }
}

// With an empty first row the two routines differ. Compact text takes glyph rows 1 to 5 and fills
// y 20 to 24, while large text draws the empty row at y 20 and shows pixels only from 21 on.
TEST(TextLayout, CompactCellsOfTallGlyphsStartAtTheirSecondRowDrawnAtY) {
    FntFont font = solidFont(8, 8);
    // The glyphs are 8 rows high, so g * 8 is the first row of glyph g.
    for (std::size_t g = 0; g < static_cast<std::size_t>(font.glyphCount); ++g)
        font.rows[g * 8] = 0;  // row 0 empty, rows 1..7 solid
    FrameBuffer compact;
    drawCompactText(compact, kEga, font, 10, 20, u"A", 7, 100);
    EXPECT_EQ(coverage(compact, egaPixel(7)).box, (UiRect{10, 20, 7, 5}));
    FrameBuffer large;
    drawLargeText(large, kEga, font, 10, 20, u"A", 7);
    EXPECT_EQ(coverage(large, egaPixel(7)).box, (UiRect{10, 21, 8, 7}));
}

TEST(TextGlyphs, CodeUnitsAbove127AreQuestionMarksOrBlankCells) {
    // Only '?' has pixels, so whatever shows was drawn as '?'.
    FntFont withQuestion = markerFont(6, 6);
    // Six bytes make a glyph, and '?' is glyph 63 - 32 = 31, so only bytes 186 to 191 are set.
    for (std::size_t i = 0; i < withQuestion.rows.size(); ++i)
        withQuestion.rows[i] = (i / 6 == '?' - 32) ? 0x80 : 0;
    FrameBuffer frame;
    // The letters at pens 10 and 28 are blank in this font; the two code units between them show
    // up at 16 and 22.
    drawSmallText(frame, kEga, withQuestion, 10, 20, u"A\u00e9\u4e2dB", 7);
    EXPECT_EQ(columnsIn(frame, 20, egaPixel(7)), (std::vector<int>{16, 22}));

    // A font without '?' has nothing to substitute, so the middle cell stays empty but still takes
    // its 6 columns.
    const FntFont capitalsOnly = markerFont(6, 6, 'A', 26);
    FrameBuffer blank;
    drawSmallText(blank, kEga, capitalsOnly, 10, 20, u"A\u00e9B", 7);
    EXPECT_EQ(columnsIn(blank, 20, egaPixel(7)), (std::vector<int>{10, 22}));
}

TEST(TextGlyphs, RawTextTakesEveryByteAsItsGlyphCodeInTheRawColour) {
    const FntFont allCodes = markerFont(8, 8, 0, 255);
    FrameBuffer frame;
    // Split so that the A does not join the hex escape. Byte 0xC8 is code 200 and must not be
    // taken as negative where char is signed.
    drawFontTextRgb(frame, allCodes, 10, 20,
                    "\xC8"
                    "A",
                    0x80FF0000u);  // alpha kept as given
    EXPECT_EQ(columnsIn(frame, 20, 0x80FF0000u), (std::vector<int>{10, 18}));

    FrameBuffer noSubstitute;
    // This font ends at code 127, so byte 200 leaves a blank cell, and the only mark is the real
    // '?' at pen 18.
    drawFontTextRgb(noSubstitute, kEight, 10, 20, "\xC8?", 0x80FF0000u);
    EXPECT_EQ(columnsIn(noSubstitute, 20, 0x80FF0000u), (std::vector<int>{18}));
}

TEST(TextGlyphs, FontTextLineFeedsRestartTheLineWithoutAStopTest) {
    FrameBuffer frame;
    drawFontText(frame, kEga, kEight, 10, 20, u"AB\nC", 7);
    EXPECT_EQ(columnsIn(frame, 20, egaPixel(7)), (std::vector<int>{10, 18}));
    EXPECT_EQ(columnsIn(frame, 29, egaPixel(7)), (std::vector<int>{10}));  // 8 rows + 1 lower
    EXPECT_EQ(columnsIn(frame, 27, egaPixel(7)), (std::vector<int>{10, 18}));
    EXPECT_TRUE(columnsIn(frame, 28, egaPixel(7)).empty());

    FrameBuffer farRight;
    // A at pen 315 is drawn although it starts past 312, because a line feed does not test the
    // limit. The test after A then ends the text, so B never reaches y 20 + 2 x 9 = 38.
    drawFontText(farRight, kEga, kEight, 315, 20, u"\nA\nB", 7);
    EXPECT_EQ(columnsIn(farRight, 29, egaPixel(7)), (std::vector<int>{315}));  // A, then the stop
    EXPECT_TRUE(columnsIn(farRight, 38, egaPixel(7)).empty());
}

// A small cell is 5 x 5. At (-3, -2) it covers columns -3 to 1 and rows -2 to 2, of which 2
// columns and 3 rows are on the frame. The extreme positions must draw nothing instead of wrapping
// round into view.
TEST(TextGlyphs, PixelsAreClippedOneByOne) {
    const FntFont solid = solidFont(6, 6);
    struct Case {
        std::int32_t x, y;
        UiRect visible;
    };
    const Case cases[] = {{-3, -2, {0, 0, 2, 3}}, {318, 198, {318, 198, 2, 2}},
                          {-5, 50, {}},           {kMin, kMin, {}},
                          {kMax, kMax, {}},       {100, 200, {}}};
    for (const Case& c : cases) {
        FrameBuffer frame;
        drawSmallText(frame, kEga, solid, c.x, c.y, u"A", 7);
        const screentest::Coverage covered = coverage(frame, egaPixel(7));
        EXPECT_EQ(covered.box, c.visible) << c.x << ", " << c.y;
        EXPECT_EQ(covered.count, std::int64_t{c.visible.width} * c.visible.height);
    }
}

TEST(TextFonts, CaptionColourAndTheChoiceOfTheEightPixelFont) {
    const FntFont empty;
    // Addresses are compared because the function returns one of its arguments by reference, so
    // the fonts passed in must outlive the result. The second font is used only when the first has
    // no glyphs.
    EXPECT_EQ(&eightPixelFont(kEight, kSmall), &kEight);
    EXPECT_EQ(&eightPixelFont(empty, kSmall), &kSmall);

    FrameBuffer frame;
    // The flag selects the colour: entry 14 when true, entry 7 when false.
    drawCaption(frame, kEga, kEight, {0, 0, 8, 5}, u"A", true, 0);
    drawCaption(frame, kEga, kEight, {20, 0, 8, 5}, u"A", false, 0);
    EXPECT_EQ(frame.at(0, 0), egaPixel(14));
    EXPECT_EQ(frame.at(20, 0), egaPixel(7));

    FrameBuffer untouched;
    drawSmallText(untouched, kEga, empty, 10, 10, u"ABC", 7);
    // With both fonts empty the choice still yields a usable reference, and drawing with it leaves
    // the frame black.
    drawCompactText(untouched, kEga, eightPixelFont(empty, empty), 10, 10, u"ABC", 7, 100);
    EXPECT_EQ(coverage(untouched, FrameBuffer::opaqueBlack).count,
              static_cast<std::int64_t>(FrameBuffer::pixelCount));
}

TEST(TextFonts, ShadowTextDrawsTheShadowFirstAndOnlyInTheBoldFont) {
    const FntFont bold = solidFont(8, 8);
    FrameBuffer frame;
    drawShadowText(frame, kEga, bold, 10, 20, u"A", 15, 8);
    EXPECT_EQ(coverage(frame, egaPixel(15)).box, (UiRect{10, 20, 8, 8}));
    const screentest::Coverage shadow = coverage(frame, egaPixel(8));
    EXPECT_EQ(shadow.box, (UiRect{11, 21, 8, 8}));
    // The shadow has 8 x 8 = 64 pixels, and the text covers 7 x 7 = 49 of them, which leaves 15.
    EXPECT_EQ(shadow.count, 15);  // the right column and the bottom row show from under the text

    FrameBuffer missing;
    // Without the bold font nothing is drawn, neither text nor shadow; no other font takes its
    // place.
    drawShadowText(missing, kEga, FntFont{}, 10, 20, u"A", 15, 8);
    EXPECT_EQ(coverage(missing, FrameBuffer::opaqueBlack).count,
              static_cast<std::int64_t>(FrameBuffer::pixelCount));
}

// The cap is itself a printable value, so 10,000,000,000 is exact for that number and stands for
// every larger one, up to the largest 64-bit value.
TEST(FormatGroupedNumber, GroupsThreeDigitsAndCapsAtTenThousandMillion) {
    const std::pair<std::uint64_t, std::u16string> cases[] = {
        {0, u"0"},
        {7, u"7"},
        {999, u"999"},
        {1000, u"1,000"},
        {123456, u"123,456"},
        {999999, u"999,999"},
        {1234567, u"1,234,567"},
        {9999999999ull, u"9,999,999,999"},
        {10000000000ull, u"10,000,000,000"},
        {10000000001ull, u"10,000,000,000"},
        {std::numeric_limits<std::uint64_t>::max(), u"10,000,000,000"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(formatGroupedNumber(number), text) << number;
}

}  // namespace
