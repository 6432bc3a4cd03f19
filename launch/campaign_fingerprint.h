#pragma once
// The campaign's change detector: a hash of the whole persistent campaign state and a few summary
// values for the log. Only the hash and the valid flag take part in comparisons.
#include <cstdint>

struct CampaignFingerprint {
    bool valid = false;
    std::uint64_t hash = 0;
    std::uint64_t wealth = 0;
    std::uint16_t reputation = 0;
    std::uint8_t reputationLevel = 0;
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::uint64_t walkerCount = 0;
    bool operator==(const CampaignFingerprint&) const = default;
};
