/*
 * Checks where the panel frames, the screen border and the button put their pictures, by drawing
 * into a frame filled with a marker colour and measuring what a colour covers. The chrome sets are
 * mostly built from solid one-nibble pictures, so a pixel's colour tells which picture put it
 * there. Bounding boxes and pixel counts are compared with literal rectangles, in screen pixels.
 * Piece colours are predicted by shownBy, fill colours by the palette passed to the drawing call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "screens/chrome_panels.h"
#include "screens/palette_colors.h"
#include "tests/screens/screen_art.h"
#include "tests/support/pics_writer.h"

namespace {

using screentest::allInside;
using screentest::coverage;
using screentest::egaPixel;
using screentest::filledFrame;
using screentest::setOf;
using screentest::solidFont;
using screentest::solidPicture;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t kUntouched = 0x01020304u;
constexpr std::uint8_t kPiece = 3;  // the nibble of the piece under test

// The nibble goes through nibblePaletteMap first, so a piece's expected pixel is not simply
// egaPixel of its nibble.
std::uint32_t shownBy(std::uint8_t nibble) {
    return egaPixel(nibblePaletteMap[nibble]);
}

struct PieceCase {
    const char* name;
    bool secondStyle;
    PicsImage piece;
    UiRect panel;
    UiRect box;  // where the piece shows; empty when nowhere
    // Kept apart from the box because gaps between tiles lie inside it: three 40-wide tiles span
    // 168 columns but cover 120, so four rows give 480 pixels, not 672.
    std::int64_t pixels;
};

// Each case draws a panel whose chrome set holds only the one piece, so the piece's colour shows
// exactly where the panel put it. Panel (20, 30, 200, 100): right 220, bottom 130.
std::vector<PieceCase> pieceCases() {
    // Horizontal tiles start at 35, 99 and 163 and are cut before 205; side tiles start at 42, 74
    // and 106 and are cut before 118. A 20-high side tile therefore shows 20, 20 and 12 rows.
    const UiRect panel{20, 30, 200, 100};
    // In the last case the top tiles start at -35, 29 and 93, so five columns of the first remain,
    // and two of the four rows.
    return {
        {"top tiles every 64 from x + 15, cut before right - 15",
         false,
         solidPicture(22, 70, 8, kPiece),
         panel,
         {35, 30, 170, 4},
         170 * 4},
        {"narrow top tiles leave gaps",
         false,
         solidPicture(22, 40, 8, kPiece),
         panel,
         {35, 30, 168, 4},
         3 * 40 * 4},
        {"bottom tiles show their first four rows",
         false,
         solidPicture(23, 40, 8, kPiece),
         panel,
         {35, 126, 168, 4},
         3 * 40 * 4},
        {"left tiles every 32 from y + 12, first 6 columns",
         false,
         solidPicture(24, 10, 20, kPiece),
         panel,
         {20, 42, 6, 76},
         (20 + 20 + 12) * 6},
        {"right tiles at right - 6, cut before bottom - 12",
         false,
         solidPicture(25, 10, 40, kPiece),
         panel,
         {214, 42, 6, 76},
         76 * 6},
        {"top-left corner", false, solidPicture(18, 15, 12, kPiece), panel, {20, 30, 15, 12}, 180},
        {"top-right corner", false, solidPicture(19, 15, 12, kPiece), panel, {205, 30, 15, 12}, 180},
        {"bottom-left corner", false, solidPicture(20, 15, 12, kPiece), panel, {20, 118, 15, 12}, 180},
        {"bottom-right corner, whole",
         false,
         solidPicture(21, 20, 20, kPiece),
         panel,
         {205, 118, 20, 20},
         400},
        {"second style: top tiles show five rows",
         true,
         solidPicture(40, 40, 8, kPiece),
         panel,
         {35, 30, 168, 5},
         3 * 40 * 5},
        {"second style: bottom tiles four",
         true,
         solidPicture(41, 40, 8, kPiece),
         panel,
         {35, 126, 168, 4},
         3 * 40 * 4},
        {"second style: left tiles", true, solidPicture(42, 10, 20, kPiece), panel, {20, 42, 6, 76}, 52 * 6},
        {"second style: right tiles",
         true,
         solidPicture(43, 10, 20, kPiece),
         panel,
         {214, 42, 6, 76},
         52 * 6},
        {"second style: corners", true, solidPicture(39, 15, 12, kPiece), panel, {205, 118, 15, 12}, 180},
        {"the standard pieces are not the second style's",
         true,
         solidPicture(22, 40, 8, kPiece),
         panel,
         {},
         0},
        {"transparent tiles", false, solidPicture(22, 40, 8, 0), panel, {}, 0},
        {"a 30-wide panel has no top tiles",
         false,
         solidPicture(22, 40, 8, kPiece),
         {20, 30, 30, 100},
         {},
         0},
        {"a 31-wide panel has one column of them",
         false,
         solidPicture(22, 40, 8, kPiece),
         {20, 30, 31, 100},
         {35, 30, 1, 4},
         4},
        {"a 24-high panel has no side tiles",
         false,
         solidPicture(24, 10, 20, kPiece),
         {20, 30, 100, 24},
         {},
         0},
        {"a 25-high panel has one row of them",
         false,
         solidPicture(24, 10, 20, kPiece),
         {20, 30, 100, 25},
         {20, 42, 6, 1},
         6},
        {"a panel over the frame's top-left corner",
         false,
         solidPicture(22, 40, 8, kPiece),
         {-50, -2, 200, 100},
         {0, 0, 133, 2},
         (40 - 35 + 40 + 40) * 2},
    };
}

TEST(FramePanel, PutsEveryPieceInItsPlace) {
    for (const PieceCase& c : pieceCases()) {
        SCOPED_TRACE(c.name);
        // The other piece numbers are missing from the set and draw nothing, so a piece used in a
        // wrong place or by the wrong style shows in the box or the count.
        const PictureSet chrome = setOf({c.piece});
        FrameBuffer frame = filledFrame(kUntouched);
        if (c.secondStyle)
            drawFramePanelA(frame, PictureSet{}, chrome, c.panel.x, c.panel.y, c.panel.width, c.panel.height);
        else
            drawFramePanel(frame, chrome, c.panel.x, c.panel.y, c.panel.width, c.panel.height);
        const screentest::Coverage covered = coverage(frame, shownBy(kPiece));
        EXPECT_EQ(covered.count, c.pixels);
        EXPECT_EQ(covered.box, c.box);
    }
}

// In a 20 x 20 panel the 15 x 12 corners overlap, so a shared pixel shows which was drawn last.
// Pixel (15, 18) lies under all four and must show piece 21; (14, 18) lies under 18 and 20 and
// must show 20.
TEST(FramePanel, CornersComeLastInTheirOrderAndOverlapInSmallPanels) {
    const PictureSet chrome = setOf({solidPicture(18, 15, 12, 1), solidPicture(19, 15, 12, 2),
                                     solidPicture(20, 15, 12, 3), solidPicture(21, 15, 12, 4)});
    FrameBuffer frame = filledFrame(kUntouched);
    drawFramePanel(frame, chrome, 10, 10, 20, 20);  // corners at x 10 and 15, y 10 and 18
    EXPECT_EQ(frame.at(14, 10), shownBy(1));
    EXPECT_EQ(frame.at(15, 10), shownBy(2));
    EXPECT_EQ(frame.at(14, 18), shownBy(3));
    EXPECT_EQ(frame.at(15, 18), shownBy(4));
    EXPECT_EQ(frame.at(29, 29), shownBy(4));
    EXPECT_EQ(frame.at(30, 29), kUntouched);
}

// Two 15 x 12 corners in each direction need 30 x 24 pixels. One pixel less either way switches to
// the outline, while 30 x 24 itself still gets the pieces.
TEST(FramePanel, SecondStyleFallsBackToABlackOutlineWhenSmall) {
    const PictureSet chrome = screentest::inventedChromeSet();
    struct Case {
        std::int32_t width, height;
        bool outline;
    };
    for (const Case c : {Case{29, 50, true}, Case{30, 23, true}, Case{0, 0, true}, Case{30, 24, false}}) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        FrameBuffer frame = filledFrame(kUntouched);
        drawFramePanelA(frame, PictureSet{}, chrome, 40, 40, c.width, c.height);
        // The corners belong to two sides each, hence the minus 4: 29 x 50 gives 58 + 100 - 4 =
        // 154. An empty panel has no ring, where the formula would give -4.
        const std::int64_t ring = c.width > 0 ? 2 * c.width + 2 * c.height - 4 : 0;
        EXPECT_EQ(coverage(frame, egaPixel(0)).count, c.outline ? ring : 0);
        // With an outline nothing but the ring may change. For 30 x 24 the comparison must come
        // out false: the pieces change another number of pixels than a ring's 104.
        EXPECT_EQ(
            coverage(frame, kUntouched).count == static_cast<std::int64_t>(FrameBuffer::pixelCount) - ring,
            c.outline);
    }
}

TEST(FramePanel, FilledPanelsFillTheirInteriorFirst) {
    const PictureSet own = screentest::setWithOwnPalette();
    struct Case {
        const char* name;
        bool secondStyle;
        UiRect panel;
        UiRect fill;
    };
    // The interior is 6 columns in from both sides. The standard style leaves 4 rows above and
    // below, the second style 5 above and 4 below, so 20 x 20 holds 8 x 11. A 12 x 8 panel leaves
    // 0 x 0 and nothing is filled.
    const Case cases[] = {
        {"standard", false, {20, 30, 200, 100}, {26, 34, 188, 92}},
        {"second style", true, {20, 30, 200, 100}, {26, 35, 188, 91}},
        {"small second style", true, {10, 10, 20, 20}, {16, 15, 8, 11}},
        {"too small to hold an interior", false, {10, 10, 12, 8}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBuffer frame = filledFrame(kUntouched);
        // The second style takes no colour argument and fills with index 7; the standard one uses
        // the index passed, here 8.
        const std::uint32_t colour = c.secondStyle ? paletteColor(own, 7) : paletteColor(own, 8);
        if (c.secondStyle)
            drawFilledFramePanelA(frame, own, PictureSet{}, c.panel.x, c.panel.y, c.panel.width,
                                  c.panel.height);
        else
            drawFilledFramePanel(frame, own, PictureSet{}, c.panel.x, c.panel.y, c.panel.width,
                                 c.panel.height, 8);
        const screentest::Coverage covered = coverage(frame, colour);
        EXPECT_EQ(covered.box, c.fill);
        EXPECT_EQ(covered.count, std::int64_t{c.fill.width} * c.fill.height);
    }
    // The frame goes on top of the fill.
    const PictureSet chrome = setOf({solidPicture(18, 15, 12, kPiece)});
    FrameBuffer frame;
    drawFilledFramePanel(frame, own, chrome, 20, 30, 200, 100, 8);
    // The corner covers (20, 30) to (34, 41) and so hides the fill's first pixel, (26, 34). Pixel
    // (35, 42) is the first one diagonally past the corner.
    EXPECT_EQ(frame.at(26, 34), shownBy(kPiece));
    EXPECT_EQ(frame.at(35, 42), paletteColor(own, 8));
}

TEST(FramePanel, HugePanelsDrawOnlyTheirVisibleTiles) {
    const PictureSet chrome = screentest::inventedChromeSet();
    FrameBuffer frame = filledFrame(kUntouched);
    // The lowest 32-bit value plus the highest is -1, so this panel ends left of the frame. The
    // next one starts beyond the frame, and its right edge does not fit in 32 bits.
    drawFramePanel(frame, chrome, kMin, kMin, kMax, kMax);
    drawFilledFramePanelA(frame, PictureSet{}, chrome, kMax, kMax, kMax, kMax);
    EXPECT_EQ(coverage(frame, kUntouched).count, static_cast<std::int64_t>(FrameBuffer::pixelCount));
    // Only the tiles that can reach the frame are visited, and they are the ones a panel starting
    // a whole number of tile steps nearer would draw (10^9 is a multiple of both steps).
    struct Case {
        UiRect huge, near, compared;
    };
    // The compared strips start past the near panel's corner, at 0 + 15 and 0 + 12, because the
    // huge panel's corners are out of sight. They run to the frame's edge at 320 and 200.
    const Case cases[] = {
        {{-1'000'000'000, 10, 2'000'000'000, 100}, {0, 10, 400, 100}, {15, 10, 305, 4}},
        {{10, -1'000'000'000, 100, 2'000'000'000}, {10, 0, 100, 400}, {10, 12, 6, 188}},
    };
    for (const Case& c : cases) {
        FrameBuffer huge = filledFrame(kUntouched);
        drawFramePanelA(huge, PictureSet{}, chrome, c.huge.x, c.huge.y, c.huge.width, c.huge.height);
        FrameBuffer near = filledFrame(kUntouched);
        drawFramePanelA(near, PictureSet{}, chrome, c.near.x, c.near.y, c.near.width, c.near.height);
        // Two blank frames would match as well, so the strip must first be shown to hold something
        // drawn.
        EXPECT_FALSE(allInside(huge, c.compared, kUntouched));
        for (int y = c.compared.y; y < c.compared.y + c.compared.height; ++y) {
            for (int x = c.compared.x; x < c.compared.x + c.compared.width; ++x)
                ASSERT_EQ(huge.at(x, y), near.at(x, y)) << x << ", " << y;
        }
    }
}

TEST(ScreenChrome, ClearsToColourZeroAndPlacesTheFourPiecesOpaque) {
    const PictureSet own = screentest::setWithOwnPalette();
    PicsImage right = solidPicture(46, 40, 154, 4);
    screentest::paintColumns(right, 29, 5);  // the columns beyond 29 must not show
    // The rows add up to 23 + 154 + 23 = 200. The right picture is 40 wide, but only 29 columns
    // fit from x 291; the rest carry nibble 5, so showing them would be noticed.
    const PictureSet chrome = setOf(
        {solidPicture(12, 320, 23, 1), solidPicture(45, 29, 154, 0), right, solidPicture(44, 320, 23, 3)});
    FrameBuffer frame = filledFrame(kUntouched);
    drawScreenChrome(frame, own, chrome);
    EXPECT_EQ(coverage(frame, shownBy(1)).box, (UiRect{0, 0, 320, 23}));
    EXPECT_EQ(coverage(frame, shownBy(0)).box, (UiRect{0, 23, 29, 154}));  // opaque: nibble 0 shows
    EXPECT_EQ(coverage(frame, shownBy(4)).box, (UiRect{291, 23, 29, 154}));
    EXPECT_EQ(coverage(frame, shownBy(5)).count, 0);
    EXPECT_EQ(coverage(frame, shownBy(3)).box, (UiRect{0, 177, 320, 23}));
    // The middle, 320 - 2 x 29 = 262 wide, takes colour 0 of the palette passed in, which tells it
    // apart from the left piece's nibble 0.
    EXPECT_TRUE(allInside(frame, {29, 23, 262, 154}, paletteColor(own, 0)));

    FrameBuffer bare = filledFrame(kUntouched);
    drawScreenChrome(bare, own, PictureSet{});
    EXPECT_EQ(coverage(bare, paletteColor(own, 0)).count, static_cast<std::int64_t>(FrameBuffer::pixelCount));
}

TEST(Button, WithoutChromeIsABlackBoxInAGreyOutline) {
    FrameBuffer frame = filledFrame(kUntouched);
    drawButton(frame, PictureSet{}, PictureSet{}, FntFont{}, 50, 60, 100, u"GO");
    const screentest::Coverage black = coverage(frame, egaPixel(0));
    EXPECT_EQ(black.box, (UiRect{50, 60, 100, 24}));
    EXPECT_EQ(black.count, 100 * 24);
    const screentest::Coverage grey = coverage(frame, egaPixel(7));
    EXPECT_EQ(grey.box, (UiRect{48, 58, 104, 28}));
    // A one-pixel ring of 104 x 28, its sides counted as 26 rows without the corners. It leaves
    // one untouched pixel between itself and the black box.
    EXPECT_EQ(grey.count, 2 * 104 + 2 * 26);
}

TEST(Button, DrawsItsFaceTransparentAndCentresTheCaptionOnThePlate) {
    PicsImage face = solidPicture(4, 144, 40, kPiece);
    for (std::int32_t y = 0; y < 40; ++y)
        testsupport::setNibble(face, 0, y, 0);
    const PictureSet chrome = setOf({face});
    struct Case {
        const char* name;
        FntFont font;
        std::u16string caption;
        UiRect text;
    };
    // The columns follow from the face's width: (144 - 12) / 2 = 66, (144 - 15) / 2 = 64 rounded
    // down, (144 - 120) / 2 = 12. The rows fit (42 - height) / 2, which is 18 for 6-high glyphs
    // and 17 for 7-high ones.
    const Case cases[] = {
        {"two 6 x 6 glyphs", solidFont(6, 6), u"AB", {50 + 66, 60 + 18, 12, 6}},
        {"three 5 x 7 glyphs", solidFont(5, 7), u"ABC", {50 + 64, 60 + 17, 15, 7}},
        {"wider than the plate", solidFont(6, 6), std::u16string(20, u'A'), {50 + 12, 60 + 18, 120, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBuffer frame = filledFrame(kUntouched);
        drawButton(frame, PictureSet{}, chrome, c.font, 50, 60, 7, c.caption);
        EXPECT_EQ(coverage(frame, egaPixel(15)).box, c.text);
        EXPECT_EQ(frame.at(50, 60), kUntouched);  // nibble 0 of the face
        EXPECT_EQ(frame.at(51, 60), shownBy(kPiece));
        EXPECT_EQ(frame.at(193, 99), shownBy(kPiece));  // the whole face, whatever the width argument
    }
    // A chrome set with pictures but no face draws no face and no stand-in box.
    FrameBuffer frame = filledFrame(kUntouched);
    drawButton(frame, PictureSet{}, setOf({solidPicture(5, 10, 10, kPiece)}), solidFont(6, 6), 50, 60, 100,
               u"AB");
    // The caption is still drawn: two glyphs of 6 x 6 change 72 pixels.
    EXPECT_EQ(coverage(frame, kUntouched).count, static_cast<std::int64_t>(FrameBuffer::pixelCount) - 72);
}

}  // namespace
