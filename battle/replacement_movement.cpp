// The replacement AI's movement control: standoff, strafing, holding, waypoints and evasion.
#include "battle/replacement_movement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "battle/battle_runtime.h"
#include "battle/path_planner.h"
#include "battle/replacement_ai_queries.h"
#include "battle/status_utilities.h"
#include "gamedata/battle_math.h"

namespace qz::battle {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Cosine and sine of the 30 degrees by which the strafe point leads the walker around its target.
constexpr double kCos30 = std::numbers::sqrt3 / 2.0;
constexpr double kSin30 = 0.5;
constexpr double kTurnToTargetArc = 0.20943951023931953;  // 12 degrees
constexpr double kRetrieverLeaveDistance = 250.0;
// The stuck count saturates here, and reaching it starts an evasion.
constexpr std::uint8_t kStuckLimit = 8;

// The three phase codes of a kind of walker: arrived without a target, moving without one, and
// with a target.
struct PhaseCodes {
    std::uint8_t arrived = 1;
    std::uint8_t moving = 1;
    std::uint8_t withTarget = 2;
};

constexpr std::uint8_t kPhaseEvading = 3;
constexpr std::uint8_t kPhaseHolding = 5;
constexpr std::uint8_t kPhaseWaypoint = 18;

// The order of the tests is the precedence when several flags are set: retreat beats a handled
// order, which beats the roles. The codes only end up in aiPhase; the steering itself branches on
// the decision's flags.
PhaseCodes phaseCodes(const Combatant& w, const ReplacementDecision& d) {
    if (d.retreating)
        return {19, 19, 19};
    if (d.handled) {
        if (d.objectiveTarget)
            return {12, 1, 10};
        const std::uint8_t command = w.orders.order.orderCommand;
        if (command == 1 || command == 2)  // AMBUSH, DEFEND
            return {8, 1, 10};
        return {5, 1, 10};
    }
    if (d.attacker)
        return {12, 12, 10};
    if (d.guard)
        return {15, 15, 10};
    if (d.escaper)
        return {16, 16, 2};
    if (d.pursuer)
        return {17, 17, 17};
    if (d.role == 5)
        return {11, 9, 10};
    if (d.defender)
        return {8, 6, 7};
    return {1, 1, 2};
}

double distanceTo(const Combatant& w, double x, double z) {
    return horizontalDistance(w.position.x, w.position.z, x, z);
}

// Measured from +z toward +x, the same convention as the heading, so the two can be subtracted. A
// point straight along +x gives a quarter turn.
double bearingTo(const Combatant& w, double x, double z) {
    return qz::battlemath::atan2(x - w.position.x, z - w.position.z);
}

Point3 pointOf(double x, double z) {
    return Point3{x, 0.0, z};
}

// Stops at the maximum, since wrapping to 0 would make a long run of path failures look like none
// and shorten the evasions derived from it.
void saturatingIncrement(std::uint32_t& value) {
    if (value != std::numeric_limits<std::uint32_t>::max())
        ++value;
}

// A started tick counts as a whole one: 12 seconds at 0.7 seconds a tick is 17.14, so 18 ticks.
// tickSeconds must be above 0.
std::uint64_t ticksFor(double seconds, double tickSeconds) {
    return static_cast<std::uint64_t>(std::ceil(seconds / tickSeconds));
}

// The torso twist toward the aim point and whether the body must turn instead; b is the aim
// point's bearing relative to the heading (0 without an aim point).
void aimTorso(BattleRuntime& runtime, Combatant& w, const ReplacementDecision& d, double& b) {
    ReplacementAiState& ai = w.replacementAi;
    const BattleLaunchConfig& config = runtime.config;
    WeaponChoiceRequest request;
    if (d.target != nullptr) {
        request = {distanceTo(w, d.target->position.x, d.target->position.z), true};
    } else if (d.planKind == 2) {
        request = {distanceTo(w, runtime.objective.position.x, runtime.objective.position.z), true};
    }
    // With neither a target nor an objective the request keeps its unknown distance, and the
    // choice falls back to the longest range.
    const CombatantWeapon* weapon = chooseReadyWeapon(w, request);
    ai.plannedWeaponId = weapon != nullptr ? weapon->id : 0;
    // With a target, a distance already above 0 is kept, so a change of weapon does not move the
    // standoff. Otherwise it is 70 percent of the weapon's range, such as 420 for 600, or 0
    // without a weapon.
    if (!(d.target != nullptr && ai.engageDistance > 0.0))
        ai.engageDistance = weapon != nullptr ? weapon->maxRange * 0.7 : 0.0;

    bool aim = false;
    Point2 aimPoint;
    if (d.target != nullptr) {
        aim = true;
        aimPoint = {d.target->position.x, d.target->position.z};
    } else if (d.planKind == 2) {
        aim = true;
        aimPoint = {runtime.objective.position.x, runtime.objective.position.z};
    }
    std::int64_t wanted = 0;
    b = 0.0;
    if (aim && config.torsoYawStep > 0.0) {
        b = std::remainder(bearingTo(w, aimPoint.x, aimPoint.z) - w.heading, kTwoPi);
        // The torso limit in steps, never less than a quarter turn. At 0.1 radians a step a
        // quarter turn is 16 steps, so a bearing of 3.0 is cut from 30 steps to 16. Without an aim
        // point wanted stays 0 and the torso returns to the centre.
        const std::int64_t n =
            std::max<std::int64_t>(config.torsoYawSteps, std::llround((kPi / 2.0) / config.torsoYawStep));
        wanted = std::clamp<std::int64_t>(std::llround(b / config.torsoYawStep), -n, n);
    }
    if (wanted != w.aimYawSteps && runtime.tick >= ai.nextTorsoStepTick) {
        w.aimYawSteps += wanted > w.aimYawSteps ? 1 : -1;
        // The torso turns at most 30 degrees a second.
        const double perStep = std::ceil(config.torsoYawStep / (config.tickSeconds * kPi / 6.0));
        // A step of 4 degrees at 0.05 seconds a tick, which allows 1.5 degrees a tick, must wait 3
        // ticks. The floor of 1 allows one step per tick at most.
        ai.nextTorsoStepTick = runtime.tick + std::max<std::uint64_t>(1, static_cast<std::uint64_t>(perStep));
    }
    if (aim && weapon != nullptr) {
        // Set when the aim point is in range but the torso, after the step above, is still more
        // than 12 degrees off. The difference is wrapped again because subtracting two angles can
        // leave the half-turn range.
        ai.turnToTarget = distanceTo(w, aimPoint.x, aimPoint.z) < weapon->maxRange &&
                          std::fabs(std::remainder(b - torsoYawAngle(runtime, w), kTwoPi)) > kTurnToTargetArc;
    }
}

}  // namespace

