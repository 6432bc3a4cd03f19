/*
 * Lays out the text and the picture grid of the mech pages at fixed pixel positions. Every string
 * goes through text, which adds the canvas's frame, palette and small font; the condition lines
 * first pass through drawLabelledLine with a colour chosen from the mech's values. The damage line
 * helpers turn a repair item number into the matching level or count of the record. Drawing
 * overwrites what is there, so a page's background has to come before its text.
 */
#include "screens/mech_page_drawing.h"

#include <algorithm>

#include "campaign/mech_lab_rules.h"
#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/number_text.h"
#include "screens/text_drawing.h"

namespace {

// Fifteen columns 10 apart from x 171 put the last cell at 171 + 140 = 311, and its 9 pixels end
// exactly at the frame's last column, 319.
constexpr std::int32_t kGridLeft = 171;
constexpr std::int32_t kGridCell = 9;
constexpr std::int32_t kGridPitch = 10;
constexpr std::int32_t kGridColumns = 15;
constexpr std::int32_t kGridRows = 20;
constexpr std::int32_t kLabelX = 12;
constexpr std::int32_t kValueX = 90;
// Used to measure the name heading, so it has to agree with the small font's advance.
constexpr std::int32_t kSmallAdvance = 6;

void text(const MechPageCanvas& canvas, std::int32_t x, std::int32_t y, WideStringView line,
          std::uint32_t colorIndex) {
    drawSmallText(canvas.frame, canvas.interfacePictures, canvas.smallFont, x, y, line, colorIndex);
}

// A label in colour 7 and its value in colour 12.
void field(const MechPageCanvas& canvas, std::int32_t y, WideStringView label, std::int32_t valueX,
           WideStringView value) {
    // The label's place is fixed, and the callers pass a valueX just past its end: "TYPE:" is 5
    // characters of 6 pixels, so its value starts at 14 + 30 = 44. A changed label needs a new
    // valueX.
    text(canvas, 14, y, label, 7);
    text(canvas, valueX, y, value, 12);
}

}  // namespace

// The views refer to string literals, so they stay valid for the whole run and callers may keep
// them.
WideStringView conditionWord(ConditionLevel level) {
    switch (level) {
        case 1:
            return u"LIGHT DAMAGE";
        case 2:
            return u"HEAVY DAMAGE";
        case 3:
            return u"NONFUNCTIONAL";
        default:
            return u"FUNCTIONAL";
    }
}

void drawMechStatusBackground(const MechPageCanvas& canvas) {
    fillRectColorIndex(canvas.frame, canvas.interfacePictures, 6, 4, 308, 192, 8);
    drawFramePanel(canvas.frame, canvas.chrome, 0, 0, FrameBuffer::width, FrameBuffer::height);
    drawMechPictureGrid(canvas);
    // The grid fills every row from x 171 to the right edge and so paints over that side of the
    // first panel; this second drawing restores the border.
    drawFramePanel(canvas.frame, canvas.chrome, 0, 0, FrameBuffer::width, FrameBuffer::height);
}

void drawMechPictureGrid(const MechPageCanvas& canvas) {
    // This fill shows through as the one-pixel lines between the cells, so it must come first.
    fillRectColorIndex(canvas.frame, canvas.interfacePictures, kGridLeft, 0, FrameBuffer::width - kGridLeft,
                       FrameBuffer::height, 8);
    for (std::int32_t row = 0; row < kGridRows; ++row) {
        for (std::int32_t column = 0; column < kGridColumns; ++column) {
            fillRectColorIndex(canvas.frame, canvas.interfacePictures, kGridLeft + kGridPitch * column,
                               1 + kGridPitch * row, kGridCell, kGridCell, 9);
        }
    }
}

void drawMechSummary(const MechPageCanvas& canvas, const MechRecord& mech) {
    text(canvas, 52, 12, u"MECH STATUS", 7);
    field(canvas, 24, u"TYPE:", 44, mech.chassisName);
    // Only status 3 changes the word here; the damage grades of conditionWord do not appear in the
    // summary.
    field(canvas, 36, u"CONDITION:", 74, mech.status == 3 ? u"NONFUNCTIONAL" : u"FUNCTIONAL");
    // Raised to 0 before the cast, as a negative cost would turn into a huge unsigned number: -1
    // would become 18446744073709551615.
    field(canvas, 48, u"REPAIR COST:", 86,
          formatGroupedNumber(static_cast<std::uint64_t>(std::max(mech.repairCost, 0))));
    field(canvas, 60, u"WEIGHT:", 56, formatDecimal(mech.weightTons) + u" TONS");
    field(canvas, 72, u"SPEED:", 50, formatDecimal(mech.speedKph) + u" KPH");
    field(canvas, 84, u"JUMP CAP:", 68, formatDecimal(mech.jumpCapacity) + u" M");
    text(canvas, 14, 96, u"AMMO:", 7);
    drawAmmoCounts(canvas, mech, 108);
}

