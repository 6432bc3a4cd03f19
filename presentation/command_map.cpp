/*
 * Key actions become changes to one CommandMapState and, once an order is confirmed and accepted,
 * a command for the battle. commandMapMenuAction is the entry: it handles the page and back keys
 * itself, settles which unit is selected and hands the rest to stageAction, which acts by the
 * current stage. The order grows in state.order over several calls, first its command, then a
 * target or place, until issueCommandMapOrder completes and checks it. Unit pointers refer into
 * the snapshot's combatants, so they must not outlive it.
 */
#include "presentation/command_map.h"

#include <algorithm>

#include "battle/snapshot_queries.h"
#include "presentation/map_pixels.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

constexpr std::int32_t kDamagePages = 4;
constexpr std::int32_t kWeaponsPerPage = 6;

// Confirm yields 1 as well; the stages test for it before they use the step.
std::int32_t direction(CommandMapAction action) {
    return action == CommandMapAction::Left || action == CommandMapAction::Up ? -1 : 1;
}

// A remainder in 0..count-1 for any value.
std::int32_t wrap(std::int64_t value, std::int32_t count) {
    // The remainder takes the sign of the dividend: -1 % 4 is -1, which becomes 3. The count must
    // be above zero.
    const std::int64_t r = value % count;
    return static_cast<std::int32_t>(r < 0 ? r + count : r);
}

// Returning to the status lines keeps a choice begun for one unit from going on for another. The
// line cursor stays where it was.
void selectUnit(CommandMapState& state, std::int32_t id) {
    state.selectedUnitId = id;
    state.stage = kCommandStageLines;
}

}  // namespace

// Only entries 0 and 2 are touched. Were a minimum above its maximum, the maximum would win,
// because it is tested last.
void clampCommandDestination(const BattleSnapshot& s, std::array<double, 4>& v) {
    const bool boundary = s.boundary.active != 0;
    const double minX = boundary ? s.boundary.minX : s.terrain.minX;
    const double maxX = boundary ? s.boundary.maxX : s.terrain.maxX;
    const double minZ = boundary ? s.boundary.minZ : s.terrain.minZ;
    const double maxZ = boundary ? s.boundary.maxZ : s.terrain.maxZ;
    if (v[0] < minX)
        v[0] = minX;
    if (v[0] > maxX)
        v[0] = maxX;
    if (v[2] < minZ)
        v[2] = minZ;
    if (v[2] > maxZ)
        v[2] = maxZ;
}

