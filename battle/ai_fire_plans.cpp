// The replacement AI's fire decisions: aim point, weapon, fire solution and friendly fire.
#include <algorithm>
#include <cmath>

#include "battle/battle_runtime.h"
#include "battle/fire_solution.h"

namespace qz::battle {

namespace {

constexpr std::int64_t kPlanHeatLimit = 1439;
constexpr double kFriendlyLineMargin = 100.0;
constexpr double kPlanRefireSeconds = 0.4;

bool isLive(const Combatant& c) {
    return c.status == kStatusActive && !isDestroyedOrDying(c);
}

// The objective may be shot at: live, damageable by its policy and not held back.
bool objectiveOpenToFire(const MissionObjective& o) {
    return o.active && o.maxDamage >= 1 && !o.depleted && o.damagePolicyProven && !o.damageSuppressed;
}

}  // namespace

// Each walker's plan passes a chain of tests, and the first that fails leaves the walker without a
// new request this tick, to be tried again on the next. A plan that passes them all only selects
// the weapon and raises the fire request; no shot is made here.
void BattleRuntime::executeAiFirePlans() {
    if (config.behaviourMode != kBehaviourReplacement)
        return;
    for (Combatant& p : combatants) {
        ReplacementAiState& ai = p.replacementAi;
        if (!ai.aiActive || (ai.planKind != 1 && ai.planKind != 2) || ai.plannedWeaponId == 0 ||
            tick < ai.planNextFireTick)
            continue;
        // Cleared only once the refire wait is over, so during the wait the flag still shows the
        // last result.
        ai.planBlockedByFriendly = false;
        const Combatant* target = nullptr;
        Point2 aim;
        if (ai.planKind == 1) {
            // The plan stores an id, so the target is looked up afresh and may have vanished or
            // died since.
            target = findCombatant(ai.planTargetId);
            if (target == nullptr || target->identity.team == p.identity.team || !isLive(*target))
                continue;
            aim = {target->position.x, target->position.z};
        } else {
            // An objective plan needs either an opposing walker in role 4 or a player-side walker
            // under a matching order in an assault mission. The walker target stays null on this
            // path.
            const bool attacker = p.identity.team == kTeamOpposing && ai.aiRole == 4;
            const bool ordered = p.identity.team == kTeamPlayer && p.orders.aiStatus == 3 &&
                                 p.orders.order.orderTargetMode == 2 &&
                                 config.missionParameters.kind == kMissionAssault &&
                                 !objective.isDamageableTarget();
            if (!(attacker || ordered) || !objectiveOpenToFire(objective))
                continue;
            aim = {objective.position.x, objective.position.z};
        }
        if (!canAct(p))
            continue;
        CombatantWeapon* weapon = nullptr;
        for (CombatantWeapon& w : p.weapons)
            if (w.id == ai.plannedWeaponId)
                weapon = &w;
        if (weapon == nullptr || weapon->status != kWeaponReady || !weapon->hasLongRange)
            continue;
        const double c = horizontalDistance(p.position.x, p.position.z, aim.x, aim.z);
        // Both ends are excluded: a target exactly at maximum range is refused, and a distance of
        // 0 would divide by zero in the direction below.
        if (!(c > 0.0 && c < weapon->maxRange))
            continue;
        // With the switch on, heat, line and arc are not tested and the three plan fields keep
        // their old values; the friendly-fire test still runs.
        if (config.auxSwitch3 == 0) {
            // The limit itself is allowed: at walker heat 1400 a weapon heat of 39 passes and 40
            // does not. A weapon without heat data is refused while heat is enabled.
            if (p.heat.heatEnabled &&
                (!weapon->hasHeat || static_cast<std::int64_t>(weapon->heat) + p.heat.heat > kPlanHeatLimit))
                continue;
            const FireSolution solution =
                fireSolution(*this, p, *weapon, target, ai.planKind == 2 ? &objective : nullptr);
            // Stored before the decision, so a refused plan still shows why. An invalid solution
            // leaves both flags false.
            ai.planLineBlocked = solution.valid && !solution.clearLine;
            ai.planInArc = solution.valid && solution.inArc;
            ai.planBearingError = solution.bearingError;
            if (!solution.valid || !solution.clearLine || !solution.inArc)
                continue;
        }
        // The unit vector splits each friend's offset into a distance along the shot and one
        // beside it. Aiming from the origin at z 1000, a friend at x 150, z 400 is 400 along and
        // 150 beside, and blocks from a collision radius of 50 upwards.
        const double ux = (aim.x - p.position.x) / c;
        const double uz = (aim.z - p.position.z) / c;
        for (const Combatant& r : combatants) {
            if (&r == &p || r.identity.team != p.identity.team || !isLive(r))
                continue;
            const double dx = r.position.x - p.position.x;
            const double dz = r.position.z - p.position.z;
            const double along = dx * ux + dz * uz;
            if (along > 0.0 && along < c &&
                r.collisionRadius + kFriendlyLineMargin >= std::fabs(dx * uz - dz * ux)) {
                ai.planBlockedByFriendly = true;
                break;
            }
        }
        if (ai.planBlockedByFriendly)
            continue;
        p.selectedWeaponId = weapon->id;
        p.fireRequested = true;
        // Rounded up to whole ticks: at 0.1 seconds a request on tick 20 allows the next on tick
        // 24.
        ai.planNextFireTick =
            tick + std::max<std::uint64_t>(
                       1, static_cast<std::uint64_t>(std::ceil(kPlanRefireSeconds / config.tickSeconds)));
    }
}

}  // namespace qz::battle
