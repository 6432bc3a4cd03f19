#pragma once
// The mech lab's repairs under the old game's rules: the service factor of a planet, what one unit
// of a repair item and a whole repair cost (with the old 16-bit division and its overflow), the
// repair time of an item, the bookkeeping of a repair request, and whether the parts can be had on
// the current planet. The repairs of a walker's exact damage state are campaign/exact_state_repairs.h.
//
// A repair request is a copy of the walker's 29-byte record. Repair items 0..20 address it: items
// 0..9 the record bytes 0..9 (systems, heat sinks lost, actuators, jump jets lost), item 10 the nine
// armour bytes together, items 11..20 the weapon bytes 10..19.
#include <array>
#include <cstdint>
#include <string_view>

#include "campaign/campaign_rng.h"
#include "campaign/chassis_table.h"
#include "campaign/gam_mech_record.h"
#include "campaign/repair_prices.h"
#include "mechs/exact_mech_state.h"

inline constexpr std::uint32_t kRepairArmorItem = 10;
inline constexpr std::uint32_t kRepairLastItem = 20;
inline constexpr std::size_t kRepairAvailabilityCells = 22;

// Parts of the current planet, per chassis and record byte 0..19: a 1 marks a part found missing
// here. Cleared on arrival and whenever the campaign generator is seeded.
using RepairAvailability = std::array<std::array<std::uint8_t, kRepairAvailabilityCells>, kChassisTypeCount>;

// tier x 18 + next(7), 18..79. std::out_of_range "original repair economy tier" outside 1..4.
std::uint16_t serviceFactor(std::int32_t tier, CampaignRng& rng);

// One unit of the item: 0 when it is not damaged (weapon slots past the chassis's count too), else
// 1000 (items 4, 9, 10) or 333 times (d + s x d / 100) mod 65536, d the item's price. Throws
// std::out_of_range "original repair selector/chassis", std::runtime_error "original repair DIV
// overflow" when s x d reaches 0x640000.
std::uint32_t repairItemCost(const RepairPriceTable& table, ChassisType chassis, std::uint16_t serviceFactor,
                             std::uint32_t item, const GamMechRecord& request);
// Every system and weapon unit at its item cost, then every damaged armour section at the armour
// price. Summed wide and held at the largest 32-bit value. Throws std::out_of_range "original repair
// chassis" and the DIV overflow.
std::int32_t mechRepairTotalCost(const RepairPriceTable& table, ChassisType chassis,
                                 std::uint16_t serviceFactor, const GamMechRecord& request);

// Half-days the repair of one unit takes: item 10 the first damaged armour byte; otherwise the
// item's byte, 0 when undamaged, in a word whose high byte is that of 29 x slot. Throws
// std::out_of_range "original repair slot/selector".
std::uint16_t repairItemLevel(std::uint64_t slot, std::uint32_t item, const GamMechRecord& request);
// Takes one unit off the request: item 10 clears the first damaged armour byte, others lower their
// byte by one. False when there was nothing to take. std::out_of_range "original repair selector".
bool takeRepairItem(GamMechRecord& request, std::uint32_t item);

// Whether the part of record byte 0..19 can be had for a single repair: a part marked missing
// stays missing; otherwise a draw next(100) below the tier's threshold finds it (the cell is left
// as it was), else the part is marked missing. Without `exactMarkOnly` any non-zero cell counts as
// a mark and is made 1; with it only a cell of exactly 1 does. Throws std::out_of_range "original
// repair availability context" for a chassis above 9, a tier outside 1..4 or a byte above 19.
bool rollRepairItemAvailability(const RepairPriceTable& table, RepairAvailability& availability,
                                ChassisType chassis, std::int32_t tier, std::uint32_t requestByte,
                                bool exactMarkOnly, CampaignRng& rng);
// The parts of a full repair. The request ends holding what stays damaged: armour is always
// cleared; a part marked missing stays; any other damaged byte draws next(100): below the threshold
// the part is found and the byte cleared, else the part is marked missing and the byte kept. True
// when some part was missing. Same range error, checked at the first damaged non-armour byte.
bool rollFullRepairAvailability(const RepairPriceTable& table, RepairAvailability& availability,
                                ChassisType chassis, std::int32_t tier, GamMechRecord& request,
                                CampaignRng& rng);
