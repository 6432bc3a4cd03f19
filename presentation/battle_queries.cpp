/*
 * Answers questions about one battle snapshot without changing it or keeping anything between
 * calls. The order check is the widest: it tests the battle's state, then the clock, the issuer,
 * the subject and the values, and then leaves the target to the engagement or objective query.
 * Those queries share the small helpers for liveness, lookup by id and battlefield bounds. The two
 * name lookups stand apart and read fixed tables by index.
 */
#include "presentation/battle_queries.h"

#include <array>
#include <cmath>

#include "battle/battle_geometry.h"
#include "battle/battle_launch_config.h"
#include "battle/combatant.h"
#include "campaign/mission_catalog.h"

namespace battle_queries {

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

// Compared with the distance over x and z alone, so a difference in height never puts a walker out
// of range.
constexpr double kEngagementRange = 20000.0;

// The index is the command number of an order. The array's size is also the upper limit in
// isValidCommandOrder, so a new name here makes a new command pass that test.
constexpr std::array<std::string_view, 6> kAiCommandNames = {
    "ACT ON OWN", "AMBUSH", "DEFEND", "ATTACK ENEMY", "MOVE (ATTACK)", "MOVE (AVOID)",
};
constexpr std::array<std::string_view, 9> kAiStatusWords = {
    "ACTING ON OWN", "MOVING",        "WAITING", "CHARGING", "RETURNING",
    "AT LOCATION",   "ACTING ON OWN", "FLEEING", "INACTIVE",
};

// AMBUSH, DEFEND, MOVE (ATTACK) and MOVE (AVOID) send a walker to a place.
bool isPlaceCommand(std::uint8_t command) {
    return command == 1 || command == 2 || command == 4 || command == 5;
}

bool isLive(const CombatantSnapshot& c) {
    return c.status == static_cast<std::int32_t>(qz::battle::kStatusActive) && !c.dying;
}

// With duplicate ids the first in snapshot order wins. The pointer points into the snapshot and is
// good only as long as its combatants stay unchanged.
const CombatantSnapshot* firstWithId(const BattleSnapshot& s, std::int32_t id) {
    for (const CombatantSnapshot& c : s.combatants)
        if (c.id == id)
            return &c;
    return nullptr;
}

// An active boundary replaces the terrain's limits instead of narrowing them. Edges count as
// inside, and a NaN coordinate fails the comparisons.
bool isOnBattlefield(const BattleSnapshot& s, double x, double z) {
    if (s.boundary.active != 0)
        return x >= s.boundary.minX && x <= s.boundary.maxX && z >= s.boundary.minZ && z <= s.boundary.maxZ;
    return x >= s.terrain.minX && x <= s.terrain.maxX && z >= s.terrain.minZ && z <= s.terrain.maxZ;
}

}  // namespace

bool isActiveCompanion(const CombatantSnapshot& combatant) {
    return combatant.identity.team == qz::battle::kTeamPlayer && !combatant.isPlayer && isLive(combatant);
}

bool isEngagedByPlayerSide(const BattleSnapshot& snapshot, std::int32_t entityId) {
    const CombatantSnapshot* target = firstWithId(snapshot, entityId);
    if (target == nullptr || target->identity.team != qz::battle::kTeamOpposing || !isLive(*target))
        return false;
    for (const CombatantSnapshot& c : snapshot.combatants) {
        if (c.identity.team != qz::battle::kTeamPlayer || !isLive(c))
            continue;
        // Only effects marked valid can rule a walker out; without valid effects its sensors count
        // as working.
        if (c.criticalEffects.valid && !c.criticalEffects.sensorsWorkingB)
            continue;
        if (qz::battle::horizontalDistance(c.position.x, c.position.z, target->position.x,
                                           target->position.z) <= kEngagementRange)
            return true;
    }
    return false;
}

bool hasDedicatedObjectiveMarker(const BattleSnapshot& snapshot) {
    const qz::battle::MissionObjective& o = snapshot.objective;
    // Unproven data counts as no target: the transform and the damage policy must both be proven
    // before a marker is shown.
    if (snapshot.missionLaunch.kind != kMissionAssault || !o.active || !o.transformProven || o.depleted ||
        !o.damagePolicyProven || o.damageSuppressed)
        return false;
    // A structure to protect is never a target to point at.
    return !(o.semanticFlag && o.bound && o.semanticsProven &&
             o.semanticKind == qz::battle::kObjectiveIntentProtect);
}

bool isValidCommandOrder(const BattleSnapshot& snapshot, const qz::battle::InputCommand& command) {
    const qz::battle::CommandOrder& order = command.order;
    // Scenario kind 5 is the mission catalog's, never an order's.
    if (!command.hasOrder || snapshot.behaviourMode != qz::battle::kBehaviourReplacement ||
        snapshot.terminalResult != qz::battle::kResultInProgress || !snapshot.missionLaunch.valid ||
        snapshot.missionLaunch.extended != 0 || snapshot.missionLaunch.kind == kMissionExtended)
        return false;
    // The order may not be newer than the command that carries it, nor the command older than the
    // snapshot. At snapshot tick 100, a command for 102 may carry an order of 101 but not of 103.
    if (command.tick < snapshot.tick || order.orderTick > command.tick)
        return false;
    // Id 0 is refused first, so that two unset ids cannot match each other.
    if (order.orderIssuerId == 0 || order.orderIssuerId != command.combatantId)
        return false;
    if (order.orderCommand >= kAiCommandNames.size())
        return false;
    const CombatantSnapshot* issuer = firstWithId(snapshot, order.orderIssuerId);
    if (issuer == nullptr || !issuer->isPlayer || !isLive(*issuer))
        return false;
    const CombatantSnapshot* subject = firstWithId(snapshot, order.orderSubjectId);
    if (subject == nullptr || subject->identity.team != qz::battle::kTeamPlayer || subject->isPlayer ||
        !isLive(*subject))
        return false;
    const std::array<double, 4>& v = order.orderValues;
    for (double value : v)
        if (!std::isfinite(value))
            return false;
    // The place is x in value 0 and z in value 2; the other two must be zero, and no target id may
    // be given.
    if (isPlaceCommand(order.orderCommand))
        return order.orderTargetMode == 3 && order.orderTargetId == 0 && v[1] == 0.0 && v[3] == 0.0 &&
               isOnBattlefield(snapshot, v[0], v[2]);
    // What remains is ACT ON OWN or ATTACK ENEMY, which carry no place.
    if (v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0 || v[3] != 0.0)
        return false;
    // Mode 0 names no target, so ATTACK ENEMY cannot use it. Mode 1 takes its target from the id,
    // mode 2 from the snapshot's objective.
    switch (order.orderTargetMode) {
        case 0:
            return order.orderCommand == 0 && order.orderTargetId == 0;
        case 1:
            return isEngagedByPlayerSide(snapshot, order.orderTargetId);
        case 2:
            return order.orderTargetId == 0 && hasDedicatedObjectiveMarker(snapshot);
        default:
            return false;
    }
}

std::string_view aiCommandName(std::uint8_t command) {
    return command < kAiCommandNames.size() ? kAiCommandNames[command] : std::string_view{};
}

std::string_view aiStatusName(const qz::battle::OrderBlock& orders) {
    return orders.aiStatus < kAiStatusWords.size() ? kAiStatusWords[orders.aiStatus] : "UNENGAGED";
}

}  // namespace battle_queries