void drawAmmoCounts(const MechPageCanvas& canvas, const MechRecord& mech, std::int32_t firstY) {
    const std::array<bool, kMechAmmunitionKinds> carried = presentAmmunitionKinds(mech);
    std::int32_t y = firstY;
    // y moves on only after a drawn line, so kinds not carried leave no gap: with only kinds 0 and
    // 3 carried and firstY 108, the lines stand at 108 and 116.
    for (std::size_t kind = 0; kind < kMechAmmunitionKinds; ++kind) {
        if (!carried[kind])
            continue;
        const WideString line =
            WideString(ammunitionKindTable()[kind].packName) + u"  :" + formatDecimal(mech.ammunition[kind]);
        text(canvas, 26, y, line, 12);
        y += 8;
    }
}

void drawMenuColumn(const MechPageCanvas& canvas, std::span<const WideStringView> items, std::int32_t x,
                    std::int32_t firstY, std::uint64_t cursor) {
    // A cursor at or past the number of items matches no row, and the whole column is then drawn
    // in colour 7.
    for (std::size_t i = 0; i < items.size(); ++i)
        text(canvas, x, firstY + 8 * static_cast<std::int32_t>(i), items[i], i == cursor ? 14 : 7);
}

void drawLabelledLine(const MechPageCanvas& canvas, std::int32_t y, WideStringView label,
                      WideStringView value, std::uint32_t colorIndex) {
    // The value column leaves room for 13 characters of 6 pixels, 12 + 78 = 90, which the longest
    // labels in kDamageLines, such as "LIFE SUPPORT:", fill completely.
    text(canvas, kLabelX, y, label, colorIndex);
    text(canvas, kValueX, y, value, colorIndex);
}

void drawArmorLine(const MechPageCanvas& canvas, const MechRecord& mech, std::int32_t y) {
    drawLabelledLine(canvas, y, u"ARMOR:", formatDecimal(mech.conditionPercent) + u" %",
                     mech.conditionPercent < 100 ? 12 : 7);
}

void drawSystemConditionLine(const MechPageCanvas& canvas, std::int32_t y, WideStringView label,
                             ConditionLevel level) {
    drawLabelledLine(canvas, y, label, conditionWord(level), level != 0 ? 12 : 7);
}

void drawCountConditionLine(const MechPageCanvas& canvas, std::int32_t y, WideStringView label,
                            std::int32_t current, std::int32_t maximum) {
    // 3 OF 4 is drawn in colour 12, while 4 OF 4 and 0 OF 0 stay in colour 7.
    drawLabelledLine(canvas, y, label, formatDecimal(current) + u" OF " + formatDecimal(maximum),
                     maximum > 0 && current < maximum ? 12 : 7);
}

bool isCountLine(std::uint32_t item) {
    return item == 4 || item == 9;
}

// Item 5 reads systemLevels[4] and item 8 reads systemLevels[7]. Callers rule out count lines with
// isCountLine first, since item 4 would give the level of item 3. An index past the array gives 0.
ConditionLevel damageLineLevel(const MechRecord& mech, std::uint32_t item) {
    // The actuators follow the heat sinks among the repair items but not among the system levels.
    const std::uint32_t system = item < 4 ? item : item - 1;
    return system < mech.systemLevels.size() ? mech.systemLevels[system] : 0;
}

// Every item except 4 yields the jump jets, so this too relies on isCountLine having been asked.
std::array<std::int32_t, 2> damageLineCount(const MechRecord& mech, std::uint32_t item) {
    if (item == 4)
        return {mech.heatSinks, mech.heatSinksMax};
    return {mech.jumpJets, mech.jumpJetsMax};
}

WideString damageLineValue(const MechRecord& mech, std::uint32_t item) {
    if (!isCountLine(item))
        return WideString(conditionWord(damageLineLevel(mech, item)));
    const std::array<std::int32_t, 2> count = damageLineCount(mech, item);
    return formatDecimal(count[0]) + u" OF " + formatDecimal(count[1]);
}

void drawMechNameHeading(const MechPageCanvas& canvas, const MechRecord& mech) {
    // Centred over the 171 columns left of the grid, from the number of characters and the fixed
    // advance.
    text(canvas, centredTextX(0, kGridLeft, mech.chassisName.size(), kSmallAdvance), 8, mech.chassisName, 12);
}

void drawWeaponConditionTable(const MechPageCanvas& canvas, const MechRecord& mech,
                              const std::array<std::uint32_t, 10>& slotColors) {
    text(canvas, 12, 87, u"WPN", 7);
    text(canvas, 54, 87, u"LOC", 7);
    text(canvas, 90, 87, u"CONDITION", 7);
    std::int32_t y = 96;
    // Colours are looked up by slot, not by drawn row, so skipping an unnamed slot does not shift
    // the colours of later weapons. The record may hold no more slots than the ten entries of
    // slotColors.
    for (std::size_t slot = 0; slot < mech.weapons.size(); ++slot) {
        const MechWeapon& weapon = mech.weapons[slot];
        if (weapon.name.empty())
            continue;
        text(canvas, 12, y, weapon.name, slotColors[slot]);
        text(canvas, 54, y, weapon.location, slotColors[slot]);
        text(canvas, 90, y, conditionWord(weapon.state), slotColors[slot]);
        y += 6;
    }
}
