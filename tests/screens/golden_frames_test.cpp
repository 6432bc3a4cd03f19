// Composed frames compared with golden PNGs in tests/screens/golden/. The goldens were recorded from
// this code's own output (QZ_UPDATE_GOLDEN=1) after the pictures were looked at against the drawing
// rules: they guard against regressions, they do not define the rules; the other screen tests do.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gamedata/picture_archive.h"
#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/number_text.h"
#include "screens/palette_colors.h"
#include "screens/picture_drawing.h"
#include "screens/text_drawing.h"
#include "tests/screens/screen_art.h"
#include "tests/support/fnt_writer.h"
#include "tests/support/pics_writer.h"
#include "tests/support/png_golden.h"
#include "tests/support/temp_folder.h"

namespace {

std::filesystem::path golden(const std::string& name) {
    return std::filesystem::path(QZ_SOURCE_DIR) / "tests" / "screens" / "golden" / (name + ".png");
}

// The App's fonts, invented: a small 6x6 font, and two 8x8 ones whose glyphs start on their second
// row (so the compact cut keeps them whole), the bold one with its strokes doubled sideways.
struct Fonts {
    // The sizes matter to the pictures below: a 6-pixel glyph makes the 30-pixel clip width of the
    // first test end exactly after five characters.
    FntFont small = testsupport::inventedFont(6, 6);
    FntFont bold = emboldened(loweredByOneRow(testsupport::inventedFont(8, 8)));
    FntFont alternative = loweredByOneRow(testsupport::inventedFont(8, 8));

