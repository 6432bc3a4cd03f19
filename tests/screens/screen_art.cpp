/*
 * Builds invented pictures, fonts and frames for drawing tests, and measures what a drawing left
 * in a frame. Colours are chosen as EGA palette entries: nibbleShowing turns an entry into the
 * nibble a picture has to store, and egaPixel into the value expected in the frame. The painting
 * helpers change a picture the caller owns, and inventedChromeSet combines them into one large
 * set. The measuring functions only read their frames, so they can be called in any order.
 */
#include "tests/screens/screen_art.h"

#include <algorithm>
#include <stdexcept>

#include "screens/palette_colors.h"
#include "tests/support/pics_writer.h"

namespace screentest {

// Only the low four bits count, so entry 17 gives the same pixel as entry 1.
std::uint32_t egaPixel(std::uint32_t entry) {
    return rgbPixel(egaPalette[entry & 15u]);
}

// Searches the nibble-to-entry map backwards and returns the lowest nibble that matches. The entry
// is reduced to four bits first, as in egaPixel, so both accept the same numbers.
std::uint8_t nibbleShowing(std::uint32_t entry) {
    for (std::uint8_t n = 0; n < 16; ++n) {
        if (nibblePaletteMap[n] == (entry & 15u))
            return n;
    }
    // Reached only if the map misses one of the 16 entries. Throwing stops the test there instead
    // of letting it paint with a wrong colour.
    throw std::logic_error("every palette entry has a nibble");
}

PictureSet setOf(std::vector<PicsImage> pictures) {
    // Starts from the EGA set so that everything except the pictures stays as that set defines it.
    PictureSet set = egaPictureSet();
    set.pictures = std::move(pictures);
    return set;
}

PictureSet setWithOwnPalette(std::vector<PicsImage> pictures) {
    PictureSet set;
    for (int e = 0; e < 16; ++e) {
        // With e at most 15 the three values stay within 0..240, 15..255 and 40..55, so no cast
        // loses bits. Entry 3 becomes (48, 207, 43).
        set.palette.push_back(RgbColor{static_cast<std::uint8_t>(e * 16),
                                       static_cast<std::uint8_t>(255 - e * 16),
                                       static_cast<std::uint8_t>(40 + e)});
    }
    set.pictures = std::move(pictures);
    return set;
}

PicsImage solidPicture(std::int32_t id, std::int32_t width, std::int32_t height, std::uint8_t nibble) {
    return testsupport::blankPicture(id, width, height, nibble);
}

// Paints down to the last row. A fromRow at or past the height changes nothing, but a negative one
// would hand negative rows to setNibble.
void paintRows(PicsImage& picture, std::int32_t fromRow, std::uint8_t nibble) {
    for (std::int32_t y = fromRow; y < picture.height; ++y) {
        for (std::int32_t x = 0; x < picture.width; ++x)
            testsupport::setNibble(picture, x, y, nibble);
    }
}

void paintColumns(PicsImage& picture, std::int32_t fromColumn, std::uint8_t nibble) {
    for (std::int32_t y = 0; y < picture.height; ++y) {
        for (std::int32_t x = fromColumn; x < picture.width; ++x)
            testsupport::setNibble(picture, x, y, nibble);
    }
}

FrameBuffer filledFrame(std::uint32_t value) {
    FrameBuffer frame;
    // Sizes the pixels to exactly pixelCount, the length differingPixels relies on.
    frame.pixels.assign(FrameBuffer::pixelCount, value);
    return frame;
}

Coverage coverage(const FrameBuffer& frame, std::uint32_t value) {
    Coverage result;
    // The minima start past the frame and the maxima before it, so the first matching pixel sets
    // all four.
    int minX = FrameBuffer::width, minY = FrameBuffer::height, maxX = -1, maxY = -1;
    for (int y = 0; y < FrameBuffer::height; ++y) {
        for (int x = 0; x < FrameBuffer::width; ++x) {
            if (frame.at(x, y) != value)
                continue;
            ++result.count;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    // Both ends are inclusive, hence the + 1: matches in columns 10 to 17 give a width of 8.
    // Without a match the starting values would make a nonsense box, so the default one is kept.
    if (result.count > 0)
        result.box = UiRect{minX, minY, maxX - minX + 1, maxY - minY + 1};
    return result;
}

// A rectangle that is empty or wholly off the frame has no pixel to fail on and gives true. A test
// that needs pixels to be there must check that separately.
bool allInside(const FrameBuffer& frame, const UiRect& rect, std::uint32_t value) {
    for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.height, FrameBuffer::height); ++y) {
        for (int x = std::max(rect.x, 0); x < std::min(rect.x + rect.width, FrameBuffer::width); ++x) {
            if (frame.at(x, y) != value)
                return false;
        }
    }
    return true;
}

std::int64_t differingPixels(const FrameBuffer& a, const FrameBuffer& b) {
    std::int64_t count = 0;
    for (std::size_t i = 0; i < FrameBuffer::pixelCount; ++i)
        count += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return count;
}

FntFont solidFont(std::int32_t width, std::int32_t height, std::int32_t first, std::int32_t count) {
    FntFont font;
    font.glyphWidth = width;
    font.glyphHeight = height;
    font.firstChar = first;
    font.glyphCount = count;
    // One byte holds one glyph row, and glyphs follow each other in code order, so a glyph starts
    // at (code - first) * height. The factors are widened before the multiplication.
    font.rows.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(height), 0xFF);
    return font;
}

