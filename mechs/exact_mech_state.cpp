/*
 * Keeps a walker's coarse summary and its detailed damage record in agreement, and checks both.
 * Data flows mainly from the detailed record to the summary: summaryFromDetailedState derives
 * levels, counts and condition, while recomputeAfterRepair first settles the destroyed and
 * disabled flags and then refreshes only the condition and the head rule. Validation compares the
 * detailed record with the chassis' damage profile and model components. The deriving functions do
 * nothing without a detailed record, and validation accepts such a state as it is.
 */
#include "mechs/exact_mech_state.h"

#include <algorithm>
#include <exception>

#include "mechs/chassis_combat_tables.h"
#include "mechs/mech_presets.h"
#include "mechs/model_definition.h"
#include "mechs/visual_damage.h"

namespace {

// The damage profile lists its values in the old game's location order; these are the sections
// they describe.
constexpr std::array<std::size_t, kArmorSectionCount> kArmorSectionOfProfile = {1, 0, 3, 2, 5, 6, 8, 7, 4};
// Entry i names the section that profile.internal[i] describes, so index 5 of the profile is
// checked against section 7, the left torso.
constexpr std::array<std::size_t, kInternalSectionCount> kInternalSectionOfProfile = {1, 0, 3, 2, 5, 7, 6, 4};

constexpr std::size_t kHeadSection = 4;
constexpr std::size_t kInternalRightLeg = 2;
constexpr std::size_t kInternalLeftLeg = 3;
constexpr std::size_t kInternalHead = 4;
constexpr std::size_t kInternalCentreTorso = 5;

// Turns a count of working actuators into a damage level: 0 gives 3, 1 gives 2, 2 and 3 both give
// 1, and 4 or more gives 0. For the counts 4, 3, 1 and 0 it is the inverse of damageLevelWeight.
DamageLevel actuatorLevelOfWorkingCount(std::uint8_t working) {
    constexpr DamageLevel kLevels[] = {3, 2, 1, 1};
    return working < 4 ? kLevels[working] : 0;
}

std::vector<std::int32_t> signedIds(const std::vector<std::uint32_t>& ids) {
    std::vector<std::int32_t> result;
    for (const std::uint32_t id : ids)
        result.push_back(static_cast<std::int32_t>(id));
    return result;
}

// Accepts a list whose ids are all known and unique; an empty list passes. Each id is searched for
// among the entries before it to find duplicates. The comparison with the known ids is made in 64
// bits, so 0xFFFFFFFF stays 4294967295 and cannot match a component id of -1.
bool listIsValid(const std::vector<std::uint32_t>& ids, const std::vector<std::int64_t>& known) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(i), ids[i]) !=
            ids.begin() + static_cast<std::ptrdiff_t>(i)) {
            return false;
        }
        if (std::find(known.begin(), known.end(), std::int64_t{ids[i]}) == known.end())
            return false;
    }
    return true;
}

// Needs state.detailed to be present, since it is dereferenced at once. Exceptions from the
// chassis lookups pass through to validateExactMechState, which turns them into false.
bool validateDetailed(const ExactMechState& state, std::string_view chassisId) {
    const DetailedMechState& d = *state.detailed;
    // The limit on postHitValue keeps it within a signed 32-bit integer, the type
    // digestDetailedMechState casts it to. The mask may use its lowest three bits only.
    if (!state.valid || !d.valid || d.jumpJetDamageMask > 7 || d.postHitValue > 0x7FFFFFFFu)
        return false;

    const mech3d::MechDamageProfile standard = mech3d::mechDamageProfile(chassisId, false);
    // The record does not say which leg variant it has, so this is read from the left leg: armour
    // section 3 is entry 2 of the profile. A maximum that differs from the standard one selects
    // the variant profile, and the loop below then compares every armour maximum with it, so an
    // arbitrary value still has to match.
    const bool legVariant = d.armor[3].maximum != standard.armour[2];
    const mech3d::MechDamageProfile profile = mech3d::mechDamageProfile(chassisId, legVariant);
    for (std::size_t i = 0; i < kArmorSectionCount; ++i) {
        const std::size_t s = kArmorSectionOfProfile[i];
        const ArmorSectionState& armor = d.armor[s];
        // The id must equal the array position, because other code indexes these arrays by section
        // and never looks an entry up by id.
        if (armor.id != s || armor.level > 3 || armor.damageTaken < 0 || armor.maximum != profile.armour[i] ||
            armor.current > armor.maximum) {
            return false;
        }
    }
    for (std::size_t i = 0; i < kInternalSectionCount; ++i) {
        const std::size_t s = kInternalSectionOfProfile[i];
        const InternalSectionState& internal = d.internal[s];
        if (internal.id != s || internal.damageTaken < 0 || internal.maximum != profile.internal[i] ||
            internal.current > internal.maximum) {
            return false;
        }
    }
    for (std::size_t j = 0; j < kCriticalSystemCount; ++j) {
        const CriticalSystemState& critical = d.criticals[j];
        if (critical.id != j || critical.level > 3 || critical.current > critical.maximum ||
            critical.hits < 0) {
            return false;
        }
        const WeaponDamageState& weapon = d.weapons[j];
        if (weapon.slot != j || weapon.level > 3 || weapon.hits < 0)
            return false;
    }
    std::vector<std::int64_t> known;
    for (const auto& component : mech3d::mechModelDefinition(chassisId).components)
        known.push_back(component.componentId);
    return listIsValid(d.destroyedComponents, known) && listIsValid(d.hiddenComponents, known) &&
           listIsValid(d.removedComponents, known);
}

}  // namespace

