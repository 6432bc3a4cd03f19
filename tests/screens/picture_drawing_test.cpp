/*
 * Draws small made-up pictures into a frame and checks which pixels changed and which picture
 * column they show. Most frames are first filled with a marker colour, so the changed pixels can
 * be counted, while a picture whose colours follow its columns reveals any sideways shift.
 * Expected colours go through the same nibble map as the drawing, then to the EGA palette or the
 * set's own. Clipping, damaged pixel data, centring and the lookup by id are each covered this
 * way.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "screens/palette_colors.h"
#include "screens/picture_drawing.h"
#include "tests/screens/screen_art.h"
#include "tests/support/pics_writer.h"

namespace {

using screentest::coverage;
using screentest::egaPixel;
using screentest::setOf;
using screentest::solidPicture;
using testsupport::setNibble;

// The extreme coordinates check that clipping does not overflow: kMax plus a picture's width no
// longer fits in 32 bits.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// Must differ from every colour the pictures draw, or drawn pixels would be counted as untouched.
constexpr std::uint32_t kUntouched = 0x01020304u;

// Counts what is no longer the marker colour, so it is only meaningful on a frame filled with
// kUntouched beforehand.
std::int64_t drawnPixels(const FrameBuffer& frame) {
    return static_cast<std::int64_t>(FrameBuffer::pixelCount) - coverage(frame, kUntouched).count;
}

// Column c of every row holds nibble 1 + c % 15, so a frame pixel tells which column it shows.
PicsImage columnRamp(std::int32_t id, std::int32_t width, std::int32_t height) {
    PicsImage picture = testsupport::blankPicture(id, width, height, 0);
    for (std::int32_t y = 0; y < height; ++y) {
        // The values run from 1 to 15 and skip 0, the transparent nibble. Column 14 holds 15 and
        // column 15 starts again at 1, so columns 15 apart look alike.
        for (std::int32_t x = 0; x < width; ++x)
            setNibble(picture, x, y, static_cast<std::uint8_t>(1 + x % 15));
    }
    return picture;
}

// The colour expected when the picture's set has no full palette of its own; sets with one must be
// checked against their own entries instead.
std::uint32_t shownBy(std::uint8_t nibble) {
    return egaPixel(nibblePaletteMap[nibble]);
}

TEST(DrawPicture, NibblesShowTheirMappedEntryOfThePicturesOwnSet) {
    PicsImage all = testsupport::blankPicture(1, 16, 1, 0);
    for (std::uint8_t n = 0; n < 16; ++n)
        setNibble(all, n, 0, n);
    PictureSet shortPalette = setOf({all});
    // One entry short of 16, so the palette must be ignored as a whole and the EGA colours used,
    // even for the entries it does have.
    shortPalette.palette.resize(15);
    const PictureSet own = screentest::setWithOwnPalette({all});
    // The cast gives both pointers the same type, which the braced list needs: &own already points
    // to const, &shortPalette does not.
    for (const PictureSet* set : {static_cast<const PictureSet*>(&shortPalette), &own}) {
        FrameBuffer frame;
        drawPicture(frame, all, *set, 0, 0, false);
        for (std::uint8_t n = 0; n < 16; ++n) {
            const RgbColor entry =
                set == &own ? own.palette[nibblePaletteMap[n]] : egaPalette[nibblePaletteMap[n]];
            EXPECT_EQ(frame.at(n, 0), rgbPixel(entry)) << "nibble " << int{n};
        }
    }
    // Nibble 0 maps to entry 5, not black: transparency is decided on the raw nibble.
    EXPECT_EQ(shownBy(0), egaPixel(5));
    FrameBuffer frame = screentest::filledFrame(kUntouched);
    drawPicture(frame, all, setOf({all}), 0, 0, true);
    EXPECT_EQ(frame.at(0, 0), kUntouched);
    EXPECT_EQ(frame.at(1, 0), shownBy(1));
    // Sixteen pixels less the one with nibble 0.
    EXPECT_EQ(drawnPixels(frame), 15);
}

TEST(DrawPicture, IsClippedPixelByPixelAtEveryEdge) {
    const PicsImage ramp = columnRamp(1, 20, 10);
    const PictureSet set = setOf({ramp});
    struct Case {
        const char* name;
        std::int32_t x, y;
        std::optional<UiRect> clip;
        UiRect visible;
        std::int32_t firstColumn;  // the picture column at the visible area's left
    };
    // For "over the left edge", x is -10 and the width 20, so columns 10 to 19 land on x 0 to 9:
    // the first pixel shows nibble 1 + 10 % 15 = 11 and the last 1 + 19 % 15 = 5.
    const Case cases[] = {
        {"inside", 10, 10, std::nullopt, {10, 10, 20, 10}, 0},
        {"over the left edge", -10, 5, std::nullopt, {0, 5, 10, 10}, 10},
        {"over the right edge", 310, 0, std::nullopt, {310, 0, 10, 10}, 0},
        {"over the top edge", 0, -4, std::nullopt, {0, 0, 20, 6}, 0},
        {"last row of the frame", 0, 199, std::nullopt, {0, 199, 20, 1}, 0},
        {"below the frame", 0, 200, std::nullopt, {}, 0},
        {"far left", kMin, 0, std::nullopt, {}, 0},
        {"far right and down", kMax, kMax, std::nullopt, {}, 0},
        {"inside a clip rectangle", 10, 10, UiRect{15, 12, 3, 100}, {15, 12, 3, 8}, 5},
        {"clip rectangle over the frame edge", -5, 0, UiRect{-100, -100, 103, 200}, {0, 0, 3, 10}, 5},
        {"empty clip rectangle", 10, 10, UiRect{12, 12, 0, 5}, {}, 0},
        {"clip rectangle beside the picture", 10, 10, UiRect{40, 10, 10, 10}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBuffer frame = screentest::filledFrame(kUntouched);
        drawPicture(frame, ramp, set, c.x, c.y, false, c.clip);
        // The count fixes the size of the drawn area and the two corner pixels below fix its place
        // and offset.
        EXPECT_EQ(drawnPixels(frame), std::int64_t{c.visible.width} * c.visible.height);
        // An empty area has no corners to look at; the count of zero is the whole check.
        if (c.visible.width > 0) {
            EXPECT_EQ(frame.at(c.visible.x, c.visible.y),
                      shownBy(static_cast<std::uint8_t>(1 + c.firstColumn % 15)));
            const std::int32_t lastColumn = c.firstColumn + c.visible.width - 1;
            EXPECT_EQ(frame.at(c.visible.x + c.visible.width - 1, c.visible.y + c.visible.height - 1),
                      shownBy(static_cast<std::uint8_t>(1 + lastColumn % 15)));
        }
    }
}

TEST(DrawPicture, OddWidthsLeaveThePaddingNibbleOutAndShortPixelDataIsNeverOverread) {
    PicsImage odd = solidPicture(1, 5, 2, 3);  // 3 bytes a row; the sixth nibble is padding
    // The high nibble is the left pixel, so column 4 keeps its 3 while the padding becomes 15. If
    // the padding were drawn, that colour would turn up at x 5.
    odd.pixels[2] = 0x3F;
    FrameBuffer frame;
    drawPicture(frame, odd, setOf({}), 0, 0, false);
    EXPECT_EQ(coverage(frame, shownBy(3)).box, (UiRect{0, 0, 5, 2}));
    EXPECT_EQ(coverage(frame, shownBy(15)).count, 0);

    PicsImage shortRows = solidPicture(1, 10, 10, 3);
    // The two bytes of the third row are not drawn even in part: only rows that are complete
    // count.
    shortRows.pixels.resize(12);  // two whole rows of 5 bytes and a part of the third
    PicsImage narrowStride = solidPicture(2, 10, 3, 3);
    // Two bytes a row hold four pixels, so the drawn width shrinks from 10 to 4 while all three
    // rows remain.
    narrowStride.stride = 2;
    PicsImage noStride = solidPicture(3, 10, 3, 3);
    noStride.stride = 0;
    struct Case {
        const PicsImage* picture;
        UiRect drawn;
    };
    for (const Case& c :
         {Case{&shortRows, {0, 0, 10, 2}}, Case{&narrowStride, {0, 0, 4, 3}}, Case{&noStride, {}}}) {
        FrameBuffer bounded;
        drawPicture(bounded, *c.picture, setOf({}), 0, 0, false);
        EXPECT_EQ(coverage(bounded, shownBy(3)).box, c.drawn);
    }
}

TEST(DrawCenteredPicture, CentresWithDivisionsTowardZero) {
    struct Case {
        const char* name;
        std::int32_t width, height;
        UiRect visible;
    };
    // Rounding shows when the picture is larger than the frame: (320 - 321) / 2 is 0, so column 0
    // stands at x 0, whereas rounding down would give -1 and show column 1. For 11 x 7 the results
    // are 154 and 96.
    const Case cases[] = {
        {"a 320 x 134 backdrop", 320, 134, {0, 33, 320, 134}},
        {"one column wider than the frame", 321, 10, {0, 95, 320, 10}},
        {"a small picture", 11, 7, {154, 96, 11, 7}},
        {"taller than the frame", 20, 203, {150, 0, 20, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureSet set = setOf({columnRamp(9, c.width, c.height)});
        FrameBuffer frame = screentest::filledFrame(kUntouched);
        drawCenteredPicture(frame, set, 9);
        EXPECT_EQ(drawnPixels(frame), std::int64_t{c.visible.width} * c.visible.height);
        EXPECT_EQ(frame.at(c.visible.x, c.visible.y), shownBy(1));  // the picture's column 0
        EXPECT_EQ(frame.at(c.visible.x + c.visible.width - 1, c.visible.y),
                  shownBy(static_cast<std::uint8_t>(1 + (c.visible.width - 1) % 15)));
    }
}

TEST(DrawCenteredPicture, TakesTheFirstPictureOfTheIdAndSkipsMissingOrFlatOnes) {
    PicsImage flat = solidPicture(5, 10, 1, 3);
    // Set after the pixel data was made, so only the height says that there is nothing to draw.
    flat.height = 0;
    const PictureSet set = setOf({solidPicture(1, 4, 4, 2), solidPicture(1, 4, 4, 3), flat});
    FrameBuffer frame;
    drawCenteredPicture(frame, set, 1);
    // All 4 x 4 pixels come from the first picture with id 1; the second one with that id is never
    // reached.
    EXPECT_EQ(coverage(frame, shownBy(2)).count, 16);
    EXPECT_EQ(coverage(frame, shownBy(3)).count, 0);
    // Id 5 is the flat picture and id 7 is not in the set.
    for (const std::int32_t id : {5, 7}) {
        FrameBuffer untouched = screentest::filledFrame(kUntouched);
        drawCenteredPicture(untouched, set, id);
        EXPECT_EQ(drawnPixels(untouched), 0);
    }
}

}  // namespace
