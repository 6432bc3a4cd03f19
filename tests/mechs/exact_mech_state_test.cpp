/*
 * Tests the damage state of a mech, which holds a detailed record of sections, criticals and
 * weapons beside a summary of levels and a condition percentage. An intact record is built from
 * the chassis damage profile, a test damages it, and the summary, repair, validation or pristine
 * check is run on the result. The detailed record is the source: the summary is recalculated from
 * it, and a state without one keeps its summary untouched. Armour has nine sections and internal
 * structure eight, and the two are numbered differently, so an index cannot be carried from one to
 * the other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mechs/chassis_combat_tables.h"
#include "mechs/exact_mech_state.h"

namespace {

// The damage profile's values lie in the old location order; these are the sections they fill.
constexpr std::size_t kArmorOf[] = {1, 0, 3, 2, 5, 6, 8, 7, 4};
// The two orders part after the torso: profile value 5 fills armour section 6 but internal section
// 7. The last value in both is section 4, the head. Entries 2 and 3 swap the legs, which makes no
// difference while both legs hold equal values.
constexpr std::size_t kInternalOf[] = {1, 0, 3, 2, 5, 7, 6, 4};

// Fills the record with the chassis's own maxima, current equal to maximum, so that it passes
// validation for that chassis and counts as pristine. With legBonus the leg values are the raised
// ones.
DetailedMechState intactDetailed(const std::string& chassis, bool legBonus = false) {
    const mech3d::MechDamageProfile profile = mech3d::mechDamageProfile(chassis, legBonus);
    DetailedMechState d;
    d.valid = true;
    d.modelTag = "damage_model_test";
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
    // All ten criticals and weapons get their number, even where the chassis has fewer mounts,
    // because validation compares each id and slot with its position.
    for (std::uint8_t j = 0; j < 10; ++j) {
        d.criticals[j].id = j;
        d.weapons[j].slot = j;
    }
    // Gives one critical a count above zero, so that a test can lower it without leaving the valid
    // range.
    d.criticals[5].current = d.criticals[5].maximum = 4;
    return d;
}

// The summary keeps its default values, which agree with an undamaged record. A test that changes
// the record has to ask for a new summary itself.
ExactMechState intactState(const std::string& chassis) {
    ExactMechState state;
    state.valid = true;
    state.sourceTag = "campaign_save";
    state.detailed = intactDetailed(chassis);
    return state;
}

TEST(ExactMechStateLevels, WeightsAdjustedLevelsAndDisabledSystems) {
    // Weights fall as the level rises and stay 0 from level 3 upwards, including a level such as 7
    // that is out of range.
    const std::uint8_t weights[] = {4, 3, 1, 0, 0, 0};
    for (std::uint8_t level = 0; level < 6; ++level)
        EXPECT_EQ(damageLevelWeight(level), weights[level]);
    EXPECT_EQ(damageLevelWeight(7), 0);
    // The first argument matters, not just the second: (2, 2) gives 1 while (0, 2) gives 2. An
    // equal pair drops by one but stays at 1 for (1, 1), and a level of 9 is limited to 3.
    EXPECT_EQ(adjustedDamageLevel(2, 2), 1);
    EXPECT_EQ(adjustedDamageLevel(0, 2), 2);
    EXPECT_EQ(adjustedDamageLevel(3, 3), 2);
    EXPECT_EQ(adjustedDamageLevel(1, 1), 1);
    EXPECT_EQ(adjustedDamageLevel(4, 9), 3);
    EXPECT_TRUE(isSystemDisabled(true, 2, false, 0));
    EXPECT_TRUE(isSystemDisabled(true, 0, true, 0));
    EXPECT_FALSE(isSystemDisabled(true, 3, false, 3));
    EXPECT_TRUE(isSystemDisabled(false, 0, false, 3));
    EXPECT_FALSE(isSystemDisabled(false, 1, false, 2));
}

TEST(ExactMechStateLevels, SectionLevelAndCondition) {
    DetailedMechState d = intactDetailed("kestrin");
    // Half of the armour and half of the structure are left: 10 of 20 and 5 of 10. The level is 3
    // minus the integer quotient worked out below, so 3 - 1 = 2.
    d.armor[0] = {0, 0, 20, 10, 0};
    d.internal[0] = {0, 10, 5, 0};
    EXPECT_EQ(armorSectionLevel(d, 0), 2);  // (15 x 3 + 3) / 30 = 1
    d.armor[0].current = 0;
    d.internal[0].current = 0;
    // Nothing is left, so the quotient is (0 + 3) / 30 = 0 and the level is the worst one, 3.
    EXPECT_EQ(armorSectionLevel(d, 0), 3);
    d.armor[0].maximum = 0;
    d.internal[0].maximum = 0;
    // A section with no maximum at all counts as undamaged; dividing by the total would not be
    // possible here.
    EXPECT_EQ(armorSectionLevel(d, 0), 0);

    ExactMechState state = intactState("kestrin");
    // Wrong values are put in first, so the test fails if the summary leaves them as they are.
    state.conditionPercent = 7;
    state.armorLevels.fill(2);
    summaryFromDetailedState(state, "kestrin", true);
    EXPECT_EQ(state.conditionPercent, 100);
    EXPECT_EQ(state.armorLevels, (std::array<DamageLevel, 9>{}));

    ExactMechState hollow = state;
    for (ArmorSectionState& a : hollow.detailed->armor)
        a.maximum = a.current = 0;
    summaryFromDetailedState(hollow, "kestrin", false);
    // With every armour maximum at zero there is no share to work out, and the condition is 0, not
    // 100.
    EXPECT_EQ(hollow.conditionPercent, 0);

    ExactMechState half = state;
    half.detailed->armor[4].current = 0;  // head armour 16 of 72
    summaryFromDetailedState(half, "kestrin", false);
    // The percentage is taken from armour, in integers: 5600 / 72 gives 77.
    EXPECT_EQ(half.conditionPercent, 100 * 56 / 72);
    EXPECT_EQ(half.armorLevels[4], 0);  // only the full summary derives section levels

    ExactMechState hit = state;
    // A cockpit hit reaches the head's level even in the short summary, with the head's armour and
    // structure complete.
    hit.detailed->cockpitHit = true;
    summaryFromDetailedState(hit, "kestrin", false);
    EXPECT_EQ(hit.armorLevels[4], 1);

    ExactMechState bare;
    bare.conditionPercent = 42;
    // Without a detailed record the call returns with the summary as it was, and the unknown
    // chassis name causes no error.
    summaryFromDetailedState(bare, "nobody", true);
    EXPECT_EQ(bare.conditionPercent, 42);
}

TEST(ExactMechStateSummary, FullSummaryFromTheDetailedRecord) {
    ExactMechState state = intactState("kestrin");
    DetailedMechState& d = *state.detailed;
    d.criticals[0].level = 5;
    d.criticals[1].level = 1;
    state.gyrosLevel = 1;  // agrees with the detailed level: the finer value survives
    d.criticals[2].level = 1;
    d.criticals[3].level = 3;
    // Working counts for criticals 5 to 8, in the order left arm, right arm, left leg, right leg.
    // As the results below show, 4 is level 0, 3 and 2 are level 1, and 0 is level 3.
    const std::uint8_t working[] = {0, 2, 3, 4};
    for (std::size_t k = 0; k < 4; ++k)
        d.criticals[5 + k].current = working[k];
    // Critical 4 holds the heat sinks, 7 of 10, and critical 9 the jump jets, 1 of 2; the summary
    // takes over their counts, not a level.
    d.criticals[4] = {4, 0, true, 7, 10, 0};
    d.criticals[9] = {9, 0, true, 1, 2, 0};
    d.weapons[0].functional = false;
    // A working weapon cannot keep the level of a lost one, so 3 goes back to 0, while the milder
    // 1 in the next slot survives.
    state.weaponLevels[1] = 3;
    state.weaponLevels[2] = 1;
    d.weapons[5].functional = false;  // kestrin has three mounts
    // Internal section 6 lies behind armour section 7, so emptying both is what brings that armour
    // level to 3.
    d.internal[6].current = 0;
    d.armor[7].current = 0;
    summaryFromDetailedState(state, "kestrin", true);
    EXPECT_EQ(state.engineLevel, 3);
    EXPECT_EQ(state.gyrosLevel, 1);
    EXPECT_EQ(state.sensorsLevel, 2);
    EXPECT_EQ(state.lifeSupportLevel, 3);
    EXPECT_EQ(state.leftArmActuatorsLevel, 3);
    EXPECT_EQ(state.rightArmActuatorsLevel, 1);
    EXPECT_EQ(state.leftLegActuatorsLevel, 1);
    EXPECT_EQ(state.rightLegActuatorsLevel, 0);
    EXPECT_EQ(state.heatSinksCurrent, 7);
    EXPECT_EQ(state.heatSinksMaximum, 10);
    EXPECT_EQ(state.jumpJetsCurrent, 1);
    EXPECT_EQ(state.jumpJetsMaximum, 2);
    EXPECT_EQ(state.weaponLevels[0], 3);
    EXPECT_EQ(state.weaponLevels[1], 0);
    EXPECT_EQ(state.weaponLevels[2], 1);
    EXPECT_EQ(state.weaponLevels[5], 0);
    EXPECT_EQ(state.armorLevels[7], 3);

    ExactMechState partial = intactState("kestrin");
    partial.detailed->armor[8].current = 0;
    // Armour section 8 pairs with internal section 7. Section 0 loses its armour but keeps its
    // structure, and derivedArmorLevels leaves its level at 0.
    partial.detailed->internal[7].current = 0;
    partial.detailed->armor[0].current = 0;
    derivedArmorLevels(partial);
    EXPECT_EQ(partial.armorLevels[8], 3);
    EXPECT_EQ(partial.armorLevels[0], 0);
    // The full summary needs the chassis's weapon mounts, and brenlet has no loadout.
    EXPECT_THROW(summaryFromDetailedState(partial, "brenlet", true), std::runtime_error);
}

TEST(ExactMechStateRepair, DestroyedAndDisabledFlags) {
    struct Case {
        const char* what;
        // Applied to a fresh intact record, so each case shows the effect of one kind of damage.
        std::function<void(DetailedMechState&)> change;
        bool destroyed;
        bool disabled;
    };
    const Case cases[] = {
        {"intact", [](DetailedMechState&) {}, false, false},
        {"head structure gone", [](DetailedMechState& d) { d.internal[4].current = 0; }, true, false},
        {"centre torso gone", [](DetailedMechState& d) { d.internal[5].current = 0; }, true, false},
        {"life support lost", [](DetailedMechState& d) { d.criticals[3].functional = false; }, true, false},
        {"torso part destroyed", [](DetailedMechState& d) { d.destroyedComponents = {2}; }, true, false},
        {"arm part destroyed", [](DetailedMechState& d) { d.destroyedComponents = {1}; }, false, false},
        {"cockpit hit", [](DetailedMechState& d) { d.cockpitHit = true; }, false, true},
        {"right leg structure gone", [](DetailedMechState& d) { d.internal[2].current = 0; }, false, true},
        {"left leg structure gone", [](DetailedMechState& d) { d.internal[3].current = 0; }, false, true},
        {"engine lost", [](DetailedMechState& d) { d.criticals[0].functional = false; }, false, true},
        {"gyros lost", [](DetailedMechState& d) { d.criticals[1].functional = false; }, false, true},
        {"destroyed wins",
         [](DetailedMechState& d) {
             // This damage alone would disable or destroy the mech, and destroyed takes
             // precedence: the disabled flag must end up false.
             d.internal[4].current = 0;
             d.cockpitHit = true;
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExactMechState state = intactState("castovane");
        c.change(*state.detailed);
        // Both flags start at the opposite of the expected result, so a flag that the function
        // leaves alone fails the test.
        state.detailed->destroyed = !c.destroyed;
        state.detailed->disabled = !c.disabled;
        state.conditionPercent = 3;
        recomputeAfterRepair(state, "castovane");
        EXPECT_EQ(state.detailed->destroyed, c.destroyed);
        EXPECT_EQ(state.detailed->disabled, c.disabled);
        // The cases remove structure, criticals or parts but no armour, so the recalculated
        // condition is 100 in all of them, replacing the 3 set above.
        EXPECT_EQ(state.conditionPercent, 100);
    }
}

TEST(ExactMechStateValidation, ChecksTheDetailedRecordAgainstTheChassis) {
    ExactMechState summaryOnly;
    // Levels of 9 and an unknown chassis pass because there is no detailed record to compare with
    // the tables.
    summaryOnly.armorLevels.fill(9);
    EXPECT_TRUE(validateExactMechState(summaryOnly, "nobody"));
    EXPECT_TRUE(validateExactMechState(intactState("kestrin"), "kestrin"));
    EXPECT_FALSE(validateExactMechState(intactState("kestrin"), "brenlet"));
    // The record is sound in itself, but its maxima are kestrin's and do not match those of
    // castovane.
    EXPECT_FALSE(validateExactMechState(intactState("kestrin"), "castovane"));

    ExactMechState legs = intactState("castovane");
    legs.detailed = intactDetailed("castovane", true);
    EXPECT_TRUE(validateExactMechState(legs, "castovane"));
    // Validation accepts the plain maxima or the raised ones, but not a mixture: one leg goes back
    // to 26 while the other stays at 26 + 6 = 32.
    legs.detailed->armor[2].maximum = 26;  // the right leg left at the plain value
    legs.detailed->armor[2].current = 26;
    EXPECT_FALSE(validateExactMechState(legs, "castovane"));

    using Change = std::function<void(ExactMechState&)>;
    // Each entry breaks one rule in an intact kestrin state. Some sit just past a limit: mask 8 is
    // the first bit beyond three jump jets, and 0x80000000 is one above the largest post-hit value
    // accepted below.
    const std::pair<const char*, Change> invalid[] = {
        {"state not valid", [](ExactMechState& s) { s.valid = false; }},
        {"record not valid", [](ExactMechState& s) { s.detailed->valid = false; }},
        {"jump jet mask", [](ExactMechState& s) { s.detailed->jumpJetDamageMask = 8; }},
        {"post-hit value", [](ExactMechState& s) { s.detailed->postHitValue = 0x80000000u; }},
        {"armour id", [](ExactMechState& s) { s.detailed->armor[3].id = 2; }},
        {"armour level", [](ExactMechState& s) { s.detailed->armor[3].level = 4; }},
        {"armour damage", [](ExactMechState& s) { s.detailed->armor[3].damageTaken = -1; }},
        {"armour over maximum", [](ExactMechState& s) { s.detailed->armor[6].current += 1; }},
        {"internal maximum", [](ExactMechState& s) { s.detailed->internal[7].maximum += 1; }},
        {"internal id", [](ExactMechState& s) { s.detailed->internal[0].id = 9; }},
        {"critical id", [](ExactMechState& s) { s.detailed->criticals[4].id = 0; }},
        {"critical count", [](ExactMechState& s) { s.detailed->criticals[4].current = 2; }},
        {"critical hits", [](ExactMechState& s) { s.detailed->criticals[9].hits = -3; }},
        {"weapon slot", [](ExactMechState& s) { s.detailed->weapons[9].slot = 8; }},
        {"weapon level", [](ExactMechState& s) { s.detailed->weapons[2].level = 200; }},
        {"repeated component",
         [](ExactMechState& s) {
             // The repeated 4 is not next to its twin, so comparing neighbours would not find it.
             s.detailed->hiddenComponents = {4, 1, 4};
         }},
        {"unknown component", [](ExactMechState& s) { s.detailed->removedComponents = {9}; }},
    };
    for (const auto& [what, change] : invalid) {
        ExactMechState state = intactState("kestrin");
        change(state);
        EXPECT_FALSE(validateExactMechState(state, "kestrin")) << what;
    }
    ExactMechState listed = intactState("kestrin");
    // Ids 0 to 5 may all be listed at once; the limits are on the range and on repeats, not on how
    // many parts are gone.
    listed.detailed->destroyedComponents = {0, 1, 2, 3, 4, 5};
    listed.detailed->postHitValue = 0x7FFFFFFFu;
    EXPECT_TRUE(validateExactMechState(listed, "kestrin"));
}

TEST(ExactMechStatePristine, EveryDamageMarkCounts) {
    ExactMechState summaryOnly;
    summaryOnly.valid = true;
    EXPECT_TRUE(isPristineExactMechState(summaryOnly));
    EXPECT_TRUE(isPristineExactMechState(intactState("kestrin")));
    // A default state has no damage either, but it is not marked valid and so does not count as
    // pristine.
    EXPECT_FALSE(isPristineExactMechState(ExactMechState{}));

    using Change = std::function<void(ExactMechState&)>;
    // The entries damage either the detailed record or the summary, and one mark in either is
    // enough, even when the two disagree because no new summary was made. A field added to the
    // state needs an entry here.
    const std::pair<const char*, Change> damaged[] = {
        {"destroyed", [](ExactMechState& s) { s.detailed->destroyed = true; }},
        {"disabled", [](ExactMechState& s) { s.detailed->disabled = true; }},
        {"hidden part", [](ExactMechState& s) { s.detailed->hiddenComponents = {1}; }},
        {"cockpit hit", [](ExactMechState& s) { s.detailed->cockpitHit = true; }},
        {"jump jet", [](ExactMechState& s) { s.detailed->jumpJetDamageMask = 1; }},
        {"armour", [](ExactMechState& s) { s.detailed->armor[5].current -= 1; }},
        {"internal", [](ExactMechState& s) { s.detailed->internal[1].current -= 1; }},
        {"critical level", [](ExactMechState& s) { s.detailed->criticals[2].level = 1; }},
        {"critical count", [](ExactMechState& s) { s.detailed->criticals[5].current = 3; }},
        {"critical lost", [](ExactMechState& s) { s.detailed->criticals[0].functional = false; }},
        {"weapon level", [](ExactMechState& s) { s.detailed->weapons[0].level = 1; }},
        {"weapon lost", [](ExactMechState& s) { s.detailed->weapons[0].functional = false; }},
        {"engine", [](ExactMechState& s) { s.engineLevel = 1; }},
        {"actuators", [](ExactMechState& s) { s.rightLegActuatorsLevel = 2; }},
        {"heat sinks", [](ExactMechState& s) { s.heatSinksMaximum = 1; }},
        {"jump jets", [](ExactMechState& s) { s.jumpJetsCurrent = 1; }},
        {"condition", [](ExactMechState& s) { s.conditionPercent = 99; }},
        {"weapon summary", [](ExactMechState& s) { s.weaponLevels[9] = 1; }},
        {"armour summary", [](ExactMechState& s) { s.armorLevels[8] = 1; }},
    };
    for (const auto& [what, change] : damaged) {
        ExactMechState state = intactState("kestrin");
        change(state);
        EXPECT_FALSE(isPristineExactMechState(state)) << what;
    }
}

}  // namespace
