// The walker's large picture on the lab and market pages: where it goes, and which of its pixels
// take the colours of the armour levels.
#include "screens/mech_picture.h"

#include <gtest/gtest.h>

#include "screens/armor_layout_rects.h"
#include "screens/palette_colors.h"
#include "tests/screens/screen_art.h"

namespace {

using screentest::egaPixel;
using screentest::filledFrame;

const PictureSet kEga;  // no palette of its own: the 16 EGA colours

TEST(MechPicture, PositionByChassisAndSize) {
    const struct {
        ChassisType chassis;
        std::int32_t width, height;
        PicturePoint expected;
    } cases[] = {
        {2, 121, 161, {171 + 14, -2 + 19}}, {0, 111, 182, {172 + 19, -3 + 9}},
        {7, 160, 199, {170, -3}},  // wider than 149 and centring by less than one: base point
        {9, 147, 198, {171 + 1, -3 + 1}},   {12, 149, 200, {171, 0}},  // past the table
        {3, 200, 100, {172, -1 + 50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mechPicturePosition(c.chassis, c.width, c.height), c.expected)
            << c.chassis << " " << c.width;
}

TEST(MechPicture, ArmourPlatesTakeTheLevelColours) {
    // Chassis 0 uses layout 0, whose first rectangle (code 5, armour level 0) is 0,2,17,29 and whose
    // code-3 rectangle (level 7) is 15,6,23,62; the two overlap at x 15..16.
    MechRecord mech;
    mech.chassisType = 0;
    mech.armorLevels[0] = 5;   // read as 3: colour 0
    mech.armorLevels[7] = -2;  // read as 0: colour 7
    FrameBuffer frame = filledFrame(egaPixel(5));
    frame.row(3)[1] = egaPixel(13);
    frame.row(3)[2] = egaPixel(4);  // not a plate colour
    drawMechArmorConditions(frame, kEga, kEga, mech, -1, 1);

    EXPECT_EQ(frame.at(1, 3), egaPixel(0));
    EXPECT_EQ(frame.at(0, 3), egaPixel(0));
    EXPECT_EQ(frame.at(2, 3), egaPixel(4));
    EXPECT_EQ(frame.at(0, 2), egaPixel(5));    // above the rectangle
    EXPECT_EQ(frame.at(15, 10), egaPixel(0));  // the first rectangle took it before the second
    EXPECT_EQ(frame.at(20, 10), egaPixel(7));
}

TEST(MechPicture, PlatesOfThePicturePaletteCountToo) {
    const PictureSet ownPalette = screentest::setWithOwnPalette();
    MechRecord mech;
    mech.chassisType = 0;
    mech.armorLevels[0] = 2;
    FrameBuffer frame = filledFrame(paletteColor(ownPalette, 13));
    frame.row(5)[3] = paletteColor(ownPalette, 6);
    drawMechArmorConditions(frame, kEga, ownPalette, mech, 0, 0);
    EXPECT_EQ(frame.at(2, 5), egaPixel(12));
    EXPECT_EQ(frame.at(3, 5), paletteColor(ownPalette, 6));
}

}  // namespace