namespace {

bool hasCurrentOrder(const CombatantSnapshot& unit) {
    return unit.orders.orderCount > 0;
}

void cycleTarget(const BattleSnapshot& s, CommandMapState& state, std::int32_t d) {
    const std::vector<CommandTarget> targets = commandTargetList(s);
    // With no targets the order keeps the target it had, and wrap is not called with a count of
    // zero.
    if (targets.empty())
        return;
    const CommandTarget current{state.order.orderTargetMode, state.order.orderTargetId};
    const auto found = std::find(targets.begin(), targets.end(), current);
    // An absent target moves to the first entry forward and to the last backward.
    const std::int64_t i = found != targets.end() ? found - targets.begin() : (d > 0 ? -1 : 0);
    // With three targets and no match, forward gives 3 - 1 + 1 = 3, wrapped to 0, and backward
    // gives 3 + 0 - 1 = 2.
    const CommandTarget next = targets[wrap(static_cast<std::int64_t>(targets.size()) + i + d,
                                            static_cast<std::int32_t>(targets.size()))];
    state.order.orderTargetMode = next.kind;
    state.order.orderTargetId = next.id;
}

void goToLocation(CommandMapState& state, const std::array<double, 4>& destination) {
    state.stage = kCommandStageLocation;
    state.order.orderTargetMode = kTargetLocation;
    state.order.orderValues = destination;
}

CommandMapRequest confirmLine(const BattleSnapshot& s, CommandMapState& state,
                              const CombatantSnapshot& unit) {
    switch (state.lineCursor) {
        case 0:
            state.stage = kCommandStageOrderMenu;
            // The menu opens on the unit's stored command, whether or not its order count is above
            // zero.
            state.orderRow = unit.orders.order.orderCommand;
            break;
        case 1:
            // This line chooses a new target or place for the command the unit already has.
            // Clearing the order first drops what an earlier edit left. Commands 0 and 3 lead to
            // the target choice and the others to the place, starting from the current order's
            // values.
            state.order = {};
            if (hasCurrentOrder(unit)) {
                state.order.orderCommand = unit.orders.order.orderCommand;
                if (state.order.orderCommand == 0 || state.order.orderCommand == 3)
                    beginCommandTargetChoice(s, state);
                else
                    goToLocation(state, unit.orders.order.orderValues);
            } else {
                state.order.orderCommand = 0;
                beginCommandTargetChoice(s, state);
            }
            break;
        case 2:
            state.stage = kCommandStageDamage;
            state.page = 0;
            break;
        case 3:
            state.stage = kCommandStageWeapons;
            state.page = 0;
            break;
        default:
            break;
    }
    return {};
}

CommandMapRequest chooseOrderRow(const BattleSnapshot& s, CommandMapState& state,
                                 const CombatantSnapshot& unit) {
    state.order = {};
    state.order.orderCommand = static_cast<std::uint8_t>(state.orderRow);
    switch (state.orderRow) {
        // Command 0 is issued at once from the menu, without a target choice; the target line is
        // the way to give it one. If the order is refused, the menu stays open.
        case 0:
            return issueCommandMapOrder(s, state, unit);
        case 3:
            beginCommandTargetChoice(s, state);
            return {};
        default:
            // The destination starts at the unit's own position, in the layout
            // clampCommandDestination expects, x at 0 and z at 2.
            goToLocation(state, {unit.position.x, 0.0, unit.position.z, 0.0});
            return {};
    }
}

CommandMapRequest stageAction(const BattleSnapshot& s, CommandMapState& state, const CombatantSnapshot& unit,
                              CommandMapAction action) {
    const std::int32_t d = direction(action);
    const bool confirm = action == CommandMapAction::Confirm;
    const bool horizontal = action == CommandMapAction::Left || action == CommandMapAction::Right;
    switch (state.stage) {
        case kCommandStageLines:
            if (confirm)
                return confirmLine(s, state, unit);
            if (horizontal) {
                const std::vector<const CombatantSnapshot*> units = commandableUnits(s, true);
                // The search by address succeeds because selectedCommandUnit took the unit from
                // this same active list of the same snapshot. The list therefore isn't empty, and
                // wrap gets a count above zero.
                const auto found = std::find(units.begin(), units.end(), &unit);
                const std::int64_t i = found - units.begin();
                const auto count = static_cast<std::int32_t>(units.size());
                selectUnit(state, units[wrap(count + i + d, count)]->id);
            } else {
                state.lineCursor = wrap(std::int64_t{state.lineCursor} + 4 + d, 4);
            }
            return {};
        case kCommandStageOrderMenu:
            if (confirm)
                return chooseOrderRow(s, state, unit);
            state.orderRow = wrap(std::int64_t{state.orderRow} + 6 + d, 6);
            return {};
        case kCommandStageLocation:
            if (confirm)
                return issueCommandMapOrder(s, state, unit);
            // One press moves the destination by one map pixel, left and right along x, up and
            // down along z. Up lowers z, since z grows downward on the map.
            state.order.orderValues[horizontal ? 0 : 2] += kMapUnitsPerPixel * d;
            clampCommandDestination(s, state.order.orderValues);
            return {};
        case kCommandStageTarget:
            if (!confirm) {
                cycleTarget(s, state, d);
                return {};
            }
            // With an empty target list the mode is none, so Confirm issues nothing and the stage
            // stays open.
            if (state.order.orderTargetMode == kTargetUnit || state.order.orderTargetMode == kTargetBase)
                return issueCommandMapOrder(s, state, unit);
            return {};
        case kCommandStageDamage:
        case kCommandStageWeapons:
            if (confirm) {
                state.stage = kCommandStageLines;
                return {};
            }
            state.page = wrap(std::int64_t{state.page} + commandMapPageCount(unit, state.stage) + d,
                              commandMapPageCount(unit, state.stage));
            return {};
        default:
            return {};
    }
}

}  // namespace

