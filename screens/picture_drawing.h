#pragma once
// The 4-bit pictures of the picture sets on the frame. A pixel's nibble n shows palette entry
// nibblePaletteMap[n] of the picture's own set (the EGA colours when that set has fewer than 16);
// a transparent draw skips the raw nibble 0. Every pixel is clipped by itself, so pictures may hang
// over any edge of the frame.
#include <cstdint>
#include <optional>

#include "gamedata/picture_set.h"
#include "screens/frame_buffer.h"
#include "screens/ui_rect.h"

// A half-open area of frame coordinates, x0 <= x < x1 and y0 <= y < y1, in 64-bit so that offsets of
// any 32-bit rectangle fit.
struct FrameArea {
    std::int64_t x0 = 0;
    std::int64_t y0 = 0;
    std::int64_t x1 = FrameBuffer::width;
    std::int64_t y1 = FrameBuffer::height;
};

// The picture with its top-left at (x, y); with a clip rectangle only the pixels inside it.
void drawPicture(FrameBuffer& frame, const PicsImage& picture, const PictureSet& set, std::int32_t x,
                 std::int32_t y, bool transparent, std::optional<UiRect> clip = std::nullopt);

// The picture with its top-left at (x, y), only its pixels inside the area.
void drawPictureWithin(FrameBuffer& frame, const PicsImage& picture, const PictureSet& set, std::int64_t x,
                       std::int64_t y, bool transparent, const FrameArea& area);

// The set's picture of that id, opaque, centred on the frame (each division rounding toward zero);
// nothing when the set has no such picture or its height is not positive.
void drawCenteredPicture(FrameBuffer& frame, const PictureSet& set, std::int32_t pictureId);
