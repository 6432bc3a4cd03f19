#include "campaign/repair_rules.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "mechs/model_definition.h"

namespace {

// The old routine divided a 32-bit product by 100 into a 16-bit register; a quotient that does
// not fit stopped it. Kept on purpose.
constexpr std::uint32_t kDivOverflowProduct = 0x640000;

constexpr std::size_t kFirstArmorByte = kGamFirstArmorByte;
constexpr std::size_t kLastArmorByte = kGamFirstArmorByte + kGamArmorByteCount - 1;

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
    if (product >= kDivOverflowProduct)
        throw std::runtime_error("original repair DIV overflow");
    return (price + product / 100) & 0xFFFFu;
}

void checkAvailabilityContext(ChassisType chassis, std::int32_t tier, std::uint32_t requestByte) {
    if (chassis >= kChassisTypeCount || tier < 1 || tier > 4 || requestByte > 19)
        throw std::out_of_range("original repair availability context");
}

bool partFound(const RepairPriceTable& table, std::int32_t tier, CampaignRng& rng) {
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
    const bool perPiece =
        item == kGamHeatSinksLostByte || item == kGamJumpJetsLostByte || item == kRepairArmorItem;
    return (perPiece ? 1000u : 333u) * factoredPrice(price, serviceFactor);
}

std::int32_t mechRepairTotalCost(const RepairPriceTable& table, ChassisType chassis,
                                 std::uint16_t serviceFactor, const GamMechRecord& request) {
    if (chassis >= kChassisTypeCount)
        throw std::out_of_range("original repair chassis");
    // The old sum was a signed 32-bit value that could overflow; it is summed wide and held at the
    // largest 32-bit value instead.
    std::uint64_t total = 0;
    const std::size_t last = 9 + std::min<std::size_t>(table.weaponCounts[chassis], 10);
    for (std::size_t i = 0; i <= last; ++i) {
        const auto item = static_cast<std::uint32_t>(i <= 9 ? i : i + 1);
        total += std::uint64_t{repairItemCost(table, chassis, serviceFactor, item, request)} * request[i];
    }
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
    if (level == 0)
        return 0;
    // The old routine left the high half of the record offset in its result register, so walkers
    // in slots 9..11 take 256 half-days longer. Kept on purpose.
    const auto offsetHigh = static_cast<std::uint16_t>((29u * slot) & 0xFF00u);
    return static_cast<std::uint16_t>(offsetHigh | level);
}

