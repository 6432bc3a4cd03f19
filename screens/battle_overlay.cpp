/*
 * Paints overlays straight into the frame buffer and keeps no state between calls. The armour
 * colouring reads back pixels already in the frame, so the status picture has to be drawn before
 * it; the other operations lay fills over one another, later ones on top. A dashed rectangle is
 * reduced to four one-dimensional runs of dashes, which one helper cuts to the visible range and
 * hands to a fill made for that edge. Coordinates are widened to 64 bits before they are added, so
 * positions near the 32-bit limits do not overflow.
 */
#include "screens/battle_overlay.h"

#include <algorithm>

#include "screens/armor_layout_rects.h"
#include "screens/frame_fills.h"
#include "screens/palette_colors.h"

namespace {

constexpr std::int64_t kDashLength = 5;
// Five pixels on, three off. drawDashedRect reduces its phase with a mask of 7, so the pitch and
// that mask have to change together.
constexpr std::int64_t kDashPitch = 8;

struct Range {
    std::int64_t lo = 0;
    std::int64_t hi = -1;  // inclusive; empty when hi < lo
};

// Ranges that do not meet give hi < lo, which the callers take as empty: {0, 4} and {10, 20} give
// {10, 4}.
Range intersect(Range a, Range b) {
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

// Dashes starting at first, first + 8, ... up to lastStart, each cut to `visible`, one pixel thick at
// `line` across. Starts left of the visible range are skipped without visiting them one by one, so
// a rectangle far larger than the frame costs no more than one that fits.
template <typename Fill>
void drawDashes(std::int64_t first, std::int64_t lastStart, Range visible, Fill fill) {
    if (visible.hi < visible.lo || lastStart < first)
        return;
    std::int64_t start = first;
    // Rounds up to the first dash whose last pixel reaches visible.lo while staying on the 8-pixel
    // grid of first. With first = -4 and visible.lo = 20 the quotient is 27 / 8 = 3, so start
    // becomes 20; the dash before it, 12..16, would have shown nothing.
    if (start + kDashLength - 1 < visible.lo)
        start += (visible.lo - (kDashLength - 1) - first + kDashPitch - 1) / kDashPitch * kDashPitch;
    for (; start <= lastStart && start <= visible.hi; start += kDashPitch) {
        const Range cut = intersect({start, start + kDashLength - 1}, visible);
        if (cut.lo <= cut.hi)
            fill(cut.lo, cut.hi);
    }
}

bool inside(std::int64_t v, Range r) {
    return v >= r.lo && v <= r.hi;
}

}  // namespace

// Level 3 yields colour 0, the very colour that drawStatusPictureConditions replaces, so such a
// location stays black in the picture.
std::uint32_t conditionLevelColorIndex(std::int32_t level) {
    switch (std::clamp(level, 0, 3)) {
        case 0:
            return 7;
        case 1:
            return 14;
        case 2:
            return 12;
        default:
            return 0;
    }
}

void drawStatusPictureConditions(FrameBuffer& frame, const PictureSet& interfacePictures,
                                 const StatusRegistrations& registrations, const MechRecord& mech,
                                 std::int32_t x, std::int32_t y) {
    const StatusImageRegistration& registration =
        registrations[armorLayoutIndex(static_cast<std::uint64_t>(mech.chassisType))];
    if (!registration.exact)
        return;
    // Pixels hold palette values rather than indices, so black is looked up once and compared by
    // value.
    const std::uint32_t black = paletteColor(interfacePictures, 0);
    for (const ArmorLocationRect& rect : armorLayoutRects(static_cast<std::uint64_t>(mech.chassisType))) {
        const std::optional<std::size_t> level = armorLevelOfLocationCode(rect.code);
        if (!level)
            continue;
        const std::uint32_t colour =
            paletteColor(interfacePictures, conditionLevelColorIndex(mech.armorLevels[*level]));
        const std::int64_t left = std::int64_t{rect.x} + registration.x + x;
        const std::int64_t top = std::int64_t{rect.y} + registration.y + y;
        // The bounds are half-open and cut to the frame before the loops, so row and px stay
        // valid: left = -3 with width 10 gives columns 0 to 6.
        const auto x0 = static_cast<int>(std::clamp<std::int64_t>(left, 0, FrameBuffer::width));
        const auto x1 = static_cast<int>(std::clamp<std::int64_t>(left + rect.width, 0, FrameBuffer::width));
        const auto y0 = static_cast<int>(std::clamp<std::int64_t>(top, 0, FrameBuffer::height));
        const auto y1 = static_cast<int>(std::clamp<std::int64_t>(top + rect.height, 0, FrameBuffer::height));
        for (int py = y0; py < y1; ++py) {
            std::uint32_t* row = frame.row(py);
            // A pixel changes only while it is still black. Where two rectangles overlap, the
            // earlier one keeps the pixel unless its own colour is black.
            for (int px = x0; px < x1; ++px)
                if (row[px] == black)
                    row[px] = colour;
        }
    }
}

void drawTickedFrame(FrameBuffer& frame, const PictureSet& interfacePictures, const UiRect& rect,
                     std::uint8_t edgeFlags) {
    drawRectOutline(frame, interfacePictures, rect.x, rect.y, rect.width, rect.height, 7);
    const auto tickColour = [&](std::uint8_t bit) {
        return paletteColor(interfacePictures, (edgeFlags & bit) != 0 ? 14u : 7u);
    };
    const std::int64_t right = std::int64_t{rect.x} + rect.width;
    const std::int64_t bottom = std::int64_t{rect.y} + rect.height;
    // The loop bound leaves at least 2 pixels for the last tick, and the length stops it short of
    // the corner pixel: in a frame 14 wide at x = 0 the ticks cover 2..6 and 10..12, leaving
    // column 13 alone.
    for (std::int64_t x = std::int64_t{rect.x} + 2; x < right - 2; x += kDashPitch) {
        const std::int64_t length = std::min<std::int64_t>(5, right - x - 1);
        fillSpanRect(frame, x, rect.y, x + length, std::int64_t{rect.y} + 1, tickColour(kEdgeTop));
        fillSpanRect(frame, x, bottom - 1, x + length, bottom, tickColour(kEdgeBottom));
    }
    for (std::int64_t y = std::int64_t{rect.y} + 2; y < bottom - 2; y += kDashPitch) {
        const std::int64_t length = std::min<std::int64_t>(5, bottom - y - 1);
        fillSpanRect(frame, rect.x, y, std::int64_t{rect.x} + 1, y + length, tickColour(kEdgeLeft));
        fillSpanRect(frame, right - 1, y, right, y + length, tickColour(kEdgeRight));
    }
}

void drawDashedRect(FrameBuffer& frame, std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                    const UiRect& clip, std::uint8_t edgeFlags, std::uint32_t phase, std::uint32_t colorA,
                    std::uint32_t colorB) {
    if (x0 > x1 || y0 > y1 || clip.width <= 0 || clip.height <= 0)
        return;
    // An offset of -4..3 that repeats every 8 phases, exactly one dash pitch, so the march has no
    // jump when the phase wraps. Top and right add it, bottom and left subtract it, which gives
    // the clockwise run.
    const std::int64_t o = static_cast<std::int64_t>(phase & 7u) - 4;
    const Range clipX{clip.x, std::int64_t{clip.x} + clip.width - 1};
    const Range clipY{clip.y, std::int64_t{clip.y} + clip.height - 1};
    const Range spanX = intersect({x0, x1}, clipX);
    const Range spanY = intersect({y0, y1}, clipY);
    const auto colour = [&](std::uint8_t bit) { return (edgeFlags & bit) != 0 ? colorB : colorA; };
    // The returned fill outlives this call's parameters, so y and c are captured by value. Dashes
    // have inclusive ends and fillSpanRect exclusive ones, hence the + 1.
    const auto row = [&](std::int64_t y, std::uint32_t c) {
        return [&frame, y, c](std::int64_t a, std::int64_t b) { fillSpanRect(frame, a, y, b + 1, y + 1, c); };
    };
    const auto column = [&](std::int64_t x, std::uint32_t c) {
        return [&frame, x, c](std::int64_t a, std::int64_t b) { fillSpanRect(frame, x, a, x + 1, b + 1, c); };
    };

    if (inside(y0, clipY))
        drawDashes(x0 + o, x1, spanX, row(y0, colour(kEdgeTop)));
    // The bottom run is anchored at its right end. Count is the number of further dashes that fit
    // to the left while still touching x0: x0 = 0, x1 = 20, o = -4 gives last = 20 and count = 3,
    // so dashes start at -4, 4, 12 and 20. The condition keeps the dividend from going negative on
    // very narrow rectangles.
    if (inside(y1, clipY) && std::int64_t{x1} - o >= x0) {
        const std::int64_t last = std::int64_t{x1} - o - 4;
        const std::int64_t count = (std::int64_t{x1} - o - x0) / kDashPitch;
        drawDashes(last - count * kDashPitch, last, spanX, row(y1, colour(kEdgeBottom)));
    }
    // The sides come after top and bottom, so a side's dash wins a shared corner pixel.
    if (inside(x1, clipX))
        drawDashes(y0 + o - 5, y1, spanY, column(x1, colour(kEdgeRight)));
    // Mirrors the bottom edge: the last dash ends at y1 - o + 5, and count steps upwards from it
    // as long as a dash still reaches y0.
    if (inside(x0, clipX) && std::int64_t{y1} - o + 5 >= y0) {
        const std::int64_t last = std::int64_t{y1} - o + 1;
        const std::int64_t count = (std::int64_t{y1} - o + 5 - y0) / kDashPitch;
        drawDashes(last - count * kDashPitch, last, spanY, column(x0, colour(kEdgeLeft)));
    }
}

void drawMarkerGlyph(FrameBuffer& frame, const PictureSet& interfacePictures, std::int32_t x, std::int32_t y,
                     const MarkerGlyph& glyph, std::uint32_t colorIndex) {
    // Cell 5 is column 2, row 1, and so lands on (x + 1, y).
    const auto cellX = [&](std::size_t i) { return std::int64_t{x} + static_cast<std::int64_t>(i % 3) - 1; };
    const auto cellY = [&](std::size_t i) { return std::int64_t{y} + static_cast<std::int64_t>(i / 3) - 1; };
    // All black blocks are laid before any coloured cell; in a single pass the block of a later
    // cell would paint over its coloured neighbours. With the outline the glyph can cover 5x5
    // pixels.
    if (glyph.outline) {
        const std::uint32_t black = paletteColor(interfacePictures, 0);
        for (std::size_t i = 0; i < glyph.cells.size(); ++i)
            if (glyph.cells[i] != 0)
                fillSpanRect(frame, cellX(i) - 1, cellY(i) - 1, cellX(i) + 2, cellY(i) + 2, black);
    }
    const std::uint32_t colour = paletteColor(interfacePictures, colorIndex);
    for (std::size_t i = 0; i < glyph.cells.size(); ++i)
        if (glyph.cells[i] != 0)
            fillSpanRect(frame, cellX(i), cellY(i), cellX(i) + 1, cellY(i) + 1, colour);
}
