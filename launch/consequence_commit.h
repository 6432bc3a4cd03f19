#pragma once
// The arithmetic of committing a finished battle's consequences: the commit's identity, the money
// added, the killed flags of the contract block compacted as the crew will be, reputation and the
// house standing; and the verdict the commit returns. The App's commit (launch/app_consequence_commit.cpp)
// applies them as one transaction.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "battle/launch_roster_entry.h"
#include "campaign/campaign_records.h"
#include "campaign/salvage_tables.h"

struct ConsequenceCommitResult {
    bool planPresent = false;
    bool handled = false;  // past the eligibility test, or refused for a casualty or the return
    bool consequencesCommitted = false;
    bool mechStateCommitted = false;  // always with consequencesCommitted
    bool verified = false;            // the in-memory save round trip; false after a rollback
    bool duplicate = false;
    bool persistenceDeferred = false;
    std::string status;
    std::uint64_t commitId = 0;
    std::uint64_t fingerprintBefore = 0;  // 0 when the commit stopped before taking it
    std::uint64_t fingerprintAfter = 0;   // after applying, or after the rollback
    bool operator==(const ConsequenceCommitResult&) const = default;
};

// The largest sum the save's money field holds.
inline constexpr std::uint64_t kCommitWealthCap = 0xFFFFFFFFull;
inline constexpr std::int32_t kCommitStandingCap = 32767;

using CommitAmmunition = std::array<std::int32_t, qz::battle::kAmmunitionCounts>;

// From `start` (the plan id, XOR the return's binding digest when the return is ready), each value
// XORed in whole and multiplied by the FNV prime: the ammunition snapshot's six counts when present
// (sign-extended), the four salvage slots as their two halves (chassis first), the raw code
// (sign-extended).
std::uint64_t consequenceCommitId(std::uint64_t start, const std::optional<CommitAmmunition>& ammunition,
                                  const SalvageList& salvage, std::int32_t rawCode);

// Wealth held to the money field first, then each addend saturating there.
std::uint64_t commitWealth(std::uint64_t wealth, std::uint64_t payment, std::uint64_t salvage);

// Unless the commander fell: over the first min(engaged, 4) crew slots from slot 1, each set flag is
// removed by moving the later bytes down one place (byte 3 keeps its value), as the dismissals will
// move the crew.
std::array<std::uint8_t, 4> compactKilledFlags(std::array<std::uint8_t, 4> flags, std::size_t engagedSlots);

// The contract block after a battle whose raw code is at most 255: the defeated opponents (byte 20,
// always), the raw code, the salvage slots as stored, the killed flags, and the contract no longer
// pending. A larger or negative code leaves all but byte 20 alone.
void recordContractProgress(ContractProgress& progress, std::uint8_t defeatedOpponents, std::int32_t rawCode,
                            const SalvageList& salvage, const std::array<std::uint8_t, 4>& killedFlags);

// Reputation grows by the gain when it is positive, saturating at 65535.
std::uint16_t commitReputation(std::uint16_t reputation, std::int32_t gain);

// positive[k] and negative[k] grow by the deltas that are positive, each sum taken wide and held to
// 32767; the attitude row is not touched.
void addHouseDeltas(HouseStanding& standing, const std::array<std::int32_t, kHouseCount>& positive,
                    const std::array<std::int32_t, kHouseCount>& negative);
