/*
 * Turns a battle snapshot and the command map's state into at most three columns of text and
 * paints them into the frame. unitStatusColumns chooses a layout per unit: the selected unit shows
 * the order menu, damage page or weapon page while the stage asks for one, and otherwise gets the
 * same normal lines as the rest. The layouts only collect positions, strings, colours and frames,
 * and drawUnitStatusPanel does the painting afterwards. Black doubles as the colour of something
 * destroyed, which works on the black panel only because the text drawing puts a red box behind
 * it.
 */
#include "presentation/unit_status_panel.h"

#include <algorithm>
#include <array>

#include "battle/combatant.h"
#include "battle/snapshot_queries.h"
#include "presentation/command_map.h"
#include "presentation/hud_colors.h"
#include "screens/frame_fills.h"
#include "screens/text_drawing.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

// The left text edge of each column. The length of this array is also the cap on how many units
// are shown.
constexpr std::array<std::int32_t, 3> kColumns = {16, 121, 228};
constexpr std::int32_t kPanelTop = 127;
constexpr std::int32_t kPanelHeight = 60;
constexpr std::int32_t kColumnWidth = 82;  // x - 2 .. x + 79
constexpr std::int32_t kCursorTop = 155;
constexpr std::int32_t kRowHeight = 8;
constexpr std::size_t kTextLimit = 13;
// Shorter than kTextLimit because the marker glyph shares the top of the column from x + 66: with
// glyphs 6 pixels wide, eleven characters end just before it.
constexpr std::size_t kCrewLimit = 11;
constexpr std::int32_t kPageLinesTop = 141;
constexpr std::int32_t kLinesPerPage = 6;
// Nine armour names plus ten component names. damagePage indexes both arrays from this one count,
// so it has to change with them.
constexpr std::int32_t kDamageLines = 19;

// The order has to match the indices of the unit's armour array and of kInternalOfArmorSection,
// since the position here picks both entries.
constexpr std::array<std::string_view, 9> kArmourNames = {"RA", "LA", "RL", "LL", "HD",
                                                          "CT", "RC", "RT", "LT"};
constexpr std::array<std::string_view, 10> kComponentNames = {
    "ENGINE", "GYROS",  "SENSORS", "LIFE SUPP", "HEAT SINKS",
    "LA ACT", "RA ACT", "LL ACT",  "RL ACT",    "JUMP JETS"};

// Levels of 3 and above share black, so a level beyond the known range reads as destroyed.
std::uint32_t conditionColour(std::uint32_t level) {
    switch (std::min<std::uint32_t>(level, 3)) {
        case 0:
            return kArgbGreen;
        case 1:
            return kArgbYellow;
        case 2:
            return kArgbLightRed;
        default:
            return kArgbBlack;
    }
}

// Black for nothing left (or nothing to have), green when whole, yellow above half, else light red.
std::uint32_t shareColour(std::uint64_t left, std::uint64_t total) {
    // Testing for zero first keeps an absent part (0 of 0) from passing as whole in the next test.
    // With a total of 40, 30 left gives 40 < 60 and yellow, while exactly 20 gives 40 < 40 and
    // light red.
    if (total < 1 || left < 1)
        return kArgbBlack;
    if (left >= total)
        return kArgbGreen;
    return total < 2 * left ? kArgbYellow : kArgbLightRed;
}

// The edges lie inside the rectangle: y 155 with h 9 paints rows 155 and 163.
void outlineFrameRect(FrameBuffer& frame, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    fillRectRgb(frame, x, y, w, 1, kArgbYellow);
    fillRectRgb(frame, x, y + h - 1, w, 1, kArgbYellow);
    fillRectRgb(frame, x, y, 1, h, kArgbYellow);
    fillRectRgb(frame, x + w - 1, y, 1, h, kArgbYellow);
}

bool isFleeing(const CombatantSnapshot&) {
    // The snapshot carries no fleeing flag of its own yet; a fleeing walker reads by its order status.
    return false;
}

