/*
 * Checks how repairExactStateFull and repairExactStateStep mend a mech whose damage is kept twice:
 * as summary levels and counts, and in an optional detailed record. Most tests start from
 * intactState, damage matching fields in both places by hand, repair one field and compare both
 * again. A full repair of one field works inside the record, repairing everything removes it, and
 * a single step lowers the damage by one level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "campaign/exact_state_repairs.h"
#include "mechs/chassis_combat_tables.h"
#include "mechs/model_definition.h"

namespace {

// The damage profile's values lie in the old location order; these are the sections they fill.
constexpr std::size_t kArmorOf[] = {1, 0, 3, 2, 5, 6, 8, 7, 4};
// This order parts from the armour order at position 5: armour value 5 fills section 6, but
// structure value 5 fills section 7. The two tables cannot stand in for each other.
constexpr std::size_t kInternalOf[] = {1, 0, 3, 2, 5, 7, 6, 4};

// Builds an undamaged mech with current equal to maximum in each armour and structure section,
// taking the values from the chassis profile. Ids and slots equal their array positions, which the
// whole-struct comparisons in the tests spell out again.
ExactMechState intactState(const std::string& chassis) {
    const mech3d::MechDamageProfile profile = mech3d::mechDamageProfile(chassis, false);
    DetailedMechState d;
    d.valid = true;
    d.modelTag = "repair_test";
    for (std::size_t i = 0; i < 9; ++i) {
        ArmorSectionState& a = d.armor[kArmorOf[i]];
        a.id = static_cast<std::uint8_t>(kArmorOf[i]);
        a.maximum = a.current = profile.armour[i];
    }
    for (std::size_t i = 0; i < 8; ++i) {
        InternalSectionState& s = d.internal[kInternalOf[i]];
        s.id = static_cast<std::uint8_t>(kInternalOf[i]);
        s.maximum = s.current = profile.internal[i];
    }
    for (std::uint8_t j = 0; j < 10; ++j) {
        d.criticals[j].id = j;
        d.weapons[j].slot = j;
    }
    // Only the four actuator groups get a working count here. Tests that damage another system
    // write its whole entry, maximum included.
    for (const std::size_t actuator : {5, 6, 7, 8})
        d.criticals[actuator].current = d.criticals[actuator].maximum = 4;
    ExactMechState state;
    state.valid = true;
    state.sourceTag = "campaign_repair";
    state.heatSinksCurrent = state.heatSinksMaximum = 10;
    state.jumpJetsCurrent = state.jumpJetsMaximum = 3;
    // The record is copied at this point, so later changes have to go through state.detailed and
    // not through d.
    state.detailed = d;
    return state;
}

// Returns the first component whose name contains the text, so a broad word such as "torso" picks
// one of possibly several. A missing name throws, because an invented id would let the list checks
// pass for the wrong reason.
std::uint32_t componentNamed(const std::string& chassis, const std::string& part) {
    for (const auto& component : mech3d::mechModelDefinition(chassis).components) {
        if (component.name.find(part) != std::string::npos)
            return static_cast<std::uint32_t>(component.componentId);
    }
    throw std::logic_error("no such component");
}

bool holds(const std::vector<std::uint32_t>& ids, std::uint32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A full repair needs the detailed record: without it, even plain summary damage stays, for kinds
// 0 to 3 alike. The single step differs and does lower the summary on its own.
TEST(ExactStateRepair, NothingWithoutADetailedRecord) {
    ExactMechState state;
    state.valid = true;
    state.engineLevel = 3;
    state.armorLevels[2] = 2;
    state.conditionPercent = 40;
    const ExactMechState before = state;
    for (std::int32_t kind = 0; kind <= 3; ++kind) {
        repairExactStateFull(state, "kestrin", kind, 0);
        EXPECT_EQ(state, before) << kind;
    }
}

TEST(ExactStateRepair, RefusesAnInvalidDetailedRecord) {
    ExactMechState state = intactState("talvek");
    // One point above the maximum is enough to make the record invalid. The sum is an int, hence
    // the cast back.
    state.detailed->armor[3].current = static_cast<std::uint16_t>(state.detailed->armor[3].maximum + 1);
    for (std::int32_t kind = 0; kind <= 3; ++kind) {
        try {
            repairExactStateFull(state, "talvek", kind, 0);
            ADD_FAILURE() << kind;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "cannot repair invalid exact mech state");
        }
    }
    // The exception type matters: out_of_range and invalid_argument derive from logic_error, so
    // neither would satisfy this check.
    EXPECT_THROW(repairExactStateStep(state, "talvek", kRepairKindWeapon, 0), std::runtime_error);
}

TEST(ExactStateRepair, ArmourSectionWithItsStructureAndParts) {
    ExactMechState state = intactState("kestrin");
    // The reference stays good because repairing a single field edits the record in place. It
    // would dangle after kRepairKindEverything, which resets the optional.
    DetailedMechState& d = *state.detailed;
    const std::uint32_t cockpit = componentNamed("kestrin", "cockpit");
    const std::uint32_t leftArm = componentNamed("kestrin", "left_arm");
    d.armor[4].current = 0;
    d.armor[4].level = 3;
    d.armor[4].damageTaken = 40;
    d.internal[4].current = 1;
    d.internal[4].damageTaken = 5;
    d.cockpitHit = true;
    d.hiddenComponents = {cockpit};
    // The left arm belongs to another section, so it must still be listed after section 4 is
    // repaired, while the cockpit leaves both lists.
    d.removedComponents = {leftArm, cockpit};
    state.armorLevels[4] = 3;

    repairExactStateFull(state, "kestrin", kRepairKindArmor, 4);
    EXPECT_EQ(d.armor[4].current, d.armor[4].maximum);
    EXPECT_EQ(d.armor[4].level, 0);
    EXPECT_EQ(d.armor[4].damageTaken, 0);
    EXPECT_EQ(d.internal[4].current, d.internal[4].maximum);
    EXPECT_FALSE(d.cockpitHit);
    EXPECT_EQ(state.armorLevels[4], 0);
    EXPECT_TRUE(d.hiddenComponents.empty());
    EXPECT_EQ(d.removedComponents, std::vector<std::uint32_t>{leftArm});
    EXPECT_FALSE(d.destroyed);
    EXPECT_FALSE(d.disabled);
    EXPECT_EQ(state.conditionPercent, 100);

    // The rear centre torso shares the centre torso's structure; every torso part comes back.
    const std::uint32_t torso = componentNamed("kestrin", "torso");
    // Armour section 6 has no structure entry of its own number to mend: its repair must reach
    // structure section 5. The component sits in the destroyed list this time, the one the first
    // half left untested.
    d.internal[5].current = 0;
    d.destroyedComponents = {torso};
    repairExactStateFull(state, "kestrin", kRepairKindArmor, 6);
    EXPECT_EQ(d.internal[5].current, d.internal[5].maximum);
    EXPECT_FALSE(holds(d.destroyedComponents, torso));
    // Armour sections run from 0 to 8.
    EXPECT_THROW(repairExactStateFull(state, "kestrin", kRepairKindArmor, 9), std::out_of_range);
}

TEST(ExactStateRepair, CriticalSystemsAndWeaponsInFull) {
    ExactMechState state = intactState("talvek");
    DetailedMechState& d = *state.detailed;
    // Initialisers run id, state, functional, current, maximum and damage. Three jets are fitted
    // and one works, so two bits are set in the mask: 5 is binary 101. A full repair clears both
    // and takes the summary count to its own maximum of 3, although this entry's maximum is 1.
    d.criticals[9] = {9, 2, false, 0, 1, 3};
    d.jumpJetDamageMask = 5;
    state.jumpJetsCurrent = 1;
    repairExactStateFull(state, "talvek", kRepairKindSystem, 9);
    EXPECT_EQ(d.criticals[9], (CriticalSystemState{9, 0, true, 1, 1, 0}));
    EXPECT_EQ(d.jumpJetDamageMask, 0);
    EXPECT_EQ(state.jumpJetsCurrent, 3);

    // System 4 restores the heat sink count, here from 6 to the maximum of 10, as system 9 does
    // for jump jets.
    d.criticals[4] = {4, 1, true, 0, 1, 1};
    state.heatSinksCurrent = 6;
    repairExactStateFull(state, "talvek", kRepairKindSystem, 4);
    EXPECT_EQ(state.heatSinksCurrent, 10);

    d.criticals[1] = {1, 3, false, 0, 1, 2};
    state.gyrosLevel = 3;
    repairExactStateFull(state, "talvek", kRepairKindSystem, 1);
    EXPECT_EQ(state.gyrosLevel, 0);
    EXPECT_TRUE(d.criticals[1].functional);

    // The weapon's summary level and its record entry must both return to undamaged, or the two
    // views would disagree.
    d.weapons[2] = {2, 3, false, 4};
    state.weaponLevels[2] = 3;
    repairExactStateFull(state, "talvek", kRepairKindWeapon, 2);
    EXPECT_EQ(d.weapons[2], (WeaponDamageState{2, 0, true, 0}));
    EXPECT_EQ(state.weaponLevels[2], 0);
    EXPECT_THROW(repairExactStateFull(state, "talvek", kRepairKindSystem, 10), std::out_of_range);
    EXPECT_THROW(repairExactStateFull(state, "talvek", kRepairKindWeapon, 10), std::out_of_range);
}

// Repairing everything mends the summary and drops the record, leaving an undamaged mech described
// by the summary alone. The field is not used for this kind, so 99 passes without a range error.
TEST(ExactStateRepair, EverythingDropsTheDetailedRecord) {
    ExactMechState state = intactState("ostrevan");
    state.detailed->armor[0].current = 1;
    state.engineLevel = 2;
    state.rightLegActuatorsLevel = 3;
    state.weaponLevels[4] = 1;
    state.armorLevels[0] = 2;
    state.heatSinksCurrent = 4;
    state.jumpJetsCurrent = 0;
    state.conditionPercent = 55;
    repairExactStateFull(state, "ostrevan", kRepairKindEverything, 99);
    EXPECT_FALSE(state.detailed.has_value());
    EXPECT_EQ(state.engineLevel, 0);
    EXPECT_EQ(state.rightLegActuatorsLevel, 0);
    EXPECT_EQ(state.weaponLevels[4], 0);
    EXPECT_EQ(state.armorLevels[0], 0);
    EXPECT_EQ(state.heatSinksCurrent, 10);
    EXPECT_EQ(state.jumpJetsCurrent, 3);
    EXPECT_EQ(state.conditionPercent, 100);
}

TEST(ExactStateRepair, SingleStepErrors) {
    ExactMechState state = intactState("talvek");
    // Kinds 0 and 3 are accepted by the full repair but have no single step. The kind is refused
    // with invalid_argument, a bad field with out_of_range; the two are siblings, so each catch
    // proves the exact type.
    for (const std::int32_t kind : {0, 3, -1}) {
        try {
            repairExactStateStep(state, "talvek", kind, 0);
            ADD_FAILURE() << kind;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "invalid single-step repair kind");
        }
    }
    try {
        repairExactStateStep(state, "talvek", kRepairKindSystem, 10);
        ADD_FAILURE();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "single-step repair field");
    }
}

// The last value in the weapon entry ends at 1, the new level, and not at 3 - 1 = 2: it is set
// from the level, not counted down.
TEST(ExactStateRepair, SingleStepOfAWeaponMakesItOperational) {
    ExactMechState state = intactState("talvek");
    state.weaponLevels[1] = 2;
    state.detailed->weapons[1] = {1, 2, false, 3};
    repairExactStateStep(state, "talvek", kRepairKindWeapon, 1);
    EXPECT_EQ(state.weaponLevels[1], 1);
    EXPECT_EQ(state.detailed->weapons[1], (WeaponDamageState{1, 1, true, 1}));
    // Without a detailed record only the summary moves, and never below 0.
    state.detailed.reset();
    // The first call takes the level from 1 to 0 and the second finds nothing left to lower.
    repairExactStateStep(state, "talvek", kRepairKindWeapon, 1);
    repairExactStateStep(state, "talvek", kRepairKindWeapon, 1);
    EXPECT_EQ(state.weaponLevels[1], 0);
}

TEST(ExactStateRepair, SingleStepsOfSystems) {
    ExactMechState state = intactState("talvek");
    DetailedMechState& d = *state.detailed;
    // Jump jets: one more works, the lowest damage bit clears.
    state.jumpJetsCurrent = 1;
    d.criticals[9] = {9, 2, true, 1, 3, 2};
    // 6 is binary 110; clearing its lowest set bit leaves 100, which is 4. Working jets go from 1
    // to 2 of 3, and the last value of the entry becomes 1, the one jet still missing.
    d.jumpJetDamageMask = 6;
    repairExactStateStep(state, "talvek", kRepairKindSystem, 9);
    EXPECT_EQ(state.jumpJetsCurrent, 2);
    EXPECT_EQ(d.criticals[9], (CriticalSystemState{9, 0, true, 2, 3, 1}));
    EXPECT_EQ(d.jumpJetDamageMask, 4);

    // The engine at level 3 steps to 2: working again.
    state.engineLevel = 3;
    // Level 3 is the state in which the engine does not work, so one step is enough to bring the
    // working count from 0 to 1 of 1.
    d.criticals[0] = {0, 3, false, 0, 1, 3};
    repairExactStateStep(state, "talvek", kRepairKindSystem, 0);
    EXPECT_EQ(state.engineLevel, 2);
    EXPECT_EQ(d.criticals[0], (CriticalSystemState{0, 2, true, 1, 1, 2}));

    // Sensors have three states: level 3 steps to 2, the middle state, which works.
    state.sensorsLevel = 3;
    // Summary and record use different scales here. The summary goes from 3 to 2, the entry's
    // state from 2 to 1, and the entry's last value follows the summary to 2.
    d.criticals[2] = {2, 2, false, 0, 1, 3};
    repairExactStateStep(state, "talvek", kRepairKindSystem, 2);
    EXPECT_EQ(state.sensorsLevel, 2);
    EXPECT_EQ(d.criticals[2], (CriticalSystemState{2, 1, true, 1, 1, 2}));

    // An actuator group gets its working count back by weight.
    state.leftLegActuatorsLevel = 2;
    // One level gives back two actuators, from 1 to 3 of 4, so the count must not be raised by one
    // as it is for jump jets.
    d.criticals[7] = {7, 2, true, 1, 4, 2};
    repairExactStateStep(state, "talvek", kRepairKindSystem, 7);
    EXPECT_EQ(state.leftLegActuatorsLevel, 1);
    EXPECT_EQ(d.criticals[7], (CriticalSystemState{7, 1, true, 3, 4, 1}));
}

}  // namespace
