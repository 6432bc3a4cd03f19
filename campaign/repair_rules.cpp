/*
 * Prices, times and consumes the damage held in a repair request, and rolls whether parts can be
 * had. The costs share one 16-bit price formula, fed by the service factor that the caller rolls
 * once and passes in. Item numbers and record bytes differ from item 10 on, so the functions
 * handle armour separately before mapping an item to its byte. The availability functions share
 * the caller's table of missing parts, and a part marked there is refused without a new draw.
 */
#include "campaign/repair_rules.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// The old routine divided a 32-bit product by 100 into a 16-bit register; a quotient that does
// not fit stopped it. Kept on purpose.
constexpr std::uint32_t kDivOverflowProduct = 0x640000;

constexpr std::size_t kFirstArmorByte = kGamFirstArmorByte;
constexpr std::size_t kLastArmorByte = kGamFirstArmorByte + kGamArmorByteCount - 1;

// Items 11 to 20 map to bytes 10 to 19. Item 10 must not be passed: it would come back as byte 10,
// which belongs to the first weapon.
std::size_t requestByteOfItem(std::uint32_t item) {
    return item > kRepairArmorItem ? item - 1 : item;
}

bool anyArmorDamage(const GamMechRecord& request) {
    return std::any_of(request.begin() + kFirstArmorByte, request.end(),
                       [](std::uint8_t b) { return b != 0; });
}

std::size_t damagedArmorCount(const GamMechRecord& request) {
    return static_cast<std::size_t>(std::count_if(request.begin() + kFirstArmorByte, request.end(),
                                                  [](std::uint8_t b) { return b != 0; }));
}

// (d + s x d / 100) mod 65536, the old 16-bit price with the service factor.
std::uint32_t factoredPrice(std::uint32_t price, std::uint16_t serviceFactor) {
    const std::uint32_t product = std::uint32_t{serviceFactor} * price;
    // Below this limit the quotient is at most 65535. A factor of 79 with the largest 16-bit price
    // gives 5,177,265, so factors rolled by serviceFactor stay under it.
    if (product >= kDivOverflowProduct)
        throw std::runtime_error("original repair DIV overflow");
    // The sum can still wrap: price 40000 at factor 70 gives 40000 + 28000 = 68000, which becomes
    // 2464.
    return (price + product / 100) & 0xFFFFu;
}

void checkAvailabilityContext(ChassisType chassis, std::int32_t tier, std::uint32_t requestByte) {
    if (chassis >= kChassisTypeCount || tier < 1 || tier > 4 || requestByte > 19)
        throw std::out_of_range("original repair availability context");
}

bool partFound(const RepairPriceTable& table, std::int32_t tier, CampaignRng& rng) {
    // The comparison is strict, so a draw equal to the threshold means the part is not found.
    return rng.next(100) < table.availabilityThresholds[static_cast<std::size_t>(tier - 1)];
}

}  // namespace

std::uint16_t serviceFactor(std::int32_t tier, CampaignRng& rng) {
    if (tier < 1 || tier > 4)
        throw std::out_of_range("original repair economy tier");
    return static_cast<std::uint16_t>(tier * 18 + rng.next(7));
}

std::uint32_t repairItemCost(const RepairPriceTable& table, ChassisType chassis, std::uint16_t serviceFactor,
                             std::uint32_t item, const GamMechRecord& request) {
    if (chassis >= kChassisTypeCount || item > kRepairLastItem)
        throw std::out_of_range("original repair selector/chassis");
    std::uint32_t price = 0;
    if (item == kRepairArmorItem) {
        // Undamaged items return before the price formula runs, so they cannot raise the overflow
        // error.
        if (!anyArmorDamage(request))
            return 0;
        price = table.armorPrices[chassis];
    } else if (item > kRepairArmorItem) {
        const std::size_t slot = item - 11;
        if (request[requestByteOfItem(item)] == 0 || slot >= table.weaponCounts[chassis])
            return 0;
        price = table.weaponPrices[chassis][slot];
    } else {
        if (request[item] == 0)
            return 0;
        price = table.itemPrices[item][chassis];
    }
    // Comparing an item with record byte constants works because items 0 to 9 have the same
    // numbers as their bytes.
    const bool perPiece =
        item == kGamHeatSinksLostByte || item == kGamJumpJetsLostByte || item == kRepairArmorItem;
    // Price 50 at factor 40 becomes 70, so one unit costs 70000 at the per-piece rate and 23310
    // otherwise.
    return (perPiece ? 1000u : 333u) * factoredPrice(price, serviceFactor);
}

