#pragma once
// The old game's repair prices, read once with the game data from the main image: a price per
// repair item and chassis, per weapon slot and chassis, per armour section and chassis, the weapon
// count of each chassis and the parts availability threshold of each economy tier.
#include <array>
#include <cstdint>

#include "campaign/chassis_table.h"
#include "gamedata/main_image.h"

inline constexpr std::size_t kRepairPricedItems = 10;  // items 0..9 of the walker record
inline constexpr std::size_t kEconomyTierCount = 4;

inline constexpr std::uint64_t kRepairItemPricesOffset = 51283;           // u16 at + 20 item + 2 chassis
inline constexpr std::uint64_t kRepairWeaponPricePointersOffset = 51483;  // u16 pointer per chassis
inline constexpr std::uint64_t kRepairArmorPricesOffset = 51627;          // byte per chassis
inline constexpr std::uint64_t kChassisWeaponCountsOffset = 47085;        // byte per chassis
inline constexpr std::uint64_t kRepairAvailabilityOffset = 51051;         // byte per tier 1..4

struct RepairPriceTable {
    std::array<std::array<std::uint16_t, kChassisTypeCount>, kRepairPricedItems>
        itemPrices{};                                                             // [item][chassis]
    std::array<std::array<std::uint16_t, 10>, kChassisTypeCount> weaponPrices{};  // [chassis][slot]
    std::array<std::uint8_t, kChassisTypeCount> armorPrices{};
    std::array<std::uint8_t, kChassisTypeCount> weaponCounts{};            // at most 10
    std::array<std::uint8_t, kEconomyTierCount> availabilityThresholds{};  // by tier 1..4
};

// The weapon prices of chassis c lie behind its data-segment pointer, one u16 per weapon below the
// chassis's count; the rest are 0. Throws std::runtime_error "invalid original repair weapon
// count" for a count above 10, std::out_of_range for a read past the end of the image.
RepairPriceTable readRepairPriceTable(ByteSpan image);
