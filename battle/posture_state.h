#pragma once
// A walker's fall and stand-up state, counted in ticks.
#include <array>
#include <cstdint>
#include <string>

namespace qz::battle {

// States: 0 standing, 4 falling, 1 down, 5 standing up (only under the rule for walkers other
// than the player's). Animations: 0 idle, 4 fall, 5 stand_up, 7 stand_fail.
inline constexpr std::uint8_t kPostureStanding = 0;
inline constexpr std::uint8_t kPostureDown = 1;
inline constexpr std::uint8_t kPostureFalling = 4;
inline constexpr std::uint8_t kPostureStandingUp = 5;
inline constexpr std::uint8_t kPostureAnimationIdle = 0;
inline constexpr std::uint8_t kPostureAnimationFall = 4;
inline constexpr std::uint8_t kPostureAnimationStandUp = 5;
inline constexpr std::uint8_t kPostureAnimationStandFail = 7;

struct PostureState {
    std::uint8_t state = kPostureStanding;
    std::uint8_t animation = kPostureAnimationIdle;
    std::uint8_t frame = 0;
    std::uint64_t changeTick = 0;
    std::uint64_t fallCount = 0;
    std::uint64_t standAttempts = 0;
    std::uint8_t lastRoll = 0;
    std::uint8_t leftLegLandingDamage = 0;
    std::uint8_t rightLegLandingDamage = 0;

    // A fall starts at the tick unless one is already under way.
    void startFall(std::uint64_t now);
    // The player's walker: the fall runs 5 ticks, then it lies down until a stand-up command.
    void tick(std::uint64_t now);
    // The player's stand-up command with its roll 0..11: below 5 stands the walker up in 5 ticks,
    // anything else drops it back after 6. Needs the walker down with both legs and both leg
    // actuators; the animation starts only once the fall has finished.
    void tryStandUp(std::uint64_t now, std::uint16_t leftLeg, std::uint16_t rightLeg,
                    std::uint8_t leftActuator, std::uint8_t rightActuator, std::uint8_t roll);
    // Every other walker, each tick: a due roll of 0 or 1 stands it up once its fall has finished,
    // a higher one fails; the out-of-action code is 0 for an active walker.
    void tickAi(std::uint64_t now, std::uint32_t outOfAction, std::uint16_t leftLeg, std::uint16_t rightLeg,
                std::uint8_t leftActuator, std::uint8_t rightActuator, std::uint8_t roll);

    bool operator==(const PostureState&) const = default;
};

inline constexpr std::uint8_t kStandUpWouldSucceed = 2;
inline constexpr std::uint8_t kStandUpWouldFail = 64;

// A walker has its legs when both legs keep internal structure and both leg actuators some weight.
bool hasLegs(std::uint16_t leftLeg, std::uint16_t rightLeg, std::uint8_t leftActuator,
             std::uint8_t rightActuator);

// 1 when a walker other than the player's rolls to stand up this tick: down, active, with its
// legs, on every eighth tick.
std::uint8_t statusRollDue(const PostureState& posture, std::uint32_t outOfAction, std::uint16_t leftLeg,
                           std::uint16_t rightLeg, std::uint8_t leftActuator, std::uint8_t rightActuator,
                           std::uint64_t now);

// What the player's stand-up command would do with the roll: kStandUpWouldSucceed,
// kStandUpWouldFail, or 0 when no attempt is possible.
std::uint8_t standUpOutcome(const PostureState& posture, std::uint16_t leftLeg, std::uint16_t rightLeg,
                            std::uint8_t leftActuator, std::uint8_t rightActuator, std::uint8_t roll);

// A downed walker that has lost the use of a leg actuator cannot get up: it is disabled.
bool isDisabledByFall(const PostureState& posture, std::uint8_t leftActuator, std::uint8_t rightActuator);

// The cockpit's sway while walking: 0 when suppressed, when the period, the amplitude or the
// maximum speed of the walker's direction is not positive, or below a thousandth of that speed.
double walkBobOffset(double speed, double maxForwardSpeed, double maxReverseSpeed, double distance,
                     bool suppressed, double period, double amplitude);

// "fall", "stand_up", "stand_fail", else "idle".
std::string postureName(const PostureState& posture);

// Eye offsets of a posture animation at a frame: forward, height and pitch (65536 to the turn).
std::array<std::int16_t, 3> posturePoseOffsets(std::uint8_t animation, std::uint8_t frame);

}  // namespace qz::battle
