// The fixed tick of the battle and its critical-system stage.
#include <array>

#include "battle/battle_runtime.h"
#include "battle/damage_model.h"
#include "battle/status_utilities.h"

namespace qz::battle {

namespace {

// Positions of the legs in damageState.internal.
constexpr std::size_t kInternalRightLeg = 2;
constexpr std::size_t kInternalLeftLeg = 3;

// An effect from tick 100 is still listed during tick 111 and is erased at the start of tick 112.
constexpr std::uint64_t kImpactLifetimeTicks = 12;
// Field distance per unit of the target scan: a scan range of 60 reaches 300 on the field.
constexpr double kLockRangeFactor = 5.0;

// Relies on the ending results having consecutive values from kResultVictory to
// kResultUnsupported.
bool isTerminal(BattleResult result) {
    return result >= kResultVictory && result <= kResultUnsupported;
}

// A retreat or end-now request of the player for this tick; an order command never is one.
template <typename Flag>
bool playerRequests(const BattleRuntime& runtime, Flag flag) {
    for (const InputCommand& c : runtime.inputQueue)
        if (c.tick == runtime.tick && c.combatantId == runtime.playerId && !c.hasOrder && c.*flag)
            return true;
    return false;
}

// The order fixes the meaning of worsening.systemIndex: 0 sensors, 1 gyros, 2 engine, 3 life
// support.
std::array<std::uint8_t, 4> systemLevels(const CriticalSystemEffects& effects) {
    return {effects.sensorsLevel, effects.gyrosLevel, effects.engineLevel, effects.lifeSupportLevel};
}

}  // namespace

// Runs one tick: endings that cut it short, system states, input and AI, movement and collisions,
// objectives, fire, end conditions, target lock. The tick number and clock move only at the end,
// so every stage sees the same values. Once the result is terminal a call changes nothing, not
// even the clock.
void BattleRuntime::step() {
    if (isTerminal(terminalResult))
        return;
    if (!pendingEnding.started) {
        // A retreat counts only while no ending is under way. It ends the battle before anything
        // moves or fires, and the outcome carries the current tick because neither counter
        // advances on this path.
        if (playerRequests(*this, &InputCommand::retreat)) {
            BattleOutcome withdraw;
            withdraw.valid = true;
            withdraw.result = kResultWithdraw;
            withdraw.reason = "player_confirmed_retreat";
            withdraw.code = 2;
            withdraw.tick = tick;
            withdraw.elapsedMs = clockMs;
            withdraw.entityId = playerId;
            withdraw.edgeCode = 0;
            inputQueue.clear();
            commitOutcome(withdraw);
            return;
        }
    } else if (pendingEnding.commanderKilled) {
        inputQueue.clear();
        commitPendingEnding(false);
        tick += 1;
        clockMs += tickMilliseconds();
        return;
    }
    // Read before the commands are applied but used only after the fire stage, so the battle still
    // moves and fires in the tick of the request.
    const bool endRequested = playerRequests(*this, &InputCommand::endNow);

    fireEvents.clear();
    std::erase_if(impactEffects, [&](const ImpactEffect& e) {
        // The first comparison keeps an effect stamped later than the current tick and stops the
        // subtraction from going below zero.
        return !e.valid || (tick >= e.tick && tick - e.tick >= kImpactLifetimeTicks);
    });
    // Runs before input and AI, so both start from this tick's system states, with machines that
    // can't move already stopped.
    updateCriticalSystemStates();
    rollStatuses();
    applyInputCommands();
    dispatchAi();

    // Poses from before the movement, one per combatant in the same order, for resolveCollisions
    // to compare with the new ones.
    std::vector<Pose4> previous;
    previous.reserve(combatants.size());
    for (const Combatant& c : combatants)
        previous.push_back({c.position.x, c.position.y, c.position.z, c.heading});
    const std::uint64_t tickMs = tickMilliseconds();
    for (Combatant& c : combatants)
        moveCombatant(c);
    resolveCollisions(previous);
    if (Combatant* player = findCombatant(playerId))
        updateVerticalPosition(*player, false);
    // Skipping the objectives keeps a lost commander from winning by retrieval contact in the same
    // tick.
    const bool commanderLost = isPlayerCommanderLost(*this);
    if (!commanderLost)
        updateObjectives();

    // Tested again because the objective stage above can begin an ending.
    if (terminalResult == kResultInProgress) {
        fireControl();
        recordImpactEffects();
        // A second pass, so damage from this tick's fire reaches the system states before the end
        // conditions are judged.
        updateCriticalSystemStates();
        std::optional<BattleOutcome> candidate;
        // Asked again after the fire, which may have cost the commander; objective depletion is
        // then not offered as an outcome.
        if (!isPlayerCommanderLost(*this))
            candidate = evaluateObjectiveDepletion();
        evaluateEndConditions(candidate);
        commitPendingEnding(endRequested);
    }

    // Runs whatever the result, after movement and fire, so the lock is measured from final
    // positions and drops targets destroyed this tick.
    updateTargetLock();
    for (Combatant& c : combatants) {
        if (c.orders.orderCount > 0 && (c.status != kStatusActive || isDestroyedOrDying(c))) {
            c.orders.aiStatus = kAiStatusInactive;
            c.orders.aiStatusDetail = kAiStatusDetailInactive;
        }
    }
    tick += 1;
    clockMs += tickMs;
}

// Mode 2 follows the objective and mode 1 a combatant. Any failed condition, including a missing
// player, resets the mode to 0, so a target that comes back into range is not locked again by
// itself.
void BattleRuntime::updateTargetLock() {
    if (targetScan.mode == 0) {
        targetScan.distance = 0.0;
        return;
    }
    const double lockRange = static_cast<double>(targetScan.range) * kLockRangeFactor;
    const Combatant* player = findCombatant(playerId);
    std::optional<double> distance;
    if (player != nullptr && targetScan.mode == 2) {
        const double d = horizontalDistance(player->position.x, player->position.z, objective.position.x,
                                            objective.position.z);
        if (objective.active && objective.model.placed && !objective.depleted && d <= lockRange)
            distance = d;
    } else if (player != nullptr && targetScan.mode == 1) {
        const Combatant* target = findCombatant(targetScan.targetId);
        if (target != nullptr && target->id != playerId && target->status == kStatusActive &&
            !isDestroyedOrDying(*target) && target->identity.team <= kTeamOpposing) {
            const double d = horizontalDistance(player->position.x, player->position.z, target->position.x,
                                                target->position.z);
            if (d <= lockRange)
                distance = d;
        }
    }
    if (distance) {
        // Back to scan units: a target 150 away on the field is stored as 30.
        targetScan.distance = *distance / kLockRangeFactor;
    } else {
        targetScan.mode = 0;
        targetScan.targetId = 0;
        targetScan.distance = 0.0;
    }
}

// Outside the replacement behaviour mode none of this runs: no escapes, no retrieval contact and
// no sprint check.
void BattleRuntime::updateObjectives() {
    if (config.behaviourMode != kBehaviourReplacement || terminalResult != kResultInProgress)
        return;
    const BattlefieldBoundary& b = config.boundary;
    for (Combatant& c : combatants) {
        if (c.id == playerId || c.identity.team > kTeamOpposing || c.status != kStatusActive ||
            !c.replacementAi.retreating)
            continue;
        // A position exactly on a bound is still inside. The clampedThisTick test below covers a
        // unit that was held at the edge and so never gets past it.
        const bool outside = b.active != 0 && b.passive == 0 &&
                             (c.position.x < b.minX || c.position.x > b.maxX || c.position.z < b.minZ ||
                              c.position.z > b.maxZ);
        if (!outside && !c.clampedThisTick)
            continue;
        // Leaving the active status keeps the unit from being handled again next tick; the plan
        // and speeds are cleared so that it neither acts nor drifts on.
        c.status = kStatusEscaped;
        c.replacementAi.planKind = 0;
        c.replacementAi.planTargetId = 0;
        c.replacementAi.plannedWeaponId = 0;
        c.throttle = 0.0;
        c.turn = 0.0;
        c.targetSpeed = 0.0;
        c.speed = 0.0;
    }
    const Combatant* player = findCombatant(playerId);
    if (retrievalContact.active && retrievalContact.phase == 1 && player != nullptr && player->isPlayer &&
        player->identity.team == kTeamPlayer && player->status == kStatusActive &&
        !isDestroyedOrDying(*player) &&
        horizontalDistance(player->position.x, player->position.z, retrievalContact.point.x,
                           retrievalContact.point.z) <= retrievalContact.radius) {
        // Phase 2 fails the test above, so the contact happens once.
        retrievalContact.phase = 2;
        retrievalContact.contactEntityId = playerId;
        retrievalContact.contactTick = tick + 1;
        BattleOutcome contact;
        contact.valid = true;
        contact.result = kResultVictory;
        contact.reason = "retrieval_structure_contact";
        contact.code = 0;
        // Stamped with the values the counters have after this step: contact during tick 40 is
        // recorded as tick 41, and the clock is moved on likewise.
        contact.tick = tick + 1;
        contact.elapsedMs = clockMs + tickMilliseconds();
        contact.entityId = playerId;
        beginMissionEnding(contact, true);
        return;
    }
    checkSprintEscape();
}

// Recomputes each combatant's critical effects from its damage, records systems that got worse,
// and stops or destroys machines accordingly. step calls it twice a tick, before input and after
// fire.
void BattleRuntime::updateCriticalSystemStates() {
    for (Combatant& c : combatants) {
        const CriticalSystemEffects effects =
            criticalSystemEffects(c.damageState, clockMs, config.criticalEffects != 0);
        // Both states must be valid, so the first valid result only sets the baseline and is not
        // taken for a worsening.
        if (effects.valid && c.criticalEffects.valid) {
            const std::array<std::uint8_t, 4> before = systemLevels(c.criticalEffects);
            const std::array<std::uint8_t, 4> after = systemLevels(effects);
            for (std::size_t i = 0; i < before.size(); ++i) {
                if (after[i] <= before[i])
                    continue;
                // Counts systems, not levels, and the record keeps the last one. Sensors going 0
                // to 1 and engine 1 to 3 add two, and leave index 2 with levels 1 and 3.
                ++c.worseningCount;
                c.worsening.worsening = true;
                c.worsening.countCopy = c.worseningCount;
                c.worsening.lastWorseningTick = tick;
                c.worsening.systemIndex = static_cast<std::uint8_t>(i);
                c.worsening.oldLevel = before[i];
                c.worsening.newLevel = after[i];
            }
        }
        // Stored only after the comparison, which needs the old levels.
        c.criticalEffects = effects;
        if (effects.valid && effects.lifeSupportDestroyed)
            c.status = kStatusDestroyed;
        c.markDestroyed();

        const bool legLost = c.damageState.valid && (c.damageState.internal[kInternalLeftLeg].current == 0 ||
                                                     c.damageState.internal[kInternalRightLeg].current == 0);
        // Any single cause is enough to halt the machine. Thrust and the remaining jump impulse
        // are cleared along with the speeds, so a jump does not carry on.
        if (legLost || c.posture.state != kPostureStanding || c.status == kStatusDestroyed ||
            (c.heat.heatEnabled && c.heat.overheated) || (effects.valid && effects.immobilised)) {
            c.throttle = 0.0;
            c.turn = 0.0;
            c.targetSpeed = 0.0;
            c.speed = 0.0;
            c.thrusting = false;
            c.thrustHold = false;
            c.forwardThrust = false;
            c.jumpImpulseLeft = 0.0;
        }
        if (effects.valid) {
            // Only the player's sensors matter, as the scan is the player's. At level 3 the lock
            // is dropped on each pass.
            if (c.isPlayer && effects.sensorsLevel == 3) {
                targetScan.mode = 0;
                targetScan.targetId = 0;
                targetScan.distance = 0.0;
            }
            refreshWeaponStatus(c);
        } else if (c.heat.heatEnabled) {
            refreshWeaponStatus(c);
        }
    }
}

}  // namespace qz::battle
