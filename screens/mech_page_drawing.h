#pragma once
// The pieces that the walker pages of the mech lab and the market share: the page background with
// its picture grid, the walker's summary with its ammunition lines, a column of menu items, the
// condition lines of the damage pages with their weapon table. All text is in the small font (5 x 5
// cells, advance 6).
#include <array>
#include <cstdint>
#include <span>

#include "campaign/mech_record.h"
#include "gamedata/fnt_font.h"
#include "gamedata/picture_set.h"
#include "platform/wide_string.h"
#include "screens/frame_buffer.h"

struct MechPageCanvas {
    FrameBuffer& frame;
    const PictureSet& interfacePictures;  // resolves the palette colours
    const PictureSet& chrome;             // the frame panels
    const FntFont& smallFont;
};

// "FUNCTIONAL", "LIGHT DAMAGE", "HEAVY DAMAGE", "NONFUNCTIONAL" for levels 0..3; any other level
// reads "FUNCTIONAL".
WideStringView conditionWord(ConditionLevel level);

// Colour 8 inside the whole-frame panel, the picture grid on the right, the panel again.
void drawMechStatusBackground(const MechPageCanvas& canvas);
// Colour 8 right of x 171, then 15 x 20 cells of 9 x 9 pixels in colour 9, 10 apart, the bottom row
// cut by the frame.
void drawMechPictureGrid(const MechPageCanvas& canvas);

// "MECH STATUS", then the walker's type, condition, repair cost, weight, speed and jump capacity,
// labels in colour 7 and values in colour 12, and "AMMO:" with its ammunition lines from y 108.
void drawMechSummary(const MechPageCanvas& canvas, const MechRecord& mech);
// One line per ammunition kind the walker carries, in kind order: the pack name, "  :" and the
// rounds, at x 26 from firstY, 8 apart, colour 12.
void drawAmmoCounts(const MechPageCanvas& canvas, const MechRecord& mech, std::int32_t firstY);
// The items at (x, firstY + 8 i), the one under the cursor in colour 14, the others in 7.
void drawMenuColumn(const MechPageCanvas& canvas, std::span<const WideStringView> items, std::int32_t x,
                    std::int32_t firstY, std::uint64_t cursor);

// A line of the damage pages: the label at (12, y) and the value at (90, y), both in the colour.
void drawLabelledLine(const MechPageCanvas& canvas, std::int32_t y, WideStringView label,
                      WideStringView value, std::uint32_t colorIndex);
// "ARMOR:" and the condition percent with " %"; colour 12 below 100, else 7.
void drawArmorLine(const MechPageCanvas& canvas, const MechRecord& mech, std::int32_t y);
// The label and the condition word of the level; colour 12 unless the level is 0.
void drawSystemConditionLine(const MechPageCanvas& canvas, std::int32_t y, WideStringView label,
                             ConditionLevel level);
// The label and "n OF m"; colour 12 when m > 0 and n < m, else 7.
void drawCountConditionLine(const MechPageCanvas& canvas, std::int32_t y, WideStringView label,
                            std::int32_t current, std::int32_t maximum);

// The ten system lines of the damage pages above the armour line, each with its repair item:
// levels for items 0..3 and 5..8, counts for 4 (heat sinks) and 9 (jump jets).
struct DamageLine {
    WideStringView label;
    std::int32_t y = 0;
    std::uint32_t item = 0;
};
inline constexpr std::array<DamageLine, 10> kDamageLines = {{
    {u"ENGINE:", 18, 0},
    {u"GYROS:", 24, 1},
    {u"SENSORS:", 30, 2},
    {u"LIFE SUPPORT:", 36, 3},
    {u"HEAT SINK   :", 42, 4},
    {u"LA ACTUATOR:", 48, 5},
    {u"RA ACTUATOR:", 54, 6},
    {u"LL ACTUATOR:", 60, 7},
    {u"RL ACTUATOR:", 66, 8},
    {u"JUMP JETS:", 72, 9},
}};
inline constexpr std::int32_t kDamageArmorLineY = 78;

bool isCountLine(std::uint32_t item);
// The level shown on a level line (items 0..3 and 5..8).
ConditionLevel damageLineLevel(const MechRecord& mech, std::uint32_t item);
// Current and maximum of a count line (items 4 and 9).
std::array<std::int32_t, 2> damageLineCount(const MechRecord& mech, std::uint32_t item);
// What a line shows: the condition word of its level, or "n OF m".
WideString damageLineValue(const MechRecord& mech, std::uint32_t item);

// The walker's name centred over the left part of the page at y 8, colour 12.
void drawMechNameHeading(const MechPageCanvas& canvas, const MechRecord& mech);
// "WPN", "LOC" and "CONDITION" at y 87, then from y 96, 6 apart, a row per weapon slot with a short
// name: the name, its location and the condition word of its state, in the slot's colour.
void drawWeaponConditionTable(const MechPageCanvas& canvas, const MechRecord& mech,
                              const std::array<std::uint32_t, 10>& slotColors);
