/*
 * Copies the price tables out of the raw image through two bounds-checked readers, so a truncated
 * image throws instead of yielding partial prices. The weapon counts must be read and checked
 * before the weapon lists, because they set how much of each list is read.
 */
#include "campaign/repair_prices.h"

#include <stdexcept>

namespace {

std::uint8_t byteAt(ByteSpan image, std::uint64_t offset) {
    if (offset >= image.size())
        throw std::out_of_range("repair price table read beyond the end of the main image");
    return image[static_cast<std::size_t>(offset)];
}

// The low byte comes first: bytes 0x34 0x12 give 0x1234.
std::uint16_t u16At(ByteSpan image, std::uint64_t offset) {
    return static_cast<std::uint16_t>(byteAt(image, offset) | (byteAt(image, offset + 1) << 8));
}

}  // namespace

RepairPriceTable readRepairPriceTable(ByteSpan image) {
    RepairPriceTable table;
    for (std::size_t item = 0; item < kRepairPricedItems; ++item) {
        for (std::size_t c = 0; c < kChassisTypeCount; ++c)
            table.itemPrices[item][c] = u16At(image, kRepairItemPricesOffset + 20 * item + 2 * c);
    }
    for (std::size_t c = 0; c < kChassisTypeCount; ++c) {
        table.weaponCounts[c] = byteAt(image, kChassisWeaponCountsOffset + c);
        // Each chassis has ten weapon places, so a larger count would write past its row in the
        // loop below.
        if (table.weaponCounts[c] > 10)
            throw std::runtime_error("invalid original repair weapon count");
    }
    for (std::size_t c = 0; c < kChassisTypeCount; ++c) {
        // The table holds a pointer for each chassis, which has to be turned into an image offset
        // before its list can be read.
        const std::uint64_t list = dataSegmentOffset(u16At(image, kRepairWeaponPricePointersOffset + 2 * c));
        for (std::size_t w = 0; w < table.weaponCounts[c]; ++w)
            table.weaponPrices[c][w] = u16At(image, list + 2 * w);
        table.armorPrices[c] = byteAt(image, kRepairArmorPricesOffset + c);
    }
    for (std::size_t tier = 0; tier < kEconomyTierCount; ++tier)
        table.availabilityThresholds[tier] = byteAt(image, kRepairAvailabilityOffset + tier);
    return table;
}
