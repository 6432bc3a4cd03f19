#pragma once
// The campaign's change detector: a hash of the whole persistent campaign state and a few summary
// values for the log. Only the hash and the valid flag take part in comparisons. Beside it the
// guard that keeps the fingerprints a battle was launched and finalised with.
#include <cstdint>

#include "campaign/campaign.h"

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

// The fingerprint of the campaign as it stands; the unpaid-crew state byte is kept beside the
// campaign record. Covers money and reputation, contract progress, the date, the walkers with
// their damage, the crew, the recruits, the market and the offers' generated terms, the story flags
// and the house standing; not the screen cursors, the negotiated terms, the walkers' names or the
// battle records. Allocates nothing and never throws.
CampaignFingerprint campaignFingerprint(const Campaign& campaign, std::uint8_t unpaidCrewState);

// The fingerprints of one battle: the one battle start took and the one the finaliser took.
struct PersistentStateGuard {
    bool bothValid = false;
    bool unchanged = false;  // both valid and their hashes equal
    CampaignFingerprint launchFingerprint;
    CampaignFingerprint finalisationFingerprint;
    bool operator==(const PersistentStateGuard&) const = default;
};

PersistentStateGuard guardPersistentState(const CampaignFingerprint& launch,
                                          const CampaignFingerprint& finalisation);

// The campaign hash a commit may apply against: the finalisation hash when the campaign did not
// change during the battle, else 0 (which the commit gate never accepts).
std::uint64_t expectedCommitHash(const PersistentStateGuard& guard);