// The clamp keeps the table read in bounds for levels above 3.
std::uint8_t damageLevelWeight(std::uint8_t level) {
    constexpr std::uint8_t kWeights[] = {4, 3, 1, 0};
    return kWeights[std::min<std::uint8_t>(level, 3)];
}

std::uint8_t adjustedDamageLevel(std::size_t system, std::uint8_t level) {
    const std::uint8_t clamped = std::min<std::uint8_t>(level, 3);
    if (system >= 1 && system <= 3) {
        constexpr std::uint8_t kThreeStates[] = {0, 1, 1, 2};
        return kThreeStates[clamped];
    }
    return clamped;
}

// Life support is compared with 2, the top of the three-state scale of adjustedDamageLevel, so a
// summary level has to be adjusted first. The engine uses the full scale up to 3. The exemption
// waives the engine condition alone.
bool isSystemDisabled(bool exempt, std::uint8_t lifeSupportLevel, bool cockpitHit, std::uint8_t engineLevel) {
    return lifeSupportLevel == 2 || cockpitHit || (!exempt && engineLevel == 3);
}

// Splits the remaining share of armour plus internal structure into four levels. With a total of
// 40, 39 points left give 120 / 40 = 3 and level 0, 26 give 81 / 40 = 2 and level 1, and 12 give
// 39 / 40 = 0 and level 3. Both centre torso sections count the same internal section. A total of
// zero returns early to avoid the division and reads as undamaged.
std::uint8_t armorSectionLevel(const DetailedMechState& detailed, std::size_t section) {
    const ArmorSectionState& armor = detailed.armor[section];
    const InternalSectionState& internal = detailed.internal[kInternalOfArmorSection[section]];
    const std::uint32_t total = std::uint32_t{armor.maximum} + internal.maximum;
    if (total == 0)
        return 0;
    const std::uint32_t q = ((std::uint32_t{armor.current} + internal.current) * 3 + 3) / total;
    return static_cast<std::uint8_t>(3 - std::min<std::uint32_t>(q, 3));
}

void summaryFromDetailedState(ExactMechState& state, std::string_view chassisId, bool full) {
    if (!state.detailed)
        return;
    const DetailedMechState& d = *state.detailed;
    if (full) {
        state.engineLevel = std::min<std::uint8_t>(d.criticals[kCriticalEngine].level, 3);
        DamageLevel* const threeState[] = {&state.gyrosLevel, &state.sensorsLevel, &state.lifeSupportLevel};
        for (std::size_t j = 1; j <= 3; ++j) {
            // Gyros, sensors and life support are read on the three-state scale here, hence the
            // clamp to 2 where the engine has 3.
            const std::uint8_t c = std::min<std::uint8_t>(d.criticals[j].level, 2);
            DamageLevel& level = *threeState[j - 1];
            // A finer summary level that agrees with the detailed one survives.
            if (adjustedDamageLevel(j, level) != c) {
                // Each entry is a summary level that adjustedDamageLevel maps back to c. With a
                // detailed level of 1, a summary of 0 becomes 2, while a summary of 1 or 2 already
                // agrees and is left alone.
                constexpr DamageLevel kSummaryOf[] = {0, 2, 3};
                level = kSummaryOf[c];
            }
        }
        state.leftArmActuatorsLevel = actuatorLevelOfWorkingCount(d.criticals[5].current);
        state.rightArmActuatorsLevel = actuatorLevelOfWorkingCount(d.criticals[6].current);
        state.leftLegActuatorsLevel = actuatorLevelOfWorkingCount(d.criticals[7].current);
        state.rightLegActuatorsLevel = actuatorLevelOfWorkingCount(d.criticals[8].current);
        state.heatSinksCurrent = d.criticals[kCriticalHeatSinks].current;
        state.heatSinksMaximum = d.criticals[kCriticalHeatSinks].maximum;
        state.jumpJetsCurrent = d.criticals[kCriticalJumpJets].current;
        state.jumpJetsMaximum = d.criticals[kCriticalJumpJets].maximum;
        for (const mech3d::MechWeaponMount& mount : mech3d::mechWeaponLoadout(chassisId)) {
            // A slot beyond the arrays is skipped before either is indexed. Slots the loadout does
            // not mention keep their summary level.
            if (mount.slot >= kWeaponSlotCount)
                continue;
            const bool operational = d.weapons[mount.slot].functional;
            DamageLevel& level = state.weaponLevels[mount.slot];
            // Levels 0 and 1 count as working, 2 and 3 as not. The level is replaced only when it
            // contradicts the detailed flag: a working weapon at 1 stays at 1, but one at 3 goes
            // back to 0.
            if (operational != (level < 2))
                level = operational ? 0 : 3;
        }
        for (std::size_t s = 0; s < kArmorSectionCount; ++s)
            state.armorLevels[s] = armorSectionLevel(d, s);
    }
    // The condition counts armour only, not internal structure. The division rounds down, so 199
    // of 200 points read as 99 percent and 100 means no armour is missing.
    std::uint64_t current = 0;
    std::uint64_t maximum = 0;
    for (const ArmorSectionState& armor : d.armor) {
        current += armor.current;
        maximum += armor.maximum;
    }
    // A corrupt record with more armour than its maximum still reads as an intact walker.
    state.conditionPercent =
        maximum == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint64_t>(100 * current / maximum, 100));
    // Has to follow the full derivation of the armour levels, which would otherwise overwrite the
    // raised head level. It only raises the level, so a worse head stays as it is.
    if (d.cockpitHit)
        state.armorLevels[kHeadSection] = std::max<DamageLevel>(state.armorLevels[kHeadSection], 1);
}

