#pragma once
// Small rules of the boards the calendar refreshes and of a planet's economy: the candidate numbers
// of the hired crew that the recruit board must not offer again, and the house price byte of the
// main image.
#include <array>
#include <cstdint>
#include <vector>

#include "campaign/pilot_record.h"
#include "gamedata/main_image.h"

inline constexpr std::uint64_t kHousePriceBytesOffset = 40611;  // one byte per house 0..4

// recruitIndex + 1 of the engaged crew slots 1..3 that were hired from the catalog, in slot order.
std::vector<std::uint16_t> hiredCandidateNumbers(const std::array<PilotRecord, kCrewSlotCount>& pilots);

// The price byte of house 0..4 (a larger house reads as 4); std::out_of_range "house price table
// is out of range" when the image ends before it.
std::uint8_t housePriceByte(ByteSpan image, std::uint8_t house);
