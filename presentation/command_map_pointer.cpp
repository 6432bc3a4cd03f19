// The command map under the pointer: the unit status columns below the map and the map itself.
#include <algorithm>
#include <array>
#include <limits>

#include "battle/snapshot_queries.h"
#include "presentation/command_map.h"
#include "presentation/map_pixels.h"
#include "presentation/cockpit_layout.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

constexpr std::uint8_t kPointerMove = 0;
constexpr std::uint8_t kPointerLeft = 1;
constexpr std::uint8_t kPointerRight = 2;

// The unit status panel's rows and columns, which double as the menu.
constexpr std::int32_t kPanelTop = 127;
constexpr std::int32_t kPanelBottom = 187;
// Left edges of three columns; a click counts from two pixels before the edge to 79 after it.
constexpr std::array<std::int32_t, 3> kPanelColumns = {16, 121, 228};
constexpr std::int32_t kOrderMenuBottom = 175;
constexpr std::int32_t kPageBackBottom = 139;
// The rows must agree with the counts the keys wrap by: (175 - 127) / 8 = 6 orders and (187 - 155)
// / 8 = 4 status lines.
constexpr std::int32_t kLinesTop = 155;
constexpr std::int32_t kRowHeight = 8;
// A squared distance that a hit must stay below: 4 pixels straight across give 16 and hit, 4
// across and 1 down give 17 and miss. A position off the map reports this same value, so it isn't
// picked.
constexpr std::int32_t kNearEnough = 17;

bool insideRect(const UiRect& r, std::int32_t x, std::int32_t y) {
    // The right and bottom edges lie outside. The sums are 64-bit so that they can't overflow.
    return x >= r.x && x < std::int64_t{r.x} + r.width && y >= r.y && y < std::int64_t{r.y} + r.height;
}

// The destination under the pointer, held on the battlefield like the arrow keys' steps.
void followPointer(const BattleSnapshot& s, CommandMapState& state, std::int32_t fx, std::int32_t fy) {
    const qz::battle::Point2 centre = commandMapCentre(s);
    std::array<double, 4>& v = state.order.orderValues;
    // This reverses commandMapCell: the map's centre is at frame pixel 62 + 98 = 160 across and 7
    // + 53 = 60 down. A pointer at x 170 means ten pixels, or 5000 world units, to the right of
    // the centre.
    v[0] = centre.x + (fx - 160) * kMapUnitsPerPixel;
    v[2] = centre.z + (fy - 60) * kMapUnitsPerPixel;
    clampCommandDestination(s, v);
}

CommandMapRequest panelClick(const BattleSnapshot& s, CommandMapState& state, const CombatantSnapshot& hit,
                             std::int32_t fy) {
    // The panel also has columns for companions that are not active; a click on one of those does
    // nothing.
    if (!hit.isActiveCompanion())
        return {};
    // The first click on another unit only selects it and drops the unfinished order. A further
    // click in that column acts on the menu.
    if (hit.id != state.selectedUnitId) {
        state.selectedUnitId = hit.id;
        state.stage = kCommandStageLines;
        state.order = {};
        return {};
    }
    switch (state.stage) {
        case kCommandStageOrderMenu:
            if (fy >= kOrderMenuBottom)
                return {};
            // The caller has checked that fy is at least 127, so the row is 0 to 5: fy 150 gives
            // 23 / 8 = 2. Confirm then takes the same path as the key.
            state.orderRow = (fy - kPanelTop) / kRowHeight;
            return commandMapMenuAction(s, state, CommandMapAction::Confirm, false);
        case kCommandStageDamage:
        case kCommandStageWeapons:
            // The top 12 pixel rows go back to the status lines; the rest of the column turns to
            // the next page.
            return commandMapMenuAction(
                s, state, fy < kPageBackBottom ? CommandMapAction::Back : CommandMapAction::Down, false);
        case kCommandStageLines:
        case kCommandStageLocation:
        case kCommandStageTarget:
            if (fy < kLinesTop)
                return {};
            // The stage is reset first because Confirm acts by stage; this also abandons an
            // unfinished place or target choice. A click at fy 170 gives 15 / 8 = 1, the target
            // line.
            state.stage = kCommandStageLines;
            state.lineCursor = (fy - kLinesTop) / kRowHeight;
            return commandMapMenuAction(s, state, CommandMapAction::Confirm, false);
        default:
            return {};
    }
}