// Refreshes the two sections backed by the right and left torso structure and leaves the other
// armour levels alone.
void derivedArmorLevels(ExactMechState& state) {
    if (!state.detailed)
        return;
    for (const std::size_t s : {std::size_t{7}, std::size_t{8}})
        state.armorLevels[s] = armorSectionLevel(*state.detailed, s);
}

void recomputeAfterRepair(ExactMechState& state, std::string_view chassisId) {
    if (!state.detailed)
        return;
    DetailedMechState& d = *state.detailed;
    // Reads current points and functional flags, so the repair must have updated them before this
    // call.
    d.destroyed = !(d.internal[kInternalHead].current > 0 && d.internal[kInternalCentreTorso].current > 0 &&
                    d.criticals[kCriticalLifeSupport].functional);
    // A walker that passes the structural test can still be dead through its lost components, so
    // the visual damage rules decide with the three component lists and the chassis' kill flags.
    if (!d.destroyed) {
        mech3d::MechAnimationVisual visual;
        visual.destroyedComponentIds = signedIds(d.destroyedComponents);
        visual.hiddenComponentIds = signedIds(d.hiddenComponents);
        visual.removedComponentIds = signedIds(d.removedComponents);
        d.destroyed =
            mech3d::makeVisualDamageState(visual, mech3d::chassisComponentKillFlags(chassisId), "death")
                .killed;
    }
    // A destroyed walker is never also marked disabled. Losing one leg's structure is enough to
    // disable.
    d.disabled =
        !d.destroyed && (d.cockpitHit || d.internal[kInternalRightLeg].current == 0 ||
                         d.internal[kInternalLeftLeg].current == 0 ||
                         !d.criticals[kCriticalEngine].functional || !d.criticals[kCriticalGyros].functional);
    summaryFromDetailedState(state, chassisId, false);
}

bool validateExactMechState(const ExactMechState& state, std::string_view chassisId) {
    if (!state.detailed)
        return true;
    try {
        return validateDetailed(state, chassisId);
    } catch (const std::exception&) {
        return false;
    }
}

// Both grains must be undamaged: an intact detailed record does not excuse a summary that still
// shows damage. Damage totals and hit counters are not consulted, so a walker restored to full
// points can count as pristine again.
bool isPristineExactMechState(const ExactMechState& state) {
    if (state.detailed) {
        const DetailedMechState& d = *state.detailed;
        if (d.destroyed || d.disabled || !d.destroyedComponents.empty() || !d.hiddenComponents.empty() ||
            !d.removedComponents.empty() || d.cockpitHit || d.jumpJetDamageMask != 0) {
            return false;
        }
        for (const ArmorSectionState& armor : d.armor) {
            if (armor.current != armor.maximum)
                return false;
        }
        for (const InternalSectionState& internal : d.internal) {
            if (internal.current != internal.maximum)
                return false;
        }
        for (const CriticalSystemState& critical : d.criticals) {
            if (critical.level != 0 || critical.current != critical.maximum || !critical.functional)
                return false;
        }
        for (const WeaponDamageState& weapon : d.weapons) {
            if (weapon.level != 0 || !weapon.functional)
                return false;
        }
    }
    if (!state.valid)
        return false;
    const DamageLevel levels[] = {state.engineLevel,           state.gyrosLevel,
                                  state.sensorsLevel,          state.lifeSupportLevel,
                                  state.leftArmActuatorsLevel, state.rightArmActuatorsLevel,
                                  state.leftLegActuatorsLevel, state.rightLegActuatorsLevel};
    for (const DamageLevel level : levels) {
        if (level != 0)
            return false;
    }
    if (state.heatSinksCurrent != state.heatSinksMaximum || state.jumpJetsCurrent != state.jumpJetsMaximum ||
        state.conditionPercent != 100) {
        return false;
    }
    for (const DamageLevel level : state.weaponLevels) {
        if (level != 0)
            return false;
    }
    for (const DamageLevel level : state.armorLevels) {
        if (level != 0)
            return false;
    }
    return true;
}
