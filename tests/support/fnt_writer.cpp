/*
 * Turns font values into the bytes of a font file and draws a simple font to fill them.
 * inventedFont takes a 3 x 5 pattern per character code from inventedGlyphStrokes, scales it and
 * packs it into one byte per pixel row. fntPayload puts the four header bytes before such rows,
 * and fntChunk wraps a payload in its tag and length. The two writers take contradictory values as
 * given, while inventedFont checks its arguments first.
 */
#include "tests/support/fnt_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace testsupport {
namespace {

// One drawn character: five rows from top to bottom, three characters each. strokeBits reads
// exactly three columns, so a shorter row would be indexed past its end.
struct Strokes {
    char code;
    std::string_view rows[5];
};

// Each glyph drawn on a 3 x 5 grid, '#' for a set pixel.
constexpr Strokes kStrokes[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},  {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}},  {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},  {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}},  {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},  {'9', {"###", "#.#", "###", "..#", "###"}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}},  {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},  {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},  {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}},  {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}},  {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},  {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}},  {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},  {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}},  {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}},  {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},  {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}},  {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},  {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {' ', {"...", "...", "...", "...", "..."}},  {'.', {"...", "...", "...", "...", ".#."}},
    {',', {"...", "...", "...", ".#.", "#.."}},  {':', {"...", ".#.", "...", ".#.", "..."}},
    {'-', {"...", "...", "###", "...", "..."}},  {'!', {".#.", ".#.", ".#.", "...", ".#."}},
    {'?', {"##.", "..#", ".#.", "...", ".#."}},  {'/', {"..#", "..#", ".#.", "#..", "#.."}},
    {'\'', {".#.", ".#.", "...", "...", "..."}}, {'(', {"..#", ".#.", ".#.", ".#.", "..#"}},
    {')', {"#..", ".#.", ".#.", ".#.", "#.."}},  {'+', {"...", ".#.", "###", ".#.", "..."}},
    {'=', {"...", "###", "...", "###", "..."}},
};
// Fallback drawing for codes missing from kStrokes, so an unsupported character shows up as a
// visible mark and not as a blank. The lookup loop doesn't see it, so its code value plays no
// part.
constexpr Strokes kLattice = {'\0', {".#.", "#.#", ".#.", "#.#", ".#."}};

// Packs the drawing into numbers, leftmost column in bit 2: "##." becomes 6 and "#.#" becomes 5.
std::array<std::uint8_t, 5> strokeBits(const Strokes& strokes) {
    std::array<std::uint8_t, 5> bits{};
    for (std::size_t r = 0; r < bits.size(); ++r) {
        for (std::size_t x = 0; x < 3; ++x) {
            if (strokes.rows[r][x] == '#')
                bits[r] = static_cast<std::uint8_t>(bits[r] | 1u << (2 - x));
        }
    }
    return bits;
}

}  // namespace

// The count is not compared with the number of row bytes, which lets a test write a header that
// disagrees with its data.
ByteImage fntPayload(std::uint8_t width, std::uint8_t height, std::uint8_t firstChar, std::uint8_t count,
                     const ByteImage& rows) {
    ByteImage out = {width, height, firstChar, count};
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// The casts keep the low 8 bits, so a glyph count of 256 is written as 0.
ByteImage fntPayload(const FntFont& font) {
    return fntPayload(static_cast<std::uint8_t>(font.glyphWidth), static_cast<std::uint8_t>(font.glyphHeight),
                      static_cast<std::uint8_t>(font.firstChar), static_cast<std::uint8_t>(font.glyphCount),
                      font.rows);
}

// A declared length changes the four length bytes alone; the payload still follows in full.
ByteImage fntChunk(const ByteImage& payload, std::optional<std::uint32_t> declaredLength) {
    const std::uint32_t length = declaredLength.value_or(static_cast<std::uint32_t>(payload.size()));
    ByteImage out = {'F', 'N', 'T', ':'};
    // Lowest byte first: a length of 260 is written as 4, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(length >> shift));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::array<std::uint8_t, 5> inventedGlyphStrokes(std::uint8_t code) {
    // Folds lower case before the search, as the table holds capitals only: 'g' is looked up as
    // 'G'.
    const char upper =
        code >= 'a' && code <= 'z' ? static_cast<char>(code - 'a' + 'A') : static_cast<char>(code);
    for (const Strokes& strokes : kStrokes) {
        if (strokes.code == upper)
            return strokeBits(strokes);
    }
    return strokeBits(kLattice);
}

FntFont inventedFont(std::int32_t glyphWidth, std::int32_t glyphHeight, std::int32_t firstChar,
                     std::int32_t count) {
    // Checked before the sizes are used in arithmetic or allocation. A count of 0 passes and gives
    // a font without rows.
    if (glyphWidth < 1 || glyphWidth > kMaxGlyphWidth || glyphHeight < 1 || glyphHeight > kMaxGlyphHeight ||
        firstChar < 0 || firstChar > 255 || count < 0 || count > 255) {
        throw std::invalid_argument("invented font: cell or code range out of the format's limits");
    }
    // A 6 x 10 cell gives min(2, 2) = 2, an 8 x 8 cell min(2, 1) = 1. The lower bound of 1 matters
    // for cells under 3 x 5, where the quotient is 0 and the divisions by scale below would fail.
    const std::int32_t scale = std::clamp(std::min(glyphWidth / 3, glyphHeight / 5), 1, 2);
    FntFont font;
    font.glyphWidth = glyphWidth;
    font.glyphHeight = glyphHeight;
    font.firstChar = firstChar;
    font.glyphCount = count;
    font.rows.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(glyphHeight), 0);
    for (std::int32_t g = 0; g < count; ++g) {
        // Codes wrap after 255: with firstChar 250, glyph 6 is drawn as code 0.
        const std::array<std::uint8_t, 5> strokes =
            inventedGlyphStrokes(static_cast<std::uint8_t>((firstChar + g) & 0xFF));
        for (std::int32_t y = 0; y < glyphHeight; ++y) {
            const std::int32_t strokeRow = y / scale;
            // Rows below the drawing keep the zeros from the assign above.
            if (strokeRow >= 5)
                break;
            std::uint8_t row = 0;
            // Bit 7 is the leftmost pixel. At scale 2 the stroke row "#.#" sets bits 7, 6, 3 and
            // 2, which is 0xCC.
            for (std::int32_t x = 0; x < glyphWidth; ++x) {
                const std::int32_t strokeColumn = x / scale;
                if (strokeColumn < 3 &&
                    (strokes[static_cast<std::size_t>(strokeRow)] >> (2 - strokeColumn) & 1u) != 0)
                    row = static_cast<std::uint8_t>(row | 1u << (7 - x));
            }
            font.rows[static_cast<std::size_t>(g) * static_cast<std::size_t>(glyphHeight) +
                      static_cast<std::size_t>(y)] = row;
        }
    }
    return font;
}

}  // namespace testsupport
