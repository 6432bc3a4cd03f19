/*
 * Works out how long a jump takes and what it costs: the map distance, its root taken from a table
 * in the main image, becomes days, from which the price follows.
 */
#include "campaign/travel_rules.h"

#include <algorithm>

std::uint16_t travelDays(ByteSpan image, const PlanetRecord& from, const PlanetRecord& to) {
    if (from.id == to.id)
        return 0;
    const std::uint32_t dx = from.mapX > to.mapX ? from.mapX - to.mapX : to.mapX - from.mapX;
    const std::uint32_t dyMap = from.mapY > to.mapY ? from.mapY - to.mapY : to.mapY - from.mapY;
    const std::uint32_t dy = dyMap * 32 / 10;
    const std::uint32_t e = dx * dx + dy * dy;
    // Scales the square to the table's range, undone on the root below: 50 reads entry 500 and
    // divides by 10, 900 reads entry 90 unscaled, 20000 reads entry 20 and multiplies by 10.
    std::uint32_t index = e / 10;
    if (e >= 10000)
        index = e / 1000;
    else if (e < 100)
        index = e * 10;
    std::uint32_t root = readImageU16(image, kTravelRootTableOffset + 2u * index);
    if (e > 9999)
        root *= 10;
    else if (e < 100)
        root /= 10;
    const std::uint32_t days = root / 18;
    return days < 2 ? 1 : static_cast<std::uint16_t>(days);
}

std::uint64_t travelCost(std::uint16_t days, std::uint64_t mechCount, std::uint64_t engagedPilots) {
    if (days == 0)
        return 0;
    if (mechCount > 0)
        return (std::uint64_t{days} * 25000 + 20000) * std::min<std::uint64_t>(mechCount, 12);
    return std::min<std::uint64_t>(engagedPilots, 4) * days * 2500;
}
