/*
 * Draws one-bit glyphs in a single colour, with every routine ending in drawGlyph. Most public
 * routines describe their cell, advance and stop rule in a LineLayout and let drawLine walk the
 * text; those that obey line feeds share drawFontTextAt, and the raw-colour routine walks its
 * bytes itself. Palette indexes are resolved to pixel values before the walk. Pen positions are
 * 64-bit, so coordinates near the 32-bit limits do not overflow.
 */
#include "screens/text_drawing.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "screens/palette_colors.h"

namespace {

constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kQuestionMark = 63;

// Which part of each glyph a routine draws: rows firstRow .. firstRow + rows - 1, drawn from the
// text's y, and columns 0 .. columns - 1.
struct GlyphCell {
    std::int32_t firstRow = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
};

GlyphCell wholeGlyph(const FntFont& font) {
    return GlyphCell{0, font.glyphHeight, std::min(font.glyphWidth, kMaxGlyphWidth)};
}
GlyphCell smallCell(const FntFont& font) {
    return GlyphCell{0, std::min(font.glyphHeight, 5), std::min(font.glyphWidth, 5)};
}
// Glyphs taller than 5 lose their top row, and row 1 lands on y itself, so the text sits one row
// higher than whole glyphs at the same y. Shorter glyphs start at row 0.
GlyphCell compactCell(const FntFont& font) {
    return GlyphCell{font.glyphHeight > 5 ? 1 : 0, std::min(font.glyphHeight, 5),
                     std::min(font.glyphWidth, 7)};
}

// The range is tested before narrowing, which would turn unit 300 into code 44 and draw an
// unrelated glyph.
std::uint8_t glyphCode(char16_t unit) {
    return unit < 128 ? static_cast<std::uint8_t>(unit) : kQuestionMark;
}

// A glyph row is one byte with its leftmost column in bit 7, so the cell may have at most 8
// columns. Codes outside the font and cells wholly off either side are dropped at once: 7 columns
// at pen -7 show nothing, at pen -6 just one.
void drawGlyph(FrameBuffer& frame, const FntFont& font, std::uint8_t code, std::int64_t penX, std::int64_t y,
               const GlyphCell& cell, std::uint32_t colour) {
    if (code < font.firstChar || code - std::int64_t{font.firstChar} >= font.glyphCount || cell.rows <= 0 ||
        cell.columns <= 0 || penX >= FrameBuffer::width || penX + cell.columns <= 0)
        return;
    // Rows count from the top of the cell: y = -2 starts at row 2. A cell wholly above or below
    // the frame leaves the range empty, so no frame row is fetched for it.
    const std::int64_t firstVisible = std::max<std::int64_t>(0, -y);
    const std::int64_t endVisible = std::min<std::int64_t>(cell.rows, FrameBuffer::height - y);
    // Drop the glyph bits beyond the cell's columns once, so each row is one test when blank.
    const unsigned columnMask = (0xFF00u >> cell.columns) & 0xFFu;
    const bool wholeColumns = penX >= 0 && penX + cell.columns <= FrameBuffer::width;
    // The glyph's rows of the cell, when the font holds them all; else row by row through the font's
    // own bounds checks (a hand-made font whose rows are short).
    const std::uint64_t glyphStart =
        static_cast<std::uint64_t>(code - font.firstChar) * static_cast<std::uint64_t>(font.glyphHeight) +
        static_cast<std::uint64_t>(cell.firstRow);
    // The first test matters even when enough bytes follow, because a cell reaching below the
    // glyph's height would read the next glyph's rows.
    const bool rowsPresent = cell.firstRow + cell.rows <= font.glyphHeight &&
                             glyphStart + static_cast<std::uint64_t>(cell.rows) <= font.rows.size();
    const std::uint8_t* glyphRows = rowsPresent ? font.rows.data() + glyphStart : nullptr;
    for (std::int64_t r = firstVisible; r < endVisible; ++r) {
        const std::uint8_t rowByte = glyphRows != nullptr
                                         ? glyphRows[r]
                                         : font.glyphRow(code, static_cast<std::int32_t>(cell.firstRow + r));
        unsigned bits = rowByte & columnMask;
        if (bits == 0)
            continue;
        std::uint32_t* row = frame.row(static_cast<int>(y + r));
        if (wholeColumns) {
            std::uint32_t* cellRow = row + penX;
            // Each pass lights the lowest set bit and clears it: 0x90 lights column 3, then column
            // 0. Columns need no test here because the whole cell is on the frame.
            for (; bits != 0; bits &= bits - 1)
                cellRow[7 - std::countr_zero(bits)] = colour;
        } else {
            // A cell cut by a side edge tests each column, so at pen -2 columns 0 and 1 are
            // skipped and the rest drawn.
            for (std::int32_t j = 0; j < cell.columns; ++j) {
                const std::int64_t px = penX + j;
                if ((bits >> (7 - j) & 1u) != 0 && px >= 0 && px < FrameBuffer::width)
                    row[px] = colour;
            }
        }
    }
}

// When a routine stops: before drawing the character at the pen, or never.
enum class StopBefore { Never, PastWidth, PenBeyond };

// The limit is a frame column, not a width. stopCellWidth is kept apart from the cell's columns
// because a narrow font narrows its cell, while the stop rule still counts the fixed 5 or 7.
struct LineLayout {
    GlyphCell cell;
    std::int64_t advance = 0;
    StopBefore stop = StopBefore::Never;
    std::int64_t limit = 0;  // PastWidth: pen + cell width > limit; PenBeyond: pen > limit
    std::int64_t stopCellWidth = 0;
};

void drawLine(FrameBuffer& frame, const FntFont& font, std::int64_t x, std::int64_t y, WideStringView text,
              std::uint32_t colour, const LineLayout& layout) {
    std::int64_t pen = x;
    for (const char16_t unit : text) {
        // With x = 10, maxWidth = 22, advance 8 and stop width 7, the limit is 32: pens 10 and 18
        // pass, and pen 26 stops because 33 exceeds it.
        if (layout.stop == StopBefore::PastWidth && pen + layout.stopCellWidth > layout.limit)
            return;
        // The limit itself still draws: with 286, a character at pen 286 appears and one at 287
        // does not.
        if (layout.stop == StopBefore::PenBeyond && pen > layout.limit)
            return;
        // Past the right edge nothing more can show.
        if (pen >= FrameBuffer::width && layout.advance >= 0)
            return;
        // A line feed has no special meaning here: it is looked up as glyph 10 and moves the pen
        // like any other character.
        drawGlyph(frame, font, glyphCode(unit), pen, y, layout.cell, colour);
        pen += layout.advance;
    }
}

void drawFontTextAt(FrameBuffer& frame, const FntFont& font, std::int64_t x, std::int64_t y,
                    WideStringView text, std::uint32_t colour) {
    const GlyphCell cell = wholeGlyph(font);
    const std::int64_t advance = font.glyphWidth;
    std::int64_t pen = x;
    std::int64_t lineY = y;
    for (const char16_t unit : text) {
        const std::uint8_t code = glyphCode(unit);
        if (code == kLineFeed) {
            // A line feed skips the stop test below, and the column restarts at the text's own x,
            // not at the frame's edge.
            pen = x;
            lineY += std::int64_t{font.glyphHeight} + 1;
            continue;
        }
        drawGlyph(frame, font, code, pen, lineY, cell, colour);
        pen += advance;
        // Tested after the advance, so the first character is tried wherever x lies. Stopping ends
        // the whole text, including lines after a later line feed.
        if (pen >= FrameBuffer::width - advance)
            return;
    }
}

}  // namespace

