#pragma once
// The market's rules as tables of the main image: which chassis types each weight class offers,
// what every chassis carries (weapon slots, jump jets, ammunition kinds and their starting counts),
// the price factor of each economy tier and the value unit of each chassis. Read once with the game
// data, never saved.
#include <array>
#include <cstdint>

#include "campaign/chassis_table.h"
#include "campaign/repair_prices.h"
#include "gamedata/main_image.h"

inline constexpr std::size_t kMarketClassCount = 3;
inline constexpr std::size_t kChassisAmmoEntries = 3;

inline constexpr std::uint64_t kMarketClassSpanOffset = 50999;         // byte per class
inline constexpr std::uint64_t kMarketClassFirstTypeOffset = 51002;    // byte per class
inline constexpr std::uint64_t kMarketJumpJetsOffset = 50070;          // byte per chassis
inline constexpr std::uint64_t kMarketAmmoKindCountOffset = 48110;     // byte per chassis
inline constexpr std::uint64_t kMarketAmmoListPointersOffset = 48168;  // u16 pointer per chassis
inline constexpr std::uint64_t kMarketTierFactorOffset = 48471;        // byte per tier 1..4
inline constexpr std::uint64_t kMarketChassisValueOffset = 48479;      // u16 per chassis

struct MarketTables {
    std::array<std::uint8_t, kMarketClassCount> classSpan{};  // chassis types after the first
    std::array<std::uint8_t, kMarketClassCount> classFirstType{};
    std::array<std::uint8_t, kChassisTypeCount> weaponCount{};    // at most 10
    std::array<std::uint8_t, kChassisTypeCount> hasJumpJets{};    // non-zero: carries jump jets
    std::array<std::uint8_t, kChassisTypeCount> ammoKindCount{};  // 1..3
    std::array<std::array<std::uint16_t, kChassisAmmoEntries>, kChassisTypeCount> ammoKinds{};    // 0..5
    std::array<std::array<std::uint16_t, kChassisAmmoEntries>, kChassisTypeCount> ammoMaximum{};  // never 0
    // The factor of tier t is tierFactor[t - 1]; each at least 2.
    std::array<std::uint8_t, kEconomyTierCount> tierFactor{};
    std::array<std::uint16_t, kChassisTypeCount> chassisValue{};
};

// The ammunition list of chassis t lies behind its data-segment pointer, two words (kind, highest
// starting count) per entry. Throws std::runtime_error "invalid market chassis class", "invalid
// market equipment count", "invalid market ammunition table" or "invalid market price table", and
// std::out_of_range for a read past the end of the image.
MarketTables readMarketTables(ByteSpan image);

// The factor of tier 1..4; std::runtime_error "invalid market economy tier" outside.
std::uint8_t tierFactorOf(const MarketTables& tables, std::int32_t tier);
