// The battle overlays' drawing helpers: the ticked panel frame, the marching dashed rectangle, the
// marker glyph and the status picture's armour colours.
#include "screens/battle_overlay.h"

#include <gtest/gtest.h>

#include <limits>

#include "screens/armor_layout_rects.h"
#include "screens/palette_colors.h"
#include "tests/screens/screen_art.h"

namespace {

using screentest::coverage;
using screentest::egaPixel;
using screentest::filledFrame;

constexpr std::uint32_t kUntouched = 0x01020304u;
constexpr std::uint32_t kA = 0xFF112233u;
constexpr std::uint32_t kB = 0xFF445566u;

const PictureSet kEga;  // no palette of its own: the 16 EGA colours

// The columns of row y whose pixel has the value.
std::vector<int> columnsIn(const FrameBuffer& f, int y, std::uint32_t value) {
    std::vector<int> xs;
    for (int x = 0; x < FrameBuffer::width; ++x)
        if (f.at(x, y) == value)
            xs.push_back(x);
    return xs;
}

std::vector<int> rowsIn(const FrameBuffer& f, int x, std::uint32_t value) {
    std::vector<int> ys;
    for (int y = 0; y < FrameBuffer::height; ++y)
        if (f.at(x, y) == value)
            ys.push_back(y);
    return ys;
}

TEST(TickedFrame, PlainAndLitEdges) {
    FrameBuffer plain = filledFrame(kUntouched);
    drawTickedFrame(plain, kEga, {10, 20, 30, 12}, 0);
    EXPECT_EQ(coverage(plain, egaPixel(7)).count, 2 * 30 + 2 * 10);  // a plain grey outline
    EXPECT_EQ(coverage(plain, egaPixel(14)).count, 0);

    FrameBuffer lit = filledFrame(kUntouched);
    drawTickedFrame(lit, kEga, {10, 20, 30, 12}, kEdgeTop | kEdgeRight);
    // Top ticks from x + 2 every 8 pixels, 5 long, the last cut one short of the far corner.
    EXPECT_EQ(columnsIn(lit, 20, egaPixel(14)),
              (std::vector<int>{12, 13, 14, 15, 16, 20, 21, 22, 23, 24, 28, 29, 30, 31, 32, 36, 37, 38}));
    EXPECT_TRUE(columnsIn(lit, 31, egaPixel(14)).empty());
    EXPECT_EQ(rowsIn(lit, 39, egaPixel(14)),
              (std::vector<int>{22, 23, 24, 25, 26}));  // 30 is too near the end

    // A 6-pixel-wide frame has one tick per horizontal edge, 3 pixels long.
    FrameBuffer narrow = filledFrame(kUntouched);
    drawTickedFrame(narrow, kEga, {100, 100, 6, 20}, kEdgeBottom);
    EXPECT_EQ(columnsIn(narrow, 119, egaPixel(14)), (std::vector<int>{102, 103, 104}));

    // Off the frame everything is clipped.
    FrameBuffer edge = filledFrame(kUntouched);
    drawTickedFrame(edge, kEga, {-10, -10, 400, 300}, 0xF);
    EXPECT_EQ(coverage(edge, egaPixel(7)).count + coverage(edge, egaPixel(14)).count, 0);
}

TEST(DashedRect, PhaseMovesTheDashesClockwise) {
    const UiRect clip{0, 0, 320, 200};
    // Phase 4: the top dashes start at x0, the bottom ones end at x1; each side edge is drawn after
    // the top and bottom and takes the corners its dashes reach.
    FrameBuffer f = filledFrame(kUntouched);
    drawDashedRect(f, 20, 40, 50, 60, clip, 0, 4, kA, kB);
    const std::vector<int> across{20, 21, 22, 23, 24, 28, 29, 30, 31, 32, 36, 37, 38, 39, 40};
    EXPECT_EQ(columnsIn(f, 50, kA), across);
    EXPECT_EQ(columnsIn(f, 60, kA), across);
    EXPECT_EQ(rowsIn(f, 40, kA), (std::vector<int>{50, 53, 54, 55, 56, 57, 60}));
    EXPECT_EQ(rowsIn(f, 20, kA), (std::vector<int>{50, 53, 54, 55, 56, 57, 60}));

    // Phase 0 starts the top dashes 4 pixels left of x0, so only the last pixel of the first shows
    // (and the left edge's dash covers that corner); a lit edge is in colour B.
    FrameBuffer g = filledFrame(kUntouched);
    drawDashedRect(g, 20, 40, 50, 60, clip, kEdgeTop, 0, kA, kB);
    EXPECT_EQ(columnsIn(g, 50, kB), (std::vector<int>{24, 25, 26, 27, 28, 32, 33, 34, 35, 36}));
    EXPECT_EQ(columnsIn(g, 50, kA), (std::vector<int>{20, 40}));

    // One more step of phase moves the top dashes right and the bottom ones left.
    const auto litEnds = [&](std::uint32_t phase) {
        FrameBuffer h = filledFrame(kUntouched);
        drawDashedRect(h, 20, 40, 50, 60, clip, kEdgeTop | kEdgeBottom, phase, kA, kB);
        return std::pair{columnsIn(h, 50, kB).front(), columnsIn(h, 60, kB).back()};
    };
    EXPECT_EQ(litEnds(4), (std::pair{20, 40}));
    EXPECT_EQ(litEnds(5), (std::pair{21, 39}));
    EXPECT_EQ(litEnds(12), litEnds(4));  // only the phase's low three bits count
}

TEST(DashedRect, ClippedAndCheapForAnyRectangle) {
    FrameBuffer f = filledFrame(kUntouched);
    drawDashedRect(f, 20, 40, 50, 60, {30, 0, 5, 200}, 0, 4, kA, kB);
    EXPECT_EQ(columnsIn(f, 50, kA), (std::vector<int>{30, 31, 32}));
    for (const UiRect empty : {UiRect{0, 0, 0, 10}, UiRect{0, 0, 10, -1}}) {
        FrameBuffer e = filledFrame(kUntouched);
        drawDashedRect(e, 0, 10, 0, 10, empty, 0, 0, kA, kB);
        EXPECT_EQ(coverage(e, kA).count, 0);
    }
    FrameBuffer inverted = filledFrame(kUntouched);
    drawDashedRect(inverted, 40, 20, 0, 10, {0, 0, 320, 200}, 0, 0, kA, kB);
    EXPECT_EQ(coverage(inverted, kA).count, 0);

    // A rectangle of the whole 32-bit range costs no more than the part that shows.
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    FrameBuffer huge = filledFrame(kUntouched);
    drawDashedRect(huge, kMin, kMax, 100, kMax, {0, 0, 320, 200}, 0, 4, kA, kB);
    EXPECT_EQ(coverage(huge, kA).count, 200);  // the top edge's dashes across the frame: 40 of 5
}

TEST(MarkerGlyph, CentredWithAnOptionalOutline) {
    FrameBuffer f = filledFrame(kUntouched);
    MarkerGlyph dot;
    dot.cells[4] = 1;
    dot.outline = true;
    drawMarkerGlyph(f, kEga, 50, 60, dot, 12);
    EXPECT_EQ(f.at(50, 60), egaPixel(12));
    EXPECT_EQ(coverage(f, egaPixel(0)).count, 8);
    EXPECT_EQ(coverage(f, egaPixel(0)).box, (UiRect{49, 59, 3, 3}));

    FrameBuffer cross = filledFrame(kUntouched);
    drawMarkerGlyph(cross, kEga, 0, 0, {{0, 1, 0, 1, 1, 1, 0, 1, 0}, false}, 9);
    EXPECT_EQ(coverage(cross, egaPixel(9)).count, 3);  // the cells left of and above the frame are cut
}

TEST(StatusPictureConditions, ArmourRectanglesTakeTheirLevelColours) {
    MechRecord mech;
    mech.chassisType = 0;  // armour layout 0
    // Code 5 reads armour level 0, code 4 level 1, code 1 level 5 and code 3 level 7.
    mech.armorLevels = {0, 1, 0, 0, 0, 2, 0, 5, 0};
    StatusRegistrations registrations{};
    registrations[0] = {true, 3, 4, 1};
    const std::uint32_t black = egaPixel(0);

    // Drawn at (7, 6) with the registration at (3, 4): the rectangles move by (10, 10).
    FrameBuffer f = filledFrame(black);
    f.row(12)[11] = kUntouched;
    drawStatusPictureConditions(f, kEga, registrations, mech, 7, 6);
    EXPECT_EQ(f.at(10, 12), egaPixel(7));    // code 5 at (0, 2): functional
    EXPECT_EQ(f.at(11, 12), kUntouched);     // only pixels of colour 0 change
    EXPECT_EQ(f.at(109, 12), egaPixel(14));  // code 4 at (99, 2): light damage
    EXPECT_EQ(f.at(60, 20), egaPixel(12));   // code 1 at (36, 7): heavy damage
    EXPECT_EQ(f.at(30, 40), black);          // code 3 at (15, 6): a level of 5 counts as 3
    EXPECT_EQ(f.at(9, 12), black);           // outside every rectangle

    // A registration that is not exact gets no colours.
    registrations[0].exact = false;
    FrameBuffer g = filledFrame(black);
    drawStatusPictureConditions(g, kEga, registrations, mech, 7, 6);
    EXPECT_EQ(coverage(g, black).count, static_cast<std::int64_t>(FrameBuffer::pixelCount));
}

TEST(ArmorLayouts, TablesByChassisType) {
    EXPECT_EQ(armorLayoutRects(0).size(), 13u);
    EXPECT_EQ(armorLayoutRects(2).size(), 9u);
    EXPECT_EQ(armorLayoutRects(5).size(), armorLayoutRects(4).size());  // 4 and 5 share layout 3
    EXPECT_EQ(armorLayoutRects(9).size(), 18u);
    EXPECT_EQ(armorLayoutRects(9).back(), (ArmorLocationRect{4, 99, 35, 9, 46}));
    EXPECT_EQ(armorLevelOfLocationCode(0), 4u);
    EXPECT_EQ(armorLevelOfLocationCode(10), 7u);
    EXPECT_FALSE(armorLevelOfLocationCode(11));
    EXPECT_EQ(conditionLevelColorIndex(-1), 7u);
    EXPECT_EQ(conditionLevelColorIndex(5), 0u);
}

}  // namespace
