/*
 * Builds screen borders, panels and buttons out of pictures found by id, with plain fills and
 * outlines beneath or in place of them. Every panel variant ends in one routine that repeats edge
 * tiles between the corners and then puts the corners on top, except a second-style panel too
 * small for its corners. Interiors are filled before the frame is drawn, so the frame covers the
 * rim of the fill. Positions are computed in 64 bits and tiles that cannot reach the frame are
 * skipped, so the work is bounded by the frame's size and not by the panel's.
 */
#include "screens/chrome_panels.h"

#include <algorithm>
#include <limits>

#include "screens/frame_fills.h"
#include "screens/palette_colors.h"
#include "screens/picture_drawing.h"
#include "screens/text_drawing.h"

namespace {

// The corner size fixes where the edge tiles begin and end; it is not read from the corner
// pictures.
constexpr std::int64_t kCornerWidth = 15;
constexpr std::int64_t kCornerHeight = 12;
constexpr std::int64_t kSideTileColumns = 6;
constexpr std::int64_t kTopTileStep = 64;
constexpr std::int64_t kSideTileStep = 32;
constexpr std::int32_t kChromeRightColumns = 29;

// Saturates instead of wrapping, so a caption or outline pushed past the 32-bit range stays far
// off on its own side.
std::int32_t toInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The first tile position from `start` in steps of `step` whose tile (at most `extent` long) can
// reach the frame; tiles before it could not show a pixel, whatever the panel's size.
std::int64_t firstVisibleTile(std::int64_t start, std::int64_t step, std::int64_t extent) {
    // The division rounds down, so the result never passes -extent and at most a tile or so is
    // tried in vain. With start = -1000, step 64 and extent 64 it is 936 / 64 = 14 steps, giving
    // -104; the next tile, at -40, is the first to show.
    if (start >= -extent)
        return start;
    return start + (-extent - start) / step * step;
}

// Opposite edges share one loop, so the longer of their two tiles decides where it may start. A
// missing picture counts as 0; with both missing the loop draws nothing.
std::int64_t longestSide(const PicsImage* a, const PicsImage* b, bool widths) {
    std::int64_t longest = 0;
    for (const PicsImage* picture : {a, b}) {
        if (picture != nullptr)
            longest = std::max<std::int64_t>(longest, widths ? picture->width : picture->height);
    }
    return longest;
}

void drawWhole(FrameBuffer& frame, const PictureSet& chrome, std::int32_t id, std::int64_t x, std::int64_t y,
               bool transparent) {
    if (const PicsImage* picture = findPicture(chrome, id))
        drawPictureWithin(frame, *picture, chrome, x, y, transparent, FrameArea{});
}

}  // namespace

void drawScreenChrome(FrameBuffer& frame, const PictureSet& interfacePictures, const PictureSet& chrome) {
    // The clear has to come first, since the border pieces are drawn over it and any the set lacks
    // leaves black behind.
    fillRectColorIndex(frame, interfacePictures, 0, 0, FrameBuffer::width, FrameBuffer::height, 0);
    fillRectColorIndex(frame, interfacePictures, kChromeInteriorX, kChromeInteriorY, kChromeInteriorWidth,
                       kChromeInteriorHeight, 0);
    drawWhole(frame, chrome, kChromeScreenTop, 0, 0, false);
    drawWhole(frame, chrome, kChromeScreenLeft, 0, kChromeInteriorY, false);
    if (const PicsImage* right = findPicture(chrome, kChromeScreenRight)) {
        // The right piece starts at column 29 + 262 = 291 and is cut after 29 columns, whatever
        // the picture's own width.
        const std::int64_t left = kChromeInteriorX + kChromeInteriorWidth;
        drawPictureWithin(frame, *right, chrome, left, kChromeInteriorY, false,
                          FrameArea{left, 0, left + kChromeRightColumns, FrameBuffer::height});
    }
    drawWhole(frame, chrome, kChromeScreenBottom, 0, kChromeInteriorY + kChromeInteriorHeight, false);
}

