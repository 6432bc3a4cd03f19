// The movement step of the tick, one walker at a time: the player's posture, the AI flight, speed
// from the throttle, heading from the turn, the new position on the ground plane, the battlefield
// edges and the layout's bounds, the vertical motion, and the walk-animation clock.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "battle/battle_runtime.h"
#include "gamedata/battle_math.h"
#include "mechs/chassis_combat_tables.h"

namespace qz::battle {

namespace {

// Speeds and turns up to this size count as standing still for the animation clock.
constexpr double kStill = 1e-4;
// A full turn on the spot runs the walk clock at a quarter rate: a 100 ms tick adds 25 ms.
constexpr double kTurnShare = 0.25;
constexpr std::size_t kCriticalLeftLegActuator = 7;
constexpr std::size_t kCriticalRightLegActuator = 8;

// The old-rule pipelines drive this walker by its slot speed.
double slotRatio(const Combatant& c) {
    const OriginalLiveObject& o = c.liveObject;
    // -1 means the slot does not drive this walker. advanceAnimationClock tests the sign, so the
    // value must stay negative.
    if (!(o.valid && o.moved && o.moveCount > 0 && o.speed != 0))
        return -1.0;
    const std::int32_t rating = mech3d::mechMobilityPreset(c.presetId).speedRating;
    if (rating <= 0)
        return -1.0;
    // The sign of the slot speed is dropped: -30 against a rating of 60 gives 0.5.
    return std::min(std::fabs(static_cast<double>(o.speed)) / rating, 1.0);
}

void advanceSpeed(Combatant& c, const BattleLaunchConfig& config, double t) {
    if (c.isImmobile()) {
        c.targetSpeed = 0.0;
        c.speed = 0.0;
        return;
    }
    if (c.airborne || c.thrusting) {
        // Off the ground the throttle is ignored and the walker keeps its speed. Forward thrust
        // adds to it only with fuel left and no backward motion.
        c.targetSpeed = c.speed;
        if (c.thrusting && c.forwardThrust && c.jumpFuel > 0.0 && c.speed >= 0.0) {
            c.speed = std::min(c.speed + t * config.forwardJumpAcceleration, c.maxForwardSpeed);
            c.targetSpeed = c.speed;
        }
        return;
    }
    const double factor = c.criticalEffects.valid ? c.criticalEffects.speedFactor : 1.0;
    // maxReverseSpeed is a positive magnitude; the throttle brings the sign, so -0.5 with 30 gives
    // -15.
    const double target = factor * c.throttle * (c.throttle >= 0.0 ? c.maxForwardSpeed : c.maxReverseSpeed);
    if (!(config.acceleration > 0.0) || !(config.deceleration > 0.0))
        throw std::runtime_error("battle movement acceleration/deceleration must be positive");
    // Slowing down and reversing use the deceleration rate. Going from 10 towards -5 at 20 a
    // second, a 0.1 s step takes off 2 and gives 8.
    const bool opposite = (c.speed > 0.0 && target < 0.0) || (c.speed < 0.0 && target > 0.0);
    const double rate =
        (opposite || std::fabs(c.speed) > std::fabs(target)) ? config.deceleration : config.acceleration;
    // The clamp to the target stops a long step from overshooting and swinging back on the next
    // tick.
    if (target > c.speed)
        c.speed = std::min(target, c.speed + rate * t);
    else if (target < c.speed)
        c.speed = std::max(target, c.speed - rate * t);
    c.targetSpeed = target;
}

void advanceAnimationClock(Combatant& c, std::uint64_t tickMs) {
    // Must precede the status test, which would reset the clock of a walker that is no longer
    // active.
    if (c.deathAnimation) {
        c.animationClockMs = std::min(c.animationClockMs + tickMs, c.deathAnimationTicks());
        return;
    }
    if (c.status != kStatusActive || c.posture.state != kPostureStanding || c.airborne) {
        c.animationClockMs = 0;
        return;
    }
    const double slot = slotRatio(c);
    const double s = std::fabs(c.speed);
    double speedRatio = 0.0;
    if (s <= kStill) {
        // A walker standing still keeps its clock running while it turns or its slot drives it;
        // otherwise the cycle restarts at 0.
        if (std::fabs(c.turn) <= kStill && slot < 0.0) {
            c.animationClockMs = 0;
            return;
        }
    } else {
        const double maximum = c.speed < 0.0 ? c.maxReverseSpeed : c.maxForwardSpeed;
        if (!(maximum > 0.0))
            throw std::runtime_error("battle movement max speeds must be positive");
        speedRatio = std::min(s / maximum, 1.0);
    }
    const double turnRatio = std::fabs(c.turn) > kStill ? std::min(std::fabs(c.turn), 1.0) * kTurnShare : 0.0;
    // The largest ratio wins and they are not added: half speed with a full turn gives 0.5, or 50
    // ms of a 100 ms tick.
    const double ratio = std::max(std::max(slot, 0.0), std::max(turnRatio, speedRatio));
    c.animationClockMs += static_cast<std::uint64_t>(std::llround(static_cast<double>(tickMs) * ratio));
}

}  // namespace

void BattleRuntime::moveCombatant(Combatant& c) {
    const double t = config.tickSeconds;
    const std::uint64_t tickMs = tickMilliseconds();
    // The player's posture advances before the fall test below, so that test sees this tick's
    // posture.
    if (c.id == playerId)
        c.posture.tick(tick);
    if (c.status == kStatusActive && c.damageState.valid &&
        isDisabledByFall(c.posture, c.damageState.criticals[kCriticalLeftLegActuator].current,
                         c.damageState.criticals[kCriticalRightLegActuator].current))
        c.status = kStatusDisabled;

    // When the jump update returns true the step ends here, with no ground movement, edge test or
    // animation advance.
    if (updateJumpJets(c))
        return;

    // Clearing the throttle makes a fallen walker that can still move on the ground brake to a
    // stop through advanceSpeed.
    if (c.posture.state != kPostureStanding) {
        c.throttle = 0.0;
        c.turn = 0.0;
        c.thrusting = false;
        c.thrustHold = false;
        c.forwardThrust = false;
    }
    c.turn = std::clamp(c.turn, -1.0, 1.0);
    c.throttle = std::clamp(c.throttle, -1.0, 1.0);
    advanceSpeed(c, config, t);

    // Heading changes first, so this tick's move already follows the new direction. Heading 0
    // points along +z.
    c.heading += c.turn * config.turnRate * t;
    // Pitch is 65536 to the turn. At 8192, or 45 degrees, the ground-plane step shrinks to about
    // 0.71 of its length.
    const double slope = qz::battlemath::cos(c.terrainPitch * 2.0 * std::numbers::pi / 65536.0);
    c.position.x += qz::battlemath::sin(c.heading) * c.speed * t * slope;
    c.position.z += qz::battlemath::cos(c.heading) * c.speed * t * slope;

    // Runs before the clamp, so the exit test sees where the player really went and not the
    // position pulled back inside.
    if (c.id == playerId)
        evaluateBoundaryExit();
    c.clampedThisTick = config.auxSwitch1 != 0 && terrainLayout.clampPosition(c.position);

    updateVerticalMotion(c);
    advanceAnimationClock(c, tickMs);
}

}  // namespace qz::battle
