#pragma once
// The five story locations of a campaign: planets drawn at its start from five short candidate
// lists of planet ids in the main image, stored one after another.
#include <array>
#include <cstdint>

#include "gamedata/main_image.h"

inline constexpr std::size_t kStoryLocationCount = 5;
// The start planet, then locations 1..5.
inline constexpr std::size_t kStoryPlanetIdCount = kStoryLocationCount + 1;

// Data-segment offsets of the candidate lists of locations 1..5 and the bound of each draw (the draw
// gives 0..bound, so the lists hold 3, 4, 3, 4 and 3 ids).
inline constexpr std::array<std::uint16_t, kStoryLocationCount> kStoryLocationListOffsets = {
    36834, 36837, 36841, 36844, 36848};
inline constexpr std::array<std::uint16_t, kStoryLocationCount> kStoryLocationDrawBounds = {2, 3, 2, 3, 2};

// The planet id at entry `draw` of the list of location 1..5; std::out_of_range past the image.
std::uint8_t storyLocationCandidate(ByteSpan image, std::size_t location, std::uint16_t draw);
