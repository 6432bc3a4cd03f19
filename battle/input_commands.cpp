// Player and command-map input: validation at queueing, and each command's effect during the tick
// it names.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "battle/battle_runtime.h"
#include "battle/replacement_movement.h"
#include "battle/status_utilities.h"
#include "gamedata/battle_math.h"

namespace qz::battle {

namespace {

// Commands wait in inputQueue until the tick they name, then run in queue order. A command with an
// order goes to applyOrder, which replaces the subject's order block and restarts its AI plan.
// Other commands go to applyCommand, which sets the walker's axes, the player's radar and the
// weapon choice before passing on to applyAim and applyJump. queueInputCommand has already bounded
// the axes and order values, so the later steps use them unchecked. Orders and walker commands for
// one tick share the queue, so a later one sees what an earlier one changed.
constexpr double kOrderValueLimit = 1e9;
constexpr std::int32_t kMaxZoom = 3;
constexpr std::int16_t kAiFlightTakeoffFuel = 500;
constexpr std::uint8_t kAiStatusDetailOrderReceived = 1;

bool finite(double v) {
    return std::isfinite(v);
}

// Steps are equal distances in tangent, not equal angles, so steps further out cover less angle.
// With horizonOffset 0 and tangentPerStep 0.1, 10 steps give 45 degrees but 20 steps give only
// about 63.4. Zero steps give 0 for any offset.
double pitchAngle(const PitchProjection& p, double steps) {
    return qz::battlemath::atan(steps * p.tangentPerStep + p.horizonOffset) -
           qz::battlemath::atan(p.horizonOffset);
}

// applyAim clamps between minus and plus the yaw limit, and std::clamp is undefined when its lower
// bound exceeds the upper one.
void requireYawLimits(const BattleLaunchConfig& config) {
    if (config.torsoYawSteps < 0 || config.torsoYawStep < 0.0)
        throw std::runtime_error("battle player torso yaw limits must be non-negative");
}

void requirePitchLimits(const BattleLaunchConfig& config) {
    if (config.pitchUpSteps < 0 || config.pitchDownSteps < 0)
        throw std::runtime_error("battle player aim pitch limits must be non-negative");
}

}  // namespace

// Taken by value because the id and the axes are rewritten before storing. Bad order values and
// axes drop the command silently.
void queueInputCommand(BattleRuntime& runtime, InputCommand command) {
    if (command.hasOrder) {
        for (const double v : command.order.orderValues)
            if (!finite(v) || std::fabs(v) > kOrderValueLimit)
                return;
    } else if (command.combatantId == 0) {
        command.combatantId = runtime.playerId;
    }
    // An axis that is not a number cannot be clamped into meaning: the command is dropped.
    if (!finite(command.throttle) || !finite(command.turn))
        return;
    command.throttle = std::clamp(command.throttle, -1.0, 1.0);
    command.turn = std::clamp(command.turn, -1.0, 1.0);
    runtime.inputQueue.push_back(command);
}

void BattleRuntime::applyInputCommands() {
    // The index and the copy stay valid even if something called from the loop appends to the
    // queue.
    for (std::size_t k = 0; k < inputQueue.size(); ++k) {
        const InputCommand command = inputQueue[k];
        if (command.tick != tick)
            continue;
        if (command.hasOrder) {
            applyOrder(command);
            continue;
        }
        Combatant* found = findCombatant(command.combatantId);
        if (found == nullptr)
            throw std::runtime_error("battle input references unknown entity id: " +
                                     std::to_string(command.combatantId));
        applyCommand(*found, command);
    }
    // Earlier ticks go too, so a command that arrives late is dropped without effect. At tick 10,
    // one for tick 8 is discarded, one for 10 has just run and one for 12 stays.
    std::erase_if(inputQueue, [&](const InputCommand& c) { return c.tick <= tick; });
}

// An order is judged on the battle as the command map sees it: the snapshot of this moment.
void BattleRuntime::applyOrder(const InputCommand& command) {
    if (!exportSnapshot().isValidCommandOrder(command))
        return;
    Combatant* subject = findCombatant(command.order.orderSubjectId);
    if (subject == nullptr)
        return;
    // Only the running count survives from the old block. The engagement, near-point and
    // target-lost fields fall back to their defaults, so the last order's progress can't be taken
    // for this one's.
    OrderBlock orders;
    orders.orderCount = subject->orders.orderCount + 1;
    orders.order = command.order;
    orders.orderTick = tick;
    orders.aiStatus = 0;
    orders.aiStatusDetail = kAiStatusDetailOrderReceived;
    subject->orders = orders;
    // The companion starts its plan over: no target, no path, and a trigger free from now.
    ReplacementAiState& ai = subject->replacementAi;
    ai.planKind = 0;
    ai.planTargetId = 0;
    ai.planNextFireTick = tick;
    ai.targetHoldUntil = 0;
    ai.strafing = false;
    ai.strafeSide = 0;
    ai.nextStrafeSideCheck = 0;
    ai.strafePoint = Pose4{};
    ai.turnToTarget = false;
    resetReplacementMovement(ai, tick, true);
    subject->fireRequested = false;
}

void BattleRuntime::applyCommand(Combatant& c, const InputCommand& command) {
    const bool isPlayerWalker = c.id == playerId;
    // A request for the mode already in use does nothing, so repeating it keeps the zoom and the
    // angles.
    if (isPlayerWalker && command.mouseAimChange && command.mouseAimOn != c.mouseAim) {
        if (command.mouseAimOn) {
            requireYawLimits(config);
            c.mouseAim = true;
            // The step aim is turned into angles so that the torso keeps pointing where it did
            // when the mouse takes over.
            c.mouseYaw = c.aimYawSteps * config.torsoYawStep;
            c.mousePitch = pitchAngle(cockpitPitchProjection(*this, c.presetId), c.aimPitchSteps);
        } else {
            // aimYawSteps and aimPitchSteps keep the values applyAim last rounded from the angles,
            // so key aiming goes on from there.
            c.mouseAim = false;
            c.mouseYaw = 0.0;
            c.mousePitch = 0.0;
        }
        c.zoomFactor = 1;
    }
    if (isPlayerWalker && command.standUp && !isDestroyedOrDying(c))
        standUp(c);
    c.throttle = command.throttle;
    c.turn = command.turn;

    const bool locked = (c.heat.heatEnabled && c.heat.overheated) ||
                        (c.criticalEffects.valid &&
                         (c.criticalEffects.engineDestroyed || c.criticalEffects.lifeSupportDestroyed));
    // Requests latched by an earlier command are withdrawn as well. The return skips radar,
    // weapons, aim and jump, while the mouse-aim switch and standing up above still work.
    if (locked) {
        c.throttle = 0.0;
        c.turn = 0.0;
        c.fireRequested = false;
        c.groupFireRequested = false;
        c.thrusting = false;
        c.thrustHold = false;
        c.forwardThrust = false;
        return;
    }
    if (isPlayerWalker) {
        if (command.radarToggle) {
            radar.enabled = !radar.enabled;
            ++radar.changeCount;
            radar.lastChangeTick = tick;
        }
        // The toggle has run by now, so one command can switch the radar on and step its range.
        // The step runs 0, 1, 2, 3 and back to 0.
        if (command.radarRangeCycle && radar.enabled) {
            radar.rangeStep = static_cast<std::uint8_t>((radar.rangeStep + 1u) % 4u);
            radar.range = radarRangeMeters(radar.rangeStep);
            ++radar.changeCount;
            radar.lastChangeTick = tick;
        }
        if (command.targetCycle && !(c.criticalEffects.valid && !c.criticalEffects.displayVisibleA))
            cycleTarget();
    }
    // Requests are ORed so that a second command in the same tick without fire doesn't cancel the
    // first. The axes, by contrast, take the last command's value.
    c.fireRequested = c.fireRequested || command.fire;
    c.groupFireRequested = c.groupFireRequested || (command.groupFire && isPlayerWalker);
    if (command.selectWeaponId != 0) {
        for (const CombatantWeapon& w : c.weapons)
            if (w.id == command.selectWeaponId)
                c.selectedWeaponId = w.id;
    }
    if (command.weaponCycle != 0 && !c.weapons.empty()) {
        const auto n = static_cast<std::int64_t>(c.weapons.size());
        std::int64_t i = 0;
        for (std::int64_t k = 0; k < n; ++k)
            if (c.weapons[static_cast<std::size_t>(k)].id == c.selectedWeaponId)
                i = k;
        // C++ remainders keep the sign of the dividend. With 3 weapons and index 0 selected, a
        // cycle of -1 gives -1, and adding 3 selects index 2. A selected id that isn't in the list
        // counts as index 0.
        std::int64_t j = (i + command.weaponCycle) % n;
        if (j < 0)
            j += n;
        c.selectedWeaponId = c.weapons[static_cast<std::size_t>(j)].id;
    }
    if (isPlayerWalker && config.individualWeapons != 0) {
        // Changing the mode empties the group first, so a member toggle in the same command starts
        // a new group with the selected weapon.
        if (command.groupFireModeToggle) {
            c.groupFireMode = !c.groupFireMode;
            for (CombatantWeapon& w : c.weapons)
                w.groupMember = false;
        }
        if (command.groupMemberToggle) {
            for (CombatantWeapon& w : c.weapons)
                if (w.id == c.selectedWeaponId)
                    w.groupMember = !w.groupMember;
        }
    }
    refreshWeaponStatus(c);
    c.thrustHold = false;
    c.forwardThrust = false;
    applyAim(c, command);
    applyJump(c, command);
}

void BattleRuntime::applyAim(Combatant& c, const InputCommand& command) {
    if (c.mouseAim) {
        // Zoom is taken before the posture test, so it also changes while the walker is down.
        if (command.zoomFactor > 0)
            c.zoomFactor = std::min(command.zoomFactor, kMaxZoom);
        if (c.status != kStatusActive || isDestroyedOrDying(c) || c.posture.state != kPostureStanding ||
            !finite(command.mouseYawDelta) || !finite(command.mousePitchDelta))
            return;
        requirePitchLimits(config);
        requireYawLimits(config);
        const PitchProjection projection = cockpitPitchProjection(*this, c.presetId);
        const double yawLimit = config.torsoYawSteps * config.torsoYawStep;
        const double up = pitchAngle(projection, config.pitchUpSteps);
        // The downward limit is kept as a positive size and negated again in the clamp.
        const double down = -pitchAngle(projection, -static_cast<double>(config.pitchDownSteps));
        const double yaw = command.recentreYaw
                               ? 0.0
                               : command.yawSteps * config.torsoYawStep + command.mouseYawDelta + c.mouseYaw;
        c.mouseYaw = std::clamp(yaw, -yawLimit, yawLimit);
        // Key steps are added in rows and mouse movement in radians, so the pitch goes to rows and
        // back. A key press thus moves the aim by whole rows at any pitch.
        const double rows = cockpitPitchRows(*this, c.presetId, c.mousePitch) + command.pitchSteps;
        c.mousePitch = std::clamp(pitchAngle(projection, rows) + command.mousePitchDelta, -down, up);
        // The steps follow from the angle, rounded to the nearest: 0.26 at a step of 0.1 gives 3.
        // A zero step would divide by zero, so it gives 0.
        c.aimYawSteps = config.torsoYawStep > 0.0
                            ? static_cast<std::int32_t>(std::lround(c.mouseYaw / config.torsoYawStep))
                            : 0;
        c.aimPitchSteps =
            static_cast<std::int32_t>(std::lround(cockpitPitchRows(*this, c.presetId, c.mousePitch)));
        return;
    }
    if (command.yawSteps != 0) {
        // The sum is made in 64 bits so that a huge step count reaches the clamp without
        // overflowing.
        const std::int64_t wanted = static_cast<std::int64_t>(c.aimYawSteps) + command.yawSteps;
        c.aimYawSteps = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            wanted, -static_cast<std::int64_t>(config.torsoYawSteps), config.torsoYawSteps));
    }
    if (command.pitchSteps != 0) {
        requirePitchLimits(config);
        const std::int64_t wanted = static_cast<std::int64_t>(c.aimPitchSteps) + command.pitchSteps;
        c.aimPitchSteps = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            wanted, -static_cast<std::int64_t>(config.pitchDownSteps), config.pitchUpSteps));
    }
}