// The first match wins, so the order is the rule: an escaped unit says so even if it is also
// dying, and everything after the status test deals with active units only. A queued order
// outranks the AI's target.
std::string statusWord(const CombatantSnapshot& unit) {
    if (unit.status == static_cast<std::int32_t>(qz::battle::kStatusEscaped))
        return "ESCAPED";
    if (unit.dying)
        return "DESTROYED";
    if (unit.status != static_cast<std::int32_t>(qz::battle::kStatusActive))
        return "DISABLED";
    if (isFleeing(unit))
        return "FLEEING";
    if (unit.orders.orderCount > 0)
        return std::string(qz::battle::aiStatusName(unit.orders));
    if (unit.aiTargetKind == kTargetBase)
        return "CHARGING BASE";
    return unit.aiTargetKind == kTargetUnit ? "CHARGING" : "UNENGAGED";
}

// Empty both for an unknown id and for a unit the player's side is not engaged with, so the panel
// does not reveal such a target. Callers choose their own wording for the empty case.
std::string engagedChassis(const BattleSnapshot& s, std::int32_t id) {
    const CombatantSnapshot* target = combatantById(s, id);
    if (target == nullptr || !s.isEngagedByPlayerSide(id))
        return {};
    return chassisDisplayName(target->presetId);
}

// While a location or target is being chosen, the selected unit shows the order under construction
// instead of the one it is carrying out. Otherwise the AI's target comes first, and a unit target
// that is not engaged falls through to the location order or NONE.
std::string targetLine(const BattleSnapshot& s, const CommandMapState& state, const CombatantSnapshot& unit,
                       bool selected) {
    if (selected && state.stage == kCommandStageLocation)
        return "LOCATION";
    if (selected && state.stage == kCommandStageTarget) {
        if (state.order.orderTargetMode == kTargetBase)
            return "BASE";
        const std::string name = engagedChassis(s, state.order.orderTargetId);
        return name.empty() ? "NO TARGETS" : name;
    }
    if (unit.aiTargetKind == kTargetBase)
        return "BASE";
    if (unit.aiTargetKind == kTargetUnit) {
        const std::string name = engagedChassis(s, unit.aiTargetId);
        if (!name.empty())
            return name;
    }
    if (unit.orders.orderCount > 0 && unit.orders.order.orderTargetMode == kTargetLocation)
        return "LOCATION";
    return "NONE";
}

// Pools armour and internal structure of all sections into one share, so a single lost section
// only lowers the total; black needs every section at zero. The sums are 64 bits wide.
std::uint32_t damageColour(const DetailedMechState& d) {
    std::uint64_t total = 0;
    std::uint64_t left = 0;
    for (const ArmorSectionState& a : d.armor) {
        total += a.maximum;
        left += a.current;
    }
    for (const InternalSectionState& i : d.internal) {
        total += i.maximum;
        left += i.current;
    }
    return shareColour(left, total);
}

// A weapon that no longer works counts as level 3 whatever its recorded damage.
std::uint32_t weaponLevel(const qz::battle::CombatantWeapon& w) {
    return w.functional ? std::min<std::uint32_t>(w.damageLevel, 3) : 3;
}

// The worst weapon decides, so one destroyed weapon turns the word black. A unit without weapons
// stays at level 0 and reads green.
std::uint32_t weaponsColour(const CombatantSnapshot& unit) {
    std::uint32_t worst = 0;
    for (const qz::battle::CombatantWeapon& w : unit.weapons)
        worst = std::max(worst, weaponLevel(w));
    return conditionColour(worst);
}

void add(StatusColumn& column, std::int32_t y, std::string text, std::uint32_t colour) {
    column.lines.push_back({y, std::move(text), colour});
}

// k is the unit's place among the columns and only serves the fallback name: the first column
// without a crew entry reads CREW 1.
void normalLines(StatusColumn& col, const BattleSnapshot& s, const CommandMapState& state,
                 const CombatantSnapshot& unit, std::size_t k, bool selected, const CrewNames& crew) {
    // The style comes from the unit's slot and the terrain theme, and colours the three top lines
    // as well as the marker, tying the column to the unit's sign.
    const UnitMarkerStyle style =
        unitMarkerStyle(playerSlotIndex(unit.identity.entityId, 0), 1, s.terrain.terrainTheme);
    std::string crewName = "CREW " + std::to_string(k + 1);
    for (const auto& [slot, name] : crew)
        if (slot == unit.identity.entityId) {
            crewName = name;
            break;
        }
    add(col, 129, crewName.substr(0, kCrewLimit), style.color);
    col.marker = style;
    add(col, 137, chassisDisplayName(unit.presetId), style.color);
    add(col, 145, statusWord(unit), style.color);

    // In these two stages the command line shows the order being composed, matching what
    // targetLine does for the line below it.
    const bool pending =
        selected && (state.stage == kCommandStageLocation || state.stage == kCommandStageTarget);
    add(col, 157,
        std::string(
            qz::battle::aiCommandName(pending ? state.order.orderCommand : unit.orders.order.orderCommand)),
        kArgbWhite);
    add(col, 165, targetLine(s, state, unit, selected), kArgbWhite);
    add(col, 173, "DAMAGE", damageColour(unit.damageState));
    add(col, 181, "WEAPONS", weaponsColour(unit));
    // The frame starts two pixels above its text: cursor 0 gives y 155 around the command at 157,
    // cursor 3 gives 179 around WEAPONS at 181.
    if (selected)
        col.outline = UiRect{col.x - 2, kCursorTop + kRowHeight * state.lineCursor, 81, 9};
}