namespace {

using testsupport::blankPicture;
using testsupport::drawLabel;
using testsupport::setNibble;

// Does no clipping of its own, so callers keep the rectangle within the picture.
void box(PicsImage& picture, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
         std::uint8_t nibble) {
    for (std::int32_t py = y; py < y + height; ++py) {
        for (std::int32_t px = x; px < x + width; ++px)
            setNibble(picture, px, py, nibble);
    }
}

// Draws a border one pixel thick. The four corner pixels are set twice, with the same nibble.
void frameLine(PicsImage& picture, std::uint8_t nibble) {
    for (std::int32_t x = 0; x < picture.width; ++x) {
        setNibble(picture, x, 0, nibble);
        setNibble(picture, x, picture.height - 1, nibble);
    }
    for (std::int32_t y = 0; y < picture.height; ++y) {
        setNibble(picture, 0, y, nibble);
        setNibble(picture, picture.width - 1, y, nibble);
    }
}

// A corner piece: a bevel of two colours along its outer sides, transparent inside the diagonal.
PicsImage corner(std::int32_t id, bool right, bool bottom, std::uint8_t light, std::uint8_t dark) {
    PicsImage picture = blankPicture(id, 15, 12, 0);
    for (std::int32_t y = 0; y < 12; ++y) {
        for (std::int32_t x = 0; x < 15; ++x) {
            // Distances are counted from the outer sides, so one rule serves all four corners. For
            // the bottom right piece, pixel (14, 11) has distances 0 and 0 and is light.
            const std::int32_t fromSideX = right ? 14 - x : x;
            const std::int32_t fromSideY = bottom ? 11 - y : y;
            // The outer 3 columns and 2 rows alternate light and dark. Inside them, distances (4,
            // 3) add up to 7 and give dark, while (5, 4) add up to 9 and keep nibble 0.
            if (fromSideX < 3 || fromSideY < 2)
                setNibble(picture, x, y, (fromSideX + fromSideY) % 2 == 0 ? light : dark);
            else if (fromSideX + fromSideY < 9)
                setNibble(picture, x, y, dark);
        }
    }
    return picture;
}

}  // namespace

PictureSet inventedChromeSet() {
    const std::uint8_t white = nibbleShowing(15), grey = nibbleShowing(7), darkGrey = nibbleShowing(8);
    const std::uint8_t blue = nibbleShowing(1), cyan = nibbleShowing(3), red = nibbleShowing(4);
    const std::uint8_t yellow = nibbleShowing(14), green = nibbleShowing(2), brown = nibbleShowing(6);
    std::vector<PicsImage> pictures;

    PicsImage face = blankPicture(4, 144, 40, 0);
    box(face, 4, 4, 136, 32, grey);
    box(face, 6, 6, 132, 28, darkGrey);
    // The plate ends at column 127 of 144, which leaves 17 columns on both sides.
    box(face, 17, 15, 110, 12, blue);
    pictures.push_back(face);

    PicsImage top = blankPicture(12, 320, 23, darkGrey);
    frameLine(top, grey);
    drawLabel(top, 120, 9, "TOP PIECE", white);
    pictures.push_back(top);
    PicsImage bottomPiece = blankPicture(44, 320, 23, darkGrey);
    frameLine(bottomPiece, grey);
    drawLabel(bottomPiece, 110, 9, "BOTTOM PIECE", white);
    pictures.push_back(bottomPiece);
    PicsImage left = blankPicture(45, 29, 154, brown);
    frameLine(left, yellow);
    pictures.push_back(left);
    // Wider than the 29 columns that show; the red band must never reach the frame.
    PicsImage right = blankPicture(46, 40, 154, brown);
    frameLine(right, yellow);
    // Painted after the border on purpose: the band also covers the border from column 29 on, so
    // everything past the visible part is red.
    box(right, 29, 0, 11, 154, red);
    pictures.push_back(right);

    // Adds eight pictures with consecutive ids: the corners top left, top right, bottom left and
    // bottom right, then the top, bottom, left and right tiles. It appends to the local vector by
    // reference, so it must run before that vector is moved from.
    const auto panelStyle = [&](std::int32_t firstId, std::int32_t topRows, std::uint8_t light,
                                std::uint8_t dark) {
        pictures.push_back(corner(firstId, false, false, light, dark));
        pictures.push_back(corner(firstId + 1, true, false, light, dark));
        pictures.push_back(corner(firstId + 2, false, true, light, dark));
        pictures.push_back(corner(firstId + 3, true, true, light, dark));
        // Edge tiles narrower than their step (so gaps show) and larger than what is drawn of them.
        PicsImage topTile = blankPicture(firstId + 4, 48, 8, light);
        box(topTile, 0, 1, 48, 1, dark);
        // topRows is the number of rows meant to show. The red fills the rest of the 8: rows 4 to
        // 7 for a value of 4, rows 5 to 7 for 5.
        box(topTile, 0, topRows, 48, 8 - topRows, red);
        PicsImage bottomTile = blankPicture(firstId + 5, 48, 8, light);
        box(bottomTile, 0, 2, 48, 1, dark);
        box(bottomTile, 0, 4, 48, 4, red);
        PicsImage leftTile = blankPicture(firstId + 6, 10, 24, light);
        box(leftTile, 1, 0, 1, 24, dark);
        box(leftTile, 6, 0, 4, 24, red);
        PicsImage rightTile = blankPicture(firstId + 7, 10, 24, light);
        box(rightTile, 4, 0, 1, 24, dark);
        box(rightTile, 6, 0, 4, 24, red);
        for (PicsImage* tile : {&topTile, &bottomTile, &leftTile, &rightTile})
            pictures.push_back(*tile);
    };
    panelStyle(18, 4, grey, darkGrey);
    // The two styles take ids 18 to 25 and 36 to 43, which stay clear of the bottom piece at 44.
    panelStyle(36, 5, cyan, green);
    return setOf(std::move(pictures));
}

}  // namespace screentest
