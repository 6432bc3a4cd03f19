// What the command map, the unit status panel and the runtime's own order handling ask of a
// snapshot; pure, so that all of them answer alike for the same tick.
#include "battle/snapshot_queries.h"

#include <array>
#include <cmath>

#include "battle/ai_command_table.h"
#include "battle/battle_launch_config.h"
#include "battle/battle_snapshot.h"
#include "battle/combatant.h"
#include "campaign/mission_catalog.h"

namespace qz::battle {

namespace {

// The limit is inclusive: an opponent at exactly 20000 counts as engaged.
constexpr double kEngagementRange = 20000.0;

// The status byte is the index, so the order of the words matters. The array's size is also the
// limit for the fallback word: a tenth entry would take status 9 away from it.
constexpr std::array<std::string_view, 9> kAiStatusWords = {
    "ACTING ON OWN", "MOVING",        "WAITING", "CHARGING", "RETURNING",
    "AT LOCATION",   "ACTING ON OWN", "FLEEING", "INACTIVE",
};

bool isLive(const CombatantSnapshot& c) {
    return c.status == static_cast<std::int32_t>(kStatusActive) && !c.dying;
}

// Returns the first match, or null. The pointer refers into the snapshot's own list and is good
// only while that list is unchanged.
const CombatantSnapshot* firstWithId(const BattleSnapshot& s, std::int32_t id) {
    for (const CombatantSnapshot& c : s.combatants)
        if (c.id == id)
            return &c;
    return nullptr;
}

// These commands carry a destination; the validity check demands target mode 3 for them.
bool isPlaceCommand(std::uint8_t command) {
    return command == kAiCommandAmbush || command == kAiCommandDefend || command == kAiCommandMoveAttack ||
           command == kAiCommandMoveAvoid;
}

// An active boundary replaces the terrain limits instead of narrowing them. The edges themselves
// count as inside.
bool isOnBattlefield(const BattleSnapshot& s, double x, double z) {
    if (s.boundary.active != 0)
        return x >= s.boundary.minX && x <= s.boundary.maxX && z >= s.boundary.minZ && z <= s.boundary.maxZ;
    return x >= s.terrain.minX && x <= s.terrain.maxX && z >= s.terrain.minZ && z <= s.terrain.maxZ;
}

}  // namespace

std::string_view aiCommandName(std::uint8_t command) {
    return aiCommandEntry(static_cast<std::int16_t>(command)).name;
}

std::string_view aiStatusName(const OrderBlock& orders) {
    if (orders.aiStatus < kAiStatusWords.size())
        return kAiStatusWords[orders.aiStatus];
    return "UNENGAGED";
}

bool CombatantSnapshot::isActiveCompanion() const {
    return identity.team == kTeamPlayer && !isPlayer && isLive(*this);
}

// One live walker of the player's team within range is enough, and the player's own walker counts.
// Range is measured on the ground plane, so height makes no difference.
bool BattleSnapshot::isEngagedByPlayerSide(std::int32_t entityId) const {
    const CombatantSnapshot* target = firstWithId(*this, entityId);
    if (target == nullptr || target->identity.team != kTeamOpposing || !isLive(*target))
        return false;
    for (const CombatantSnapshot& c : combatants) {
        if (c.identity.team != kTeamPlayer || !isLive(c))
            continue;
        // Sensors disqualify a walker only when its critical effects are valid; without that
        // record they are taken as working.
        if (c.criticalEffects.valid && !c.criticalEffects.sensorsWorkingB)
            continue;
        if (horizontalDistance(c.position.x, c.position.z, target->position.x, target->position.z) <=
            kEngagementRange)
            return true;
    }
    return false;
}

// An objective to protect hides the marker only if its meaning is flagged, bound and proven. If
// one of these is missing, the marker stays.
bool BattleSnapshot::hasDedicatedObjectiveMarker() const {
    const MissionObjective& o = objective;
    if (missionLaunch.kind != kMissionAssault || !o.active || !o.transformProven || o.depleted ||
        !o.damagePolicyProven || o.damageSuppressed)
        return false;
    // A structure to protect is shown as such, never as a target to point at.
    return !(o.semanticFlag && o.bound && o.semanticsProven && o.semanticKind == kObjectiveIntentProtect);
}

// Every test must pass, from the state of the battle through issuer and subject to the target. It
// judges against this snapshot alone, so the same command can be valid at one tick and refused at
// a later one.
bool BattleSnapshot::isValidCommandOrder(const InputCommand& command) const {
    const CommandOrder& order = command.order;
    // Scenario kind 5 is the mission catalog's, never an order's.
    if (!command.hasOrder || behaviourMode != kBehaviourReplacement || terminalResult != kResultInProgress ||
        !missionLaunch.valid || missionLaunch.extended != 0 || missionLaunch.kind == kMissionExtended)
        return false;
    // At snapshot tick 100, a command for tick 100 with an order stamped 98 passes. A command for
    // tick 99 fails, as does an order stamped later than its command.
    if (command.tick < tick || order.orderTick > command.tick)
        return false;
    if (order.orderIssuerId == 0 || order.orderIssuerId != command.combatantId)
        return false;
    if (!aiCommandEntry(static_cast<std::int16_t>(order.orderCommand)).valid)
        return false;
    const CombatantSnapshot* issuer = firstWithId(*this, order.orderIssuerId);
    if (issuer == nullptr || !issuer->isPlayer || !isLive(*issuer))
        return false;
    // The subject must be a live companion: the player cannot give an order to their own walker.
    const CombatantSnapshot* subject = firstWithId(*this, order.orderSubjectId);
    if (subject == nullptr || subject->identity.team != kTeamPlayer || subject->isPlayer || !isLive(*subject))
        return false;
    const std::array<double, 4>& v = order.orderValues;
    // Tested before the two kinds of order part, so that neither can carry a NaN or an infinity.
    for (double value : v)
        if (!std::isfinite(value))
            return false;
    // Values 0 and 2 are the x and z of the place; the other two must be zero, as must the target
    // id.
    if (isPlaceCommand(order.orderCommand)) {
        return order.orderTargetMode == 3 && order.orderTargetId == 0 && v[1] == 0.0 && v[3] == 0.0 &&
               isOnBattlefield(*this, v[0], v[2]);
    }
    // An order without a place must leave all four values at zero, so stray coordinates make it
    // invalid.
    if (v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0 || v[3] != 0.0)
        return false;
    // Mode 0 has no target and suits only acting on one's own. Mode 1 names an engaged opponent by
    // id, and mode 2 means the mission objective, again with id 0.
    switch (order.orderTargetMode) {
        case 0:
            return order.orderCommand == kAiCommandActOnOwn && order.orderTargetId == 0;
        case 1:
            return isEngagedByPlayerSide(order.orderTargetId);
        case 2:
            return order.orderTargetId == 0 && hasDedicatedObjectiveMarker();
        default:
            return false;
    }
}

}  // namespace qz::battle
