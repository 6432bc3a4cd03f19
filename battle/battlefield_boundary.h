#pragma once
// The battle area and its exit rules: bounds in the old game's units and in world units, which
// edges each side may leave by, and the result codes of a player's exit. Edges: bit 0 below the
// minimum z, bit 1 above the maximum z, bit 2 below the minimum x, bit 3 above the maximum x.
#include <cstdint>
#include <string>

namespace qz::battle {

struct BattlefieldBoundary {
    std::uint8_t active = 0;
    std::string provenanceTag;
    std::int32_t originalMinX = 0;
    std::int32_t originalMaxX = 0;
    std::int32_t originalMinZ = 0;
    std::int32_t originalMaxZ = 0;
    double minX = 0.0;
    double maxX = 0.0;
    double minZ = 0.0;
    double maxZ = 0.0;
    std::uint8_t boundsProven = 0;  // the maps draw the area only with this and `active`
    std::uint8_t exitStatusProven = 0;
    std::uint8_t maskSemanticsProven = 0;
    std::uint8_t playerExitMask = 0;    // an exit over these edges is an allowed exit
    std::uint8_t opposingExitMask = 0;  // the opposing side's exit edges
    std::uint8_t flagB = 0;
    std::uint8_t resultCodesProven = 0;
    std::int32_t ordinaryExitCode = -1;
    std::int32_t allowedExitCode = -1;
    std::uint8_t passive = 1;  // while set, crossing an edge ends nothing
    bool operator==(const BattlefieldBoundary&) const = default;
};

}  // namespace qz::battle
