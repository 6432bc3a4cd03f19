#include "campaign/campaign_rng.h"

std::uint16_t CampaignRng::next(std::uint32_t bound) {
    // Bit 11 of word0 falls out of the shift and bit 1 of word1 enters at bit 4: the old mix.
    const auto newWord0 =
        static_cast<std::uint16_t>((word0 << 5) | (word0 >> 12) | (((word1 >> 1) & 1u) << 4));
    const auto rotated = static_cast<std::uint16_t>((word1 >> 2) | ((word1 & 1u) << 15));
    const auto newWord1 = static_cast<std::uint16_t>(rotated ^ newWord0);
    word0 = newWord0;
    word1 = newWord1;
    const std::uint32_t scale = (bound + 1u) & 0xFFFFu;
    return static_cast<std::uint16_t>((scale * newWord1) >> 16);
}
