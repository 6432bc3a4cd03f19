/*
 * Writes solid colours straight into the frame's pixels: rectangles, single pixels, lines,
 * outlines and a selective recolour. The plain rectangle fills all end in fillSpanRect, which
 * clips 64-bit edges to the frame and then writes row by row. Palette indices become raw pixel
 * values through paletteColor first, so storing and comparing work on whole 32-bit values. No
 * state is kept between calls.
 */
#include "screens/frame_fills.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "screens/palette_colors.h"

namespace {

// Half-open edges: x1 and y1 lie just past the last column and row. A rectangle wholly off the
// frame collapses when clipped, so columns 330 .. 340 become 320 .. 320 and count as empty.
struct Span {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Clamps each edge on its own, so the casts to int cannot lose anything. The upper bound is 320,
// not 319, because the end edges are exclusive: x0 = -5 and x1 = 10 give 0 .. 10, ten columns.
Span clipToFrame(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    return Span{static_cast<int>(std::clamp<std::int64_t>(x0, 0, FrameBuffer::width)),
                static_cast<int>(std::clamp<std::int64_t>(y0, 0, FrameBuffer::height)),
                static_cast<int>(std::clamp<std::int64_t>(x1, 0, FrameBuffer::width)),
                static_cast<int>(std::clamp<std::int64_t>(y1, 0, FrameBuffer::height))};
}

// The ends are summed in 64 bits, since x near the 32-bit maximum plus a width would overflow.
Span clipRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    return clipToFrame(x, y, static_cast<std::int64_t>(x) + width, static_cast<std::int64_t>(y) + height);
}

}  // namespace

void fillSpanRect(FrameBuffer& frame, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                  std::uint32_t rawColor) {
    const Span span = clipToFrame(x0, y0, x1, y1);
    if (span.empty())
        return;
    for (int py = span.y0; py < span.y1; ++py) {
        std::uint32_t* row = frame.row(py);
        // Neither row() nor the pointer arithmetic checks bounds; the clipped span alone keeps
        // this write inside the pixels.
        std::fill(row + span.x0, row + span.x1, rawColor);
    }
}

void fillRectRgb(FrameBuffer& frame, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::uint32_t rawColor) {
    fillSpanRect(frame, x, y, static_cast<std::int64_t>(x) + width, static_cast<std::int64_t>(y) + height,
                 rawColor);
}

void fillRectColorIndex(FrameBuffer& frame, const PictureSet& interfacePictures, std::int32_t x,
                        std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t colorIndex) {
    fillRectRgb(frame, x, y, width, height, paletteColor(interfacePictures, colorIndex));
}

void drawPixel(FrameBuffer& frame, const PictureSet& interfacePictures, std::int32_t x, std::int32_t y,
               std::uint32_t colorIndex) {
    if (FrameBuffer::contains(x, y))
        frame.row(y)[x] = paletteColor(interfacePictures, colorIndex);
}

void drawLine(FrameBuffer& frame, const PictureSet& interfacePictures, std::int32_t x0, std::int32_t y0,
              std::int32_t x1, std::int32_t y1, std::uint32_t colorIndex) {
    const std::uint32_t color = paletteColor(interfacePictures, colorIndex);
    std::int64_t x = x0;
    std::int64_t y = y0;
    // Widened before subtracting, because two 32-bit coordinates can lie up to 4294967295 apart.
    // dx is kept at or above zero and dy at or below zero, which lets one error term serve every
    // slope.
    const std::int64_t dx = std::abs(std::int64_t{x1} - x0);
    const std::int64_t dy = -std::abs(std::int64_t{y1} - y0);
    const std::int64_t sx = x0 < x1 ? 1 : -1;
    const std::int64_t sy = y0 < y1 ? 1 : -1;
    // From (0, 0) to (3, 1), dx = 3, dy = -1 and the error starts at 2. The doubled errors are 4,
    // 2 and 6, so y steps only at the second, giving (0, 0), (1, 0), (2, 1), (3, 1).
    std::int64_t error = dx + dy;
    for (;;) {
        // Only the write is skipped outside the frame. The walk goes on, so a line that enters
        // later keeps its true slope, and the loop count follows the full length.
        if (x >= 0 && x < FrameBuffer::width && y >= 0 && y < FrameBuffer::height)
            frame.row(static_cast<int>(y))[x] = color;
        // Tested after plotting, so the end point is drawn and a line of zero length still gives
        // one pixel.
        if (x == x1 && y == y1)
            break;
        // Taken once, before either step changes the error: both tests must see the same value for
        // a diagonal move to come out right.
        const std::int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void recolorRect(FrameBuffer& frame, const PictureSet& interfacePictures, std::int32_t x, std::int32_t y,
                 std::int32_t width, std::int32_t height) {
    const Span span = clipRect(x, y, width, height);
    if (span.empty())
        return;
    const std::uint32_t black = paletteColor(interfacePictures, 0);
    const std::uint32_t cyan = paletteColor(interfacePictures, 3);
    const std::uint32_t lightCyan = paletteColor(interfacePictures, 11);
    for (int py = span.y0; py < span.y1; ++py) {
        std::uint32_t* row = frame.row(py);
        for (int px = span.x0; px < span.x1; ++px) {
            if (row[px] == cyan || row[px] == lightCyan)
                row[px] = black;
        }
    }
}

void fillRectWithinClips(FrameBuffer& frame, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height, const UiRect& clipA, const UiRect& clipB,
                         std::uint32_t rawColor) {
    // Serves for bottom edges too, when given a y and a height.
    auto right = [](std::int32_t left, std::int32_t extent) {
        return static_cast<std::int64_t>(left) + extent;
    };
    // The intersection starts at the largest start and ends at the smallest end. Columns 10 .. 60
    // with clips 20 .. 120 and 0 .. 40 leave 20 .. 40; rectangles that do not meet give a start at
    // or past the end.
    const std::int64_t left =
        std::max({static_cast<std::int64_t>(x), std::int64_t{clipA.x}, std::int64_t{clipB.x}});
    const std::int64_t top =
        std::max({static_cast<std::int64_t>(y), std::int64_t{clipA.y}, std::int64_t{clipB.y}});
    const std::int64_t rightEdge =
        std::min({right(x, width), right(clipA.x, clipA.width), right(clipB.x, clipB.width)});
    const std::int64_t bottom =
        std::min({right(y, height), right(clipA.y, clipA.height), right(clipB.y, clipB.height)});
    if (left < rightEdge && top < bottom)
        fillSpanRect(frame, left, top, rightEdge, bottom, rawColor);
}

void drawRectOutline(FrameBuffer& frame, const PictureSet& interfacePictures, std::int32_t x, std::int32_t y,
                     std::int32_t width, std::int32_t height, std::uint32_t colorIndex) {
    // Needed because the edge fills below are one pixel thick whatever the size: a width of 0
    // would still paint the left column.
    if (width <= 0 || height <= 0)
        return;
    const std::uint32_t colour = paletteColor(interfacePictures, colorIndex);
    const std::int64_t right = static_cast<std::int64_t>(x) + width;
    const std::int64_t bottom = static_cast<std::int64_t>(y) + height;
    // Each side is clipped separately, so an outline partly off the frame gets no false edge along
    // the frame's border. Corners are written twice with the same value.
    fillSpanRect(frame, x, y, right, std::int64_t{y} + 1, colour);
    fillSpanRect(frame, x, bottom - 1, right, bottom, colour);
    fillSpanRect(frame, x, y, std::int64_t{x} + 1, bottom, colour);
    fillSpanRect(frame, right - 1, y, right, bottom, colour);
}
