#pragma once
// The campaign's own generator: two 16-bit words mixed by shifts, a rotate and an exclusive or, as
// the old campaign code mixed them, so that a campaign seeded the same way draws the same boards,
// market stock, parts, recruits and employer reactions. The all-zero state is a fixed point.
#include <cstdint>

struct CampaignRng {
    // The default is the state that seeding from tick 0 gives; start-up replaces it.
    std::uint16_t word0 = 0x0615;
    std::uint16_t word1 = 0x1988;

    // One step, then a value 0..bound: ((bound + 1) x the new word1) >> 16 with bound + 1 reduced
    // to 16 bits, so next(0xFFFF) always gives 0. The bound never influences the state.
    std::uint16_t next(std::uint32_t bound);

    bool operator==(const CampaignRng&) const = default;
};
