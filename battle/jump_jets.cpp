// Jumps: the AI flight of the old rules, stepped in 0.1 s sub-steps before a walker moves, and the
// vertical motion of every other walker after it has moved: impulse, sustained thrust and fuel,
// gravity and the landing.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "battle/battle_runtime.h"
#include "battle/jump_rules.h"
#include "battle/walker_collision.h"
#include "gamedata/battle_math.h"
#include "mechs/chassis_combat_tables.h"

namespace qz::battle {

namespace {

// Two flight models share the walker's position, fuel and thrust flags. updateJumpJets drives AI
// flight through ground, takeoff, flight and landing in fixed sub-steps, using 16-bit speeds in
// 512ths of a cell; the free functions above it hold its arithmetic and touch no walker. It
// returns true when it has handled the walker itself, in which case ordinary movement is skipped.
// updateVerticalMotion integrates the other walkers in seconds and world units, after they have
// moved sideways. In both models a landing without two sound legs makes an AI walker fall.
constexpr double kSubstepSeconds = 0.1;
// Repeated subtraction can leave a whole sub-step just short: 0.3 minus 0.1 twice gives
// 0.09999999999999998, which must still count.
constexpr double kSubstepSlack = 1e-12;
constexpr double kGroundSlack = 1e-9;
constexpr std::int32_t kMaxTurnStep = 364;
constexpr std::int64_t kClimbCeiling = 4000;
constexpr std::int16_t kTakeoffFuel = 500;
constexpr std::int16_t kLaunchFuel = 100;
constexpr std::uint8_t kTakeoffSteps = 5;
constexpr std::uint8_t kTakeoffPhase = 2;
constexpr std::uint8_t kTakeoffPhaseSteps = 7;
constexpr std::uint8_t kLandingPhase = 6;
constexpr std::uint8_t kLandingSteps = 4;
constexpr std::uint8_t kReasonRandom = 1;
constexpr std::uint8_t kReasonRequested = 2;
constexpr std::uint16_t kTakeoffRollBound = 25;
constexpr std::size_t kInternalRightLeg = 2;
constexpr std::size_t kInternalLeftLeg = 3;

// Keeps the low 16 bits, so values wrap rather than saturate: 40000 becomes -25536.
std::int16_t to16(std::int64_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xffffu));
}

// An angle in 65536ths of a turn after wrapping it into -pi..pi; pi itself gives 32768.
std::int64_t angle16(double radians) {
    // A quarter turn gives 16384.
    const double value = std::remainder(radians, 2.0 * std::numbers::pi) * 65536.0 / (2.0 * std::numbers::pi);
    return std::isfinite(value) ? std::llround(value) : 0;
}

std::uint16_t leftLegOf(const Combatant& c) {
    return c.damageState.internal[kInternalLeftLeg].current;
}

std::uint16_t rightLegOf(const Combatant& c) {
    return c.damageState.internal[kInternalRightLeg].current;
}

// Without a valid damage state, neither leg counts as lost.
bool legLost(const Combatant& c) {
    return c.damageState.valid && (leftLegOf(c) == 0 || rightLegOf(c) == 0);
}

bool overheated(const Combatant& c) {
    return c.heat.heatEnabled && c.heat.overheated;
}

bool immobilisedBySystems(const Combatant& c) {
    return c.criticalEffects.valid && c.criticalEffects.immobilised;
}

}  // namespace

