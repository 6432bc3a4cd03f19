#pragma once
// The old game's bitmap fonts: glyphs up to 8 pixels wide and 16 rows high, one byte per row with
// the leftmost pixel in the top bit, for a run of character codes from a first one.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "gamedata/main_image.h"

struct FntFont {
    std::int32_t glyphWidth = 0;     // 1..8 once read
    std::int32_t glyphHeight = 0;    // 1..16 once read
    std::int32_t firstChar = 0;      // 0..255
    std::int32_t glyphCount = 0;     // 0..255
    std::vector<std::uint8_t> rows;  // glyphCount x glyphHeight bytes, glyph after glyph

    // Whether the code lies in firstChar .. firstChar + glyphCount - 1. A font that failed to load
    // (all zero) has no glyph.
    bool hasGlyph(std::uint8_t code) const;
    // Row byte r of the code's glyph; 0 when the code has no glyph or the row is outside it.
    std::uint8_t glyphRow(std::uint8_t code, std::int32_t row) const;
    // Whether the pixel at column x (0 = leftmost) of row r is set; never beyond the glyph width.
    bool pixelSet(std::uint8_t code, std::int32_t row, std::int32_t x) const;

    friend bool operator==(const FntFont&, const FntFont&) = default;
};

inline constexpr std::int32_t kMaxGlyphWidth = 8;
inline constexpr std::int32_t kMaxGlyphHeight = 16;

// A font from a file's bytes: the bare payload, or the payload inside a "FNT:" chunk (the tag, a
// 32-bit little-endian length, the payload, then anything). Throws "FNT payload is too small" or
// "FNT payload was not recognized".
FntFont parseFntFont(ByteSpan fileBytes);

// The same from the file, read anew on every call (loadFileBytes and its errors).
FntFont readFntFont(const std::filesystem::path& path);
