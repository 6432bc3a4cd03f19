/*
 * Draws a market's stock and a used walker's condition from the campaign generator, and works out
 * whether a market buys and what it pays. The drawing helpers all share the caller's generator, so
 * the order and number of draws are part of the result: moving, adding or dropping one changes
 * what follows. Each offered slot goes through damage counts, chassis, damage marks, ammunition
 * and armour in that order. The tables are indexed by values that readMarketTables has already
 * checked.
 */
#include "campaign/market_stock.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "campaign/gam_mech_record.h"

namespace {

constexpr std::uint32_t kLightChassisChance = 60;
constexpr std::uint32_t kMediumChassisChance = 90;

// Returns the tier so it can be checked inside an expression. Generation relies on it: tier 0
// would divide 12 by zero, and a tier above 5 would wrap the unsigned 5 - t.
std::int32_t checkedTier(std::int32_t tier) {
    if (tier < 1 || tier > 4)
        throw std::runtime_error("invalid market economy tier");
    return tier;
}

// Has the same two arrays as a slot's ammunition, so a whole buffer is copied into the slot at
// once.
struct AmmunitionBuffer {
    std::array<std::uint16_t, kChassisAmmoEntries> kinds{};
    std::array<std::uint16_t, kChassisAmmoEntries> counts{};
};

void drawAmmunition(AmmunitionBuffer& buffer, const MarketTables& tables, std::size_t chassis,
                    CampaignRng& rng) {
    // Entries past the chassis's kind count are not touched, so they keep whatever the buffer held
    // before the call.
    for (std::size_t j = 0; j < tables.ammoKindCount[chassis] && j < kChassisAmmoEntries; ++j) {
        buffer.kinds[j] = tables.ammoKinds[chassis][j];
        buffer.counts[j] = rng.next(tables.ammoMaximum[chassis][j]);
    }
}

// m = next(5), then m + 2 armour sections at level 1 or 3.
void drawArmorDamage(GamMechRecord& record, CampaignRng& rng) {
    const std::uint32_t hits = rng.next(5) + 2u;
    for (std::uint32_t h = 0; h < hits; ++h) {
        const std::uint16_t section = rng.next(8);
        // Masking with 2 and setting the low bit turns a draw of 0 or 1 into level 1, and 2 or 3
        // into level 3. A section hit twice keeps the later level.
        record[kGamFirstArmorByte + section] = static_cast<std::uint8_t>((rng.next(3) & 2u) | 1u);
    }
}

// A mark sets the byte rather than adding to it, so marks that land on the same byte leave only
// the last level.
void markDamage(GamMechRecord& record, std::uint32_t marks, std::uint32_t highestByte, std::uint8_t level,
                CampaignRng& rng) {
    for (std::uint32_t m = 0; m < marks; ++m)
        record.at(rng.next(highestByte)) = level;
}

std::size_t drawChassis(const MarketTables& tables, CampaignRng& rng) {
    const std::uint16_t g = rng.next(100);
    // A draw of 0..59 gives class 0, 60..89 class 1 and anything higher class 2.
    const std::size_t c = g < kLightChassisChance ? 0 : g < kMediumChassisChance ? 1 : 2;
    std::size_t chassis = rng.next(tables.classSpan[c]) + std::size_t{tables.classFirstType[c]};
    if (chassis >= kChassisTypeCount)
        throw std::out_of_range("market chassis class beyond the chassis table");
    // The two chassis without a model are never offered: their lighter kin is.
    if (chassis == 1)
        chassis = 0;
    else if (chassis == 5)
        chassis = 3;
    return chassis;
}

}  // namespace

