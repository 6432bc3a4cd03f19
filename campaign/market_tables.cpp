/*
 * Decodes the market tables from the raw main image and checks their values once, so that stock
 * and price code can use them as indexes and factors. Reads go through byteAt, so an offset or a
 * list pointer that leads past the image throws instead of reading on. Any failure leaves by
 * exception, so no caller receives half-filled tables.
 */
#include "campaign/market_tables.h"

#include <stdexcept>

namespace {

std::uint8_t byteAt(ByteSpan image, std::uint64_t offset) {
    if (offset >= image.size())
        throw std::out_of_range("market table read beyond the end of the main image");
    return image[static_cast<std::size_t>(offset)];
}

std::uint16_t u16At(ByteSpan image, std::uint64_t offset) {
    // The low byte comes first: bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(byteAt(image, offset) | (byteAt(image, offset + 1) << 8));
}

[[noreturn]] void fail(const char* message) {
    throw std::runtime_error(message);
}

}  // namespace

MarketTables readMarketTables(ByteSpan image) {
    MarketTables tables;
    for (std::size_t c = 0; c < kMarketClassCount; ++c) {
        tables.classSpan[c] = byteAt(image, kMarketClassSpanOffset + c);
        tables.classFirstType[c] = byteAt(image, kMarketClassFirstTypeOffset + c);
        // The sum is the highest type the class can reach: first 7 with span 2 ends at 9, the last
        // chassis type, while span 3 is refused.
        if (tables.classSpan[c] + tables.classFirstType[c] > 9)
            fail("invalid market chassis class");
    }
    for (std::size_t t = 0; t < kChassisTypeCount; ++t) {
        tables.weaponCount[t] = byteAt(image, kChassisWeaponCountsOffset + t);
        tables.hasJumpJets[t] = byteAt(image, kMarketJumpJetsOffset + t);
        tables.ammoKindCount[t] = byteAt(image, kMarketAmmoKindCountOffset + t);
        tables.chassisValue[t] = u16At(image, kMarketChassisValueOffset + 2 * t);
        // The kind count must be checked before the list is read, since more than 3 would write
        // past the three-entry rows.
        if (tables.weaponCount[t] > 10 || tables.ammoKindCount[t] < 1 || tables.ammoKindCount[t] > 3)
            fail("invalid market equipment count");
        const std::uint64_t list = dataSegmentOffset(u16At(image, kMarketAmmoListPointersOffset + 2 * t));
        for (std::size_t i = 0; i < tables.ammoKindCount[t]; ++i) {
            tables.ammoKinds[t][i] = u16At(image, list + 4 * i);
            tables.ammoMaximum[t][i] = u16At(image, list + 4 * i + 2);
            if (tables.ammoKinds[t][i] > 5 || tables.ammoMaximum[t][i] == 0)
                fail("invalid market ammunition table");
        }
    }
    for (std::size_t tier = 0; tier < kEconomyTierCount; ++tier) {
        tables.tierFactor[tier] = byteAt(image, kMarketTierFactorOffset + tier);
        // marketSalePriceRule takes 1 off the factor when it is not a resale, so 2 is the lowest
        // that still leaves a price.
        if (tables.tierFactor[tier] < 2)
            fail("invalid market price table");
    }
    return tables;
}

std::uint8_t tierFactorOf(const MarketTables& tables, std::int32_t tier) {
    if (tier < 1 || tier > 4)
        fail("invalid market economy tier");
    return tables.tierFactor[static_cast<std::size_t>(tier - 1)];
}
