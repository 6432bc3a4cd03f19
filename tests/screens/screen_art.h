#pragma once
// Fixtures of the screen tests: picture sets, fonts and ways to look at a frame. All pictures and
// glyphs are invented here or by the writers in tests/support.
#include <cstdint>
#include <vector>

#include "gamedata/fnt_font.h"
#include "gamedata/picture_set.h"
#include "screens/frame_buffer.h"
#include "screens/ui_rect.h"

namespace screentest {

// The pixel value of an EGA colour, and the nibble that shows palette entry `entry`.
std::uint32_t egaPixel(std::uint32_t entry);
std::uint8_t nibbleShowing(std::uint32_t entry);

PictureSet setOf(std::vector<PicsImage> pictures);
// A set whose own palette is a ramp unlike the EGA colours (entry e = (e x 16, 255 - e x 16, 40 + e)).
PictureSet setWithOwnPalette(std::vector<PicsImage> pictures = {});
// Every pixel of the picture `nibble`.
PicsImage solidPicture(std::int32_t id, std::int32_t width, std::int32_t height, std::uint8_t nibble);
// Rows from `fromRow` on, and columns from `fromColumn` on, set to `nibble`.
void paintRows(PicsImage& picture, std::int32_t fromRow, std::uint8_t nibble);
void paintColumns(PicsImage& picture, std::int32_t fromColumn, std::uint8_t nibble);

// A frame filled with one value, to see what a primitive touched.
FrameBuffer filledFrame(std::uint32_t value);

// The pixels of one value: how many, and the smallest rectangle around them (empty when none).
struct Coverage {
    std::int64_t count = 0;
    UiRect box;
};
Coverage coverage(const FrameBuffer& frame, std::uint32_t value);
// Whether every pixel inside the rectangle (clipped to the frame) has the value.
bool allInside(const FrameBuffer& frame, const UiRect& rect, std::uint32_t value);
// The pixels that differ between two frames.
std::int64_t differingPixels(const FrameBuffer& a, const FrameBuffer& b);

// A font of w x h cells for the codes first .. first + count - 1 whose every glyph has all bits set.
FntFont solidFont(std::int32_t width, std::int32_t height, std::int32_t first = 32, std::int32_t count = 96);

// The chrome set of the golden frames: invented screen pieces, panel corners and tiles of both
// styles (tiles taller or wider than what shows, with a red band where they must be cut) and a
// button face with a 110 x 12 caption plate at (17, 15).
PictureSet inventedChromeSet();

}  // namespace screentest