CommandMapRequest mapPointer(const BattleSnapshot& s, CommandMapState& state, std::uint8_t button,
                             std::int32_t fx, std::int32_t fy) {
    const bool left = button == kPointerLeft;
    const bool moveOrLeft = left || button == kPointerMove;
    if (state.stage == kCommandStageLocation && moveOrLeft) {
        // The destination is set before the confirm, so a click orders the unit to the clicked
        // pixel even if no move came before it.
        followPointer(s, state, fx, fy);
        return left ? commandMapMenuAction(s, state, CommandMapAction::Confirm, false) : CommandMapRequest{};
    }
    if (state.stage == kCommandStageTarget && moveOrLeft) {
        std::int32_t best = kNearEnough;
        std::optional<CommandTarget> found;
        for (const CommandTarget& target : commandTargetList(s)) {
            const std::optional<qz::battle::Pose4> position = commandTargetPosition(s, target);
            if (!position)
                continue;
            const std::int32_t distance = commandMapPointerDistance(s, *position, fx, fy);
            // The strict comparison lets the earlier target win a tie, so a lower id goes first
            // and the base last.
            if (distance < best) {
                best = distance;
                found = target;
            }
        }
        // Away from every target the previous choice stays, and a left click doesn't confirm it.
        if (!found)
            return {};
        state.order.orderTargetMode = found->kind;
        state.order.orderTargetId = found->id;
        return left ? commandMapMenuAction(s, state, CommandMapAction::Confirm, false) : CommandMapRequest{};
    }
    // At the status lines a click on the map only changes the selection; with no unit near, it
    // stays as it was.
    if (state.stage == kCommandStageLines && left) {
        std::int32_t best = kNearEnough;
        for (const CombatantSnapshot* unit : commandableUnits(s, true)) {
            const qz::battle::Pose4 position{unit->position.x, unit->position.y, unit->position.z,
                                             unit->heading};
            const std::int32_t distance = commandMapPointerDistance(s, position, fx, fy);
            if (distance < best) {
                best = distance;
                state.selectedUnitId = unit->id;
            }
        }
    }
    return {};
}

}  // namespace

std::int32_t commandMapPointerDistance(const BattleSnapshot& snapshot, const qz::battle::Pose4& position,
                                       std::int32_t fx, std::int32_t fy) {
    const CommandMapCell cell = commandMapCell(snapshot, position.x, position.z);
    if (!cell.onMap)
        return kNearEnough;
    const UiRect map = commandMapViewportRect();
    // Both terms are pixels within the map: pointer x 170 and cell column 106 give 170 - 62 - 106
    // = 2.
    const std::int64_t dx = std::int64_t{fx} - map.x - cell.col;
    const std::int64_t dy = std::int64_t{fy} - map.y - cell.row;
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(dx * dx + dy * dy, std::numeric_limits<std::int32_t>::max()));
}

CommandMapRequest commandMapPointerAction(const BattleSnapshot& snapshot, CommandMapState& state,
                                          std::uint8_t button, std::int32_t fx, std::int32_t fy) {
    // Back is handled before the unit lookup, so the right button works with no active companion
    // left.
    if (button == kPointerRight)
        return commandMapMenuAction(snapshot, state, CommandMapAction::Back, false);
    const CombatantSnapshot* unit = selectedCommandUnit(snapshot, state);
    if (unit == nullptr)
        return {};
    // The selection is settled here as well as in commandMapMenuAction, because panelClick and
    // mapPointer read the stage before they call it.
    if (unit->id != state.selectedUnitId) {
        state.selectedUnitId = unit->id;
        state.stage = kCommandStageLines;
    }
    if (button == kPointerLeft && fy >= kPanelTop && fy < kPanelBottom) {
        // Inactive companions are included so that a unit keeps its column when another one
        // becomes inactive. Units past the third have no column.
        const std::vector<const CombatantSnapshot*> units = commandableUnits(snapshot, false);
        for (std::size_t k = 0; k < std::min<std::size_t>(units.size(), kPanelColumns.size()); ++k) {
            const std::int32_t x = kPanelColumns[k];
            if (fx >= x - 2 && fx < x + 80)
                return panelClick(snapshot, state, *units[k], fy);
        }
    }
    if (insideRect(commandMapViewportRect(), fx, fy))
        return mapPointer(snapshot, state, button, fx, fy);
    return {};
}
