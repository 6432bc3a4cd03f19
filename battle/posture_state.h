#pragma once
// A walker's fall and stand-up state, counted in ticks.
#include <array>
#include <cstdint>
#include <string>

namespace qz::battle {

// States: 0 standing, 4 falling, 1 down, 5 standing up. Animations: 0 idle, 4 fall, 5 stand_up,
// 7 stand_fail.
inline constexpr std::uint8_t kPostureStanding = 0;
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
    bool operator==(const PostureState&) const = default;
};

// "fall", "stand_up", "stand_fail", else "idle".
std::string postureName(const PostureState& posture);

// Eye offsets of a posture animation at a frame: forward, height and pitch (65536 to the turn).
std::array<std::int16_t, 3> posturePoseOffsets(std::uint8_t animation, std::uint8_t frame);

}  // namespace qz::battle
