/*
 * Checks which opposing walkers count as salvage after a battle, what condition they are given,
 * and how they are entered in a four-entry salvage list. The builders start from an intact
 * opponent, and each case changes a few fields of it, so a result can be traced to those fields.
 * The later tests wrap such walkers in a placed snapshot and collect from it, which brings
 * together the salvage test, the condition and the chassis type lookup.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/posture_state.h"
#include "launch/salvage_candidates.h"
#include "tests/support/companion_writer.h"
#include "tests/support/error_text.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

// An intact opposing walker on old-game slot `slot`.
CombatantSnapshot opponent(const std::string& chassisId, std::uint8_t slot) {
    CombatantSnapshot c;
    c.presetId = chassisId;
    c.identity.team = qz::battle::kTeamOpposing;
    // Ids count from 0 at slot 4, the first slot used for opponents here, so slot 5 becomes
    // "opposing:1".
    c.identity.entityId = "opposing:" + std::to_string(slot - 4);
    c.identity.originalSlot = slot;
    c.identity.originalSlotKnown = true;
    c.damageState = testsupport::intactDetailedState(chassisId);
    return c;
}

// A level 3 engine is enough by itself to make the walker salvage. It also takes 30 points off the
// condition, which is why plain wrecks are expected at 70 further down.
CombatantSnapshot wreck(const std::string& chassisId, std::uint8_t slot) {
    CombatantSnapshot c = opponent(chassisId, slot);
    c.damageState.criticals[kCriticalEngine].level = 3;
    return c;
}

TEST(SalvageCandidates, WhichOpponentsAreSalvage) {
    struct Case {
        const char* name;
        std::function<void(CombatantSnapshot&)> change;
        bool salvage;
    };
    // The damage rows pin the thresholds: the engine counts at level 3 but not at 2, while life
    // support already counts at 2. Lying down is not enough by itself; it needs a leg whose
    // actuators are out as well.
    const Case cases[] = {
        {"intact", [](CombatantSnapshot&) {}, false},
        {"engine destroyed", [](CombatantSnapshot& c) { c.damageState.criticals[0].level = 3; }, true},
        {"engine heavily damaged", [](CombatantSnapshot& c) { c.damageState.criticals[0].level = 2; }, false},
        {"life support at 2", [](CombatantSnapshot& c) { c.damageState.criticals[3].level = 2; }, true},
        {"cockpit hit", [](CombatantSnapshot& c) { c.damageState.cockpitHit = true; }, true},
        {"right leg without structure", [](CombatantSnapshot& c) { c.damageState.internal[2].current = 0; },
         true},
        {"left leg without structure", [](CombatantSnapshot& c) { c.damageState.internal[3].current = 0; },
         true},
        {"down with a leg's actuators out",
         [](CombatantSnapshot& c) {
             c.posture.state = qz::battle::kPostureDown;
             c.damageState.criticals[8].current = 0;
         },
         true},
        {"down with both legs working",
         [](CombatantSnapshot& c) { c.posture.state = qz::battle::kPostureDown; }, false},
        {"escaped with its engine destroyed",
         [](CombatantSnapshot& c) {
             // In this row and those after it the engine is destroyed too, so the walker would be
             // salvage but for the one exclusion set beside it.
             c.damageState.criticals[0].level = 3;
             c.status = 3;
         },
         false},
        {"on the player's side",
         [](CombatantSnapshot& c) {
             c.damageState.criticals[0].level = 3;
             c.identity.team = qz::battle::kTeamPlayer;
         },
         false},
        {"on slot 3",
         [](CombatantSnapshot& c) {
             c.damageState.criticals[0].level = 3;
             c.identity.originalSlot = 3;
         },
         false},
        {"without an old-game slot",
         [](CombatantSnapshot& c) {
             c.damageState.criticals[0].level = 3;
             c.identity.originalSlotKnown = false;
         },
         false},
        {"without a damage record",
         [](CombatantSnapshot& c) {
             c.damageState.criticals[0].level = 3;
             c.damageState.valid = false;
         },
         false},
    };
    for (const Case& c : cases) {
        CombatantSnapshot walker = opponent("talvek", 5);
        c.change(walker);
        EXPECT_EQ(isSalvageableOpponent(walker), c.salvage) << c.name;
    }
}

TEST(SalvageCandidates, ConditionOfAWalker) {
    struct Case {
        const char* name;
        std::function<void(DetailedMechState&)> change;
        std::uint16_t condition;
    };
    // Deductions are taken from 100. An engine at level 3 costs 30, and level 7 costs the same
    // because the level is capped. Sensors cost 3 at level 1 and 5 at level 2 or above. Losing all
    // armour and internal points costs 20, so such a walker still keeps 80.
    const Case cases[] = {
        {"intact", [](DetailedMechState&) {}, 100},
        {"engine destroyed, cockpit hit, gyros at 2",
         [](DetailedMechState& d) {
             d.criticals[0].level = 3;
             d.cockpitHit = true;
             d.criticals[1].level = 2;
         },
         30},
        {"engine level held to 3", [](DetailedMechState& d) { d.criticals[0].level = 7; }, 70},
        {"sensors at 1", [](DetailedMechState& d) { d.criticals[2].level = 1; }, 97},
        {"sensors held to 2", [](DetailedMechState& d) { d.criticals[2].level = 3; }, 95},
        {"3 of 4 mounts working", [](DetailedMechState& d) { d.weapons[0].functional = false; }, 98},
        {"no points left",
         [](DetailedMechState& d) {
             for (ArmorSectionState& s : d.armor)
                 s.current = 0;
             for (InternalSectionState& s : d.internal)
                 s.current = 0;
         },
         80},
    };
    for (const Case& c : cases) {
        CombatantSnapshot walker = opponent("dravelin", 4);
        c.change(walker.damageState);
        EXPECT_EQ(salvageCondition(walker), c.condition) << c.name;
    }
    CombatantSnapshot bad = opponent("dravelin", 4);
    // One point above the maximum is the smallest excess, and it must be refused rather than give
    // a condition above the normal range.
    bad.damageState.armor[0].current = static_cast<std::uint16_t>(bad.damageState.armor[0].maximum + 1);
    EXPECT_EQ(testsupport::errorOf([&] { salvageCondition(bad); }),
              "invalid original salvage condition domain");
    // Clearing the current points along with the maxima removes the excess tested above, so the
    // second error comes from there being no maximum points left to measure against.
    for (ArmorSectionState& s : bad.damageState.armor)
        s.maximum = s.current = 0;
    for (InternalSectionState& s : bad.damageState.internal)
        s.maximum = s.current = 0;
    EXPECT_EQ(testsupport::errorOf([&] { salvageCondition(bad); }),
              "invalid original salvage condition domain");
}

// Collecting needs a valid placement, so it is set here and the tests that expect salvage need not
// repeat it.
BattleSnapshot placed(std::vector<CombatantSnapshot> combatants) {
    BattleSnapshot s;
    s.placement.valid = 1;
    s.combatants = std::move(combatants);
    return s;
}

const SalvageList kEmpty{};

TEST(SalvageCandidates, CandidatesFillTheEmptyEntriesSlotBySlot) {
    // Slot 6 first in the snapshot, then slot 4 twice (the later one counts), a wreck of a chassis
    // without a model, and an intact walker on slot 5.
    CombatantSnapshot later = wreck("kestrin", 4);
    later.damageState.cockpitHit = true;
    // The damage record is built for a known chassis and the preset id changed afterwards. The
    // walker therefore remains salvage, and it is the chassis type lookup that fails.
    CombatantSnapshot unmodelled = wreck("talvek", 7);
    unmodelled.presetId = "brenlet";
    const BattleSnapshot s =
        placed({wreck("castovane", 6), wreck("talvek", 4), later, unmodelled, opponent("talvek", 5)});
    // Slot 4 counts once although two walkers hold it, and slot 7 counts although its chassis
    // can't be entered in the list.
    EXPECT_EQ(countSalvageableOpponents(s), 3);  // slots 4, 6 and 7

    SalvageList entries = kEmpty;
    collectSalvageCandidates(entries, s, true);
    // Entries follow slot order, not snapshot order: slot 4 comes first with type 0, then slot 6
    // with type 9. Slot 7 has no type and is passed over without leaving a gap.
    EXPECT_EQ(entries[0], (SalvageEntry{0, salvageCondition(later)}));
    EXPECT_EQ(entries[1], (SalvageEntry{9, 70}));
    EXPECT_EQ(entries[2], SalvageEntry{});
    EXPECT_EQ(entries[3], SalvageEntry{});

    // A list already holding two entries takes at most two more, after its first empty one.
    SalvageList held = kEmpty;
    held[0] = {3, 50};
    held[2] = {4, 60};
    const BattleSnapshot full = placed({wreck("talvek", 4), wreck("kestrin", 5), wreck("mordakel", 6)});
    // The talvek on slot 4 takes entry 1, the kestrin on slot 5 steps over the held entry 2 to
    // entry 3, and the mordakel on slot 6 finds no room and is dropped.
    collectSalvageCandidates(held, full, true);
    EXPECT_EQ(held[0], (SalvageEntry{3, 50}));
    EXPECT_EQ(held[1], (SalvageEntry{2, 70}));
    EXPECT_EQ(held[2], (SalvageEntry{4, 60}));
    EXPECT_EQ(held[3], (SalvageEntry{0, 70}));
}

TEST(SalvageCandidates, NothingIsCollectedWhenDisabledUnplacedOrRefusedBySetUp) {
    BattleSnapshot s = placed({wreck("talvek", 4)});
    SalvageList entries = kEmpty;
    collectSalvageCandidates(entries, s, false);
    EXPECT_EQ(entries, kEmpty);
    s.placement.setupValue = 1;
    collectSalvageCandidates(entries, s, true);
    EXPECT_EQ(entries, kEmpty);
    // Value 2 does allow collecting, so value 1 is a refusal of its own and not the start of a
    // range.
    s.placement.setupValue = 2;
    collectSalvageCandidates(entries, s, true);
    EXPECT_EQ(entries[0].chassisType, 2);
    // The list was just filled, so it must be emptied before the next check can show that an
    // invalid placement adds nothing.
    entries = kEmpty;
    s.placement.setupValue = 0;
    s.placement.valid = 0;
    collectSalvageCandidates(entries, s, true);
    EXPECT_EQ(entries, kEmpty);
}

TEST(SalvageCandidates, ChassisTypesOfTheModelledChassis) {
    // Type 0 is a real chassis, so a caller must ask whether a type was found, not whether it is
    // nonzero.
    EXPECT_EQ(salvageChassisType("kestrin"), 0);
    EXPECT_EQ(salvageChassisType("talvek"), 2);
    EXPECT_EQ(salvageChassisType("tessarin"), 6);
    EXPECT_EQ(salvageChassisType("castovane"), 9);
    EXPECT_FALSE(salvageChassisType("brenlet"));
    EXPECT_FALSE(salvageChassisType(""));
}

}  // namespace
