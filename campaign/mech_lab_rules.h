#pragma once
// The mech lab's rules beside the repairs: the six ammunition kinds with their packs and prices,
// reloading a walker and buying packs for the hold, the market slot of a sold walker, a walker's
// status, the random damage of a newly added walker, the market list's view and the lance list's
// condition percent.
#include <array>
#include <cstdint>
#include <random>

#include "campaign/campaign_records.h"
#include "campaign/gam_mech_record.h"
#include "campaign/market_tables.h"
#include "campaign/repair_prices.h"
#include "campaign/mech_record.h"
#include "platform/wide_string.h"

inline constexpr std::int32_t kHoldPackLimit = 9999;
inline constexpr std::uint64_t kMarketListRows = 12;

struct AmmunitionKindRow {
    WideStringView packName;
    std::uint32_t unitPrice = 0;            // S-QUELT a pack for the hold, and a round of a reload
    std::array<WideStringView, 4> users{};  // display names of the chassis listed as users
    std::uint32_t userCount = 0;
};

// Kinds 0 YW/5, 1 TAV5, 2 QEN2, 3 QEN4, 4 QEN6, 5 machine gun.
const std::array<AmmunitionKindRow, kMechAmmunitionKinds>& ammunitionKindTable();

// Per kind with a positive default count, the rounds missing from it at the kind's unit price.
std::uint32_t reloadCost(const MechRecord& mech);
// Pays the reload and fills the walker to its default ammunition; nothing when the cost is 0 or
// more than the wealth. True when it reloaded.
bool reloadMech(std::uint64_t& wealth, MechRecord& mech);
// One pack of kind 0..5 into the hold: nothing when the hold has 9999 or more, the price is 0 or
// the wealth is short. True when it bought. std::out_of_range for a kind above 5.
bool buyAmmunitionPack(std::uint64_t& wealth, std::array<std::int32_t, kMechAmmunitionKinds>& hold,
                       std::uint64_t kind);

// 3 when a detailed state has lost the walker (destroyed or disabled) or the engine, gyros,
// sensors, life support or a leg actuator is nonfunctional; the arm actuators do not count.
std::int32_t mechStatusOf(const MechRecord& mech);
// The walker's condition percent, its repair cost at a planet of this service factor (its own
// record, its normalised chassis) and its status, recomputed.
void refreshMechCondition(MechRecord& mech, const RepairPriceTable& prices, std::uint16_t serviceFactor);

// The walker as a market slot: its normalised chassis, its record, and per ammunition entry of the
// chassis the kind and the walker's rounds of it held to the entry's highest count.
MarketSlot marketSlotOfMech(const MarketTables& tables, const MechRecord& mech);

// The market list of `offers` rows and a DONE row: the cursor at most on DONE; an offer's row
// scrolled into the 12 rows shown; on DONE the last 12 rows shown.
void clampMarketView(std::uint64_t& cursor, std::uint64_t& scroll, std::uint64_t offers);

using PreDamageGenerator = std::mt19937;

// One weapon slot with a short name, picked by the next output modulo their number, takes the
// state; no draw without weapons.
void damageRandomWeapon(MechRecord& mech, ConditionLevel state, PreDamageGenerator& generator);
// The draws of a new walker's pre-damage: a light weapon hit, one system light, one or two heat
// sinks and up to one jump jet lost, and 2..12 levels of armour damage from the first section on.
// The caller recomputes the derived state.
void drawPreDamage(MechRecord& mech, PreDamageGenerator& generator);

// The lance list's condition from the chassis bytes of the main image (system counts, weapon
// counts, maxima): (m - min(m, s)) x 100 / m over the record's damaged systems, weapons and armour;
// 0 when m is 0. std::out_of_range for a chassis above 9 or counts that reach past the record.
std::int32_t conditionPercentFromSums(const std::array<std::uint8_t, 30>& chassisBytes, ChassisType chassis,
                                      const GamMechRecord& record);