qz::battle::Point2 commandMapCentre(const BattleSnapshot& snapshot) {
    const qz::battle::BattlefieldBoundary& b = snapshot.boundary;
    return {(b.minX + b.maxX) / 2.0, (b.minZ + b.maxZ) / 2.0};
}

CommandMapCell commandMapCell(const BattleSnapshot& snapshot, double x, double z) {
    const qz::battle::Point2 centre = commandMapCentre(snapshot);
    CommandMapCell cell;
    // The offsets count from the map's centre. Adding 197 / 2 = 98 and 107 / 2 = 53 moves the
    // origin to the top left corner, so an offset of zero falls on cell (98, 53).
    cell.col = mapPixelOffset(x - centre.x) + kCommandMapColumns / 2;
    cell.row = mapPixelOffset(z - centre.z) + kCommandMapRows / 2;
    cell.onMap =
        cell.col >= 0 && cell.col < kCommandMapColumns && cell.row >= 0 && cell.row < kCommandMapRows;
    return cell;
}

// The id order decides which unit Left and Right step to and which panel column a unit gets.
std::vector<const CombatantSnapshot*> commandableUnits(const BattleSnapshot& snapshot, bool activeOnly) {
    std::vector<const CombatantSnapshot*> units;
    for (const CombatantSnapshot& c : snapshot.combatants) {
        if (c.identity.team != qz::battle::kTeamPlayer || c.isPlayer)
            continue;
        if (activeOnly && !c.isActiveCompanion())
            continue;
        units.push_back(&c);
    }
    std::stable_sort(units.begin(), units.end(),
                     [](const CombatantSnapshot* a, const CombatantSnapshot* b) { return a->id < b->id; });
    return units;
}

// The fallback is not written to the state; callers compare the ids and update the selection
// themselves.
const CombatantSnapshot* selectedCommandUnit(const BattleSnapshot& snapshot, const CommandMapState& state) {
    const std::vector<const CombatantSnapshot*> units = commandableUnits(snapshot, true);
    for (const CombatantSnapshot* unit : units)
        if (unit->id == state.selectedUnitId)
            return unit;
    return units.empty() ? nullptr : units.front();
}

std::vector<CommandTarget> commandTargetList(const BattleSnapshot& snapshot) {
    std::vector<CommandTarget> targets;
    for (const CombatantSnapshot& c : snapshot.combatants)
        if (snapshot.isEngagedByPlayerSide(c.id))
            targets.push_back({kTargetUnit, c.id});
    // The sort comes before the base is added, since the base's id of 0 would otherwise put it
    // ahead of units with higher ids. The base is thus the first choice only when no opponent is
    // engaged.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const CommandTarget& a, const CommandTarget& b) { return a.id < b.id; });
    if (snapshot.hasDedicatedObjectiveMarker())
        targets.push_back({kTargetBase, 0});
    return targets;
}

// An empty result means the target has no place on the map; the pointer's search skips such a
// target.
std::optional<qz::battle::Pose4> commandTargetPosition(const BattleSnapshot& snapshot, CommandTarget target) {
    if (target.kind == kTargetBase) {
        if (snapshot.objective.active && !snapshot.objective.depleted)
            return snapshot.objective.position;
        return std::nullopt;
    }
    if (target.kind == kTargetUnit && snapshot.isEngagedByPlayerSide(target.id)) {
        const CombatantSnapshot* c = combatantById(snapshot, target.id);
        return qz::battle::Pose4{c->position.x, c->position.y, c->position.z, c->heading};
    }
    return std::nullopt;
}

