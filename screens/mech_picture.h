#pragma once
// A walker's large picture on the right of the mech lab's and the market's pages, with its armour
// locations coloured by the condition of the walker's armour.
#include <cstdint>

#include "campaign/mech_record.h"
#include "gamedata/picture_set.h"
#include "screens/frame_buffer.h"

struct PicturePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

// The top-left of a width x height picture of the chassis type: the type's base point, moved to
// centre the picture in the 149 x 200 area right of x 171 where the picture is narrower (lower)
// than that area by at least two pixels.
PicturePoint mechPicturePosition(ChassisType chassisType, std::int32_t width, std::int32_t height);

// The walker's large picture (its `largePicture` id in the chassis picture set), opaque and clipped
// to the frame, placed by the size of its chassis row's picture; then its armour colours and the
// page's frame panel again over it. A picture the set lacks is not drawn.
void drawMechPicture(FrameBuffer& frame, const PictureSet& interfacePictures, const PictureSet& chrome,
                     const PictureSet& chassisPictures, const MechRecord& mech);

// Inside each armour rectangle of the walker's layout, moved to (x, y) and cut to the frame, every
// pixel of colour 5 or 13 takes the colour of the level of the rectangle's armour location (7, 14,
// 12, 0 for levels 0..3; a level below 0 reads 0, above 3 reads 3). Rectangles may overlap. The
// plates are matched in the interface palette and in the palette of the picture's own set, which
// may differ.
void drawMechArmorConditions(FrameBuffer& frame, const PictureSet& interfacePictures,
                             const PictureSet& pictureSet, const MechRecord& mech, std::int32_t x,
                             std::int32_t y);
