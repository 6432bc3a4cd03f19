/*
 * Moves a walker through falling, lying and getting up by means of an animation, a frame counter
 * and a state. startFall begins a fall. After that either tick with tryStandUp or tickAi alone
 * drives it, each with its own frame counts and odds, and the caller supplies the rolls.
 * changeTick holds the time an animation began, so that its frame 0 lasts through that tick. The
 * remaining functions only read the posture or compute pose offsets from their arguments.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/posture_state.h"
#include "gamedata/battle_math.h"

namespace qz::battle {

namespace {

using Offsets = std::array<std::int16_t, 3>;

// The last frame of the fall, not the number of frames: 0 to 5 are shown, one for each row of
// kFallOffsets.
constexpr std::uint8_t kPlayerFallFrames = 5;
constexpr std::uint8_t kPlayerStandUpFrames = 5;
// Rolls of 0 to 4 succeed; under the AI rules below only 0 and 1 do.
constexpr std::uint8_t kPlayerStandUpBelow = 5;
constexpr std::uint8_t kAiFallFrames = 4;
constexpr std::uint8_t kAiStandUpFrames = 4;
constexpr std::uint8_t kAiStandUpBelow = 2;
constexpr std::uint64_t kAiRollInterval = 8;
// Compared with the share of top speed, not with a speed, so at or below a thousandth of the
// maximum there is no bob.
constexpr double kBobSpeedFloor = 0.001;

constexpr std::array<Offsets, 6> kFallOffsets = {{{0, -10, 910},
                                                  {-50, -30, 1820},
                                                  {-100, -130, 4550},
                                                  {-300, -210, 7280},
                                                  {-350, -340, 10920},
                                                  {-400, -550, 16380}}};
// Rows 4 to 0 of the fall in reverse, so getting up retraces the fall.
constexpr std::array<Offsets, 5> kStandUpOffsets = {
    {{-350, -340, 10920}, {-300, -210, 7280}, {-100, -130, 4550}, {-50, -30, 1820}, {0, -10, 910}}};
// Rises as far as row 2 of the fall and sinks back. Rows 4 and 5 equal those of the fall, so the
// pose does not jump when a failed attempt turns back into a fall at frame 4 (AI) or 5 (player).
constexpr std::array<Offsets, 6> kStandFailOffsets = {{{-350, -340, 10920},
                                                       {-300, -210, 7280},
                                                       {-100, -130, 4550},
                                                       {-300, -210, 7280},
                                                       {-350, -340, 10920},
                                                       {-400, -550, 16380}}};

}  // namespace

void PostureState::startFall(std::uint64_t now) {
    // The fall animation also stays set while the walker lies, so a further knock is neither
    // counted nor restarts it. A fall while getting up does start anew from frame 0.
    if (animation == kPostureAnimationFall)
        return;
    ++fallCount;
    state = kPostureFalling;
    animation = kPostureAnimationFall;
    frame = 0;
    changeTick = now;
}

// Advances one frame per call, so it must run once per tick. A fall begun at tick 100 reaches
// frame 5 at 105, and the state becomes kPostureDown at 106.
void PostureState::tick(std::uint64_t now) {
    if (animation == kPostureAnimationIdle || now == changeTick)
        return;
    switch (animation) {
        case kPostureAnimationFall:
            if (frame < kPlayerFallFrames)
                ++frame;
            else
                state = kPostureDown;
            break;
        case kPostureAnimationStandUp:
            if (++frame >= kPlayerStandUpFrames) {
                animation = kPostureAnimationIdle;
                frame = 0;
                state = kPostureStanding;
            }
            break;
        case kPostureAnimationStandFail: {
            // Tests the frame before the increment, so frame 5 is shown for a tick before the
            // walker counts as lying in the last frame of the fall again.
            const std::uint8_t old = frame++;
            if (old == kPlayerFallFrames) {
                animation = kPostureAnimationFall;
                frame = kPlayerFallFrames;
                state = kPostureDown;
            }
            break;
        }
        default:
            break;
    }
}

void PostureState::tryStandUp(std::uint64_t now, std::uint16_t leftLeg, std::uint16_t rightLeg,
                              std::uint8_t leftActuator, std::uint8_t rightActuator, std::uint8_t roll) {
    if (state != kPostureDown || !hasLegs(leftLeg, rightLeg, leftActuator, rightActuator))
        return;
    ++standAttempts;
    lastRoll = roll;
    // The attempt and its roll are recorded above in any case, but an animation starts only from
    // the end of the fall. The state stays kPostureDown meanwhile, until tick finishes a
    // successful attempt.
    if (animation == kPostureAnimationFall && frame == kPlayerFallFrames) {
        frame = 0;
        changeTick = now;
        animation = roll < kPlayerStandUpBelow ? kPostureAnimationStandUp : kPostureAnimationStandFail;
    }
}

void PostureState::tickAi(std::uint64_t now, std::uint32_t outOfAction, std::uint16_t leftLeg,
                          std::uint16_t rightLeg, std::uint8_t leftActuator, std::uint8_t rightActuator,
                          std::uint8_t roll) {
    // Runs before the state is updated below, so it sees the state left by the previous call. A
    // fall begun at tick 100 ends at 104, a multiple of 8, yet the first roll comes at 112.
    if (statusRollDue(*this, outOfAction, leftLeg, rightLeg, leftActuator, rightActuator, now) != 0) {
        ++standAttempts;
        lastRoll = roll;
        if (roll >= kAiStandUpBelow || (animation == kPostureAnimationFall && frame == kAiFallFrames)) {
            frame = 0;
            changeTick = now;
            animation = roll < kAiStandUpBelow ? kPostureAnimationStandUp : kPostureAnimationStandFail;
        }
    }
    // A roll that started an animation above has set changeTick to now, so the new animation keeps
    // frame 0 for this tick.
    if (now != changeTick) {
        switch (animation) {
            case kPostureAnimationFall:
                if (frame < kAiFallFrames)
                    ++frame;
                break;
            case kPostureAnimationStandUp:
                if (++frame >= kAiStandUpFrames) {
                    animation = kPostureAnimationIdle;
                    frame = 0;
                }
                break;
            case kPostureAnimationStandFail:
                ++frame;
                break;
            default:
                break;
        }
    }
    // The state follows from the animation after the frame has advanced, so here the walker is
    // down in the same tick in which the fall reaches frame 4.
    switch (animation) {
        case kPostureAnimationIdle:
            state = kPostureStanding;
            break;
        case kPostureAnimationStandUp:
            state = kPostureStandingUp;
            break;
        case kPostureAnimationFall:
            state = frame == kAiFallFrames ? kPostureDown : kPostureFalling;
            break;
        case kPostureAnimationStandFail:
            // The frame stays at 4, which is the end of the fall under these rules, so the walker
            // lies ready for the next roll.
            if (frame == kAiFallFrames) {
                state = kPostureDown;
                animation = kPostureAnimationFall;
            }
            break;
        default:
            break;
    }
}

bool hasLegs(std::uint16_t leftLeg, std::uint16_t rightLeg, std::uint8_t leftActuator,
             std::uint8_t rightActuator) {
    return leftLeg != 0 && rightLeg != 0 && leftActuator != 0 && rightActuator != 0;
}

std::uint8_t statusRollDue(const PostureState& posture, std::uint32_t outOfAction, std::uint16_t leftLeg,
                           std::uint16_t rightLeg, std::uint8_t leftActuator, std::uint8_t rightActuator,
                           std::uint64_t now) {
    // Counts from tick 0, not from the fall, so walkers that are down roll on the same ticks.
    // Nothing is changed, so asking before tickAi with the same values gives the answer tickAi
    // will get.
    const bool due = posture.state == kPostureDown && outOfAction == 0 &&
                     hasLegs(leftLeg, rightLeg, leftActuator, rightActuator) && now % kAiRollInterval == 0;
    return due ? 1 : 0;
}

std::uint8_t standUpOutcome(const PostureState& posture, std::uint16_t leftLeg, std::uint16_t rightLeg,
                            std::uint8_t leftActuator, std::uint8_t rightActuator, std::uint8_t roll) {
    // Foretells the result of a roll without recording it. Unlike tryStandUp it does not look at
    // the animation, so it also answers while an attempt is still playing.
    if (posture.state != kPostureDown || !hasLegs(leftLeg, rightLeg, leftActuator, rightActuator))
        return 0;
    return roll < kPlayerStandUpBelow ? kStandUpWouldSucceed : kStandUpWouldFail;
}

bool isDisabledByFall(const PostureState& posture, std::uint8_t leftActuator, std::uint8_t rightActuator) {
    // Only the actuators count here: a walker with a leg value of 0 but both actuators working
    // cannot stand up, yet is not disabled by this test.
    return posture.state == kPostureDown && !(leftActuator != 0 && rightActuator != 0);
}

double walkBobOffset(double speed, double maxForwardSpeed, double maxReverseSpeed, double distance,
                     bool suppressed, double period, double amplitude) {
    const double maximum = speed < 0.0 ? maxReverseSpeed : maxForwardSpeed;
    // Negated comparisons also turn away values that are not numbers, and keep the divisions below
    // from a zero maximum or period.
    if (suppressed || !(period > 0.0) || !(amplitude > 0.0) || !(maximum > 0.0))
        return 0.0;
    const double ratio = std::clamp(std::fabs(speed) / maximum, 0.0, 1.0);
    if (ratio <= kBobSpeedFloor)
        return 0.0;
    // One full wave per period of distance, scaled by the share of top speed. With period 200,
    // amplitude 10 and distance 50 the sine is 1, so half speed gives 5.
    return qz::battlemath::sin(distance * 2.0 * std::numbers::pi / period) * amplitude * ratio;
}

std::string postureName(const PostureState& posture) {
    // Goes by the animation, not the state, so a walker lying on the ground is still named "fall".
    switch (posture.animation) {
        case kPostureAnimationFall:
            return "fall";
        case kPostureAnimationStandUp:
            return "stand_up";
        case kPostureAnimationStandFail:
            return "stand_fail";
        default:
            return "idle";
    }
}

std::array<std::int16_t, 3> posturePoseOffsets(std::uint8_t animation, std::uint8_t frame) {
    switch (animation) {
        case kPostureAnimationFall:
            // A frame beyond the table uses its last row, here and in the two cases below, so no
            // frame value reads outside.
            return kFallOffsets[std::min<std::size_t>(frame, 5)];
        case kPostureAnimationStandUp:
            return kStandUpOffsets[std::min<std::size_t>(frame, 4)];
        case kPostureAnimationStandFail:
            return kStandFailOffsets[std::min<std::size_t>(frame, 5)];
        default:
            return {0, 0, 0};
    }
}

}  // namespace qz::battle