const CombatantSnapshot* combatantById(const BattleSnapshot& snapshot, std::int32_t id) {
    for (const CombatantSnapshot& c : snapshot.combatants)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Only the target fields are written, so the order's command must be set before this call and
// survives it.
void beginCommandTargetChoice(const BattleSnapshot& snapshot, CommandMapState& state) {
    state.stage = kCommandStageTarget;
    const std::vector<CommandTarget> targets = commandTargetList(snapshot);
    const CommandTarget first = targets.empty() ? CommandTarget{} : targets.front();
    state.order.orderTargetMode = first.kind;
    state.order.orderTargetId = first.id;
}

CommandMapRequest issueCommandMapOrder(const BattleSnapshot& snapshot, CommandMapState& state,
                                       const CombatantSnapshot& unit) {
    const CombatantSnapshot* player = snapshot.findPlayerCombatant();
    qz::battle::InputCommand command;
    command.tick = snapshot.tick;
    // Without a player combatant the issuer id is 0, and the order still goes through the check
    // below.
    command.combatantId = player != nullptr ? player->id : 0;

    // The ids and the tick go into a copy, so a refused order leaves the player's unfinished one
    // as it was.
    qz::battle::CommandOrder order = state.order;
    order.orderSubjectId = unit.id;
    order.orderIssuerId = command.combatantId;
    order.orderTick = snapshot.tick;
    command.order = order;
    command.hasOrder = true;

    CommandMapRequest request;
    // The check receives the complete command, so it has to follow the filling in of ids, tick and
    // hasOrder.
    if (!snapshot.isValidCommandOrder(command))
        return request;
    state.order = order;
    state.stage = kCommandStageLines;
    request.command = command;
    request.hasCommand = true;
    return request;
}

std::int32_t commandMapPageCount(const CombatantSnapshot& unit, std::uint8_t stage) {
    if (stage == kCommandStageDamage)
        return kDamagePages;
    const auto weapons = static_cast<std::int64_t>(unit.weapons.size());
    // The division rounds up: 6 weapons give 11 / 6 = 1 page and 7 give 12 / 6 = 2. No weapons
    // give 0, raised to 1 so that wrap has a count to divide by.
    return static_cast<std::int32_t>(
        std::max<std::int64_t>(1, (weapons + kWeaponsPerPage - 1) / kWeaponsPerPage));
}

CommandMapRequest commandMapMenuAction(const BattleSnapshot& snapshot, CommandMapState& state,
                                       CommandMapAction action, bool repeated) {
    CommandMapRequest request;
    if (repeated)
        return request;
    // These actions come before the unit lookup, so the player can leave the map even when no
    // active companion remains.
    switch (action) {
        case CommandMapAction::StatusPage:
            state.stage = kCommandStageLines;
            request.openStatusPage = true;
            return request;
        case CommandMapAction::Cockpit:
            state.stage = kCommandStageLines;
            request.switchToCockpit = true;
            return request;
        case CommandMapAction::Back:
            // The status lines are the outermost stage, so Back leaves the map from there. From a
            // place or target choice, cursor 0 means it was reached through the order menu and
            // cursor 1 through the target line.
            if (state.stage == kCommandStageLines)
                request.switchToCockpit = true;
            else if (state.stage == kCommandStageLocation || state.stage == kCommandStageTarget)
                // Back to the order menu when the order came from it.
                state.stage = state.lineCursor == 0 ? kCommandStageOrderMenu : kCommandStageLines;
            else if (state.stage <= kCommandStageWeapons)
                state.stage = kCommandStageLines;
            return request;
        default:
            break;
    }
    const CombatantSnapshot* unit = selectedCommandUnit(snapshot, state);
    if (unit == nullptr)
        return request;
    // When the selected unit is no longer available, the replacement is stored and the stage reset
    // before the action is applied, so an order begun for the old unit isn't issued to the new
    // one. The same key then acts on the status lines.
    if (unit->id != state.selectedUnitId)
        selectUnit(state, unit->id);
    return stageAction(snapshot, state, *unit, action);
}
