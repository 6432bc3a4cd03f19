/*
 * Computes the values a commit writes back to the campaign, with sums that stop at their caps
 * instead of wrapping. The functions share no state: some return a new value, while
 * recordContractProgress and addHouseDeltas change the record they are given. Negative gains and
 * deltas count as zero throughout, so none of the sums here lowers a counter by a delta.
 */
#include "launch/consequence_commit.h"

#include <algorithm>

namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// Takes the value as one 64-bit unit, unlike byte-wise FNV, so the two give different results for
// the same data. The product wraps at 64 bits.
std::uint64_t mixWhole(std::uint64_t state, std::uint64_t value) {
    return (state ^ value) * kFnvPrime;
}

// -1 becomes 0xFFFFFFFFFFFFFFFF, not 0x00000000FFFFFFFF; the ids depend on this widening.
std::uint64_t signExtended(std::int32_t value) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

// The sum is taken in 64 bits so it cannot overflow before the cap: 32760 plus 10 gives 32767.
std::int32_t standingSum(std::int32_t count, std::int32_t delta) {
    const std::int64_t sum = std::int64_t{count} + std::max(delta, 0);
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, kCommitStandingCap));
}

}  // namespace

std::uint64_t consequenceCommitId(std::uint64_t start, const std::optional<CommitAmmunition>& ammunition,
                                  const SalvageList& salvage, std::int32_t rawCode) {
    std::uint64_t id = start;
    // A missing ammunition snapshot mixes nothing, which differs from a snapshot of six zeros,
    // since each zero still multiplies the state.
    if (ammunition) {
        for (const std::int32_t count : *ammunition)
            id = mixWhole(id, signExtended(count));
    }
    for (const SalvageEntry& slot : salvage) {
        id = mixWhole(id, slot.chassisType);
        id = mixWhole(id, slot.condition);
    }
    return mixWhole(id, signExtended(rawCode));
}

std::uint64_t commitWealth(std::uint64_t wealth, std::uint64_t payment, std::uint64_t salvage) {
    // Holding the start to the cap keeps the subtraction below from going under zero. With 5 left
    // under the cap, a payment of 20 adds 5 and the salvage then adds 0.
    std::uint64_t money = std::min(wealth, kCommitWealthCap);
    for (const std::uint64_t amount : {payment, salvage})
        money += std::min(amount, kCommitWealthCap - money);
    return money;
}

std::array<std::uint8_t, 4> compactKilledFlags(std::array<std::uint8_t, 4> flags, std::size_t engagedSlots) {
    if (flags[0] == 1)
        return flags;
    std::size_t n = std::min<std::size_t>(engagedSlots, flags.size());
    std::size_t p = 1;
    // With four engaged, {0,1,0,1} first becomes {0,0,1,1} and n drops to 3; the flag now at slot
    // 2 is removed next, n drops to 2 and the result is {0,0,1,1}. After a removal p stays put,
    // because the byte moved into its place has not been tested. Lowering n keeps the repeated
    // last byte from being taken for another crew member.
    while (n > 1 && p < n) {
        if (flags[p] == 0) {
            ++p;
            continue;
        }
        for (std::size_t q = p; q + 1 < flags.size(); ++q)
            flags[q] = flags[q + 1];
        --n;
    }
    return flags;
}

void recordContractProgress(ContractProgress& progress, std::uint8_t defeatedOpponents, std::int32_t rawCode,
                            const SalvageList& salvage, const std::array<std::uint8_t, 4>& killedFlags) {
    progress.outcome[0] = defeatedOpponents;
    // The unsigned cast makes one test cover both ends: -1 becomes 4294967295 and is turned away
    // like 256.
    if (static_cast<std::uint32_t>(rawCode) > 255)
        return;
    progress.outcome[2] = static_cast<std::uint8_t>(rawCode);
    // The chassis fills the low half and the condition the high half: chassis 3 with condition 100
    // is stored as 0x00640003.
    for (std::size_t i = 0; i < salvage.size(); ++i)
        progress.lanceSlots[i] = std::uint32_t{salvage[i].chassisType} | std::uint32_t{salvage[i].condition}
                                                                             << 16;
    progress.pending = 0;
    progress.killedFlags = killedFlags;
}

// 65530 plus a gain of 10 gives 65535.
std::uint16_t commitReputation(std::uint16_t reputation, std::int32_t gain) {
    const std::int64_t sum = std::int64_t{reputation} + std::max(gain, 0);
    return static_cast<std::uint16_t>(std::min<std::int64_t>(sum, 65535));
}

void addHouseDeltas(HouseStanding& standing, const std::array<std::int32_t, kHouseCount>& positive,
                    const std::array<std::int32_t, kHouseCount>& negative) {
    for (std::size_t k = 0; k < kHouseCount; ++k) {
        standing.positive[k] = standingSum(standing.positive[k], positive[k]);
        standing.negative[k] = standingSum(standing.negative[k], negative[k]);
    }
}