std::int32_t mechRepairTotalCost(const RepairPriceTable& table, ChassisType chassis,
                                 std::uint16_t serviceFactor, const GamMechRecord& request) {
    if (chassis >= kChassisTypeCount)
        throw std::out_of_range("original repair chassis");
    // The old sum was a signed 32-bit value that could overflow; it is summed wide and held at the
    // largest 32-bit value instead.
    std::uint64_t total = 0;
    // Ends at the last weapon byte the chassis uses: with four weapons this is 13, and damage in
    // bytes 14 to 19 is not charged.
    const std::size_t last = 9 + std::min<std::size_t>(table.weaponCounts[chassis], 10);
    for (std::size_t i = 0; i <= last; ++i) {
        // Skips item 10, so byte 13 becomes item 14, which repairItemCost reads as weapon slot 3.
        // Armour is added after the loop.
        const auto item = static_cast<std::uint32_t>(i <= 9 ? i : i + 1);
        total += std::uint64_t{repairItemCost(table, chassis, serviceFactor, item, request)} * request[i];
    }
    // The test keeps the armour price formula, and its possible overflow error, away from requests
    // without armour damage. Each damaged section is charged once, whatever its level.
    if (anyArmorDamage(request))
        total += std::uint64_t{damagedArmorCount(request)} *
                 factoredPrice(table.armorPrices[chassis], serviceFactor) * 1000u;
    constexpr auto kLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(std::min(total, kLimit));
}

std::uint16_t repairItemLevel(std::uint64_t slot, std::uint32_t item, const GamMechRecord& request) {
    if (slot > 11 || item > kRepairLastItem)
        throw std::out_of_range("original repair slot/selector");
    if (item == kRepairArmorItem) {
        for (std::size_t i = kFirstArmorByte; i <= kLastArmorByte; ++i) {
            if (request[i] != 0)
                return request[i];
        }
        return 0;
    }
    const std::uint8_t level = request[requestByteOfItem(item)];
    // An undamaged item gives 0 in every slot, because this return comes before the offset is
    // mixed in. Armour levels never receive the offset either.
    if (level == 0)
        return 0;
    // The old routine left the high half of the record offset in its result register, so walkers
    // in slots 9..11 take 256 half-days longer. Kept on purpose.
    const auto offsetHigh = static_cast<std::uint16_t>((29u * slot) & 0xFF00u);
    // Slot 9 gives 29 x 9 = 261, of which 256 is kept, so level 3 becomes 259. The low byte is
    // clear, so the OR acts as an addition.
    return static_cast<std::uint16_t>(offsetHigh | level);
}

bool takeRepairItem(GamMechRecord& request, std::uint32_t item) {
    if (item > kRepairLastItem)
        throw std::out_of_range("original repair selector");
    if (item == kRepairArmorItem) {
        // Scans in the same order as repairItemLevel, so the section cleared is the one whose time
        // that function reports. The whole byte goes at once, matching the single price per
        // section.
        for (std::size_t i = kFirstArmorByte; i <= kLastArmorByte; ++i) {
            if (request[i] != 0) {
                request[i] = 0;
                return true;
            }
        }
        return false;
    }
    std::uint8_t& level = request[requestByteOfItem(item)];
    // Stops the unsigned byte from wrapping to 255.
    if (level == 0)
        return false;
    --level;
    return true;
}

bool rollRepairItemAvailability(const RepairPriceTable& table, RepairAvailability& availability,
                                ChassisType chassis, std::int32_t tier, std::uint32_t requestByte,
                                bool exactMarkOnly, CampaignRng& rng) {
    checkAvailabilityContext(chassis, tier, requestByte);
    std::uint8_t& missing = availability[chassis][requestByte];
    // With exactMarkOnly, a cell holding 2, for example, does not block the part and a draw is
    // made. Without it, the same cell refuses the part and is rewritten as 1.
    if (exactMarkOnly && missing == 1)
        return false;
    if (!exactMarkOnly && missing != 0) {
        missing = 1;
        return false;
    }
    if (partFound(table, tier, rng))
        return true;
    missing = 1;
    return false;
}

bool rollFullRepairAvailability(const RepairPriceTable& table, RepairAvailability& availability,
                                ChassisType chassis, std::int32_t tier, GamMechRecord& request,
                                CampaignRng& rng) {
    bool someMissing = false;
    // Bytes are visited in ascending order, and each damaged, unmarked part takes one draw
    // whatever its level. Changing the order would give the generator's draws to different parts.
    for (std::size_t i = 0; i < request.size(); ++i) {
        if (request[i] == 0)
            continue;
        if (i >= kFirstArmorByte) {
            request[i] = 0;
            continue;
        }
        checkAvailabilityContext(chassis, tier, static_cast<std::uint32_t>(i));
        std::uint8_t& missing = availability[chassis][i];
        // Only an exact 1 counts as a mark here, as in the single roll with exactMarkOnly set.
        if (missing == 1) {
            someMissing = true;
        } else if (partFound(table, tier, rng)) {
            request[i] = 0;
        } else {
            missing = 1;
            someMissing = true;
        }
    }
    return someMissing;
}
