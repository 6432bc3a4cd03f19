#pragma once
// Writer of the bitmap font files: the inverse of parseFntFont. Besides valid fonts it writes any
// header bytes and any number of row bytes, and chunk headers that declare any length. The invented
// font draws digits, capitals and a little punctuation as 3 x 5 strokes of its own design.
#include <array>
#include <cstdint>
#include <optional>

#include "gamedata/fnt_font.h"
#include "gamedata/main_image.h"

namespace testsupport {

// The four header bytes (each field cut to 8 bits) and the rows as they are, however many.
ByteImage fntPayload(const FntFont& font);
ByteImage fntPayload(std::uint8_t width, std::uint8_t height, std::uint8_t firstChar, std::uint8_t count,
                     const ByteImage& rows);

// "FNT:", a 32-bit little-endian length (the payload's own unless one is given), the payload.
ByteImage fntChunk(const ByteImage& payload, std::optional<std::uint32_t> declaredLength = std::nullopt);

// Five rows of three columns for a character, bit 2 the leftmost column. Lower-case letters share
// the capitals' strokes, a blank is empty, every other code a small lattice.
std::array<std::uint8_t, 5> inventedGlyphStrokes(std::uint8_t code);

// A font of glyphWidth x glyphHeight cells for the codes firstChar .. firstChar + count - 1, each
// glyph's strokes at the top-left of its cell (cut where the cell is smaller, doubled where it has
// room for twice the size).
FntFont inventedFont(std::int32_t glyphWidth, std::int32_t glyphHeight, std::int32_t firstChar = 32,
                     std::int32_t count = 96);

}  // namespace testsupport