// Works out one sub-step from the input alone: the turn towards the bearing, then either a fall or
// powered flight. The acceleration must be positive because the fuel reserve is divided by it.
FlightOutput aiFlightStep(const FlightInput& in) {
    if (in.originalJumpAcceleration <= 0)
        throw std::invalid_argument("AI flight requires original jump acceleration");
    FlightOutput out;
    out.verticalSpeed = in.verticalSpeed;
    out.forwardSpeed = in.forwardSpeed;
    out.turnRate = in.turnRate;
    out.fuel = in.fuel;
    // Wrapping the difference picks the shorter way round. From heading 32000 to bearing -32000
    // the difference is -64000, which wraps to 1536, a small positive turn.
    const std::int32_t diff = to16(in.bearing - in.heading);
    const std::int32_t magnitude = diff == -32768 ? 32767 : std::abs(diff);
    // The old rate is replaced, not added to. The limit of 364 is about 2 degrees per sub-step,
    // and smaller differences are closed in one go.
    out.turnRate = to16(std::min(magnitude, kMaxTurnStep) * (diff > 0 ? 1 : -1));

    const std::int64_t heightSteps =
        in.height >= 0 ? in.height / 32 : -((-in.height + 31) / 32);  // floor(height / 32)
    // The fuel needed to keep thrusting rises with height. At height 3200 with acceleration 10
    // this is 100 / 10 = 10, so thrust stops below 110 fuel.
    const std::int64_t e = heightSteps / in.originalJumpAcceleration;
    // A walker with no jets also ends up here, since 0 lost equals 0 fitted.
    const bool cannot =
        in.legsCode == -1 || in.leftLeg == 0 || in.rightLeg == 0 || in.jetsLost == in.jumpJetCount;
    std::int32_t vertical = out.verticalSpeed;
    std::int32_t forward = out.forwardSpeed;
    std::int32_t fuel = out.fuel;
    if (in.noThrust != 0 || fuel < to16(e + 100) || cannot) {
        std::int32_t target = 0;
        // Over an obstacle the walker still gains forward speed and its sinking is slowed, which
        // carries it clear. Otherwise forward speed is cut and it sinks freely until it passes -16
        // times the capacity, for example -320 at capacity 20.
        if (in.blocked != 0) {
            if (forward + 2 < in.jumpCapacity) {
                forward += 2;
                fuel -= 2;
            }
        } else {
            target = -16 * in.jumpCapacity;
            forward = 0;
        }
        if (vertical < target)
            vertical += in.originalJumpAcceleration;
    } else {
        // Forward thrust works only above height 0. The flags add up to 8 for forward, 12 for
        // climb and 20 for both, and updateJumpJets tells them apart by these sums. Using both
        // costs 4 fuel.
        if (in.height > 0 && forward + 2 < in.jumpCapacity) {
            forward += 2;
            fuel -= 2;
            out.flags = 8;
        }
        if (in.height < kClimbCeiling && vertical + in.originalJumpAcceleration < in.jumpCapacity) {
            vertical += in.originalJumpAcceleration;
            out.flags += 12;
            fuel -= 2;
        }
    }
    out.verticalSpeed = to16(vertical);
    out.forwardSpeed = to16(forward);
    out.fuel = to16(std::max(fuel, 0));
    return out;
}

// Drag and gravity for one sub-step: a turn rate of 364 drops to 236, forward speed loses 1 and
// vertical speed loses 3. Forward thrust of 2 therefore nets a gain of 1.
void flightDecay(std::int16_t& verticalSpeed, std::int16_t& forwardSpeed, std::int16_t& turnRate) {
    if (std::abs(static_cast<std::int32_t>(turnRate)) < 128)
        turnRate = 0;
    else
        turnRate = to16(turnRate > 0 ? turnRate - 128 : turnRate + 128);
    if (forwardSpeed > 0)
        --forwardSpeed;
    else if (forwardSpeed < 0)
        ++forwardSpeed;
    verticalSpeed = to16(static_cast<std::int32_t>(verticalSpeed) - 3);
}

std::int16_t jumpFuelStep(std::int16_t fuel, bool flying) {
    // Fuel that 2 more units would push past full stays as it is, so a tank one short of full is
    // never topped up.
    if (flying || fuel >= kAiFlightFuelFull || fuel + 2 > kAiFlightFuelFull)
        return fuel;
    return static_cast<std::int16_t>(fuel + 2);
}

// The distance is in 512ths of a cell, so 5001 is just under 10 cells. Equal jet counts rule out
// both a walker without jets and one that has lost them all.
bool takeoffRollAllowed(std::int32_t jumpJetCount, std::int32_t jetsLost, std::int32_t legsCode,
                        std::int32_t gyroHits, std::int16_t fuel, std::int64_t distance) {
    return jumpJetCount != jetsLost && legsCode > 0 && gyroHits <= 1 && fuel > kTakeoffFuel &&
           distance >= 5001;
}