void drawPanelFrame(FrameBuffer& frame, const PictureSet& chrome, const PanelStyle& style, std::int32_t x,
                    std::int32_t y, std::int32_t width, std::int32_t height) {
    const std::int64_t left = x;
    const std::int64_t top = y;
    const std::int64_t right = left + width;
    const std::int64_t bottom = top + height;

    const PicsImage* topTile = findPicture(chrome, style.topEdge);
    const PicsImage* bottomTile = findPicture(chrome, style.bottomEdge);
    // Tiles lie between the corners and the last one is cut at this limit: a panel 100 wide at x =
    // 0 has tiles at 15 and 79, the second showing only columns 79 to 84. At a width of 30 or less
    // there are none.
    const std::int64_t tilesEndX = right - kCornerWidth;
    for (std::int64_t t =
             firstVisibleTile(left + kCornerWidth, kTopTileStep, longestSide(topTile, bottomTile, true));
         t < tilesEndX && t < FrameBuffer::width; t += kTopTileStep) {
        if (topTile != nullptr)
            drawPictureWithin(frame, *topTile, chrome, t, top, true,
                              FrameArea{t, top, tilesEndX, top + style.topRows});
        // The bottom tile sits 4 rows above the lower edge in either style; bottomRows only limits
        // how many of its rows show.
        if (bottomTile != nullptr)
            drawPictureWithin(frame, *bottomTile, chrome, t, bottom - 4, true,
                              FrameArea{t, bottom - 4, tilesEndX, bottom - 4 + style.bottomRows});
    }

    const PicsImage* leftTile = findPicture(chrome, style.leftEdge);
    const PicsImage* rightTile = findPicture(chrome, style.rightEdge);
    // The same scheme downwards: 32-row steps between the 12-row corners, 6 columns wide, and no
    // tiles at a height of 24 or less.
    const std::int64_t tilesEndY = bottom - kCornerHeight;
    for (std::int64_t s =
             firstVisibleTile(top + kCornerHeight, kSideTileStep, longestSide(leftTile, rightTile, false));
         s < tilesEndY && s < FrameBuffer::height; s += kSideTileStep) {
        if (leftTile != nullptr)
            drawPictureWithin(frame, *leftTile, chrome, left, s, true,
                              FrameArea{left, s, left + kSideTileColumns, tilesEndY});
        if (rightTile != nullptr)
            drawPictureWithin(frame, *rightTile, chrome, right - kSideTileColumns, s, true,
                              FrameArea{right - kSideTileColumns, s, right, tilesEndY});
    }

    // Corners go last so that they lie over any tile they overlap.
    drawWhole(frame, chrome, style.topLeft, left, top, true);
    drawWhole(frame, chrome, style.topRight, right - kCornerWidth, top, true);
    drawWhole(frame, chrome, style.bottomLeft, left, bottom - kCornerHeight, true);
    drawWhole(frame, chrome, style.bottomRight, right - kCornerWidth, bottom - kCornerHeight, true);
}

void drawFramePanel(FrameBuffer& frame, const PictureSet& chrome, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height) {
    drawPanelFrame(frame, chrome, kStandardPanel, x, y, width, height);
}

void drawFilledFramePanel(FrameBuffer& frame, const PictureSet& interfacePictures, const PictureSet& chrome,
                          std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          std::uint32_t colorIndex) {
    // The inset matches the frame: 6 columns for the side tiles and 4 rows for the top and bottom
    // tiles.
    fillSpanRect(frame, std::int64_t{x} + 6, std::int64_t{y} + 4, std::int64_t{x} + width - 6,
                 std::int64_t{y} + height - 4, paletteColor(interfacePictures, colorIndex));
    drawFramePanel(frame, chrome, x, y, width, height);
}

void drawFramePanelA(FrameBuffer& frame, const PictureSet& interfacePictures, const PictureSet& chrome,
                     std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    // Two corners need 2 * 15 columns and 2 * 12 rows; below that they would overlap, so an
    // outline replaces them.
    if (width < 30 || height < 24) {
        drawRectOutline(frame, interfacePictures, x, y, width, height, 0);
        return;
    }
    drawPanelFrame(frame, chrome, kSecondPanel, x, y, width, height);
}

void drawFilledFramePanelA(FrameBuffer& frame, const PictureSet& interfacePictures, const PictureSet& chrome,
                           std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    // One row lower than in the standard panel, because the second style shows 5 rows of its top
    // tile.
    fillSpanRect(frame, std::int64_t{x} + 6, std::int64_t{y} + 5, std::int64_t{x} + width - 6,
                 std::int64_t{y} + height - 4, paletteColor(interfacePictures, 7));
    drawFramePanelA(frame, interfacePictures, chrome, x, y, width, height);
}

void drawButton(FrameBuffer& frame, const PictureSet& interfacePictures, const PictureSet& chrome,
                const FntFont& smallFont, std::int32_t x, std::int32_t y, std::int32_t width,
                WideStringView caption) {
    // Only a wholly empty set brings the drawn box. A set that has pictures but lacks the button
    // face leaves just the caption.
    if (chrome.pictures.empty()) {
        fillRectColorIndex(frame, interfacePictures, x, y, width, 24, 0);
        // The outline lies 2 pixels outside the box on every side, so both dimensions grow by 4:
        // 24 becomes 28.
        drawRectOutline(frame, interfacePictures, toInt32(std::int64_t{x} - 2), toInt32(std::int64_t{y} - 2),
                        toInt32(std::int64_t{width} + 4), 28, 7);
    } else {
        drawWhole(frame, chrome, kChromeButtonFace, x, y, true);
    }
    // Both divisions round toward zero, as the caption plate's layout expects.
    const std::int64_t textWidth = static_cast<std::int64_t>(caption.size()) * smallFont.glyphWidth;
    // Centres on the fixed 110-column plate even when width differs. Seven characters 6 wide take
    // 42 columns, so the text starts at x + 17 + 34; twenty take 120 and start 5 columns left of
    // the plate, as nothing is cut here.
    const std::int64_t textX = std::int64_t{x} + 17 + (110 - textWidth) / 2;
    const std::int64_t textY = std::int64_t{y} + 15 + (12 - std::int64_t{smallFont.glyphHeight}) / 2;
    drawFontText(frame, interfacePictures, smallFont, toInt32(textX), toInt32(textY), caption, 15);
}
