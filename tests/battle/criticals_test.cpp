// The critical-hit rules on generators whose draws the tests choose, and the hit-location table.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "battle/battle_runtime.h"
#include "battle/criticals.h"
#include "battle/runtime_abi.h"
#include "tests/support/battle_launch_builder.h"
#include "tests/support/scripted_drosk.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using qz::battle::FireEvent;
using testsupport::scriptedDraws;
using testsupport::scriptedDrosk;

// Internal sections.
constexpr std::uint8_t kRightArm = 0;
constexpr std::uint8_t kHead = 4;
constexpr std::uint8_t kCentreTorso = 5;
// The side torsos sit one lower here than in the armour numbering: the right torso is 6, where the
// hit-location table gives 7, because the centre's inside has no separate rear. An armour section
// passed where an internal one is expected would name the wrong part from 6 upwards.
constexpr std::uint8_t kRightTorso = 6;

// The runtime is a temporary, so the combatant has to come back as a copy; a reference would
// dangle. The tests then call its critical methods directly, without stepping a battle.
Combatant walker(const std::string& chassis) {
    BattleLaunchConfig c;
    c.playerChassisId = chassis;
    return BattleRuntime(c, qz::battle::battleRuntimeAbiTag()).combatants[0];
}

// Nothing left inside that a critical could hit.
void hollowOut(Combatant& c) {
    c.weapons.clear();
    c.ammunition.fill(0);
    auto& systems = c.damageState.criticals;
    // The slots run in two directions. The engine is used up at level 3, where it stops being
    // functional, and slots 1 to 3 at level 2, while slots 5 to 9 count down to 0.
    systems[0].level = 3;
    for (std::size_t j = 1; j <= 3; ++j)
        systems[j].level = 2;
    for (std::size_t j = 5; j <= 8; ++j)
        systems[j].current = 0;
    systems[9].current = 0;
    c.damageState.cockpitHit = true;
}

TEST(HitLocation, FrontAndRearRowsAndTheSides) {
    // Armour sections: 0 RA, 1 LA, 2 RL, 3 LL, 4 HD, 5 CT, 6 CT rear, 7 RT, 8 LT.
    const std::uint8_t front[11] = {5, 0, 0, 2, 7, 5, 8, 3, 1, 1, 4};
    // The rear row is the front row with the centre torso's 5 turned into 6, at rolls 0 and 5; the
    // other rolls hit the same sections.
    const std::uint8_t rear[11] = {6, 0, 0, 2, 7, 6, 8, 3, 1, 1, 4};
    const std::uint8_t left[11] = {8, 3, 1, 1, 3, 8, 5, 6, 0, 2, 4};
    // The mirror of the left row: 0 and 1, 2 and 3, 7 and 8 change places, while head and centre
    // stay. Roll 8 gives 0 from the left and 1 from the right.
    const std::uint8_t right[11] = {7, 2, 0, 0, 2, 7, 5, 6, 1, 3, 4};
    for (std::uint8_t roll = 0; roll <= 10; ++roll) {
        EXPECT_EQ(qz::battle::hitLocationTable(0, roll), front[roll]) << int(roll);
        EXPECT_EQ(qz::battle::hitLocationTable(1, roll), rear[roll]) << int(roll);
        EXPECT_EQ(qz::battle::hitLocationTable(2, roll), left[roll]) << int(roll);
        EXPECT_EQ(qz::battle::hitLocationTable(3, roll), right[roll]) << int(roll);
    }
    for (std::uint8_t arc = 0; arc < 4; ++arc)
        EXPECT_EQ(qz::battle::hitLocationTable(arc, 200), 4);  // past 10 is still the head
    // The two arguments are guarded differently: a roll past the table falls back to the head, but
    // an arc past 3 throws.
    EXPECT_THROW(qz::battle::hitLocationTable(4, 0), std::out_of_range);
}

TEST(Criticals, SectionCodesAndTheWayInward) {
    const std::int32_t codes[9] = {1, 0, 3, 2, 7, 4, 6, 5, 4};
    // Limbs lead to the torso on their own side, head and side torsos to the centre, and the
    // centre to -1, which ends the chain. Index 8 behaves like the centre in both tables.
    const std::int32_t inward[9] = {6, 7, 6, 7, 5, -1, 5, 5, -1};
    for (std::uint8_t s = 0; s < 9; ++s) {
        EXPECT_EQ(qz::battle::criticalSectionIndex(s), codes[s]) << int(s);
        EXPECT_EQ(qz::battle::criticalTransferSection(s), inward[s]) << int(s);
    }
}