// The row number is the command number, so state.orderRow points at the command in that row. Row 2
// has its text at 145 and its frame at 143.
void orderMenu(StatusColumn& col, const CommandMapState& state) {
    for (std::uint8_t i = 0; i < 6; ++i)
        add(col, 129 + kRowHeight * i, std::string(qz::battle::aiCommandName(i)), kArgbWhite);
    col.outline = UiRect{col.x - 2, kPanelTop + kRowHeight * state.orderRow, 81, 9};
}

// Takes the index within the whole list, not within the page: item 7 is the second line of page 1,
// at 141 + 8 * 1 = 149.
std::int32_t pageLineY(std::int64_t n) {
    return kPageLinesTop + kRowHeight * static_cast<std::int32_t>(n % kLinesPerPage);
}

// Armour sections come first and components continue the same numbering, so a page can hold both:
// page 1 covers items 6 to 11, RC, RT and LT followed by ENGINE, GYROS and SENSORS. Page 3 has
// only item 18, JUMP JETS.
void damagePage(StatusColumn& col, const CombatantSnapshot& unit, std::int32_t page) {
    add(col, 129, "DAMAGE", kArgbWhite);
    const DetailedMechState& d = unit.damageState;
    const std::int64_t first = std::int64_t{kLinesPerPage} * page;
    const std::int64_t end = std::min<std::int64_t>(first + kLinesPerPage, kDamageLines);
    // Starting at zero or later keeps a negative page from indexing before the arrays; such a page
    // just shows its heading.
    for (std::int64_t n = std::max<std::int64_t>(first, 0); n < end; ++n) {
        const auto i = static_cast<std::size_t>(n);
        if (i < kArmourNames.size()) {
            const ArmorSectionState& armour = d.armor[i];
            const InternalSectionState& internal = d.internal[kInternalOfArmorSection[i]];
            // The text reads armour left, a slash, armour maximum, then the internal structure
            // left. The colour weighs both layers together, so a section stripped of armour can
            // still be yellow or light red.
            add(col, pageLineY(n),
                std::string(kArmourNames[i]) + " " + std::to_string(armour.current) + "/" +
                    std::to_string(armour.maximum) + " " + std::to_string(internal.current),
                shareColour(std::uint64_t{armour.current} + internal.current,
                            std::uint64_t{armour.maximum} + internal.maximum));
        } else {
            // Item 9 is the first component, hence the offset by the number of armour names.
            const CriticalSystemState& system = d.criticals[i - kArmourNames.size()];
            add(col, pageLineY(n), std::string(kComponentNames[i - kArmourNames.size()]),
                system.functional ? conditionColour(system.level) : kArgbBlack);
        }
    }
}

void weaponPage(StatusColumn& col, const CombatantSnapshot& unit, std::int32_t page) {
    add(col, 129, "WEAPONS", kArgbWhite);
    const std::int64_t first = std::int64_t{kLinesPerPage} * page;
    const auto count = static_cast<std::int64_t>(unit.weapons.size());
    // Both bounds are tested because the last page may be partly filled; a page past the end draws
    // only the heading.
    for (std::int64_t i = std::max<std::int64_t>(first, 0); i < first + kLinesPerPage && i < count; ++i) {
        const qz::battle::CombatantWeapon& w = unit.weapons[static_cast<std::size_t>(i)];
        std::string ammunition;
        // A question mark stands where the weapon needs ammunition but no count is available;
        // weapons without ammunition get nothing.
        if (w.usesAmmunition)
            ammunition = w.ammunitionAvailable ? " " + std::to_string(w.ammunitionCount) : " ?";
        // The name gives way to the count so that the end of the line survives the cut at 13
        // characters. A count of 120 takes four characters with its space, leaving six for the
        // name; with a two-letter location that makes 6 + 1 + 2 + 4 = 13. At least one letter
        // remains.
        const auto nameLength = static_cast<std::size_t>(
            std::max<std::int64_t>(1, 10 - static_cast<std::int64_t>(ammunition.size())));
        add(col, pageLineY(i), w.label.substr(0, nameLength) + " " + w.location + ammunition,
            w.functional ? conditionColour(w.damageLevel) : kArgbBlack);
    }
}

}  // namespace

