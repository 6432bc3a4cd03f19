/*
 * Computes the numbers behind a contract offer with integer arithmetic alone: the unit's force
 * band, the opposition for a force value, the employer's pay cap and opening pay, and the salvage
 * and advance shares. Randomness comes in as a roll argument, so the same input gives the same
 * terms. The byte and 16-bit casts are part of the rules, and widening them would change the
 * results.
 */
#include "campaign/contract_terms.h"

#include <algorithm>

namespace {

std::size_t houseRow(std::uint8_t house) {
    // House numbers above 4 share the last row of the tables below.
    return std::min<std::size_t>(house, 4);
}

// Each house's pay adjustment: a base percentage, its direction, and the salvage and advance caps
// in percent. Sign 0 leaves the last house's amount unadjusted.
constexpr std::array<std::int32_t, 5> kAmountAdjust = {10, 10, 5, 5, 0};
constexpr std::array<std::int32_t, 5> kAmountSign = {-1, 1, -1, 1, 0};
constexpr std::array<std::int32_t, 5> kSalvageShare = {5, 15, 20, 25, 20};
constexpr std::array<std::int32_t, 5> kAdvanceShare = {5, 10, 15, 20, 25};

}  // namespace

std::int32_t contractForceBand(std::uint16_t reputation, std::uint16_t weightSum) {
    std::int32_t extra = 0;
    if (reputation > 35)
        extra = 3;
    else if (reputation > 20)
        extra = 2;
    else if (reputation > 8)
        extra = 1;
    // Reputation 25 with a weight sum of 6 gives (6 + 2) x 10 = 80.
    return (std::int32_t{weightSum} + extra) * 10;
}

std::uint8_t chassisWeightBand(ChassisType type) {
    if (type <= 2)
        return 1;
    if (type <= 5)
        return 2;
    if (type <= 9)
        return 3;
    return 0;
}

ForceCounts splitForceCounts(std::int32_t value, std::uint32_t roll) {
    const std::int32_t v = std::max(value, 0);
    // A value of 70 gives 2 heavies with 20 left, then 1 medium with 5 left, which is too little
    // for a light.
    const std::int32_t rest = v % 25;
    // The old code keeps each count in a byte.
    ForceCounts counts{static_cast<std::uint8_t>(v / 25), static_cast<std::uint8_t>(rest / 15),
                       static_cast<std::uint8_t>(rest % 15 / 7)};
    const std::int32_t total = counts.heavy + counts.medium + counts.light;
    // Value 249 starts as 9 heavy, 1 medium and 1 light; the seven surplus walkers are the light,
    // the medium and five heavies, which leaves 4 heavies.
    for (std::int32_t excess = total - 4; excess > 0; --excess) {
        if (counts.light != 0)
            --counts.light;
        else if (counts.medium != 0)
            --counts.medium;
        else if (counts.heavy != 0)
            --counts.heavy;
    }
    if (counts.heavy + counts.medium + counts.light == 0)
        counts.light = 1;
    if (counts.heavy == 4) {
        // Remainders 0..4 keep four heavies, 5..7 give 3 + 1 and 8..10 give 2 + 2.
        const std::uint32_t c = roll % 11;
        if (c > 7)
            counts = {2, 2, counts.light};
        else if (c >= 5)
            counts = {3, 1, counts.light};
    }
    return counts;
}

std::int32_t contractAmountByHouse(std::int32_t value, std::uint8_t house, std::uint32_t roll) {
    const std::size_t h = houseRow(house);
    const std::int32_t c = std::clamp(value, 0, 65535);
    // The byte cast wraps: value 510 gives 256, so a base of 0, and the final clamp lifts the
    // result to 100.
    const std::int32_t base = static_cast<std::uint8_t>(c / 2 + 1) * 100;
    const std::int32_t m = kAmountAdjust[h] + static_cast<std::int32_t>(roll % 10) + 1;
    // The product is kept in a signed 16-bit word, wrapping as the old code wrapped it.
    const auto product = static_cast<std::int16_t>(static_cast<std::uint16_t>(m * base));
    // Value 100, house 1 and roll 4 give base 5100 and m 15; 76500 wraps to 10964, so v is 109 and
    // the amount 5209 is rounded down to 5200.
    const std::int32_t v = product * kAmountSign[h] / 100;
    const std::int32_t x = static_cast<std::uint16_t>(base + v) / 10 * 10;
    return std::clamp(x, 100, 9990);
}

std::int32_t contractPayScale(std::int32_t amount) {
    // Roughly a quarter of the cap, in steps of ten: 5200 gives 1300.
    return std::max(100, std::max(amount, 0) / 40 * 10);
}

ContractShares contractShares(std::uint8_t house, std::int32_t positive, std::int32_t negative) {
    const std::size_t h = houseRow(house);
    const std::int64_t difference = std::int64_t{positive} - negative;
    // Each point of difference moves the caps by 4, up to 10 either way: 2 gives 8, 3 already
    // gives 10.
    const auto e = static_cast<std::int32_t>(std::clamp<std::int64_t>(4 * difference, -10, 10));
    ContractShares shares;
    shares.salvageCap = std::max(0, kSalvageShare[h] + e);
    shares.advanceCap = std::max(0, kAdvanceShare[h] + e);
    // The opening shares are a quarter of their caps, rounded down: a cap of 33 opens at 8.
    shares.salvage = shares.salvageCap / 4;
    shares.advance = shares.advanceCap / 4;
    return shares;
}
