#pragma once
// The story flags a loaded save derives from the ones it holds.
#include <array>
#include <cstdint>

#include "campaign/campaign_records.h"

// Nothing unless flag 61, 65 or 66 is set. Then, from a copy taken first: 56 and 57 swapped; 59 =
// 59 or 64; 60 = any of 59..63; 61 = 0; 62 = 66; 63 = 67; 64 = 65; 65 = 66 = 0; 67 = 69; 69 = 0.
void recomputeStoryFlags(std::array<std::uint8_t, kStoryFlagCount>& flags);
