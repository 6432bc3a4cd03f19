/*
 * Draws a mech's large picture and recolours its armour plates by their condition. drawMechPicture
 * looks up the picture, takes its size from the chassis table where it can, and gets the corner
 * from mechPicturePosition. It then paints picture, armour colours and frame panel in that order.
 * The armour pass reads pixels back from the frame, so it must follow the picture and use the same
 * corner.
 */
#include "screens/mech_picture.h"

#include <algorithm>
#include <array>

#include "screens/armor_layout_rects.h"
#include "screens/battle_overlay.h"
#include "screens/chrome_panels.h"
#include "screens/palette_colors.h"
#include "screens/picture_drawing.h"

namespace {

constexpr std::int32_t kPictureAreaWidth = 149;
constexpr std::int32_t kPictureAreaHeight = 200;

// A negative y starts a full-height picture above the frame: type 0 with a 200-pixel picture lies
// at y -3, and its top three rows are cut off. Types outside 0..9 start at (171, 0).
PicturePoint basePoint(ChassisType chassisType) {
    switch (chassisType) {
        case 0:
        case 1:
        case 4:
        case 5:
            return {172, -3};
        case 2:
            return {171, -2};
        case 3:
            return {172, -1};
        case 6:
            return {171, -1};
        case 7:
            return {170, -3};
        case 8:
            return {170, -2};
        case 9:
            return {171, -3};
        default:
            return {171, 0};
    }
}

// A picture 100 wide in the 149 area moves by 49 / 2 = 24. A spare single pixel rounds down to 0,
// and a picture larger than the area stays at the base point instead of moving left or up.
std::int32_t centredOffset(std::int32_t area, std::int32_t size) {
    const std::int32_t offset = (area - size) / 2;
    return offset >= 1 ? offset : 0;
}

}  // namespace

PicturePoint mechPicturePosition(ChassisType chassisType, std::int32_t width, std::int32_t height) {
    const PicturePoint base = basePoint(chassisType);
    return {base.x + centredOffset(kPictureAreaWidth, width),
            base.y + centredOffset(kPictureAreaHeight, height)};
}

void drawMechPicture(FrameBuffer& frame, const PictureSet& interfacePictures, const PictureSet& chrome,
                     const PictureSet& chassisPictures, const MechRecord& mech) {
    const PicsImage* picture = findPicture(chassisPictures, mech.largePicture);
    // A chassis outside the table has no row to give the size; its picture's own size serves.
    std::int32_t width = picture != nullptr ? picture->width : 0;
    std::int32_t height = picture != nullptr ? picture->height : 0;
    // The test keeps the table index in range. The table's size replaces the picture's own, for
    // placing only.
    if (mech.chassisType < kChassisTypeCount) {
        const PictureDescriptor& descriptor = chassisTable()[mech.chassisType].picture;
        width = descriptor.width;
        height = descriptor.height;
    }
    const PicturePoint at = mechPicturePosition(mech.chassisType, width, height);
    if (picture != nullptr) {
        drawPicture(frame, *picture, chassisPictures, at.x, at.y, false);
        drawMechArmorConditions(frame, interfacePictures, chassisPictures, mech, at.x, at.y);
    }
    // Drawn even when there is no picture, and last, so that the picture cannot cover the border.
    drawFramePanel(frame, chrome, 0, 0, FrameBuffer::width, FrameBuffer::height);
}

void drawMechArmorConditions(FrameBuffer& frame, const PictureSet& interfacePictures,
                             const PictureSet& pictureSet, const MechRecord& mech, std::int32_t x,
                             std::int32_t y) {
    // Resolved once, before any pixel changes. A match needs the whole 32-bit value to be equal.
    const std::array<std::uint32_t, 4> plates = {paletteColor(interfacePictures, 5),
                                                 paletteColor(interfacePictures, 13),
                                                 paletteColor(pictureSet, 5), paletteColor(pictureSet, 13)};
    const auto isPlate = [&plates](std::uint32_t pixel) {
        return std::find(plates.begin(), plates.end(), pixel) != plates.end();
    };
    for (const ArmorLocationRect& rect : armorLayoutRects(mech.chassisType)) {
        // A rectangle whose code names no armour location is skipped and keeps the picture's
        // colours.
        const std::optional<std::size_t> level = armorLevelOfLocationCode(rect.code);
        if (!level)
            continue;
        const std::uint32_t colour =
            paletteColor(interfacePictures, conditionLevelColorIndex(mech.armorLevels[*level]));
        // The sums are made in 64 bits and clamped before the casts, so the loops below stay
        // inside the frame for any x and y.
        const std::int64_t left = std::int64_t{x} + rect.x;
        const std::int64_t top = std::int64_t{y} + rect.y;
        const auto x0 = static_cast<int>(std::clamp<std::int64_t>(left, 0, FrameBuffer::width));
        const auto x1 = static_cast<int>(std::clamp<std::int64_t>(left + rect.width, 0, FrameBuffer::width));
        const auto y0 = static_cast<int>(std::clamp<std::int64_t>(top, 0, FrameBuffer::height));
        const auto y1 = static_cast<int>(std::clamp<std::int64_t>(top + rect.height, 0, FrameBuffer::height));
        for (int py = y0; py < y1; ++py) {
            std::uint32_t* row = frame.row(py);
            for (int px = x0; px < x1; ++px) {
                // Where rectangles overlap, the first one wins as long as its colour is not itself
                // one of the four plate values, because the pixel then no longer matches.
                if (isPlate(row[px]))
                    row[px] = colour;
            }
        }
    }
}
