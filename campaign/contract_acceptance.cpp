/*
 * Works out what accepting an offer changes: the money paid at once, the opposition that is met
 * and the record to be saved. The functions are independent of each other and return new values,
 * leaving the offer and the base record untouched. Offer fields are narrowed to the widths of the
 * save, so only their low bits count.
 */
#include "campaign/contract_acceptance.h"

#include <algorithm>

std::string_view houseNameOf(std::uint8_t house) {
    return kHouseNames[std::min<std::uint8_t>(house, 4)];
}

ContractBalance contractAdvance(std::int32_t payK, std::int32_t advancePercent) {
    const auto pay = static_cast<std::uint16_t>(payK);
    const auto percent = static_cast<std::uint16_t>(advancePercent);
    // The product of two 16-bit values fits 32 bits. A pay of 255 at 30 percent gives 7650 / 100 =
    // 76, so 76000 is paid and 179 thousand stay owed.
    const std::uint32_t advanceK = std::uint32_t{pay} * percent / 100;
    return ContractBalance{advanceK * 1000, static_cast<std::uint16_t>(pay - advanceK)};
}

ForceCounts withExtraOpposingWalker(const ContractOffer& offer, std::uint16_t roll) {
    ForceCounts counts{static_cast<std::uint8_t>(offer.heavyCount),
                       static_cast<std::uint8_t>(offer.mediumCount),
                       static_cast<std::uint8_t>(offer.lightCount)};
    // The old rule sums the three bytes as a signed byte, so large counts can read as few.
    const auto sum =
        static_cast<std::int8_t>(static_cast<std::uint8_t>(counts.heavy + counts.medium + counts.light));
    // The employer is checked before it indexes the chances. For employer 0 a roll of 20 adds a
    // walker and 21 does not.
    if (offer.employerHouse >= kExtraWalkerChance.size() || roll > kExtraWalkerChance[offer.employerHouse] ||
        sum >= 4)
        return counts;
    // Counts of 0, 2 and 1 become 0, 3 and 1; with all three at 0 the light count becomes 1.
    std::uint8_t& grown = counts.heavy != 0    ? counts.heavy
                          : counts.medium != 0 ? counts.medium
                                               : counts.light;
    ++grown;
    return counts;
}

SavedContractRecord acceptedContractRecord(const SavedContractRecord& base, const ContractOffer& offer,
                                           std::uint16_t remainingPayK) {
    // Starting from a copy keeps whatever the lines below do not write.
    SavedContractRecord record = base;
    record.gamBytes[0] = offer.category;
    record.gamBytes[1] = static_cast<std::uint8_t>(offer.terrainType.value_or(0));
    record.gamBytes[2] = static_cast<std::uint8_t>(offer.heavyCount);
    record.gamBytes[3] = static_cast<std::uint8_t>(offer.mediumCount);
    record.gamBytes[4] = static_cast<std::uint8_t>(offer.lightCount);
    record.gamBytes[5] = static_cast<std::uint8_t>(offer.targetPlanetId);
    record.gamBytes[6] = offer.missionType;
    record.payK = static_cast<std::uint16_t>(offer.pay);
    record.salvagePercent = static_cast<std::uint16_t>(offer.salvage);
    record.advancePercent = static_cast<std::uint16_t>(offer.advance);
    record.balanceK = remainingPayK;
    record.targetClass = offer.targetSlot;
    return record;
}
