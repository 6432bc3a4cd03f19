#pragma once
// What the campaign is paid after a contract battle: salvage for the opposing walkers it brought
// down, and the share of the pay its employer grants. The tables come from the main image.
#include <array>
#include <cstdint>

#include "campaign/market_tables.h"
#include "gamedata/main_image.h"

inline constexpr std::size_t kSalvageEntryCount = 4;
inline constexpr std::uint16_t kEmptySalvageEntry = 0xFFFF;

inline constexpr std::uint64_t kSalvageScrapValueOffset = 40747;  // u16 per chassis
inline constexpr std::uint64_t kEmployerThresholdOffset = 40769;  // u16 per house
inline constexpr std::uint64_t kEmployerPercentOffset = 40779;    // u16 per house

struct SalvageTables {
    MarketTables market;
    std::array<std::uint16_t, kChassisTypeCount> scrapValue{};  // only the low byte counts
    std::array<std::uint16_t, 5> employerThreshold{};           // a roll above it pays in full
    std::array<std::uint16_t, 5> employerPercent{};             // the share granted otherwise
};

// One opposing walker recovered after a contract battle.
struct SalvageEntry {
    std::uint16_t chassisType = kEmptySalvageEntry;  // 0..9, 0xFFFF empty
    std::uint16_t condition = 0;                     // percent 0..100
    bool operator==(const SalvageEntry&) const = default;
};
using SalvageList = std::array<SalvageEntry, kSalvageEntryCount>;

// The market tables with their errors, then the three arrays; std::out_of_range past the end.
SalvageTables readSalvageTables(ByteSpan image);

// S-QUELT for the salvage list: per walker above 35 % condition ((factor - 1) x value x condition
// + 500) / 1000, per wreck the scrap byte x 10, summed in 16 bits; then the salvage and payout
// shares and x 1000. Throws std::runtime_error "invalid salvage terms" (tier outside 1..4, a share
// above 100) or "invalid salvage record condition", std::out_of_range for a chassis type above 9.
std::uint64_t salvagePayment(const SalvageTables& tables, const SalvageList& entries, std::int32_t tier,
                             std::uint32_t salvagePercent, std::uint32_t payoutPercent);

// 100 when the payment is full or the roll beats the house's threshold, else the house's percent.
// Throws std::runtime_error "invalid original employer roll" for a roll above 100 and
// std::out_of_range for a house above 4 (unless the payment is full).
std::uint16_t rollEmployerPayment(const SalvageTables& tables, std::uint32_t employerHouse,
                                  std::uint32_t roll, bool fullPayment);
