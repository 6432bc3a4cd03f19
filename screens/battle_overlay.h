#pragma once
// The four drawing operations that only the battle's 2D overlays use: a chassis status picture
// coloured by the condition of its armour locations, a panel frame with tick marks whose edges can
// be lit, a dashed rectangle whose dashes march with a phase, and a 3x3 marker glyph with an
// optional dark outline. Edge flags: bit 0 top, bit 1 bottom, bit 2 left, bit 3 right. Every pixel
// is clipped to the frame; none of them fails.
#include <array>
#include <cstdint>

#include "campaign/mech_record.h"
#include "gamedata/picture_set.h"
#include "gamedata/status_pictures.h"
#include "screens/frame_buffer.h"
#include "screens/ui_rect.h"

inline constexpr std::uint8_t kEdgeTop = 1;
inline constexpr std::uint8_t kEdgeBottom = 2;
inline constexpr std::uint8_t kEdgeLeft = 4;
inline constexpr std::uint8_t kEdgeRight = 8;

// The palette colour of a condition level: 7, 14, 12, 0 for 0..3; below 0 counts as 0, above 3 as 3.
std::uint32_t conditionLevelColorIndex(std::int32_t level);

// Recolours the status picture already drawn at (x, y): inside each armour rectangle of the
// walker's layout, moved by the layout's registration, every pixel of colour 0 takes the colour of
// the level of the armour location. Nothing happens when the registration is not exact.
void drawStatusPictureConditions(FrameBuffer& frame, const PictureSet& interfacePictures,
                                 const StatusRegistrations& registrations, const MechRecord& mech,
                                 std::int32_t x, std::int32_t y);

// A colour-7 outline with 5-pixel ticks every 8 pixels along each edge, starting 2 pixels in; an
// edge whose flag is set has its ticks in colour 14.
void drawTickedFrame(FrameBuffer& frame, const PictureSet& interfacePictures, const UiRect& rect,
                     std::uint8_t edgeFlags);

// The rectangle with inclusive corners (x0, y0) and (x1, y1) as 5-pixel dashes 8 apart, cut to
// their edge and to the clip rectangle; an edge is in colour B when its flag is set, else in A. As
// the phase grows the dashes run clockwise.
void drawDashedRect(FrameBuffer& frame, std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                    const UiRect& clip, std::uint8_t edgeFlags, std::uint32_t phase, std::uint32_t colorA,
                    std::uint32_t colorB);

struct MarkerGlyph {
    std::array<std::uint8_t, 9> cells{};  // row by row from the top-left
    bool outline = false;                 // a black 3x3 block round every set cell first
};

// The glyph centred on (x, y): cell (c, r) is the pixel (x + c - 1, y + r - 1).
void drawMarkerGlyph(FrameBuffer& frame, const PictureSet& interfacePictures, std::int32_t x, std::int32_t y,
                     const MarkerGlyph& glyph, std::uint32_t colorIndex);
