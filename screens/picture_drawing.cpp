/*
 * Copies 4-bit pictures onto the frame, two pixels to a byte with the high nibble on the left. The
 * other public calls end in drawPictureWithin, which intersects the picture's extent, the area and
 * the frame, then hands a non-empty rectangle to one of two row loops. Those loops check no bounds
 * of their own, so the clipping must come first. Nibbles become pixels through 16 colours looked
 * up afresh for each draw.
 */
#include "screens/picture_drawing.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "screens/palette_colors.h"

namespace {

// The rows and columns a picture's bytes really hold, so that a record whose pixel bytes are short
// of its size never reads past them.
struct PictureExtent {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// A stride of 4 bytes holds at most 8 columns, and 10 bytes at that stride hold 2 full rows; the
// partial third is left out. The early return also keeps a zero stride out of the division, and
// its empty extent makes the caller draw nothing.
PictureExtent extentOf(const PicsImage& picture) {
    if (picture.stride <= 0 || picture.width <= 0 || picture.height <= 0)
        return {};
    const std::int64_t stride = picture.stride;
    return PictureExtent{
        std::min<std::int64_t>(picture.width, 2 * stride),
        std::min<std::int64_t>(picture.height, static_cast<std::int64_t>(picture.pixels.size()) / stride)};
}

// The test is on the raw nibble and not on its colour, so a nonzero nibble that maps to black is
// still drawn.
template <bool transparent>
void put(std::uint32_t* target, unsigned nibble, const std::array<std::uint32_t, 16>& colours) {
    if (!transparent || nibble != 0)
        *target = colours[nibble];
}

// Rows py0 .. py1 - 1 and columns px0 .. px1 - 1 of the frame, all inside the picture: a leading
// odd column alone, then two pixels from each byte, then a trailing even column.
template <bool transparent>
void blitRows(FrameBuffer& frame, const PicsImage& picture, const std::array<std::uint32_t, 16>& colours,
              std::int64_t x, std::int64_t y, int px0, int py0, int px1, int py1) {
    const std::size_t stride = static_cast<std::size_t>(picture.stride);
    // Counted from the picture's own left edge: a picture at x = -3 clipped to column 0 has
    // firstColumn 3, so reading starts at byte 1 with its low nibble alone.
    const std::size_t firstColumn = static_cast<std::size_t>(px0 - x);
    const std::size_t columns = static_cast<std::size_t>(px1 - px0);
    for (int py = py0; py < py1; ++py) {
        const std::uint8_t* source =
            picture.pixels.data() + static_cast<std::size_t>(py - y) * stride + firstColumn / 2;
        std::uint32_t* target = frame.row(py) + px0;
        std::size_t left = columns;
        if ((firstColumn & 1u) != 0) {
            put<transparent>(target++, *source++ & 0x0Fu, colours);
            --left;
        }
        for (; left >= 2; left -= 2, target += 2) {
            const std::uint8_t byte = *source++;
            put<transparent>(target, static_cast<unsigned>(byte >> 4), colours);
            put<transparent>(target + 1, byte & 0x0Fu, colours);
        }
        // The extra byte is read only when a pixel is left, because after the last row the source
        // may already stand at the end of the pixel data.
        if (left != 0)
            put<transparent>(target, static_cast<unsigned>(*source >> 4), colours);
    }
}

// Large pictures go a byte at a time through a table of the 256 pixel pairs, which also says which
// of a pair's two pixels a transparent draw writes.
constexpr std::int64_t kPairTableArea = 1024;

// Two pixels in frame order, left then right, so that one copy fills two neighbouring frame
// pixels.
struct PixelPair {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

template <bool transparent>
void blitByPairs(FrameBuffer& frame, const PicsImage& picture, const std::array<std::uint32_t, 16>& colours,
                 std::int64_t x, std::int64_t y, int px0, int py0, int px1, int py1) {
    std::array<PixelPair, 256> pairs;
    // The high nibble comes first: byte 0x3A gives colours[3], then colours[10].
    for (unsigned byte = 0; byte < 256; ++byte)
        pairs[byte] = PixelPair{colours[byte >> 4], colours[byte & 0x0Fu]};
    const std::size_t stride = static_cast<std::size_t>(picture.stride);
    const std::size_t firstColumn = static_cast<std::size_t>(px0 - x);
    const std::size_t columns = static_cast<std::size_t>(px1 - px0);
    for (int py = py0; py < py1; ++py) {
        const std::uint8_t* source =
            picture.pixels.data() + static_cast<std::size_t>(py - y) * stride + firstColumn / 2;
        std::uint32_t* target = frame.row(py) + px0;
        std::size_t left = columns;
        if ((firstColumn & 1u) != 0) {
            put<transparent>(target++, *source++ & 0x0Fu, colours);
            --left;
        }
        for (; left >= 2; left -= 2, target += 2) {
            const std::uint8_t byte = *source++;
            // In a transparent draw only a byte with both nibbles set may be copied whole. 0x50 or
            // 0x05 goes through put, which leaves the frame as it was under the zero nibble, and
            // 0x00 writes nothing.
            if (!transparent || ((byte & 0xF0u) != 0 && (byte & 0x0Fu) != 0)) {
                std::memcpy(target, &pairs[byte], sizeof(PixelPair));
            } else if (byte != 0) {
                put<true>(target, static_cast<unsigned>(byte >> 4), colours);
                put<true>(target + 1, byte & 0x0Fu, colours);
            }
        }
        if (left != 0)
            put<transparent>(target, static_cast<unsigned>(*source >> 4), colours);
    }
}

}  // namespace

void drawPictureWithin(FrameBuffer& frame, const PicsImage& picture, const PictureSet& set, std::int64_t x,
                       std::int64_t y, bool transparent, const FrameArea& area) {
    const PictureExtent extent = extentOf(picture);
    // With x = -10 and an extent 30 wide, the visible columns are 0 to 19. A picture wholly
    // outside ends up with x0 >= x1 and is dropped below.
    const std::int64_t x0 = std::max({x, area.x0, std::int64_t{0}});
    const std::int64_t y0 = std::max({y, area.y0, std::int64_t{0}});
    const std::int64_t x1 = std::min({x + extent.width, area.x1, std::int64_t{FrameBuffer::width}});
    const std::int64_t y1 = std::min({y + extent.height, area.y1, std::int64_t{FrameBuffer::height}});
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::array<std::uint32_t, 16> colours = nibbleColors(set);
    // Narrowing to int loses nothing here, since the clipping has put all four bounds within the
    // frame.
    const int px0 = static_cast<int>(x0), py0 = static_cast<int>(y0);
    const int px1 = static_cast<int>(x1), py1 = static_cast<int>(y1);
    // The area is the visible one, so a big picture showing only a sliver does not pay for filling
    // 256 pairs. A visible 32 by 32 is exactly 1024 and takes the table.
    const bool large = (x1 - x0) * (y1 - y0) >= kPairTableArea;
    if (transparent && large)
        blitByPairs<true>(frame, picture, colours, x, y, px0, py0, px1, py1);
    else if (transparent)
        blitRows<true>(frame, picture, colours, x, y, px0, py0, px1, py1);
    else if (large)
        blitByPairs<false>(frame, picture, colours, x, y, px0, py0, px1, py1);
    else
        blitRows<false>(frame, picture, colours, x, y, px0, py0, px1, py1);
}

void drawPicture(FrameBuffer& frame, const PicsImage& picture, const PictureSet& set, std::int32_t x,
                 std::int32_t y, bool transparent, std::optional<UiRect> clip) {
    // Without a clip rectangle the default area, the whole frame, stands.
    FrameArea area;
    if (clip) {
        // The sums are made in 64 bits, because x + width of a 32-bit rectangle can overflow 32
        // bits.
        area = FrameArea{clip->x, clip->y, std::int64_t{clip->x} + clip->width,
                         std::int64_t{clip->y} + clip->height};
    }
    drawPictureWithin(frame, picture, set, x, y, transparent, area);
}

void drawCenteredPicture(FrameBuffer& frame, const PictureSet& set, std::int32_t pictureId) {
    const PicsImage* picture = findPicture(set, pictureId);
    if (picture == nullptr || picture->height <= 0)
        return;
    // Toward zero: a picture one column wider than the frame starts at 0 and loses its last column.
    const std::int64_t x = (std::int64_t{FrameBuffer::width} - picture->width) / 2;
    // Centring uses the recorded size even when the bytes hold fewer rows, so a short picture
    // keeps its place and merely lacks its lower part.
    const std::int64_t y = (std::int64_t{FrameBuffer::height} - picture->height) / 2;
    drawPictureWithin(frame, *picture, set, x, y, false, FrameArea{});
}