MarketStock generateMarketStock(const MarketTables& tables, std::int32_t tier, CampaignRng& rng,
                                MarketStock stock) {
    const auto t = static_cast<std::uint32_t>(checkedTier(tier));
    // The + 1 keeps stampA off 0 while stampB is 0, so the stamps of a new stock differ and
    // acceptsSale lets tiers 3 and 4 buy.
    stock.stampA = static_cast<std::uint16_t>(rng.next(5 - t) + 1u);
    stock.stampB = 0;
    for (MarketSlot& slot : stock.slots) {
        slot.chassis = kEmptyMarketSlot;
        slot.record.fill(0);
    }
    // One buffer for the whole generation: a walker with fewer ammunition kinds keeps the later
    // entries of the walker before it, as the old market did.
    AmmunitionBuffer buffer;
    // Integer division gives bounds of 12, 6, 4 and 3 for tiers 1 to 4, so higher tiers offer
    // fewer walkers.
    const std::uint16_t offered = rng.next(12 / t);
    for (std::size_t i = 0; i < offered && i < stock.slots.size(); ++i) {
        MarketSlot& slot = stock.slots[i];
        const std::uint16_t light = rng.next(t);
        const std::uint16_t heavy = rng.next(t);
        const std::uint16_t destroyed = rng.next(t);
        const std::size_t chassis = drawChassis(tables, rng);
        slot.chassis = static_cast<std::uint16_t>(chassis);
        // Weapon bytes start at 10, so this is the byte of the last weapon: 4 weapons give 13, the
        // bytes 10..13.
        const std::uint32_t highestByte = tables.weaponCount[chassis] + 9u;
        // Marks go from worst to lightest, so a light mark on an already destroyed byte leaves it
        // at level 1. The counts were drawn in the opposite order.
        markDamage(slot.record, destroyed, highestByte, 3, rng);
        markDamage(slot.record, heavy, highestByte, 2, rng);
        markDamage(slot.record, light, highestByte, 1, rng);
        std::uint8_t& jumpJetsLost = slot.record[kGamJumpJetsLostByte];
        // The byte may hold a damage level from the marks; halving turns 2 or 3 into 1 and 1 into
        // 0.
        jumpJetsLost = tables.hasJumpJets[chassis] != 0 ? static_cast<std::uint8_t>(jumpJetsLost / 2) : 0;
        drawAmmunition(buffer, tables, chassis, rng);
        slot.ammoKinds = buffer.kinds;
        slot.ammoCounts = buffer.counts;
        drawArmorDamage(slot.record, rng);
    }
    return stock;
}

void usedMechCondition(MarketSlot& slot, const MarketTables& tables, CampaignRng& rng) {
    constexpr std::size_t kTalvek = 2;
    slot.record.fill(0);
    slot.ammoKinds.fill(0);
    slot.ammoCounts.fill(0);
    slot.chassis = kTalvek;
    markDamage(slot.record, 4, tables.weaponCount[kTalvek] + 9u, 1, rng);
    slot.record[kGamJumpJetsLostByte] = static_cast<std::uint8_t>(slot.record[kGamJumpJetsLostByte] / 2);
    // A fresh buffer, so entries beyond the chassis's kinds stay 0 here.
    AmmunitionBuffer buffer;
    drawAmmunition(buffer, tables, kTalvek, rng);
    slot.ammoKinds = buffer.kinds;
    slot.ammoCounts = buffer.counts;
    drawArmorDamage(slot.record, rng);
    // Engine and gyros are cleared after the draws, which leaves the draw sequence alone; a mark
    // that fell on them is lost, so fewer than four may remain.
    slot.record[0] = 0;
    slot.record[1] = 0;
}

bool acceptsSale(const MarketStock& stock, std::int32_t tier) {
    // The tier check runs first, so a bad tier throws whatever the stamps are.
    return checkedTier(tier) <= 2 || stock.stampA != stock.stampB;
}

std::int32_t marketSalePriceRule(const MarketTables& tables, ChassisType chassisType, std::int32_t tier,
                                 std::int32_t repairCost, bool resale) {
    const std::uint8_t factor = tierFactorOf(tables, tier);
    if (chassisType >= kChassisTypeCount)
        throw std::out_of_range("market sale chassis type");
    const std::int64_t d =
        (std::int64_t{factor} - (resale ? 0 : 1)) * std::int64_t{tables.chassisValue[chassisType]} * 100;
    if (repairCost >= d)
        return 0;
    // Factor 5 and value 30 without resale give d = 4 x 30 x 100 = 12000; a repair cost of 1500
    // leaves 10500, which pays 10000.
    const std::int64_t price = (d - repairCost) / 1000 * 1000;
    return static_cast<std::int32_t>(std::min<std::int64_t>(price, std::numeric_limits<std::int32_t>::max()));
}

void validateMarketStock(const MarketStock& stock) {
    for (const MarketSlot& slot : stock.slots) {
        if (slot.chassis != kEmptyMarketSlot && slot.chassis >= kChassisTypeCount)
            throw std::runtime_error("invalid market chassis");
    }
}
