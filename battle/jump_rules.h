#pragma once
// The small rules of jumping: the old game's AI flight in its 16-bit speeds, take-off and landing
// tests, and the landing damage roll. The runtime's jump update (jump_jets.cpp) applies them.
#include <cstdint>

namespace qz::battle {

inline constexpr std::int16_t kAiFlightFuelFull = 800;
inline constexpr std::uint8_t kJumpStateGround = 0;
inline constexpr std::uint8_t kJumpStateTakeoff = 1;
inline constexpr std::uint8_t kJumpStateFlight = 2;
inline constexpr std::uint8_t kJumpStateLanding = 3;
inline constexpr std::int32_t kLandingKeepsFooting = 32;
inline constexpr std::int32_t kLandingFalls = 1;

// What one 0.1 s step of AI flight starts from. Speeds are old-game units per step; the heading and
// the bearing to the destination are 65536 to the turn, held wide.
struct FlightInput {
    std::int32_t originalJumpAcceleration = 0;
    std::int32_t jumpCapacity = 0;
    std::int64_t height = 0;  // old-game units above the ground
    std::int16_t verticalSpeed = 0;
    std::int16_t forwardSpeed = 0;
    std::int16_t turnRate = 0;
    std::int16_t fuel = 0;
    std::int32_t legsCode = 1;  // -1 when a leg is gone or the walker is out of action
    std::uint16_t leftLeg = 0;  // internal structure left
    std::uint16_t rightLeg = 0;
    std::int32_t jumpJetCount = 0;
    std::int32_t jetsLost = 0;
    std::int32_t noThrust = 0;  // 2 when the walker may not thrust
    std::int32_t blocked = 0;   // 2 when the walker touches a footprint
    std::int64_t heading = 0;
    std::int64_t bearing = 0;
};

struct FlightOutput {
    std::int16_t verticalSpeed = 0;
    std::int16_t forwardSpeed = 0;
    std::int16_t turnRate = 0;
    std::int16_t fuel = 0;
    std::int32_t flags = 0;  // 8 forward push, 12 lift, 20 both
};

// One step of AI flight: turn toward the destination, climb while fuel and legs allow, else
// descend. Throws std::invalid_argument "AI flight requires original jump acceleration".
FlightOutput aiFlightStep(const FlightInput& input);

// Between flight steps: the turn eases by 128, the forward speed by 1, and the walker sinks by 3.
void flightDecay(std::int16_t& verticalSpeed, std::int16_t& forwardSpeed, std::int16_t& turnRate);

// Fuel refills by 2 a step on the ground up to 800, never in flight.
std::int16_t jumpFuelStep(std::int16_t fuel, bool flying);

// Whether an AI walker rolls for a random take-off: jets left, legs, at most one gyro hit, fuel
// above 500 and the destination at least 5001 old units away.
bool takeoffRollAllowed(std::int32_t jumpJetCount, std::int32_t jetsLost, std::int32_t legsCode,
                        std::int32_t gyroHits, std::int16_t fuel, std::int64_t distance);

// Whether an AI walker whose path is blocked asks for a take-off.
bool takeoffRequested(bool pathBlocked, std::int32_t moveCode, std::int32_t jumpJetCount,
                      bool playerOverheated, std::int16_t fuel, std::int64_t distance);

bool isHardLanding16(std::int16_t verticalSpeed);

// kLandingKeepsFooting when the walker is in action (code other than -1) on both legs, else
// kLandingFalls.
std::int32_t landingSeverity(std::int32_t disabledCode, std::uint16_t leftLeg, std::uint16_t rightLeg);

// A hard landing's damage to one leg: roll 0..3 gives 3..6 points. Throws std::invalid_argument
// "landing roll outside original R(4)" for a larger roll.
std::int32_t landingDamage(std::uint16_t roll);

}  // namespace qz::battle