bool takeRepairItem(GamMechRecord& request, std::uint32_t item) {
    if (item > kRepairLastItem)
        throw std::out_of_range("original repair selector");
    if (item == kRepairArmorItem) {
        for (std::size_t i = kFirstArmorByte; i <= kLastArmorByte; ++i) {
            if (request[i] != 0) {
                request[i] = 0;
                return true;
            }
        }
        return false;
    }
    std::uint8_t& level = request[requestByteOfItem(item)];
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
    for (std::size_t i = 0; i < request.size(); ++i) {
        if (request[i] == 0)
            continue;
        if (i >= kFirstArmorByte) {
            request[i] = 0;
            continue;
        }
        checkAvailabilityContext(chassis, tier, static_cast<std::uint32_t>(i));
        std::uint8_t& missing = availability[chassis][i];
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

namespace {

constexpr std::size_t kHeadSection = 4;

// The summary level of critical system 0..3 or 5..8.
DamageLevel& summarySystemLevel(ExactMechState& state, std::uint64_t field) {
    switch (field) {
        case 0:
            return state.engineLevel;
        case 1:
            return state.gyrosLevel;
        case 2:
            return state.sensorsLevel;
        case 3:
            return state.lifeSupportLevel;
        case 5:
            return state.leftArmActuatorsLevel;
        case 6:
            return state.rightArmActuatorsLevel;
        case 7:
            return state.leftLegActuatorsLevel;
        case 8:
            return state.rightLegActuatorsLevel;
        default:
            throw std::out_of_range("critical system without a summary level");
    }
}

void requireValid(const ExactMechState& state, std::string_view chassisId) {
    if (!validateExactMechState(state, chassisId))
        throw std::runtime_error("cannot repair invalid exact mech state");
}

void eraseIds(std::vector<std::uint32_t>& ids, std::uint32_t id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

// Model components of a section carry its name: the four limbs and the cockpit by their own names,
// the four torso sections by "torso".
std::string_view componentNameOfSection(std::uint64_t section) {
    constexpr std::array<std::string_view, 5> kLimbs = {"right_arm", "left_arm", "right_leg", "left_leg",
                                                        "cockpit"};
    return section < kLimbs.size() ? kLimbs[section] : "torso";
}

void repairArmorSection(ExactMechState& state, std::string_view chassisId, std::uint64_t section) {
    if (section >= kArmorSectionCount)
        throw std::out_of_range("armour section of a full repair");
    DetailedMechState& d = *state.detailed;
    ArmorSectionState& armor = d.armor[section];
    armor.damageTaken = 0;
    armor.level = 0;
    armor.current = armor.maximum;
    InternalSectionState& internal = d.internal[kInternalOfArmorSection[section]];
    internal.current = internal.maximum;
    internal.damageTaken = 0;
    state.armorLevels[section] = 0;
    if (section == kHeadSection)
        d.cockpitHit = false;
    const std::string_view name = componentNameOfSection(section);
    for (const mech3d::ModelComponentDefinition& component :
         mech3d::mechModelDefinition(chassisId).components) {
        if (component.name.find(name) == std::string::npos)
            continue;
        const auto id = static_cast<std::uint32_t>(component.componentId);
        eraseIds(d.destroyedComponents, id);
        eraseIds(d.hiddenComponents, id);
        eraseIds(d.removedComponents, id);
    }
}

void repairCriticalSystem(ExactMechState& state, std::uint64_t field) {
    if (field >= kCriticalSystemCount)
        throw std::out_of_range("critical system of a full repair");
    DetailedMechState& d = *state.detailed;
    CriticalSystemState& critical = d.criticals[field];
    critical.current = critical.maximum;
    critical.level = 0;
    critical.functional = true;
    critical.hits = 0;
    if (field == kCriticalJumpJets) {
        d.jumpJetDamageMask = 0;
        state.jumpJetsCurrent = state.jumpJetsMaximum;
    } else if (field == kCriticalHeatSinks) {
        state.heatSinksCurrent = state.heatSinksMaximum;
    } else {
        summarySystemLevel(state, field) = 0;
    }
}

void repairWeapon(ExactMechState& state, std::uint64_t slot) {
    if (slot >= kWeaponSlotCount)
        throw std::out_of_range("weapon slot of a full repair");
    WeaponDamageState& weapon = state.detailed->weapons[slot];
    weapon.level = 0;
    weapon.functional = true;
    weapon.hits = 0;
    state.weaponLevels[slot] = 0;
}

void repairEverything(ExactMechState& state) {
    state.detailed.reset();
    state.heatSinksCurrent = state.heatSinksMaximum;
    state.jumpJetsCurrent = state.jumpJetsMaximum;
    state.engineLevel = state.gyrosLevel = state.sensorsLevel = state.lifeSupportLevel = 0;
    state.leftArmActuatorsLevel = state.rightArmActuatorsLevel = 0;
    state.leftLegActuatorsLevel = state.rightLegActuatorsLevel = 0;
    state.weaponLevels.fill(0);
    state.armorLevels.fill(0);
    state.conditionPercent = 100;
}

// One more working heat sink or jump jet; the number still lost.
std::uint8_t gainOne(std::uint8_t& current, std::uint8_t maximum) {
    if (current < maximum)
        ++current;
    return current >= maximum ? 0 : static_cast<std::uint8_t>(maximum - current);
}

std::uint8_t lowerOne(DamageLevel& level) {
    if (level > 0)
        --level;
    return level;
}

void stepDetailedCritical(CriticalSystemState& critical, DetailedMechState& d, std::uint64_t field,
                          std::uint8_t left) {
    if (field == kCriticalHeatSinks || field == kCriticalJumpJets) {
        critical.level = 0;
        critical.current = critical.maximum > left ? static_cast<std::uint8_t>(critical.maximum - left) : 0;
        if (field == kCriticalJumpJets)
            d.jumpJetDamageMask = static_cast<std::uint8_t>(d.jumpJetDamageMask & (d.jumpJetDamageMask - 1));
    } else {
        critical.level = adjustedDamageLevel(field, left);
        if (field == kCriticalEngine)
            critical.current = critical.level < 3 ? 1 : 0;
        else if (field <= kCriticalLifeSupport)
            critical.current = critical.level < 2 ? 1 : 0;
        else
            critical.current = damageLevelWeight(std::min<std::uint8_t>(left, 3));
    }
    critical.functional = critical.maximum == 0 || critical.current != 0;
    critical.hits = std::min<std::int32_t>(left, critical.hits);
}

}  // namespace

void repairExactStateFull(ExactMechState& state, std::string_view chassisId, std::int32_t kind,
                          std::uint64_t position) {
    if (!state.detailed)
        return;
    requireValid(state, chassisId);
    switch (kind) {
        case kRepairKindEverything:
            repairEverything(state);
            return;
        case kRepairKindArmor:
            repairArmorSection(state, chassisId, position);
            break;
        case kRepairKindSystem:
            repairCriticalSystem(state, position);
            break;
        default:
            repairWeapon(state, position);
            if (kind != kRepairKindWeapon)
                return;
            break;
    }
    recomputeAfterRepair(state, chassisId);
}

void repairExactStateStep(ExactMechState& state, std::string_view chassisId, std::int32_t kind,
                          std::uint64_t field) {
    if (kind != kRepairKindSystem && kind != kRepairKindWeapon)
        throw std::invalid_argument("invalid single-step repair kind");
    if (field > 9)
        throw std::out_of_range("single-step repair field");
    if (state.detailed)
        requireValid(state, chassisId);

    std::uint8_t left = 0;
    if (kind == kRepairKindWeapon)
        left = lowerOne(state.weaponLevels[field]);
    else if (field == kCriticalHeatSinks)
        left = gainOne(state.heatSinksCurrent, state.heatSinksMaximum);
    else if (field == kCriticalJumpJets)
        left = gainOne(state.jumpJetsCurrent, state.jumpJetsMaximum);
    else
        left = lowerOne(summarySystemLevel(state, field));
    if (!state.detailed)
        return;

    DetailedMechState& d = *state.detailed;
    if (kind == kRepairKindWeapon) {
        WeaponDamageState& weapon = d.weapons[field];
        weapon.level = left;
        weapon.functional = left < 2;
        weapon.hits = std::min<std::int32_t>(left, weapon.hits);
    } else {
        stepDetailedCritical(d.criticals[field], d, field, left);
    }
    recomputeAfterRepair(state, chassisId);
}