// A blocked path lowers the distance needed to just over 2000, about 4 cells. The overheating
// tested is the player's, not that of the walker taking off.
bool takeoffRequested(bool pathBlocked, std::int32_t moveCode, std::int32_t jumpJetCount,
                      bool playerOverheated, std::int16_t fuel, std::int64_t distance) {
    return pathBlocked && moveCode != 2 && moveCode != 6 && jumpJetCount != 0 && !playerOverheated &&
           fuel > kTakeoffFuel && distance > 2000;
}

bool isHardLanding16(std::int16_t verticalSpeed) {
    return verticalSpeed < -100;
}

std::int32_t landingSeverity(std::int32_t disabledCode, std::uint16_t leftLeg, std::uint16_t rightLeg) {
    return disabledCode != -1 && leftLeg != 0 && rightLeg != 0 ? kLandingKeepsFooting : kLandingFalls;
}

// Rolls 0 to 3 give 3 to 6 points.
std::int32_t landingDamage(std::uint16_t roll) {
    if (roll > 3)
        throw std::invalid_argument("landing roll outside original R(4)");
    return 3 + roll;
}

bool BattleRuntime::updateJumpJets(Combatant& c) {
    if (!c.aiFlight)
        return false;
    c.flightFlagsSum = 0;
    const mech3d::MechMobilityPreset mobility = mech3d::mechMobilityPreset(c.presetId);
    const CriticalSystemState& jets = c.damageState.criticals[kCriticalJumpJets];
    const std::int32_t jetsLost =
        static_cast<std::int32_t>(jets.maximum) - static_cast<std::int32_t>(jets.current);
    // Takes only the values 1 and -1; a walker that isn't active counts as having no use of its
    // legs.
    const std::int32_t legsCode =
        c.status == kStatusActive && leftLegOf(c) != 0 && rightLegOf(c) != 0 ? 1 : -1;
    // airborne is left alone, so a walker destroyed in mid-flight still counts as being in the
    // air.
    if (isDestroyedOrDying(c)) {
        c.jumpState = kJumpStateGround;
        c.jumpPhase = 0;
        return false;
    }
    // Losing its footing cancels a takeoff or landing, but a flight goes on.
    if (c.posture.state != kPostureStanding && c.jumpState != kJumpStateFlight) {
        c.jumpState = kJumpStateGround;
        c.jumpPhase = 0;
    }
    const double scale = config.cellSize / 512.0;
    const Combatant* player = findCombatant(playerId);
    const bool playerOverheated = player != nullptr && overheated(*player);

    // Once true it stays true for the tick, so a walker that lands and returns to ground in this
    // call is still handled here.
    bool handled = c.jumpState != kJumpStateGround;
    // Time left over is carried to the next tick: a 0.25 s tick runs two sub-steps and keeps 0.05
    // s.
    double acc = c.flightSubstepSeconds + config.tickSeconds;
    while (acc + kSubstepSlack >= kSubstepSeconds) {
        acc -= kSubstepSeconds;
        c.jumpFuel16 = jumpFuelStep(c.jumpFuel16, c.jumpState == kJumpStateFlight);
        switch (c.jumpState) {
            case kJumpStateGround: {
                const bool mayTakeOff = c.replacementAi.aiActive && c.aiMoveIntent && !c.airborne &&
                                        !legLost(c) && c.posture.state == kPostureStanding &&
                                        c.status == kStatusActive && !overheated(c) &&
                                        !immobilisedBySystems(c);
                if (!mayTakeOff)
                    break;
                const double away =
                    horizontalDistance(c.position.x, c.position.z, c.aiDestination.x, c.aiDestination.z) /
                    scale;
                // Converting NaN or an oversized double to an integer is undefined. NaN becomes 0,
                // which fails both takeoff distances.
                const std::int64_t distance =
                    std::isnan(away) ? 0 : static_cast<std::int64_t>(std::clamp(away, 0.0, 2147483647.0));
                bool randomTakeoff = false;
                if (takeoffRollAllowed(mobility.jumpJetCount, jetsLost, legsCode,
                                       c.damageState.criticals[kCriticalGyros].hits, c.jumpFuel16,
                                       distance)) {
                    // The roll is drawn even when a blocked path will decide the takeoff. Moving
                    // it after that test would change later draws from the shared generator.
                    ++c.takeoffRolls;
                    c.lastTakeoffRoll = static_cast<std::uint8_t>(rng.draw(kTakeoffRollBound));
                    randomTakeoff = c.lastTakeoffRoll == 0;
                }
                std::uint8_t reason = 0;
                if (takeoffRequested(c.aiPathBlocked, c.aiMoveCode, mobility.jumpJetCount, playerOverheated,
                                     c.jumpFuel16, distance))
                    reason = kReasonRequested;
                else if (randomTakeoff)
                    reason = kReasonRandom;
                if (reason == 0)
                    break;
                c.jumpState = kJumpStateTakeoff;
                c.jumpPhase = kTakeoffPhase;
                c.jumpPhaseCounter = 0;
                c.takeoffReason = reason;
                c.landingSpeed = 0.0;
                c.hardLanding = false;
                c.landingFall = false;
                handled = true;
                break;
            }
            case kJumpStateTakeoff: {
                // The conditions are checked again at each sub-step, because damage, heat or a new
                // plan can end the takeoff before lift-off.
                if (legLost(c) || c.posture.state != kPostureStanding || c.status == kStatusDestroyed ||
                    overheated(c) || immobilisedBySystems(c) || legsCode < 0 || !c.aiMoveIntent) {
                    c.jumpState = kJumpStateGround;
                    c.jumpPhase = 0;
                    break;
                }
                // Lift-off comes on the fifth count, half a second into the takeoff.
                if (++c.jumpPhaseCounter < kTakeoffSteps)
                    break;
                ++c.takeoffs;
                c.jumpState = kJumpStateFlight;
                c.jumpFuel16 = to16(c.jumpFuel16 - kLaunchFuel);
                c.forwardSpeed16 = to16(mobility.jumpCapacity);
                // Launch sets the speeds but leaves the position to the next sub-step. With
                // capacity 20, the decay below turns forward 20 and vertical 40 into 19 and 37.
                c.verticalSpeed16 = to16(2 * static_cast<std::int64_t>(mobility.jumpCapacity));
                c.airborne = true;
                flightDecay(c.verticalSpeed16, c.forwardSpeed16, c.turnRate16);
                break;
            }
            case kJumpStateFlight: {
                FlightInput in;
                in.originalJumpAcceleration = mobility.originalJumpAcceleration;
                in.jumpCapacity = mobility.jumpCapacity;
                const double height = c.position.y / scale;
                in.height = std::isfinite(height) ? std::llround(std::clamp(height, -1.0e15, 1.0e15)) : 0;
                in.verticalSpeed = c.verticalSpeed16;
                in.forwardSpeed = c.forwardSpeed16;
                in.turnRate = c.turnRate16;
                in.fuel = c.jumpFuel16;
                in.legsCode = legsCode;
                in.leftLeg = leftLegOf(c);
                in.rightLeg = rightLegOf(c);
                in.jumpJetCount = mobility.jumpJetCount;
                in.jetsLost = jetsLost;
                // With no will to move, too much heat or a dead engine or life support, the walker
                // stops thrusting and comes down.
                in.noThrust = (!c.aiMoveIntent || overheated(c) ||
                               (c.criticalEffects.valid && (c.criticalEffects.engineDestroyed ||
                                                            c.criticalEffects.lifeSupportDestroyed)))
                                  ? 2
                                  : 0;
                in.blocked =
                    firstFootprintContact(config.objectCollision, c.position, c.collisionRadius, nullptr) ? 2
                                                                                                          : 0;
                in.heading = angle16(c.heading);
                in.bearing = angle16(qz::battlemath::atan2(c.aiDestination.x - c.position.x,
                                                           c.aiDestination.z - c.position.z));
                const FlightOutput out = aiFlightStep(in);
                c.flightFlagsSum += out.flags;
                c.verticalSpeed16 = out.verticalSpeed;
                c.forwardSpeed16 = out.forwardSpeed;
                c.turnRate16 = out.turnRate;
                c.jumpFuel16 = out.fuel;
                c.thrustHold = out.flags != 0;
                c.forwardThrust = out.flags == 8 || out.flags == 20;
                // The turn comes before the move, so the step already follows the new heading.
                // Heading 0 points along z, which matches the atan2 argument order used for the
                // bearing.
                c.heading += c.turnRate16 * 2.0 * std::numbers::pi / 65536.0;
                c.position.x += qz::battlemath::sin(c.heading) * c.forwardSpeed16 * scale;
                c.position.z += qz::battlemath::cos(c.heading) * c.forwardSpeed16 * scale;
                c.position.y += c.verticalSpeed16 * scale;
                // The counter runs on from takeoff without a reset: lift-off leaves it at 5, so
                // the takeoff phase ends on the second flight sub-step, at 7.
                if (c.jumpPhase == kTakeoffPhase && ++c.jumpPhaseCounter >= kTakeoffPhaseSteps) {
                    c.jumpPhase = 0;
                    c.jumpPhaseCounter = 0;
                }
                if (c.position.y < 0.0) {
                    // Read before the speed is cleared below. Dividing by the sub-step turns
                    // distance per sub-step into distance per second.
                    c.landingSpeed = std::max(-c.verticalSpeed16 * scale / kSubstepSeconds, 0.0);
                    c.hardLanding = isHardLanding16(c.verticalSpeed16);
                    c.position.y = 0.0;
                    c.airborne = false;
                    c.verticalSpeed16 = 0;
                    // The legs decide the fall; a hard landing alone doesn't cause one.
                    c.landingFall = landingSeverity(legsCode, leftLegOf(c), rightLegOf(c)) == kLandingFalls;
                    ++c.landings;
                    c.jumpState = kJumpStateLanding;
                    c.jumpPhase = kLandingPhase;
                    c.jumpPhaseCounter = 0;
                    // A fall skips the landing phase because the posture takes over from here.
                    if (c.landingFall) {
                        c.posture.startFall(tick);
                        c.jumpState = kJumpStateGround;
                        c.jumpPhase = 0;
                    }
                } else {
                    flightDecay(c.verticalSpeed16, c.forwardSpeed16, c.turnRate16);
                }
                break;
            }
            case kJumpStateLanding:
                if (++c.jumpPhaseCounter >= kLandingSteps) {
                    c.jumpState = kJumpStateGround;
                    c.jumpPhase = 0;
                    c.jumpPhaseCounter = 0;
                }
                break;
            default:
                break;
        }
        // Tested after each sub-step, since one tick can move the player's walker several times.
        if (handled && c.id == playerId)
            evaluateBoundaryExit();
    }
    // The slack can leave a tiny negative remainder, which mustn't carry over.
    c.flightSubstepSeconds = std::max(acc, 0.0);
    // The 16-bit fuel is the real store and this is its scaled copy, so a direct change to
    // jumpFuel doesn't last for an AI flier.
    c.jumpFuel = c.jumpFuel16 * c.maxJumpFuel / kAiFlightFuelFull;
    // For AI flight this means being in the air, even when no jet burns; thrustHold shows whether
    // one does.
    c.thrusting = c.jumpState == kJumpStateFlight;
    if (!c.thrusting) {
        c.thrustHold = false;
        c.forwardThrust = false;
    }
    c.jumpImpulseLeft = 0.0;
    // Fills in what the skipped movement step would have set. Speeds are zero during takeoff and
    // landing, when the walker stands still.
    if (handled) {
        c.speed = c.thrusting ? c.forwardSpeed16 * scale / kSubstepSeconds : 0.0;
        c.targetSpeed = c.speed;
        c.verticalSpeed = c.thrusting ? c.verticalSpeed16 * scale / kSubstepSeconds : 0.0;
        c.turn = 0.0;
        c.throttle = 0.0;
        c.animationClockMs = 0;
        // The movement step that sets the clamp flag is skipped for this walker.
        c.clampedThisTick = config.auxSwitch1 != 0 && terrainLayout.clampPosition(c.position);
    }
    return handled;
}

