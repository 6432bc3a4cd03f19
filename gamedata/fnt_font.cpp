/*
 * Reads a bitmap font from raw bytes and answers pixel queries on it. Parsing strips an optional
 * tagged chunk header, checks the four leading bytes against the exact payload size, and fills a
 * font after that. A query runs from pixel to row byte to glyph check, and gives zero or false
 * when it falls outside the font.
 */
#include "gamedata/fnt_font.h"

#include <algorithm>
#include <stdexcept>

#include "gamedata/game_file_bytes.h"

namespace {

constexpr std::uint8_t kChunkTag[4] = {'F', 'N', 'T', ':'};
constexpr std::uint64_t kChunkHeaderSize = 8;

ByteSpan payloadOf(ByteSpan file) {
    if (file.size() < kChunkHeaderSize || !std::equal(kChunkTag, kChunkTag + 4, file.begin()))
        return file;
    // The size test above guarantees bytes 4 to 7. The low byte comes first: 2C 01 00 00 gives
    // 300.
    const std::uint64_t length =
        static_cast<std::uint64_t>(file[4]) | static_cast<std::uint64_t>(file[5]) << 8 |
        static_cast<std::uint64_t>(file[6]) << 16 | static_cast<std::uint64_t>(file[7]) << 24;
    // A declared length beyond the file leaves the whole file as the payload, which then fails.
    if (kChunkHeaderSize + length > file.size())
        return file;
    // Bytes after the declared length are cut off here, because the parser accepts an exact size
    // and nothing longer.
    return file.subspan(kChunkHeaderSize, static_cast<std::size_t>(length));
}

}  // namespace

bool FntFont::hasGlyph(std::uint8_t code) const {
    return code >= firstChar &&
           static_cast<std::int64_t>(code) < static_cast<std::int64_t>(firstChar) + glyphCount;
}

std::uint8_t FntFont::glyphRow(std::uint8_t code, std::int32_t row) const {
    if (!hasGlyph(code) || row < 0 || row >= glyphHeight)
        return 0;
    // Glyphs lie one after another, one byte per row. With firstChar 32 and height 8, row 3 of
    // code 65 is byte 33 * 8 + 3 = 267.
    const std::uint64_t at =
        static_cast<std::uint64_t>(code - firstChar) * static_cast<std::uint64_t>(glyphHeight) +
        static_cast<std::uint64_t>(row);
    return at < rows.size() ? rows[static_cast<std::size_t>(at)] : std::uint8_t{0};
}

bool FntFont::pixelSet(std::uint8_t code, std::int32_t row, std::int32_t x) const {
    // The fixed limit of 8 holds whatever glyphWidth says, so the shift by 7 - x below never goes
    // negative.
    if (x < 0 || x >= glyphWidth || x >= kMaxGlyphWidth)
        return false;
    return (glyphRow(code, row) >> (7 - x) & 1u) != 0;
}

FntFont parseFntFont(ByteSpan fileBytes) {
    const ByteSpan payload = payloadOf(fileBytes);
    if (payload.size() < 4)
        throw std::runtime_error("FNT payload is too small");
    const std::int32_t width = payload[0];
    const std::int32_t height = payload[1];
    const std::int32_t first = payload[2];
    const std::int32_t count = payload[3];
    // Four leading bytes plus one byte per row: 96 glyphs of height 8 need 772. A count of 0
    // passes with a payload of just 4 bytes.
    const std::uint64_t expected = 4 + static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(height);
    if (width < 1 || width > kMaxGlyphWidth || height < 1 || height > kMaxGlyphHeight ||
        payload.size() != expected)
        throw std::runtime_error("FNT payload was not recognized");
    FntFont font;
    font.glyphWidth = width;
    font.glyphHeight = height;
    font.firstChar = first;
    font.glyphCount = count;
    font.rows.assign(payload.begin() + 4, payload.end());
    return font;
}

FntFont readFntFont(const std::filesystem::path& path) {
    const ByteImage bytes = loadGameFileBytes(path);
    return parseFntFont(bytes);
}
