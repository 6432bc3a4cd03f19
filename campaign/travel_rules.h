#pragma once
// How many days a jump between two planets takes, through the old game's square-root table in the
// main image, and what the jump costs the unit.
#include <cstdint>

#include "gamedata/main_image.h"
#include "gamedata/planet_catalog.h"

inline constexpr std::uint64_t kTravelRootTableOffset = 55782;  // u16 entries
inline constexpr std::uint64_t kTravelRootTableEntries = 1000;  // the largest index a distance reaches is 999

// 0 for the same planet id, else at least 1. Throws "unexpected end of data while reading u16" when
// the table entry lies beyond the image.
std::uint16_t travelDays(ByteSpan image, const PlanetRecord& from, const PlanetRecord& to);

// S-QUELT: (days x 25000 + 20000) per walker owned (at most 12), or with no walker 2500 a day for
// each engaged pilot (at most 4); 0 for 0 days.
std::uint64_t travelCost(std::uint16_t days, std::uint64_t mechCount, std::uint64_t engagedPilots);