// Jump acts as a switch: it cuts running thrust, relights it in the air, or starts a takeoff from
// the ground.
void BattleRuntime::applyJump(Combatant& c, const InputCommand& command) {
    if (command.jump) {
        if (c.thrusting) {
            c.thrusting = false;
            c.jumpImpulseLeft = 0.0;
        } else if (c.airborne) {
            c.thrusting = true;
        } else {
            // AI flight counts its own 16-bit fuel and needs at least 501. Other walkers need the
            // full reserve, with 0.0001 of tolerance for rounding.
            const bool canTakeOff =
                c.aiFlight
                    ? !c.isImmobile() && c.jumpState == 0 && c.jumpFuel16 > kAiFlightTakeoffFuel
                    : !c.isImmobile() && c.hasJumpJets && c.jumpFuel + 0.0001 >= config.jumpFuelReserve;
            if (canTakeOff) {
                c.thrusting = true;
                if (c.position.y <= c.groundHeight + 1e-9) {
                    c.airborne = true;
                    c.jumpImpulseLeft = std::max(config.jumpImpulse, c.jumpImpulseLeft);
                    // Takeoff needs the whole reserve but spends a quarter of it: with a reserve
                    // of 4, a tank of 4 drops to 3.
                    c.jumpFuel = std::max(c.jumpFuel - config.jumpFuelReserve * 0.25, 0.0);
                    c.hardLanding = false;
                    c.landingFall = false;
                    c.landingSpeed = 0.0;
                }
            }
        }
    }
    // This also undoes a relight in the air with an empty tank, which the branch above doesn't
    // check.
    if (c.jumpFuel <= 0.0) {
        c.thrusting = false;
        c.jumpImpulseLeft = 0.0;
    }
    if (c.thrusting && c.jumpFuel > 0.0) {
        c.thrustHold = command.forwardThrust || command.liftThrust;
        c.forwardThrust = command.forwardThrust;
    }
}

}  // namespace qz::battle