// Forgets all progress toward the old destination. A best distance of 0 means none measured yet,
// and setting nextPathTick to the current tick permits a plan at once. pathCount is left alone as
// a running total, and arrival is only forgotten when the goal itself changed.
void resetReplacementMovement(ReplacementAiState& state, std::uint64_t tick, bool goalChanged) {
    state.stuckCount = 0;
    state.evadeTicks = 0;
    state.evadeCount = 0;
    state.bestDistance = 0.0;
    state.pathActive = false;
    state.pathFailures = 0;
    state.nextPathTick = tick;
    if (goalChanged) {
        state.atGoal = false;
        state.atGoalTick = 0;
    }
}

// One steering pass. It aims the torso, picks the destination P (target, goal or strafe point)
// with its arrival distance A, and may put a waypoint in front of it as the steering point S.
// Progress toward S feeds the stuck count, which can start an evasion, and only then are throttle
// and turn set. The order matters: the stuck check reads the throttle left by the previous pass,
// and the turn toward the target must come after the evasion so that it overrides it.
void steerReplacementWalker(BattleRuntime& runtime, Combatant& w, const ReplacementDecision& d) {
    ReplacementAiState& ai = w.replacementAi;
    const BattleLaunchConfig& config = runtime.config;
    const std::uint64_t tick = runtime.tick;
    const double t = config.tickSeconds;
    const Combatant* target = d.target;

    // Cleared on each pass because aimTorso is skipped on a retreat or by the switch; a
    // turnToTarget left from an earlier pass would otherwise stop the walker.
    ai.planBlockedByFriendly = false;
    ai.planLineBlocked = false;
    ai.planInArc = false;
    ai.planBearingError = 0.0;
    ai.turnToTarget = false;

    double b = 0.0;
    if (!d.retreating && config.auxSwitch3 == 0)
        aimTorso(runtime, w, d, b);

    // Keeps at least 100 between the two collision circles: radii of 150 and 100 give a floor of
    // 350.
    if (target != nullptr)
        ai.engageDistance = std::max(ai.engageDistance, target->collisionRadius + w.collisionRadius + 100.0);

    const double dG = distanceTo(w, ai.goal.x, ai.goal.z);
    if (d.pointOrder) {
        ai.atGoal = w.orders.nearOrderPoint;
        ai.atGoalTick = w.orders.nearOrderPointTick;
    } else if (d.retriever) {
        // Two radii keep the state from flickering: a retriever arrives within arrivalRadius but
        // leaves only beyond 250. atGoalTick keeps the tick of arrival in between.
        if (ai.atGoal && dG > kRetrieverLeaveDistance) {
            ai.atGoal = false;
            ai.atGoalTick = 0;
        }
        if (!ai.atGoal && target == nullptr && dG <= d.arrivalRadius) {
            ai.atGoal = true;
            ai.atGoalTick = tick;
        }
    } else {
        ai.atGoal = false;
        ai.atGoalTick = 0;
    }
    Point2 P =
        target != nullptr ? Point2{target->position.x, target->position.z} : Point2{ai.goal.x, ai.goal.z};
    double dP = distanceTo(w, P.x, P.z);

    ai.strafing = false;
    double A = d.arrivalRadius;
    if (target != nullptr) {
        A = ai.engageDistance + 50.0;
        // Strafing starts a little outside the standoff, at 720 for an engage distance of 420;
        // farther out the walker heads straight for the target.
        if (ai.engageDistance > 0.0 && dP <= ai.engageDistance + 300.0) {
            const std::int32_t side = lessDamagedSide(w);
            if (ai.strafeSide == 0) {
                ai.strafeSide = static_cast<std::int8_t>(side);
            } else if (tick >= ai.nextStrafeSideCheck && side != ai.strafeSide) {
                const SideDamage taken = sideDamageTaken(w);
                if (std::llabs(taken.right - taken.left) > 9)
                    ai.strafeSide = static_cast<std::int8_t>(side);
            }
            if (tick >= ai.nextStrafeSideCheck)
                ai.nextStrafeSideCheck = tick + ticksFor(12.0, t);
            const double rho =
                std::max(ai.engageDistance, target->collisionRadius + w.collisionRadius + 150.0);
            // The floor of 1 avoids a division by zero when both stand on the same spot.
            const double scale = std::max(dP, 1.0);
            const double ux = (w.position.x - target->position.x) / scale;
            const double uz = (w.position.z - target->position.z) / scale;
            const double s = ai.strafeSide;
            // The walker's direction from the target, turned by 30 degrees toward the chosen side.
            // With the walker straight along +z, rho 400 and side 1, the point is 200 in x and
            // about 346 in z from the target. It is worked out anew from each position, so it
            // moves on ahead and the walker circles.
            Pose4 point{target->position.x + rho * (kCos30 * ux + s * kSin30 * uz), target->position.y,
                        target->position.z + rho * (kCos30 * uz - s * kSin30 * ux), target->heading};
            const BattlefieldBoundary& box = config.boundary;
            const double m = w.collisionRadius + 50.0;
            // The size test makes sure the lower bound of each clamp is below the upper one, which
            // std::clamp needs. A box too small for the margins falls through to the terrain
            // layout's clamp, if that is switched on.
            if (box.active != 0 && box.maxX - m > box.minX + m && box.maxZ - m > box.minZ + m) {
                point.x = std::clamp(point.x, box.minX + m, box.maxX - m);
                point.z = std::clamp(point.z, box.minZ + m, box.maxZ - m);
            } else if (config.auxSwitch1 != 0) {
                Point3 onField{point.x, point.y, point.z};
                runtime.terrainLayout.clampPosition(onField);
                point.x = onField.x;
                point.z = onField.z;
            }
            ai.strafePoint = point;
            P = {point.x, point.z};
            dP = distanceTo(w, P.x, P.z);
            ai.strafing = true;
            A = 100.0;
        }
    }
    if (!ai.strafing)
        ai.strafePoint = Pose4{};

    const PhaseCodes codes = phaseCodes(w, d);

    // How near counts as having reached a waypoint: 125 for a radius of 60, 150 for a radius of
    // 100.
    const double W = std::max(w.collisionRadius + 50.0, 125.0);
    const double lineRadius = w.collisionRadius + 100.0;
    const TerrainObjectCollision& objects = config.objectCollision;
    // A waypoint is given up once reached or once the line to it is blocked. The best distance was
    // measured to that waypoint, so it starts over, and a new plan may follow in this same pass.
    if (ai.pathActive &&
        (distanceTo(w, ai.waypoint.x, ai.waypoint.z) <= W ||
         !isPathClear(objects, w.position, pointOf(ai.waypoint.x, ai.waypoint.z), lineRadius))) {
        ai.pathActive = false;
        ai.bestDistance = 0.0;
        ai.nextPathTick = tick;
    }
    // Near the destination, within A + W, no detour is planned: with A = 100 and W = 125 that is
    // 225.
    if (!ai.pathActive && dP > A + W && tick >= ai.nextPathTick &&
        !isPathClear(objects, w.position, pointOf(P.x, P.z), lineRadius)) {
        const PathPlanResult r = planPath(runtime.terrainLayout, objects, w.position, pointOf(P.x, P.z),
                                          w.collisionRadius, runtime.plannerWorkspace);
        // A waypoint already within W would be dropped as reached on the next pass, so it counts
        // as a failure.
        if (r.found && distanceTo(w, r.waypoint.x, r.waypoint.z) > W) {
            ai.waypoint = r.waypoint;
            ai.pathActive = true;
            saturatingIncrement(ai.pathCount);
            ai.pathFailures = 0;
            ai.stuckCount = 0;
            ai.evadeTicks = 0;
            ai.bestDistance = 0.0;
            ai.nextPathTick = tick + 10;
        } else {
            saturatingIncrement(ai.pathFailures);
            // Lets an evasion begin in this pass, unless the progress check below clears the count
            // again. The failure total also lengthens that evasion.
            ai.stuckCount = std::max(ai.stuckCount, kStuckLimit);
            ai.nextPathTick = tick + 20;
        }
    }

    const Point2 S = ai.pathActive ? Point2{ai.waypoint.x, ai.waypoint.z} : P;
    const double dS = distanceTo(w, S.x, S.z);

    ai.collided = w.collidedThisTick || w.clampedThisTick;
    // Progress means gaining a tenth of a tick's travel at full speed, but at least 2.
    const double minStep = std::max(t * w.maxForwardSpeed * 0.1, 2.0);
    // The strafe point moves with the walker, so its distance says nothing about progress; only
    // collisions while driving forward count.
    if (ai.strafing && !ai.pathActive) {
        ai.bestDistance = dS;
        ai.stuckCount =
            ai.collided && w.throttle > 0.0 ? std::min<std::uint8_t>(ai.stuckCount + 1, kStuckLimit) : 0;
    } else if (ai.bestDistance == 0.0 || ai.evadeTicks > 0 || dS < ai.bestDistance - minStep) {
        ai.stuckCount = 0;
        // The best distance moves only here, so slow gains add up across passes until they exceed
        // minStep.
        ai.bestDistance = dS;
    } else if (ai.collided || w.throttle > 0.0) {
        ai.stuckCount = std::min<std::uint8_t>(ai.stuckCount + 1, kStuckLimit);
    }

    // Holding at the goal clears the stuck and evasion state, so that the walker does not start
    // its next move with an evasion.
    if ((d.pointOrder || (d.retriever && !d.handled)) && ai.atGoal && target == nullptr && !d.retreating) {
        ai.aiPhase = kPhaseHolding;
        ai.stuckCount = 0;
        ai.evadeTicks = 0;
        ai.evadeCount = 0;
        ai.bestDistance = dG;
        ai.pathActive = false;
        w.throttle = 0.0;
        w.turn = 0.0;
        return;
    }

    if (ai.stuckCount >= kStuckLimit && ai.evadeTicks == 0) {
        // The first evasion after one failed path has k = 1 and lasts 90 ticks. The cap of 5
        // limits it to 210, which fits the 8-bit counter; k = 7 would need 270. Planning waits
        // until the evasion is over.
        const std::uint64_t k = std::min<std::uint64_t>(std::uint64_t{ai.pathFailures} + ai.evadeCount, 5);
        ai.evadeTicks = static_cast<std::uint8_t>((k + 2) * 30);
        ai.evadeCount = ai.evadeCount == 255 ? 1 : static_cast<std::uint8_t>(ai.evadeCount + 1);
        ai.stuckCount = 0;
        ai.pathActive = false;
        ai.nextPathTick = tick + ai.evadeTicks;
    }

    const double limit = ai.pathActive ? W : A;
    const bool arrived = dS <= limit;
    if (arrived && ai.evadeTicks == 0) {
        ai.aiPhase = target != nullptr ? codes.withTarget : codes.arrived;
        w.throttle = 0.0;
    } else {
        ai.aiPhase = ai.evadeTicks > 0   ? kPhaseEvading
                     : ai.pathActive     ? kPhaseWaypoint
                     : target != nullptr ? codes.withTarget
                                         : codes.moving;
        w.throttle = d.retreating ? 1.0 : ai.strafing ? 0.5 : 0.6;
    }

    double a = 0.0;
    // Once arrived, an attacker or a walker at the objective faces its anchor rather than the
    // point it stands on.
    if ((d.attacker || d.objectiveTarget) && arrived && ai.evadeTicks == 0 && !ai.pathActive)
        a = bearingTo(w, ai.anchor.x, ai.anchor.z);
    else
        a = bearingTo(w, S.x, S.z);
    if (ai.evadeTicks > 0) {
        // Team mates of adjacent rank swerve to opposite sides.
        const double sigma = (ai.evadeCount + ai.teamRank) % 2 == 0 ? 1.0 : -1.0;
        // Swerves by 60 degrees plus 0, 15 or 30: the first evasion, with a count of 1, gives 75.
        // The count is also part of the parity above, so repeated evasions change sides, too.
        a += sigma * ((ai.evadeCount % 3) * kPi / 12.0 + kPi / 3.0);
        --ai.evadeTicks;
    }
    // Facing the target overrides evasion and travel, but not a waypoint. The walker stands still
    // while turning, or backs off slowly when the target is 120 degrees or more off its heading.
    if (ai.turnToTarget && target != nullptr && !ai.pathActive) {
        a = bearingTo(w, target->position.x, target->position.z);
        w.throttle = std::fabs(b) >= 2.0 * kPi / 3.0 ? -0.25 : 0.0;
    }
    const double delta = std::remainder(a - w.heading, kTwoPi);
    // The share of one tick's full turn that is needed, so a small correction does not overshoot:
    // 0.02 radians with 0.04 possible per tick gives 0.5. turnRate must be above 0.
    w.turn = std::clamp(delta / (config.turnRate * t), -1.0, 1.0);
    // Slows down in turns: beyond 60 degrees the walker pivots on the spot, beyond 30 a throttle
    // of 0.6 becomes 0.15. Turning to the target is exempt, as this would cancel its backward
    // throttle.
    if (!ai.turnToTarget) {
        if (std::fabs(delta) > kPi / 3.0)
            w.throttle = 0.0;
        else if (std::fabs(delta) > kPi / 6.0)
            w.throttle *= 0.25;
    }

    // The flight fields describe the final destination P, not the waypoint.
    if (w.aiFlight) {
        w.aiDestination = P;
        w.aiMoveIntent = dP > A && !ai.strafing && !ai.turnToTarget;
        w.aiMoveCode = d.retreating ? 4 : target != nullptr ? 2 : (d.attacker || d.objectiveTarget) ? 6 : 1;
        const double e = bearingTo(w, P.x, P.z);
        // Looks ahead four cells at most, and not past the destination: with cells of 250 and P
        // 600 away, 600 is checked rather than 1000.
        const double reach = std::min(dP, 4.0 * config.cellSize);
        const Point3 ahead = pointOf(w.position.x + qz::battlemath::sin(e) * reach,
                                     w.position.z + qz::battlemath::cos(e) * reach);
        w.aiPathBlocked = !isPathClear(objects, w.position, ahead, lineRadius);
    }
}

}  // namespace qz::battle
