#pragma once
// Text on the frame in the old game's bitmap fonts, glyph by glyph. The routines differ in the part
// of each glyph they draw (the cell), the advance and where they stop, and the screens' layouts
// depend on each difference. Code units of 128 and above are drawn as '?'. Every pixel is clipped
// to the frame by itself; clear glyph bits leave the frame as it was. A font that failed to load
// (no glyph rows) draws nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gamedata/fnt_font.h"
#include "gamedata/picture_set.h"
#include "platform/wide_string.h"
#include "screens/frame_buffer.h"
#include "screens/ui_rect.h"

inline bool fontLoaded(const FntFont& font) {
    return !font.rows.empty();
}

// The 8-pixel font of the screens: the alternative font ("FOX88.FNT") when it is loaded, else the
// bold one ("8X8B.FNT"). Chosen at every call.
const FntFont& eightPixelFont(const FntFont& alternative8, const FntFont& bold8);

// The left edge of a line of `length` characters, `advance` pixels each, centred in `width` pixels
// from `left`; the division rounds toward zero, so a line wider than the space starts left of it.
constexpr std::int32_t centredTextX(std::int32_t left, std::int32_t width, std::size_t length,
                                    std::int32_t advance) {
    return left + (width - static_cast<std::int32_t>(length) * advance) / 2;
}

// The small font ("6X6.FNT") cut to 5x5 cells, advance 6.
void drawSmallText(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& smallFont,
                   std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t colorIndex);
// The same, stopping before a character at pen x when pen x + 5 > x + maxWidth.
void drawSmallTextClipped(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& smallFont,
                          std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t colorIndex,
                          std::int32_t maxWidth);

// The 8-pixel font cut to 7x5 cells (rows 1..5 of glyphs taller than 5, drawn from y), advance 8,
// stopping before a character at pen x when pen x + 7 > x + maxWidth.
void drawCompactText(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& eightPixel,
                     std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t colorIndex,
                     std::int32_t maxWidth);
// The same cells, stopping before a character whose pen x is beyond 286.
void drawCompactTextLine(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& eightPixel,
                         std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t colorIndex);
// The same cells centred in the rectangle (x = rect.x + extraX + (rect.width - 8 x length) / 2,
// y = rect.y + (rect.height - 5) / 2, both rounding toward zero), colour 14 when highlighted, else 7.
void drawCaption(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& eightPixel,
                 const UiRect& rect, WideStringView text, bool highlighted, std::int32_t extraX);
// Whole glyphs of the 8-pixel font, advance 8, stopping before a character whose pen x is beyond 309.
void drawLargeText(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& eightPixel,
                   std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t colorIndex);

// Whole glyphs of the given font, advance its glyph width w. A line feed starts a new line at x,
// h + 1 rows lower; after any other character the text stops once the pen x reaches 320 - w.
void drawFontText(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& font,
                  std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t colorIndex);
// drawFontText in the bold font, first at (x + 1, y + 1) in the shadow colour, then at (x, y); only
// ever the bold font, so nothing at all when it is not loaded.
void drawShadowText(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& bold8,
                    std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t colorIndex,
                    std::uint32_t shadowColorIndex);
// Whole glyphs of the given font in a raw colour; every byte is a glyph code as it is, no stop.
void drawFontTextRgb(FrameBuffer& frame, const FntFont& font, std::int32_t x, std::int32_t y,
                     std::string_view text, std::uint32_t rawColor);