// The total of the two dice sets the number of hits: up to 7 none, 8 and 9 one, 10 and 11 two, 12
// three. Draws start at 0, so 3 and 3 make 4 + 4 = 8.
TEST(Criticals, TheTwoDiceGiveZeroToThreeHits) {
    struct Row {
        std::uint16_t first;
        std::uint16_t second;  // the dice as drawn, 0..5
        std::uint8_t hits;
        std::uint8_t engineLevel;
    };
    // A fresh centre torso with d12 draws of 0: every pick takes the engine one level further.
    const Row rows[] = {{0, 0, 0, 0}, {3, 2, 0, 0}, {3, 3, 1, 1}, {4, 3, 1, 1},
                        {4, 4, 2, 2}, {5, 4, 2, 2}, {5, 5, 3, 3}};
    for (const Row& row : rows) {
        Combatant c = walker("kestrin");
        FireEvent e;
        // The three zeros after the dice feed the picks. They are enough for the highest row, and
        // a lower row leaves the rest undrawn, which the count of draws below confirms.
        DroskRng rng = scriptedDrosk({row.first, row.second, 0, 0, 0});
        c.rollCriticalHits(kCentreTorso, e, rng);
        const std::string name = std::to_string(row.first + row.second + 2);
        EXPECT_TRUE(e.criticalRolled) << name;
        EXPECT_EQ(e.criticalRoll, row.first + row.second + 2) << name;
        EXPECT_EQ(e.criticalsExpected, row.hits) << name;
        EXPECT_EQ(e.criticalsApplied, row.hits) << name;
        EXPECT_EQ(c.damageState.criticalsApplied, row.hits) << name;
        // A check is one pick, not the roll of the two dice: a total of 7 leaves this at 0
        // although the dice were rolled.
        EXPECT_EQ(c.damageState.criticalChecks, row.hits) << name;
        EXPECT_EQ(scriptedDraws(rng), 2 + row.hits) << name;  // a 7 consumes exactly the two dice
        EXPECT_EQ(c.damageState.criticals[0].level, row.engineLevel) << name;
        EXPECT_EQ(c.damageState.criticals[0].hits, row.hits) << name;
        EXPECT_EQ(c.damageState.criticals[0].functional, row.engineLevel < 3) << name;
    }
}

TEST(Criticals, AnEmptySectionPassesItsHitsInwardWithoutUsingThem) {
    Combatant c = walker("kestrin");
    hollowOut(c);
    FireEvent e;
    // Draws of 3 and 3 total 8 and so ask for one hit; 4, 5 and 6 are then spent on the three
    // sections in turn.
    DroskRng rng = scriptedDrosk({3, 3, 4, 5, 6});
    c.rollCriticalHits(kRightArm, e, rng);
    // Arm, right torso, centre torso: nothing to hit anywhere, one d12 each.
    EXPECT_EQ(e.criticalTransfers, 2);
    EXPECT_EQ(e.criticalsApplied, 0);
    // The expected count keeps what the dice asked for even when the chain ends with nothing
    // applied, so the two counts may differ.
    EXPECT_EQ(e.criticalsExpected, 1);
    EXPECT_EQ(c.damageState.criticalChecks, 3u);
    EXPECT_EQ(scriptedDraws(rng), 5);
}

struct Pick {
    const char* name;
    std::string chassis;
    std::uint8_t section;
    std::uint16_t d12;  // the draw, 0..11
    std::uint8_t result;
    std::uint8_t kind;
    std::uint8_t index;
};

// The d12 value walks down the section's remaining items, less the slots of each one passed. In
// the centre, 11 less 6 for the engine and 4 for the gyros leaves 1, the laser; 12 leaves 2, the
// bin. The head's halving rounds up: a draw of 8 is a 9, which becomes 5.
TEST(Criticals, OneWeightedPickPerSection) {
    using qz::battle::kCriticalApplied;
    using qz::battle::kCriticalRollAgain;
    const Pick picks[] = {
        // A fresh centre torso: 1..6 the engine, 7..10 the gyros, 11 and 12 go on with 1 or 2 left.
        {"engine at 1", "kestrin", kCentreTorso, 0, kCriticalApplied, 1, 0},
        {"engine at 6", "kestrin", kCentreTorso, 5, kCriticalApplied, 1, 0},
        {"gyros at 7", "kestrin", kCentreTorso, 6, kCriticalApplied, 2, 0},
        {"gyros at 10", "kestrin", kCentreTorso, 9, kCriticalApplied, 2, 0},
        {"laser in the centre at 11", "kestrin", kCentreTorso, 10, kCriticalApplied, 7, 0},
        {"bin in the centre at 12", "kestrin", kCentreTorso, 11, kCriticalApplied, 8, 5},
        // The head halves the die: life support 1..2, sensors 3..4, the cockpit 5.
        {"life support", "kestrin", kHead, 1, kCriticalApplied, 4, 0},
        {"sensors", "kestrin", kHead, 6, kCriticalApplied, 3, 0},
        {"cockpit", "kestrin", kHead, 8, kCriticalApplied, 5, 0},
        {"head between items", "kestrin", kHead, 11, kCriticalRollAgain, 0, 5},
        // An arm: the actuator's four, then the machine gun.
        {"right-arm actuator", "kestrin", kRightArm, 3, kCriticalApplied, 6, 6},
        {"arm gun", "kestrin", kRightArm, 4, kCriticalApplied, 7, 1},
        {"arm between items", "kestrin", kRightArm, 5, kCriticalRollAgain, 0, 5},
        // A side torso holds no items of its own: here the first jump jet (two slots).
        {"jump jet", "talvek", kRightTorso, 1, kCriticalApplied, 9, 0},
        {"past the jet", "talvek", kRightTorso, 2, kCriticalRollAgain, 0, 5},
    };
    for (const Pick& p : picks) {
        Combatant c = walker(p.chassis);
        // The contents are set by hand so that the slots are known: one loaded bin, index 5, and
        // three jump jets. Another loaded bin could take part in a pick and shift the expected
        // results.
        c.ammunition.fill(0);
        c.ammunition[5] = 200;
        c.damageState.criticals[9].current = 3;
        c.damageState.criticals[9].maximum = 3;
        FireEvent e;
        DroskRng rng = scriptedDrosk({p.d12});
        EXPECT_EQ(c.selectCriticalSlot(p.section, e, rng), p.result) << p.name;
        EXPECT_EQ(scriptedDraws(rng), 1) << p.name;
        EXPECT_EQ(e.criticalKind, p.kind) << p.name;
        // A pick that lands between items leaves the event's section at 5, which is none of the
        // sections those rows ask for, so it shows that no hit was recorded. The index is compared
        // for applied picks alone.
        if (p.result == kCriticalApplied) {
            EXPECT_EQ(e.criticalIndex, p.index) << p.name;
            EXPECT_EQ(e.criticalSection, p.section) << p.name;
        } else {
            EXPECT_EQ(e.criticalSection, 5) << p.name;
        }
    }
}