std::string chassisDisplayName(std::string_view chassisId) {
    std::string name(chassisId);
    // Only ASCII letters change, independent of the locale; digits, dashes and other bytes pass
    // through.
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

void drawStatusPanelText(FrameBuffer& frame, const FntFont& cockpitFont, std::int32_t x, std::int32_t y,
                         std::string_view text, std::uint32_t colour) {
    const std::string shown = chassisDisplayName(text.substr(0, kTextLimit));
    // The box is measured from the cut text, so it ends with the last character drawn.
    if (colour == kArgbBlack)
        fillRectRgb(frame, x, y, static_cast<std::int32_t>(shown.size()) * cockpitFont.glyphWidth,
                    cockpitFont.glyphHeight, kArgbRed);
    drawFontTextRgb(frame, cockpitFont, x, y, shown, colour);
}

std::vector<StatusColumn> unitStatusColumns(const BattleSnapshot& snapshot, const CommandMapState& state,
                                            const CrewNames& crewNames) {
    const std::vector<const CombatantSnapshot*> units = commandableUnits(snapshot, false);
    const CombatantSnapshot* selectedUnit = selectedCommandUnit(snapshot, state);
    std::vector<StatusColumn> columns;
    // Fewer units than columns gives fewer columns, not empty ones.
    for (std::size_t k = 0; k < std::min(units.size(), kColumns.size()); ++k) {
        const CombatantSnapshot& unit = *units[k];
        // This reference is good only until the next emplace_back, which may move the columns;
        // each one is finished within its own pass.
        StatusColumn& col = columns.emplace_back();
        col.x = kColumns[k];
        const bool selected = selectedUnit != nullptr && selectedUnit->id == unit.id;
        if (selected && state.stage == kCommandStageOrderMenu)
            orderMenu(col, state);
        else if (selected && state.stage == kCommandStageDamage)
            damagePage(col, unit, state.page);
        else if (selected && state.stage == kCommandStageWeapons)
            weaponPage(col, unit, state.page);
        else
            normalLines(col, snapshot, state, unit, k, selected, crewNames);
    }
    return columns;
}

void drawUnitStatusPanel(FrameBuffer& frame, const FntFont& cockpitFont, const BattleSnapshot& snapshot,
                         const CommandMapState& state, const CrewNames& crewNames) {
    // Checked before anything is painted, so an unusable frame or font leaves the picture as it
    // was.
    if (frame.pixels.size() != FrameBuffer::pixelCount || cockpitFont.glyphWidth <= 0 ||
        cockpitFont.glyphHeight <= 0)
        return;
    for (const StatusColumn& col : unitStatusColumns(snapshot, state, crewNames)) {
        // Clears the whole column first, since the previous stage may have left longer text or a
        // frame there.
        fillRectRgb(frame, col.x - 2, kPanelTop, kColumnWidth, kPanelHeight, kArgbBlack);
        for (const PanelLine& line : col.lines)
            drawStatusPanelText(frame, cockpitFont, col.x, line.y, line.text, line.colour);
        // The glyph is stored row by row, three pixels wide: entry 7 lands in column 1 of row 2.
        // Zero entries leave the background.
        if (col.marker)
            for (std::size_t i = 0; i < col.marker->glyph.size(); ++i)
                if (col.marker->glyph[i] != 0)
                    fillRectRgb(frame, col.x + 66 + static_cast<std::int32_t>(i % 3),
                                131 + static_cast<std::int32_t>(i / 3), 1, 1, col.marker->color);
        // Painted last so that the red boxes of black text cannot cover the frame.
        if (col.outline)
            outlineFrameRect(frame, col.outline->x, col.outline->y, col.outline->width, col.outline->height);
    }
}