    // Works on its own copy of the font and moves each glyph down by one row. The font's last row
    // is dropped, so a stroke there would be lost. The glyph height must be at least 1, because
    // height - 1 is unsigned.
    static FntFont loweredByOneRow(FntFont font) {
        const std::size_t height = static_cast<std::size_t>(font.glyphHeight);
        for (std::size_t glyph = 0; glyph < static_cast<std::size_t>(font.glyphCount); ++glyph) {
            // Runs from the bottom row up so that each row copies a neighbour that has not been
            // overwritten yet: in an 8-row glyph row 7 takes row 6, then row 6 takes row 5. Going
            // downwards would smear row 0 over the whole glyph.
            for (std::size_t row = height - 1; row > 0; --row)
                font.rows[glyph * height + row] = font.rows[glyph * height + row - 1];
            // Row 0 has nothing above it to copy, and without this it would appear twice, in rows
            // 0 and 1.
            font.rows[glyph * height] = 0;
        }
        return font;
    }
    static FntFont emboldened(FntFont font) {
        // The shift binds tighter than the OR, so each set bit also sets the bit to its right:
        // 01000000 becomes 01100000. A bit in the last column has no neighbour inside the byte and
        // simply stays.
        for (std::uint8_t& row : font.rows)
            row = static_cast<std::uint8_t>(row | row >> 1);
        return font;
    }
    // Hands both 8x8 fonts to the function that picks one. The fallback test below calls it with
    // an empty first font, where the bold one is expected instead.
    const FntFont& eight() const { return eightPixelFont(alternative, bold); }
};

TEST(GoldenFrames, ChromePanelsTextAndButtons) {
    const Fonts fonts;
    const PictureSet ega = egaPictureSet();
    const PictureSet chrome = screentest::inventedChromeSet();
    FrameBuffer frame;
    drawScreenChrome(frame, ega, chrome);

    drawFilledFramePanel(frame, ega, chrome, 34, 26, 124, 74, 8);
    drawCaption(frame, ega, fonts.eight(), {34, 30, 124, 12}, u"STANDARD PANEL", false, 0);
    drawSmallText(frame, ega, fonts.small, 44, 46, u"SMALL TEXT 0123", 7);
    // At 6 pixels a glyph, the 30 pixels allowed hold five of the eighteen characters.
    drawSmallTextClipped(frame, ega, fonts.small, 44, 54, u"CLIPPED AFTER FIVE", 14, 30);
    drawSmallText(frame, ega, fonts.small, 44, 62, u"FUNDS " + formatGroupedNumber(1234567), 15);
    // The value is larger than 32 bits can hold, so the grouping has to work on a 64-bit number.
    drawSmallText(frame, ega, fonts.small, 44, 70, u"CAP " + formatGroupedNumber(99999999999ull), 12);
    drawSmallText(frame, ega, fonts.small, 44, 78, u"NAME: CAF\u00c9", 2);
    drawFontText(frame, ega, fonts.small, 44, 86, u"LINE ONE\nLINE TWO", 10);

    drawFilledFramePanelA(frame, ega, chrome, 162, 26, 124, 74);
    drawCaption(frame, ega, fonts.eight(), {162, 30, 124, 12}, u"SECOND STYLE", true, 0);
    // Sixteen characters at the font's full 8 pixels would need 128 pixels, more than the 104
    // given here; the twelve of the next line would need 96 and fit.
    drawCompactText(frame, ega, fonts.eight(), 172, 46, u"COMPACT TEXT CUT", 1, 104);
    drawCompactText(frame, ega, fonts.bold, 172, 56, u"BOLD COMPACT", 0, 104);
    drawLargeText(frame, ega, fonts.bold, 172, 66, u"LARGE 8X8", 4);
    drawShadowText(frame, ega, fonts.bold, 172, 82, u"SHADOW", 15, 0);

    drawButton(frame, ega, chrome, fonts.small, 30, 104, 145, u"PLANET NAME");
    // The 29 characters would take 174 pixels at 6 each, wider than the whole 145-pixel button.
    drawButton(frame, ega, chrome, fonts.small, 150, 136, 145, u"A CAPTION FAR TOO LONG TO FIT");
    // Only 70 pixels remain to the right of x 250, while twelve glyphs of 8 pixels need 96, so the
    // text meets the frame's edge.
    drawCompactTextLine(frame, ega, fonts.eight(), 250, 112, u"EDGE OF LINE", 13);
    // Takes a complete 32-bit colour and no picture set, so no palette is involved.
    drawFontTextRgb(frame, fonts.small, 36, 166, "RAW COLOUR TEXT", 0xFFFF8000u);
    EXPECT_TRUE(testsupport::matchesGoldenPng(frame, golden("chrome_panels_text")));
}

TEST(GoldenFrames, PicturesPalettesAndEdges) {
    const Fonts fonts;
    // An archive of invented pictures with its own palette, through the real reader.
    const PictureSet archive =
        parsePicsArchive(testsupport::writePicsArchive(testsupport::inventedArchive("ART", 6, 9)));
    // Stops the test at once, because the code below indexes pictures 1 to 5 directly.
    ASSERT_EQ(archive.pictures.size(), 6u);
    PictureSet backdrops = egaPictureSet();
    // The id 1 is what the centred drawing below asks for. At 134 rows the backdrop starts at y
    // 33, which leaves the top rows free for the two swatch rows.
    backdrops.pictures.push_back(testsupport::inventedPicture(1, 320, 134, "BACKDROP"));
    const PictureSet chrome = screentest::inventedChromeSet();

    FrameBuffer frame;
    drawCenteredPicture(frame, backdrops, 1);
    // The palette swatch: the 16 index colours of the archive's palette above those of EGA.
    for (std::uint32_t i = 0; i < 16; ++i) {
        fillRectColorIndex(frame, archive, static_cast<std::int32_t>(i) * 20, 0, 20, 12, i);
        // An empty set has no palette of its own, so the EGA colours are used. The indices passed
        // here run from 16 to 31.
        fillRectColorIndex(frame, PictureSet{}, static_cast<std::int32_t>(i) * 20, 12, 20, 12, i + 16);
    }
    // Covers x 40 to 239 and y 12 to 17: the swatch columns 2 to 11, and 6 of the lower row's 12
    // pixel rows.
    recolorRect(frame, PictureSet{}, 40, 12, 200,
                6);  // colours 3 and 11 of the EGA row's top half turn black

    // Pictures hanging over every edge, opaque and transparent, and one inside a clip rectangle.
    const PicsImage& wide = archive.pictures[1];
    drawPicture(frame, wide, archive, -20, 40, false);
    drawPicture(frame, wide, archive, 300, 60, true);
    drawPicture(frame, archive.pictures[2], archive, 140, -15, false);
    drawPicture(frame, archive.pictures[3], archive, 150, 185, true);
    drawPicture(frame, archive.pictures[4], archive, 90, 140, false, UiRect{95, 145, 30, 12});
    // Lies one pixel outside the clip rectangle on every side (95 - 1, 145 - 1, 30 + 2, 12 + 2),
    // so it marks the clip without covering any of it.
    drawRectOutline(frame, PictureSet{}, 94, 144, 32, 14, 14);
    drawPicture(frame, archive.pictures[5], backdrops, 200, 140, false);  // the same nibbles, EGA colours

    // Panels cut by the frame's edges.
    drawFramePanel(frame, chrome, -40, 150, 100, 70);
    drawFramePanelA(frame, PictureSet{}, chrome, 260, 90, 90, 60);
    drawFramePanelA(frame, PictureSet{}, chrome, 250, 30, 29, 40);
    drawSmallText(frame, PictureSet{}, fonts.small, 250, 74, u"29 WIDE", 1);
    EXPECT_TRUE(testsupport::matchesGoldenPng(frame, golden("pictures_palettes_edges")));
}

TEST(GoldenFrames, FallbacksWithoutChromeOrFonts) {
    const Fonts fonts;
    const PictureSet ega = egaPictureSet();
    // Default-constructed sets and fonts stand for art that could not be found: no pieces, no
    // glyphs.
    const PictureSet noChrome;
    const FntFont noFont;
    FrameBuffer frame;
    // Gives the whole frame one known colour first, so that whatever is drawn, or left out, shows
    // against it.
    fillRectColorIndex(frame, ega, 0, 0, 320, 200, 1);
    drawButton(frame, ega, noChrome, fonts.small, 20, 20, 120, u"NO CHROME");
    drawButton(frame, ega, noChrome, noFont, 170, 20, 120, u"NO FONT");
    drawFramePanel(frame, noChrome, 20, 60, 100, 50);  // nothing: no pieces
    drawFilledFramePanel(frame, ega, noChrome, 20, 60, 100, 50, 8);
    drawFilledFramePanelA(frame, ega, noChrome, 140, 60, 29, 50);
    drawFilledFramePanelA(frame, ega, noChrome, 180, 60, 120, 23);
    // The first font is empty, so the bold one is picked and the text still appears.
    drawCompactText(frame, ega, eightPixelFont(noFont, fonts.bold), 24, 120, u"BOLD WHEN FOX IS MISSING", 14,
                    200);
    drawShadowText(frame, ega, noFont, 24, 134, u"NEVER SHOWN", 15, 0);
    // Eighteen glyphs of 8 pixels need 144 pixels, far more than the box's 60.
    drawCaption(frame, ega, fonts.eight(), {20, 150, 60, 20}, u"WIDER THAN ITS BOX", true, 0);
    // The rectangle and both clips share only x 100 to 159 and y 185 to 194, so a block of 60 x 10
    // pixels is expected.
    fillRectWithinClips(frame, 0, 180, 320, 20, UiRect{10, 170, 150, 40}, UiRect{100, 185, 200, 10},
                        0xFF00AA55u);
    EXPECT_TRUE(testsupport::matchesGoldenPng(frame, golden("fallbacks")));
}

class PngGolden : public ::testing::Test {
  protected:
    // These tests expect comparisons to fail, which cannot be checked while goldens are being
    // recorded. Skipping in SetUp keeps the test body from running. The variable only has to
    // exist; its value is not looked at.
    void SetUp() override {
        if (std::getenv("QZ_UPDATE_GOLDEN") != nullptr)
            GTEST_SKIP() << "recording goldens";
    }
    // A new fixture object is built for each test, so no test sees another's files.
    testsupport::TempFolder folder;
};

TEST_F(PngGolden, RoundTripsEveryThirtyTwoBitValue) {
    FrameBuffer frame;
    // The multiplier is odd, so no two of the 64000 products share their low 32 bits: each pixel
    // gets a different value, with the alpha byte varying as well.
    for (std::size_t i = 0; i < frame.pixels.size(); ++i)
        frame.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
    testsupport::writeFramePng(frame, folder / "frame.png");
    const testsupport::PngPicture read = testsupport::readPng(folder / "frame.png");
    EXPECT_EQ(read.width, 320);
    EXPECT_EQ(read.height, 200);
    EXPECT_EQ(read.pixels, frame.pixels);
}

// Follows one golden through its states: missing, matching, then differing. The order matters,
// since the actual image left by the first step is what the matching step must remove.
TEST_F(PngGolden, AMismatchWritesTheActualImageBesideTheGolden) {
    FrameBuffer expected;
    fillRectRgb(expected, 10, 10, 5, 5, 0xFF123456u);
    const std::filesystem::path path = folder / "case.png";
    const std::filesystem::path actual = folder / "case.actual.png";
    EXPECT_EQ(testsupport::actualImagePath(path), actual);

    // The result is kept in a variable so that both its verdict and its message can be checked; a
    // bare EXPECT on it would fail this test.
    const ::testing::AssertionResult missing = testsupport::matchesGoldenPng(expected, path);
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("no golden image"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(actual));

    testsupport::writeFramePng(expected, path);
    EXPECT_TRUE(testsupport::matchesGoldenPng(expected, path));
    EXPECT_FALSE(std::filesystem::exists(actual));  // a pass removes the stale actual image

    FrameBuffer changed = expected;
    // Row 3, column 7, outside the filled square. The message must name it as (x, y), so (7, 3).
    changed.pixels[3 * 320 + 7] = 0xFFFFFFFFu;
    const ::testing::AssertionResult differs = testsupport::matchesGoldenPng(changed, path);
    EXPECT_FALSE(differs);
    EXPECT_NE(std::string(differs.message()).find("1 pixels differ"), std::string::npos);
    EXPECT_NE(std::string(differs.message()).find("(7, 3)"), std::string::npos);
    EXPECT_EQ(testsupport::readPng(actual).pixels, changed.pixels);
}

}  // namespace