void BattleRuntime::updateVerticalMotion(Combatant& c) {
    const double t = config.tickSeconds;
    const TerrainQuery contact = oldGameCoordinates(*this, c);
    // Without usable terrain the ground is taken as height 0.
    const double ground =
        isUsableTerrainContact(contact) ? contact.scaledGround * (config.cellSize / 512.0) : 0.0;
    // A grounded walker whose live object has moved keeps its height; it only stops and refuels.
    const bool slotHeld = c.id != playerId && c.liveObject.valid && c.liveObject.moved &&
                          c.liveObject.moveCount > 0 && !c.airborne && !c.thrusting;
    const auto refuel = [&] {
        // AI fliers refuel through jumpFuelStep, and adding here would count it twice.
        if (c.aiFlight)
            return;
        c.jumpFuel = c.hasJumpJets ? std::min(c.jumpFuel + t * config.jumpFuelRegenRate, c.maxJumpFuel) : 0.0;
    };
    if (slotHeld) {
        c.verticalSpeed = 0.0;
        c.jumpImpulseLeft = 0.0;
        c.thrustHold = false;
        c.forwardThrust = false;
        refuel();
        return;
    }
    // The test uses the stored ground height, but the walker is then set on the height just
    // queried. It can thus follow a slope down without becoming airborne.
    if (!c.airborne && !c.thrusting && c.position.y <= c.groundHeight + kGroundSlack) {
        c.position.y = ground;
        c.verticalSpeed = 0.0;
        c.jumpImpulseLeft = 0.0;
        c.forwardThrust = false;
        c.airborne = false;
        c.thrustHold = false;
        refuel();
        return;
    }

    double thrustSeconds = 0.0;
    if (c.thrusting) {
        // Saved before the impulse raises thrustHold, or each impulse tick would add sustained
        // thrust that wasn't asked for.
        const bool held = c.thrustHold;
        if (c.jumpImpulseLeft > 0.0 && c.jumpFuel > 0.0) {
            const double rate = config.jumpImpulse / std::max(config.jumpImpulseSeconds, 0.001);
            // The last slice may be shorter than the tick. An impulse of 6 over 0.5 s gives 12 per
            // second; with 0.6 left and a 0.1 s tick, 0.6 is added and only 0.05 s of fuel is
            // burned.
            const double add = std::min(t * rate, c.jumpImpulseLeft);
            c.verticalSpeed += add;
            c.jumpImpulseLeft -= add;
            thrustSeconds = add / rate;
            c.thrustHold = true;  // an impulse holds the thrust while it lasts
        }
        if (held && c.jumpFuel > 0.0) {
            c.verticalSpeed += t * config.sustainedThrust;
            // Impulse and held thrust in one tick are both charged, up to twice the tick.
            thrustSeconds += t;
        }
    }
    if (thrustSeconds > 0.0) {
        c.jumpFuel = std::max(0.0, c.jumpFuel - thrustSeconds * config.jumpFuelBurnRate);
        // The exact comparison works because the max above returns exactly 0 once the fuel runs
        // out.
        if (c.jumpFuel == 0.0) {
            c.thrusting = false;
            c.jumpImpulseLeft = 0.0;
        }
    }
    // Gravity goes in before the position step, so the move uses the new speed.
    c.verticalSpeed -= t * config.gravity;
    c.position.y += t * c.verticalSpeed;
    c.airborne = true;
    if (!(ground >= c.position.y))
        return;

    const bool isPlayerWalker = c.id == playerId;
    c.landingSpeed = std::max(-c.verticalSpeed, 0.0);
    c.hardLanding = c.landingSpeed > config.hardLandingSpeed;
    // Two rules meet here: an AI walker falls when it is disabled or lacks a leg, however gently
    // it lands, while for the player the landing speed decides and applyHardLanding takes the
    // consequences.
    const bool falls = !isPlayerWalker && landingSeverity(c.status == kStatusDisabled ? -1 : 0, leftLegOf(c),
                                                          rightLegOf(c)) == kLandingFalls;
    c.landingFall = isPlayerWalker ? c.hardLanding : falls;
    c.position.y = ground;
    c.verticalSpeed = 0.0;
    c.airborne = false;
    c.thrusting = false;
    c.jumpImpulseLeft = 0.0;
    if (isPlayerWalker && c.hardLanding)
        applyHardLanding(c);
    if (falls) {
        // The fall also clears the drive values, so no speed from the jump is left on the walker
        // as it goes down.
        c.posture.startFall(tick);
        c.turn = 0.0;
        c.throttle = 0.0;
        c.targetSpeed = 0.0;
        c.speed = 0.0;
    }
}

}  // namespace qz::battle