TEST(Criticals, WhatEachPickLeavesBehind) {
    {
        Combatant c = walker("kestrin");
        FireEvent e;
        DroskRng rng = scriptedDrosk({8});
        c.selectCriticalSlot(kHead, e, rng);
        EXPECT_TRUE(c.damageState.cockpitHit);
        EXPECT_EQ(c.status, qz::battle::kStatusDisabled);  // disabled, not destroyed
    }
    {
        Combatant c = walker("kestrin");
        c.ammunition[5] = 200;
        FireEvent e;
        DroskRng rng = scriptedDrosk({11});
        c.selectCriticalSlot(kCentreTorso, e, rng);
        EXPECT_EQ(c.ammunition[5], 0);  // the whole bin goes
        EXPECT_EQ(c.damageState.ammunitionCriticalHits[5], 1u);
    }
    {
        Combatant c = walker("kestrin");
        FireEvent e;
        DroskRng rng = scriptedDrosk({4});
        c.selectCriticalSlot(kRightArm, e, rng);
        // The weapon's working state is held twice, on the weapon and in the damage state, and a
        // critical has to clear both.
        EXPECT_FALSE(c.weapons[1].functional);
        EXPECT_FALSE(c.damageState.weapons[1].functional);
        EXPECT_EQ(c.damageState.weapons[1].hits, 1);
    }
    {
        Combatant c = walker("kestrin");
        FireEvent e;
        DroskRng rng = scriptedDrosk({0, 0, 0, 0, 0});
        // Each hit takes one of the actuator's four slots. A value of 1 still finds it while one
        // is left, so four equal draws wear it down to 0, and it stops being functional.
        for (int hit = 0; hit < 4; ++hit)
            c.selectCriticalSlot(kRightArm, e, rng);
        const CriticalSystemState& actuator = c.damageState.criticals[6];
        EXPECT_EQ(actuator.current, 0);
        EXPECT_EQ(actuator.hits, 4);
        EXPECT_FALSE(actuator.functional);
    }
    {
        Combatant c = walker("talvek");
        // With no ammunition, a bin cannot catch the second pick, so the jet's disappearance from
        // the section shows.
        c.ammunition.fill(0);
        c.damageState.criticals[9].current = 3;
        c.damageState.criticals[9].maximum = 3;
        FireEvent e;
        DroskRng rng = scriptedDrosk({0, 0});
        c.selectCriticalSlot(kRightTorso, e, rng);
        // Bit 0 stands for the first jet. The system stays functional because two of its three
        // jets are left.
        EXPECT_EQ(c.damageState.jumpJetDamageMask, 1);
        EXPECT_EQ(c.damageState.criticals[9].current, 2);
        EXPECT_TRUE(c.damageState.criticals[9].functional);
        // The lost jet no longer takes part: the same draw now has nothing left in the section.
        EXPECT_EQ(c.selectCriticalSlot(kRightTorso, e, rng), qz::battle::kCriticalNothingToHit);
    }
}

TEST(Criticals, AnArmWithNothingLeftSendsTheHitOn) {
    Combatant c = walker("kestrin");
    hollowOut(c);
    FireEvent e;
    DroskRng rng = scriptedDrosk({7, 2});
    EXPECT_EQ(c.selectCriticalSlot(kRightArm, e, rng), qz::battle::kCriticalNothingToHit);
    EXPECT_EQ(scriptedDraws(rng), 1);  // the d12 is still drawn
    // The guard accepts an empty section as a final answer and does not draw again: one more draw,
    // two in all.
    EXPECT_TRUE(c.selectCriticalWithRerollGuard(kRightArm, e, rng));
    EXPECT_EQ(scriptedDraws(rng), 2);
}

}  // namespace
