/*
 * Loads the salvage and employer tables and turns them into payments. Salvage is valued walker by
 * walker, added up in a wrapping 16-bit sum and only then reduced by the two shares. The
 * employer's share is a separate threshold roll that uses none of the salvage figures.
 */
#include "campaign/salvage_tables.h"

#include <stdexcept>

namespace {

std::uint16_t u16At(ByteSpan image, std::uint64_t offset) {
    // Testing the remaining size avoids computing offset + 2, which could wrap for a huge offset.
    if (offset >= image.size() || image.size() - offset < 2)
        throw std::out_of_range("salvage table read beyond the end of the main image");
    const auto at = static_cast<std::size_t>(offset);
    return static_cast<std::uint16_t>(image[at] | (image[at + 1] << 8));
}

constexpr std::uint16_t kWreckCondition = 35;

}  // namespace

SalvageTables readSalvageTables(ByteSpan image) {
    SalvageTables tables;
    tables.market = readMarketTables(image);
    for (std::size_t t = 0; t < kChassisTypeCount; ++t)
        tables.scrapValue[t] = u16At(image, kSalvageScrapValueOffset + 2 * t);
    for (std::size_t h = 0; h < 5; ++h)
        tables.employerThreshold[h] = u16At(image, kEmployerThresholdOffset + 2 * h);
    for (std::size_t h = 0; h < 5; ++h)
        tables.employerPercent[h] = u16At(image, kEmployerPercentOffset + 2 * h);
    return tables;
}

std::uint64_t salvagePayment(const SalvageTables& tables, const SalvageList& entries, std::int32_t tier,
                             std::uint32_t salvagePercent, std::uint32_t payoutPercent) {
    if (tier < 1 || tier > 4 || salvagePercent > 100 || payoutPercent > 100)
        throw std::runtime_error("invalid salvage terms");
    // A zero share returns before the entries are looked at, so bad records raise no error in that
    // case.
    if (salvagePercent == 0)
        return 0;
    const std::uint64_t factor = tables.market.tierFactor[static_cast<std::size_t>(tier - 1)];
    // The old sum was a 16-bit word and wraps. Kept on purpose.
    std::uint16_t sum = 0;
    for (const SalvageEntry& entry : entries) {
        // Empty entries are skipped before the checks, so their condition is ignored.
        if (entry.chassisType == kEmptySalvageEntry)
            continue;
        if (entry.condition > 100)
            throw std::runtime_error("invalid salvage record condition");
        if (entry.chassisType >= kChassisTypeCount)
            throw std::out_of_range("salvage chassis type");
        std::uint64_t worth = 0;
        // A condition of exactly 35 counts as a wreck. Above it the 500 rounds to the nearest
        // unit: factor 5, value 60 and condition 80 give 19200 + 500, so 19.
        if (entry.condition > kWreckCondition)
            worth =
                ((factor - 1) * tables.market.chassisValue[entry.chassisType] * entry.condition + 500) / 1000;
        else
            worth =
                std::uint64_t{static_cast<std::uint8_t>(tables.scrapValue[entry.chassisType] & 0xFF)} * 10;
        sum = static_cast<std::uint16_t>(sum + worth);
    }
    // Each division truncates before the next step: a sum of 19 at 50 and 75 percent goes to 9,
    // then 6, and pays 6000.
    return std::uint64_t{salvagePercent} * sum / 100 * payoutPercent / 100 * 1000;
}

std::uint16_t rollEmployerPayment(const SalvageTables& tables, std::uint32_t employerHouse,
                                  std::uint32_t roll, bool fullPayment) {
    if (roll > 100)
        throw std::runtime_error("invalid original employer roll");
    if (fullPayment)
        return 100;
    if (employerHouse > 4)
        throw std::out_of_range("employer house");
    // The roll must exceed the threshold: with a threshold of 60, a roll of 60 gets the house's
    // percent and 61 gets 100.
    return tables.employerThreshold[employerHouse] < roll ? 100 : tables.employerPercent[employerHouse];
}
