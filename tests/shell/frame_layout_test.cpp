/*
 * Pins down how a 320x200 frame is scaled by whole factors and centred in a client area. The first
 * two tests check the choice of scale through frameLayout. The later ones mostly start from a
 * fixed rectangle, 4 times wider and 5 times taller than the frame, and check what is derived from
 * it: the bars around it and the mapping of points and rectangles between client and frame.
 */
#include <gtest/gtest.h>

#include "shell/frame_layout.h"

namespace {

struct LayoutCase {
    std::int32_t width, height, preset;
    FrameRect expected;
};

TEST(FrameLayout, ExamplesAndEdges) {
    const LayoutCase cases[] = {
        {1280, 1000, 0, {0, 0, 1280, 1000}},
        {1920, 1080, 0, {320, 40, 1280, 1000}},  // s = 5 gives t = 6 > 5: back to 4 and 5
        {1920, 1080, 1, {480, 140, 960, 800}},   // capped by 1280x800: s = 3, t = 4
        {300, 300, 0, {150, 150, 0, 0}},         // too small: nothing is drawn
        {0, 1000, 0, {0, 0, 0, 0}},
        {1280, -5, 0, {0, 0, 0, 0}},
        {320, 200, 0, {0, 0, 320, 200}},
        {640, 480, 0, {0, 40, 640, 400}},
        {3840, 2160, 7, {640, 80, 2560, 2000}},  // s = 10 would need t = 12: the loop steps back twice
        {1280, 1000, 9, {0, 0, 1280, 1000}},     // index clamped to 7, whose cap is larger than the client
    };
    for (const LayoutCase& c : cases) {
        Preferences preferences;
        preferences.resolutionIndex = c.preset;
        EXPECT_EQ(frameLayout(c.width, c.height, preferences), c.expected)
            << c.width << "x" << c.height << " preset " << c.preset;
    }
}

TEST(FrameLayout, VerticalScaleIsAboutOneAndAFifthOfTheHorizontal) {
    // The vertical factor is 1.2 * s rounded to the nearest whole number: s = 3 gives 3.6 and so
    // 4, s = 7 gives 8.4 and so 8.
    const std::int32_t expectedT[] = {1, 2, 4, 5, 6, 7, 8, 10};
    for (std::int32_t s = 1; s <= 8; ++s) {
        // A client height of 4000 has room for a vertical factor of 20, so the width alone decides
        // s here.
        const FrameRect l = frameLayout(320 * s, 200 * 20, Preferences{});
        EXPECT_EQ(l.width, 320 * s);
        EXPECT_EQ(l.height, 200 * expectedT[s - 1]) << s;
    }
}

TEST(FrameLayout, BarsCoverEverythingOutsideTheFrame) {
    const FrameRect l{320, 40, 1280, 1000};
    const auto bars = letterboxBars(1920, 1080, l);
    ASSERT_EQ(bars.size(), 4u);
    // The order is fixed: top, bottom, left, right. The first two span the full width, so the side
    // bars cover only the frame's own height and no corner is painted twice.
    EXPECT_EQ(bars[0], (platform::PixelRect{0, 0, 1920, 40}));
    EXPECT_EQ(bars[1], (platform::PixelRect{0, 1040, 1920, 40}));
    EXPECT_EQ(bars[2], (platform::PixelRect{0, 40, 320, 1000}));
    EXPECT_EQ(bars[3], (platform::PixelRect{1600, 40, 320, 1000}));
    EXPECT_TRUE(letterboxBars(1280, 1000, FrameRect{0, 0, 1280, 1000}).empty());
    // An empty layout leaves one bar over the whole client area.
    const auto all = letterboxBars(300, 300, FrameRect{});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], (platform::PixelRect{0, 0, 300, 300}));
}

TEST(FrameLayout, ClientPointsMapIntoTheFrameOnly) {
    const FrameRect l{320, 40, 1280, 1000};
    std::int32_t fx = -1, fy = -1;
    EXPECT_TRUE(clientPointToFrame(l, 320, 40, fx, fy));
    EXPECT_EQ(fx, 0);
    EXPECT_EQ(fy, 0);
    // The last client pixel still belongs to the last frame pixel: (1599 - 320) / 4 = 319 and
    // (1039 - 40) / 5 = 199, both rounded down.
    EXPECT_TRUE(clientPointToFrame(l, 1599, 1039, fx, fy));
    EXPECT_EQ(fx, 319);
    EXPECT_EQ(fy, 199);
    EXPECT_TRUE(clientPointToFrame(l, 324, 45, fx, fy));
    EXPECT_EQ(fx, 1);
    EXPECT_EQ(fy, 1);
    EXPECT_FALSE(clientPointToFrame(l, 319, 500, fx, fy));   // left bar
    EXPECT_FALSE(clientPointToFrame(l, 1600, 500, fx, fy));  // right bar
    EXPECT_FALSE(clientPointToFrame(l, 800, 1040, fx, fy));  // bottom bar
    EXPECT_FALSE(clientPointToFrame(FrameRect{}, 0, 0, fx, fy));
}

TEST(FrameLayout, FrameRectangleToClient) {
    const FrameRect l{320, 40, 1280, 1000};
    EXPECT_EQ(frameRectToClient(l, platform::PixelRect{0, 0, 320, 200}), l);
    // Position is scaled and shifted, size only scaled: x = 320 + 10 * 4, y = 40 + 20 * 5, width
    // 100 * 4, height 50 * 5.
    EXPECT_EQ(frameRectToClient(l, platform::PixelRect{10, 20, 100, 50}),
              (platform::PixelRect{360, 140, 400, 250}));
}

}  // namespace
