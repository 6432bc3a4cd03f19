#pragma once
// The primitives that colour plain areas of the frame. Every rectangle is clipped to the frame
// first: columns max(x, 0) .. min(x + width, 320) - 1 and rows max(y, 0) .. min(y + height, 200) - 1,
// so empty, negative and off-frame rectangles draw nothing. None of them fails or allocates.
#include <cstdint>

#include "gamedata/picture_set.h"
#include "screens/frame_buffer.h"
#include "screens/ui_rect.h"

void fillRectRgb(FrameBuffer& frame, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::uint32_t rawColor);

void fillRectColorIndex(FrameBuffer& frame, const PictureSet& interfacePictures, std::int32_t x,
                        std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t colorIndex);

// One pixel, only inside the frame.
void drawPixel(FrameBuffer& frame, const PictureSet& interfacePictures, std::int32_t x, std::int32_t y,
               std::uint32_t colorIndex);

// A one-pixel line from (x0, y0) to (x1, y1) by the integer Bresenham rule in every octant, both end
// points drawn, each pixel only inside the frame.
void drawLine(FrameBuffer& frame, const PictureSet& interfacePictures, std::int32_t x0, std::int32_t y0,
              std::int32_t x1, std::int32_t y1, std::uint32_t colorIndex);

// Inside the clipped rectangle every pixel whose whole value equals colour 3 or colour 11 becomes
// colour 0 (all three resolved against the interface palette).
void recolorRect(FrameBuffer& frame, const PictureSet& interfacePictures, std::int32_t x, std::int32_t y,
                 std::int32_t width, std::int32_t height);

// Fills the part of the rectangle that lies inside both clip rectangles.
void fillRectWithinClips(FrameBuffer& frame, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height, const UiRect& clipA, const UiRect& clipB,
                         std::uint32_t rawColor);

// A one-pixel outline: rows y and y + height - 1 over x .. x + width - 1, columns x and
// x + width - 1 over y .. y + height - 1. An empty rectangle has no outline.
void drawRectOutline(FrameBuffer& frame, const PictureSet& interfacePictures, std::int32_t x, std::int32_t y,
                     std::int32_t width, std::int32_t height, std::uint32_t colorIndex);

// Clipping in 64-bit coordinates, for callers whose rectangles are offsets of 32-bit ones: fills the
// columns x0 .. x1 - 1 and rows y0 .. y1 - 1 that lie inside the frame.
void fillSpanRect(FrameBuffer& frame, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                  std::uint32_t rawColor);
