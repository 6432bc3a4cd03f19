/*
 * Repairs a walker's exact damage state, either one whole item at once or one unit at a time. The
 * state holds summary levels and counts and, optionally, a detailed record of the same damage, so
 * a repair has to change both sides together. A full repair needs the detailed record, while a
 * single step also works on the summary alone. The step computes the summary first, because the
 * amount still damaged there drives the detailed values. Validation against the chassis comes
 * before the first write.
 */
#include "campaign/exact_state_repairs.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "mechs/model_definition.h"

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
        // Heat sinks and jump jets are kept as counts, not levels, so both callers handle them
        // before coming here.
        default:
            throw std::out_of_range("critical system without a summary level");
    }
}

// Callers run this before they change anything, so a state that fails the check is left as it was.
void requireValid(const ExactMechState& state, std::string_view chassisId) {
    if (!validateExactMechState(state, chassisId))
        throw std::runtime_error("cannot repair invalid exact mech state");
}

// Removes every occurrence of the id; a list without it stays unchanged.
void eraseIds(std::vector<std::uint32_t>& ids, std::uint32_t id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

// Model components of a section carry its name: the four limbs and the cockpit by their own names,
// the four torso sections by "torso".
std::string_view componentNameOfSection(std::uint64_t section) {
    constexpr std::array<std::string_view, 5> kLimbs = {"right_arm", "left_arm", "right_leg", "left_leg",
                                                        "cockpit"};
    // The position in kLimbs is the section number, so the order matters: section 4 is both
    // "cockpit" and kHeadSection, and 5 and above give "torso".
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
    // The internal structure behind the plate is restored along with it, through the table that
    // maps armour sections to internal ones.
    InternalSectionState& internal = d.internal[kInternalOfArmorSection[section]];
    internal.current = internal.maximum;
    internal.damageTaken = 0;
    state.armorLevels[section] = 0;
    if (section == kHeadSection)
        d.cockpitHit = false;
    const std::string_view name = componentNameOfSection(section);
    for (const mech3d::ModelComponentDefinition& component :
         mech3d::mechModelDefinition(chassisId).components) {
        // This is a substring match, so repairing any one torso section restores every component
        // with "torso" in its name.
        if (component.name.find(name) == std::string::npos)
            continue;
        const auto id = static_cast<std::uint32_t>(component.componentId);
        // A component can be listed in any of the three lists, so its id has to leave all of them
        // to count as present again.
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
    // The two counted systems refill their summary count, and jump jets also clear their damage
    // mask; the others reset a summary level.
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
    // Dropping the detailed record leaves the summary as the only description of the walker, so
    // each summary value is set to undamaged below.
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
    // Returns what is still missing after the gain: 3 of 5 becomes 4 and returns 1. A full count
    // stays as it is and returns 0.
    if (current < maximum)
        ++current;
    return current >= maximum ? 0 : static_cast<std::uint8_t>(maximum - current);
}

// The level stops at 0, since an unsigned level would otherwise wrap round to a huge value.
std::uint8_t lowerOne(DamageLevel& level) {
    if (level > 0)
        --level;
    return level;
}

// Brings the detailed entry in line with the summary after one step; left is the number of units
// lost for heat sinks and jump jets, and the remaining level for the rest.
void stepDetailedCritical(CriticalSystemState& critical, DetailedMechState& d, std::uint64_t field,
                          std::uint8_t left) {
    if (field == kCriticalHeatSinks || field == kCriticalJumpJets) {
        critical.level = 0;
        // The comparison keeps the subtraction from going below zero: maximum 10 with 2 left gives
        // 8, and maximum 2 with 3 left gives 0.
        critical.current = critical.maximum > left ? static_cast<std::uint8_t>(critical.maximum - left) : 0;
        // Clears the lowest set bit, one damaged jet per step: 0b0110 becomes 0b0100. An empty
        // mask stays 0.
        if (field == kCriticalJumpJets)
            d.jumpJetDamageMask = static_cast<std::uint8_t>(d.jumpJetDamageMask & (d.jumpJetDamageMask - 1));
    } else {
        critical.level = adjustedDamageLevel(field, left);
        // The engine still works at level 2 and fails at 3, while gyros, sensors and life support
        // already fail at 2. Actuators take a graded value from the remaining level, capped at 3.
        if (field == kCriticalEngine)
            critical.current = critical.level < 3 ? 1 : 0;
        else if (field <= kCriticalLifeSupport)
            critical.current = critical.level < 2 ? 1 : 0;
        else
            critical.current = damageLevelWeight(std::min<std::uint8_t>(left, 3));
    }
    // A system with a maximum of 0 counts as functional, so a walker that never had jump jets does
    // not show them as broken.
    critical.functional = critical.maximum == 0 || critical.current != 0;
    // Recorded hits may not exceed the damage that remains: 3 hits with 1 left become 1.
    critical.hits = std::min<std::int32_t>(left, critical.hits);
}

}  // namespace

void repairExactStateFull(ExactMechState& state, std::string_view chassisId, std::int32_t kind,
                          std::uint64_t position) {
    // Without the detailed record even a repair of everything leaves the summary untouched.
    if (!state.detailed)
        return;
    requireValid(state, chassisId);
    switch (kind) {
        case kRepairKindEverything:
            repairEverything(state);
            // No detailed record remains at this point, so the recomputation below is skipped.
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
    // Checked before the field indexes the weapon levels or picks a system, so a bad field changes
    // nothing.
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
    // With only a summary the step is already complete.
    if (!state.detailed)
        return;

    DetailedMechState& d = *state.detailed;
    if (kind == kRepairKindWeapon) {
        WeaponDamageState& weapon = d.weapons[field];
        weapon.level = left;
        // A weapon works again once its level falls below 2: a step from 3 to 2 leaves it out of
        // action, the next one to 1 restores it.
        weapon.functional = left < 2;
        weapon.hits = std::min<std::int32_t>(left, weapon.hits);
    } else {
        stepDetailedCritical(d.criticals[field], d, field, left);
    }
    recomputeAfterRepair(state, chassisId);
}