// The result refers to one of the arguments, which must outlive its use. The bold font is returned
// without a check, so callers may still receive an unloaded one.
const FntFont& eightPixelFont(const FntFont& alternative8, const FntFont& bold8) {
    return fontLoaded(alternative8) ? alternative8 : bold8;
}

void drawSmallText(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& smallFont,
                   std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t colorIndex) {
    if (!fontLoaded(smallFont))
        return;
    drawLine(frame, smallFont, x, y, text, paletteColor(interfacePictures, colorIndex),
             LineLayout{smallCell(smallFont), 6});
}

void drawSmallTextClipped(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& smallFont,
                          std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t colorIndex,
                          std::int32_t maxWidth) {
    if (!fontLoaded(smallFont))
        return;
    drawLine(frame, smallFont, x, y, text, paletteColor(interfacePictures, colorIndex),
             LineLayout{smallCell(smallFont), 6, StopBefore::PastWidth, std::int64_t{x} + maxWidth, 5});
}

void drawCompactText(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& eightPixel,
                     std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t colorIndex,
                     std::int32_t maxWidth) {
    if (!fontLoaded(eightPixel))
        return;
    drawLine(frame, eightPixel, x, y, text, paletteColor(interfacePictures, colorIndex),
             LineLayout{compactCell(eightPixel), 8, StopBefore::PastWidth, std::int64_t{x} + maxWidth, 7});
}

