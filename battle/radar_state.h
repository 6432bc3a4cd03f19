#pragma once
// The cockpit's radar switch and range, and the current target lock.
#include <cstdint>

namespace qz::battle {

inline constexpr std::uint16_t kDefaultRadarRange = 4000;

struct RadarState {
    bool enabled = false;
    std::uint8_t rangeStep = 0;  // 0..3: 4000, 2000, 1000, 500
    std::uint16_t range = kDefaultRadarRange;
    std::uint64_t changeCount = 0;
    std::uint64_t lastChangeTick = 0;
    bool operator==(const RadarState&) const = default;
};

// Modes: 0 none, 1 combatant, 2 objective.
struct TargetScanState {
    std::uint8_t mode = 0;
    std::int32_t targetId = 0;
    std::uint16_t range = kDefaultRadarRange;  // the lock holds within 5 times this
    double distance = 0.0;                     // horizontal distance to the target / 5
    std::uint64_t changeCount = 0;
    std::uint64_t lastChangeTick = 0;
    bool operator==(const TargetScanState&) const = default;
};

}  // namespace qz::battle
