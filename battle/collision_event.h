#pragma once
// The record of one walker collision: a walker pair, a terrain footprint or the objective
// structure. The runtime keeps the last one with a running sequence number.
#include <cstdint>
#include <string>

namespace qz::battle {

inline constexpr std::uint8_t kCollisionWalkers = 1;
inline constexpr std::uint8_t kCollisionFootprint = 3;
inline constexpr std::uint8_t kCollisionStructure = 4;

struct CollisionEvent {
    bool recorded = false;
    std::uint64_t sequence = 0;
    std::uint64_t tick = 0;
    std::uint8_t kind = 0;
    std::int32_t firstId = 0;
    std::int32_t secondId = 0;  // 0 for footprints and the structure
    std::int32_t firstIndex = -1;
    std::int32_t secondIndex = -1;
    std::int32_t footprintOrdinal = 0;
    std::uint16_t footprintRecordId = 0;
    double normalX = 0.0;
    double normalZ = 0.0;
    double penetration = 0.0;
    double displacement = 0.0;
    double speedBefore = 0.0;
    double speedAfter = 0.0;
    std::uint8_t flagA = 0;  // 1 in every recorded event
    std::uint8_t flagB = 0;
    std::int32_t spare = 0;
    std::string tag;
    bool operator==(const CollisionEvent&) const = default;
};

}  // namespace qz::battle