void drawCompactTextLine(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& eightPixel,
                         std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t colorIndex) {
    drawLine(frame, eightPixel, x, y, text, paletteColor(interfacePictures, colorIndex),
             LineLayout{compactCell(eightPixel), 8, StopBefore::PenBeyond, 286});
}

void drawCaption(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& eightPixel,
                 const UiRect& rect, WideStringView text, bool highlighted, std::int32_t extraX) {
    // Both divisions round toward zero, so a text longer than its rectangle starts left of it.
    const std::int64_t textWidth = 8 * static_cast<std::int64_t>(text.size());
    // Five characters take 40 pixels, so in a rectangle at x = 10 and 100 wide they start at 40
    // when extraX is 0; fifteen take 120 and start at 0.
    const std::int64_t x = std::int64_t{rect.x} + extraX + (std::int64_t{rect.width} - textWidth) / 2;
    const std::int64_t y = std::int64_t{rect.y} + (std::int64_t{rect.height} - 5) / 2;
    const std::uint32_t colour = paletteColor(interfacePictures, highlighted ? 14 : 7);
    // No stop rule is given, so a long caption runs past its rectangle and only the frame's edges
    // cut it.
    drawLine(frame, eightPixel, x, y, text, colour, LineLayout{compactCell(eightPixel), 8});
}

void drawLargeText(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& eightPixel,
                   std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t colorIndex) {
    drawLine(frame, eightPixel, x, y, text, paletteColor(interfacePictures, colorIndex),
             LineLayout{wholeGlyph(eightPixel), 8, StopBefore::PenBeyond, 309});
}

void drawFontText(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& font,
                  std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t colorIndex) {
    drawFontTextAt(frame, font, x, y, text, paletteColor(interfacePictures, colorIndex));
}

void drawShadowText(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& bold8,
                    std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t colorIndex,
                    std::uint32_t shadowColorIndex) {
    if (!fontLoaded(bold8))
        return;
    // The shadow goes first so that the text overwrites it where the two overlap; the other order
    // would bury parts of the letters.
    drawFontTextAt(frame, bold8, std::int64_t{x} + 1, std::int64_t{y} + 1, text,
                   paletteColor(interfacePictures, shadowColorIndex));
    drawFontTextAt(frame, bold8, x, y, text, paletteColor(interfacePictures, colorIndex));
}

void drawFontTextRgb(FrameBuffer& frame, const FntFont& font, std::int32_t x, std::int32_t y,
                     std::string_view text, std::uint32_t rawColor) {
    const GlyphCell cell = wholeGlyph(font);
    std::int64_t pen = x;
    for (const char byte : text) {
        // The cast keeps bytes of 128 and above as codes 128 to 255 where char is signed. They are
        // not replaced by '?', and byte 10 starts no new line.
        drawGlyph(frame, font, static_cast<std::uint8_t>(byte), pen, y, cell, rawColor);
        pen += font.glyphWidth;
    }
}
