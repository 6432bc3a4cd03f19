/*
 * Checks the drawing primitives that write pixels into a 320 by 200 frame, and the palette lookup
 * that gives them their colours. Most tests fill a frame with a marker value, call one primitive
 * and then measure which pixels hold the drawn value and which still hold the marker. The clipping
 * cases are one shared table, run against the raw fill, the indexed fill and the recolouring.
 * Expected colours come either from the EGA colours, used when a picture set has no full palette,
 * or from a set with its own palette.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "screens/frame_fills.h"
#include "screens/palette_colors.h"
#include "tests/screens/screen_art.h"

namespace {

using screentest::allInside;
using screentest::coverage;
using screentest::egaPixel;
using screentest::filledFrame;

// The extreme coordinates make sums such as x + width leave the 32-bit range, which clipping must
// survive.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// The marker must differ from every value a test draws, otherwise untouched pixels would be
// counted as drawn.
constexpr std::uint32_t kUntouched = 0x01020304u;

struct ClipCase {
    std::string name;
    UiRect rect;
    UiRect expected;  // the clipped rectangle; width 0 when nothing is drawn
};

// Right and bottom ends are exclusive: x -10 with width 15 ends at 5, so columns 0 to 4 remain.
// For kMax + kMax the end is 4294967294, which would wrap to -2 in 32 bits. kMin + kMax is -1, so
// that rectangle stops left of the frame, while -100 + kMax still fits and is cut to 320.
const ClipCase kClipCases[] = {
    {"inside", {10, 20, 30, 5}, {10, 20, 30, 5}},
    {"over the left edge", {-10, 5, 15, 3}, {0, 5, 5, 3}},
    {"over the right edge", {315, 5, 10, 3}, {315, 5, 5, 3}},
    {"over the top edge", {5, -4, 3, 6}, {5, 0, 3, 2}},
    {"over the bottom edge", {5, 198, 3, 10}, {5, 198, 3, 2}},
    {"over every edge", {-5, -5, 400, 300}, {0, 0, 320, 200}},
    {"ends at the left edge", {-10, 5, 10, 3}, {}},
    {"starts at the right edge", {320, 5, 1, 1}, {}},
    {"ends at the top edge", {5, -3, 1, 3}, {}},
    {"starts at the bottom edge", {5, 200, 1, 1}, {}},
    {"zero width", {5, 5, 0, 4}, {}},
    {"zero height", {5, 5, 4, 0}, {}},
    {"negative width", {50, 5, -4, 4}, {}},
    {"negative height", {5, 50, 4, -4}, {}},
    {"right end beyond 32 bits", {kMax, 0, kMax, 1}, {}},
    {"from the far left to just before 0", {kMin, 10, kMax, 1}, {}},
    {"from far left across the frame", {-100, 10, kMax, 1}, {0, 10, 320, 1}},
};

class FillClipping : public ::testing::TestWithParam<ClipCase> {};

// Each primitive writes exactly the clipped rectangle and leaves every other pixel alone.
void expectOnly(const FrameBuffer& frame, const UiRect& expected, std::uint32_t value) {
    const screentest::Coverage covered = coverage(frame, value);
    // The count and the bounding box work together: if as many pixels as the rectangle's area lie
    // within a box equal to it, there are no holes and no strays.
    EXPECT_EQ(covered.count, std::int64_t{expected.width} * expected.height);
    // With nothing drawn there is no box to compare, and the count of 0 already settles it.
    if (expected.width > 0) {
        EXPECT_EQ(covered.box, expected);
    }
    // Catches pixels outside the rectangle that were changed to some value other than the expected
    // one.
    EXPECT_EQ(coverage(frame, kUntouched).count,
              static_cast<std::int64_t>(FrameBuffer::pixelCount) - covered.count);
}

TEST_P(FillClipping, RawFillWritesTheClippedRectangle) {
    const ClipCase& c = GetParam();
    // Raw colour 0 is a value like any other: it must still stay inside the frame.
    FrameBuffer frame = filledFrame(kUntouched);
    fillRectRgb(frame, c.rect.x, c.rect.y, c.rect.width, c.rect.height, 0);
    expectOnly(frame, c.expected, 0);
}

TEST_P(FillClipping, IndexFillAndRecolourClipAlike) {
    const ClipCase& c = GetParam();
    // A set without a palette makes the indexed colours come out as EGA colours.
    const PictureSet ega;
    FrameBuffer frame = filledFrame(kUntouched);
    // Colour 11 is one of the two that recolouring turns black, so this fill prepares the step
    // below.
    fillRectColorIndex(frame, ega, c.rect.x, c.rect.y, c.rect.width, c.rect.height, 11);
    expectOnly(frame, c.expected, egaPixel(11));

    // The same unclipped rectangle is passed again, so recolouring has to clip by itself and reach
    // exactly the pixels just filled.
    recolorRect(frame, ega, c.rect.x, c.rect.y, c.rect.width, c.rect.height);
    expectOnly(frame, c.expected, egaPixel(0));
}

std::string caseName(const ::testing::TestParamInfo<ClipCase>& param) {
    std::string name;
    // GoogleTest wants parameter names of letters, digits and underscores, unique within the
    // suite: "zero width" becomes "zero_width". The cast is needed because isalnum is undefined
    // for negative char values.
    for (const char ch : param.param.name)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Edges, FillClipping, ::testing::ValuesIn(kClipCases), caseName);

TEST(PaletteColor, OnlyTheLowFourBitsCountAndTheInterfacePaletteNeedsSixteenEntries) {
    const PictureSet none;
    // Index 14 would still exist among fifteen entries, yet the EGA yellow is expected: a palette
    // that is too short is ignored as a whole.
    PictureSet fifteen = screentest::setWithOwnPalette();
    fifteen.palette.resize(15);
    PictureSet seventeen = screentest::setWithOwnPalette();
    seventeen.palette.push_back(RgbColor{1, 2, 3});
    const PictureSet own = screentest::setWithOwnPalette();
    // For entry 14 the red is 224, the green 255 - 224 = 31 and the blue 54, which makes
    // 0xFFE01F36.
    const std::uint32_t ownFourteen = 0xFF000000u | (14u * 16) << 16 | (255u - 14 * 16) << 8 | (40u + 14);

    struct Case {
        const PictureSet* set;
        std::uint32_t index;
        std::uint32_t expected;
    };
    // The index is masked with 15: 16 gives 0, 31 and 255 give 15, 30 gives 14, and 0x80000007
    // gives 7.
    const Case cases[] = {
        {&none, 14, 0xFFFFFF55u},  {&none, 16, 0xFF000000u},          {&none, 31, 0xFFFFFFFFu},
        {&none, 255, 0xFFFFFFFFu}, {&none, 0x80000007u, 0xFFAAAAAAu}, {&fifteen, 14, 0xFFFFFF55u},
        {&own, 14, ownFourteen},   {&own, 30, ownFourteen},           {&seventeen, 14, ownFourteen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paletteColor(*c.set, c.index), c.expected) << "index " << c.index;
}

TEST(PaletteColor, IsResolvedAtEveryCall) {
    PictureSet interfacePictures;
    FrameBuffer frame;
    fillRectColorIndex(frame, interfacePictures, 0, 0, 1, 1, 14);
    interfacePictures = screentest::setWithOwnPalette();  // a resource reload
    fillRectColorIndex(frame, interfacePictures, 1, 0, 1, 1, 14);
    // The frame stores finished pixel values, so the first pixel keeps its old colour after the
    // palette changes.
    EXPECT_EQ(frame.at(0, 0), 0xFFFFFF55u);
    EXPECT_EQ(frame.at(1, 0), paletteColor(interfacePictures, 14));
    // Without this the test could pass even if both palettes had the same colour 14.
    EXPECT_NE(frame.at(0, 0), frame.at(1, 0));
}

TEST(FillRectRgb, StoresTheRawValueUnchanged) {
    FrameBuffer frame;
    fillRectRgb(frame, 3, 4, 2, 2, 0x12345678u);
    EXPECT_EQ(frame.at(4, 5), 0x12345678u);
    // Column 5 is the first one right of the fill, which covers columns 3 and 4.
    EXPECT_EQ(frame.at(5, 5), FrameBuffer::opaqueBlack);
}

TEST(DrawPixel, SetsOnlyPixelsInsideTheFrame) {
    const PictureSet ega;
    struct Case {
        std::int32_t x, y;
        bool drawn;
    };
    const Case cases[] = {{0, 0, true},   {319, 199, true}, {320, 0, false},    {0, 200, false},
                          {-1, 5, false}, {5, -1, false},   {kMin, kMax, false}};
    for (const Case& c : cases) {
        FrameBuffer frame = filledFrame(kUntouched);
        drawPixel(frame, ega, c.x, c.y, 17);  // 17 names colour 1
        EXPECT_EQ(coverage(frame, egaPixel(1)).count, c.drawn ? 1 : 0) << c.x << ", " << c.y;
        // The other cases name no pixel of the frame, so reading them back would make no sense.
        if (c.drawn) {
            EXPECT_EQ(frame.at(c.x, c.y), egaPixel(1));
        }
    }
}

TEST(RecolorRect, TurnsColoursThreeAndElevenBlackOnWholePixelValues) {
    const PictureSet own = screentest::setWithOwnPalette();
    FrameBuffer frame = filledFrame(kUntouched);
    fillRectColorIndex(frame, own, 10, 10, 4, 1, 3);
    fillRectColorIndex(frame, own, 10, 11, 4, 1, 11);
    fillRectColorIndex(frame, own, 10, 12, 4, 1, 5);
    fillRectRgb(frame, 10, 13, 4, 1, paletteColor(own, 3));  // a raw colour that equals colour 3
    fillRectRgb(frame, 10, 14, 4, 1, egaPixel(3));           // the EGA cyan is not this palette's 3
    fillRectColorIndex(frame, own, 20, 10, 4, 1, 3);         // outside the rectangle
    // Covers columns 10 to 13 of rows 10 to 14, so the block at column 20 must keep its colour.
    recolorRect(frame, own, 10, 10, 4, 5);

    // The replacement is entry 0 of the set in use, not a fixed black.
    const std::uint32_t black = paletteColor(own, 0);
    EXPECT_TRUE(allInside(frame, {10, 10, 4, 2}, black));
    EXPECT_TRUE(allInside(frame, {10, 12, 4, 1}, paletteColor(own, 5)));
    EXPECT_TRUE(allInside(frame, {10, 13, 4, 1}, black));
    EXPECT_TRUE(allInside(frame, {10, 14, 4, 1}, egaPixel(3)));
    EXPECT_TRUE(allInside(frame, {20, 10, 4, 1}, paletteColor(own, 3)));
}

TEST(FillRectWithinClips, FillsTheIntersectionOfAllThree) {
    struct Case {
        const char* name;
        UiRect rect, a, b;
        UiRect expected;
    };
    // In "each clip cuts a side" the columns are 5 to 55, 20 to 120 and 0 to 40, leaving 20 to 40;
    // the rows leave 10 to 30. Clips that only touch share no pixel because ends are exclusive,
    // and a clip with negative height lets nothing through.
    const Case cases[] = {
        {"clips that do not overlap", {0, 0, 100, 100}, {0, 0, 10, 10}, {20, 20, 10, 10}, {}},
        {"touching clips", {0, 0, 100, 100}, {0, 0, 10, 10}, {10, 0, 10, 10}, {}},
        {"nested", {5, 5, 50, 50}, {0, 0, 100, 100}, {10, 12, 8, 6}, {10, 12, 8, 6}},
        {"each clip cuts a side", {5, 5, 50, 50}, {20, 0, 100, 30}, {0, 10, 40, 100}, {20, 10, 20, 20}},
        {"rectangle inside both", {30, 30, 3, 2}, {0, 0, 100, 100}, {25, 25, 50, 50}, {30, 30, 3, 2}},
        {"clips beyond the frame",
         {300, 190, 50, 50},
         {290, 180, 100, 100},
         {0, 0, kMax, kMax},
         {300, 190, 20, 10}},
        {"empty rectangle", {30, 30, 0, 5}, {0, 0, 100, 100}, {0, 0, 100, 100}, {}},
        {"empty clip", {30, 30, 5, 5}, {30, 30, 5, -1}, {0, 0, 100, 100}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBuffer frame = filledFrame(kUntouched);
        fillRectWithinClips(frame, c.rect.x, c.rect.y, c.rect.width, c.rect.height, c.a, c.b, 0xFF00FF00u);
        expectOnly(frame, c.expected, 0xFF00FF00u);
    }
}

TEST(DrawRectOutline, DrawsOneRingOfPixelsClippedToTheFrame) {
    const PictureSet ega;
    struct Case {
        const char* name;
        UiRect rect;
        std::int64_t pixels;
    };
    // Corners count once: five by four gives 2 x 5 + 2 x 2 = 14. The ring from -2 to 7 keeps eight
    // pixels of its right column and eight of its bottom row, which share one corner.
    const Case cases[] = {
        {"five by four", {10, 10, 5, 4}, 14},
        {"one pixel", {10, 10, 1, 1}, 1},
        {"one row", {10, 10, 6, 1}, 6},
        {"two by two", {10, 10, 2, 2}, 4},
        {"zero width", {10, 10, 0, 5}, 0},
        {"negative height", {10, 10, 5, -2}, 0},
        {"over the top-left corner", {-2, -2, 10, 10}, 8 + 8 - 1},
        {"the whole frame", {0, 0, 320, 200}, 2 * 320 + 2 * 198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBuffer frame = filledFrame(kUntouched);
        drawRectOutline(frame, ega, c.rect.x, c.rect.y, c.rect.width, c.rect.height, 7);
        EXPECT_EQ(coverage(frame, egaPixel(7)).count, c.pixels);
    }
    // The counts above don't show where the pixels lie, so one ring is checked by position; (14,
    // 13) is its bottom-right corner.
    FrameBuffer frame = filledFrame(kUntouched);
    drawRectOutline(frame, ega, 10, 10, 5, 4, 7);
    EXPECT_TRUE(allInside(frame, {11, 11, 3, 2}, kUntouched));  // the interior stays
    EXPECT_EQ(frame.at(14, 13), egaPixel(7));
}

TEST(DrawLine, DrawsEveryOctantWithBothEndsAndClipsToTheFrame) {
    const PictureSet ega;
    struct Case {
        const char* name;
        std::int32_t x0, y0, x1, y1;
        std::int64_t pixels;
        UiRect box;
    };
    // A line has one pixel more than its longer distance: 9 across and 3 down makes 10. The line
    // leaving the frame would have 11, of which columns 315 to 319 are visible.
    const Case cases[] = {
        {"one point", 10, 10, 10, 10, 1, {10, 10, 1, 1}},
        {"a row, right to left", 20, 5, 10, 5, 11, {10, 5, 11, 1}},
        {"a column, upwards", 7, 30, 7, 20, 11, {7, 20, 1, 11}},
        {"shallow", 0, 0, 9, 3, 10, {0, 0, 10, 4}},
        {"steep, backwards", 3, 9, 0, 0, 10, {0, 0, 4, 10}},
        {"diagonal", 5, 5, 1, 9, 5, {1, 5, 5, 5}},
        {"leaving the frame", 315, 195, 325, 205, 5, {315, 195, 5, 5}},
        {"wholly outside", -10, -10, -1, -5, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBuffer frame = filledFrame(kUntouched);
        drawLine(frame, ega, c.x0, c.y0, c.x1, c.y1, 15);
        const screentest::Coverage drawn = coverage(frame, egaPixel(15));
        EXPECT_EQ(drawn.count, c.pixels);
        if (c.pixels > 0) {
            EXPECT_EQ(drawn.box, c.box);
        }
    }
    // The shallow line takes one pixel a column, stepping down where the error crosses half a row.
    FrameBuffer frame = filledFrame(kUntouched);
    drawLine(frame, ega, 0, 0, 9, 3, 15);
    // Each row is x / 3 rounded to the nearest: x = 4 gives 1.33 and stays on row 1, x = 5 gives
    // 1.67 and moves to row 2. No exact half occurs on this slope.
    const std::int32_t rows[] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3};
    for (std::int32_t x = 0; x < 10; ++x)
        EXPECT_EQ(frame.at(x, rows[x]), egaPixel(15)) << x;
}

}  // namespace
