#pragma once
// Records of the old-rule steering step: the terrain scene query that finds the ground under a
// point of the old game's field.
#include <cstdint>

namespace qz::battle {

struct TerrainQuery {
    bool valid = false;
    bool catalogPresent = false;
    bool hintTried = false;
    bool hintHit = false;
    bool hintSkipped = false;
    std::uint64_t queriesMade = 0;
    bool found = false;
    std::uint64_t recordIndex = ~std::uint64_t{0};
    std::uint16_t objectIndex = 0xFFFF;
    std::uint8_t layer = 0xFF;
    std::uint8_t surfaceClass = 0;
    std::uint8_t faceIndex = 0;
    std::int32_t localX = 0;
    std::int32_t localZ = 0;
    std::int32_t groundHeight = 0;
    std::int32_t scaledGround = 0;
    std::int32_t slope = 0;
    std::int16_t slopeWord = 0;
};

}  // namespace qz::battle
