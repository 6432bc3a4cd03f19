/*
 * These tests drive applyBattleResultToSlots, which edits a battle snapshot and an ammunition pool
 * in place, and then read back the changed records. stageSnapshot supplies three intact walkers,
 * and each test damages just the fields it is about before the call. Random outcomes come from a
 * scripted roll source, so a test decides which values the repair draws. The cases cover critical
 * systems, armour and structure, pool rounds, weapon mounts, the status that follows from the
 * damage, and the refusal of two walkers on one slot.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "launch/stage_repair.h"
#include "tests/support/companion_writer.h"
#include "tests/support/error_text.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

// Builds an undamaged walker whose ammunition is tracked. Tracking has to be on here, since the
// pool gives nothing to walkers without it.
CombatantSnapshot walker(const std::string& entityId, std::uint8_t team, const std::string& chassisId) {
    CombatantSnapshot c;
    c.presetId = chassisId;
    c.identity.team = team;
    c.identity.entityId = entityId;
    c.entryState.valid = true;
    c.damageState = testsupport::intactDetailedState(chassisId);
    c.ammunitionTracked = true;
    return c;
}

// The player's talvek, a lance mate's talvek and an opposing walker that shares the first name.
BattleSnapshot stageSnapshot() {
    BattleSnapshot s;
    s.combatants = {walker("player:0", 0, "talvek"), walker("player:1", 0, "talvek"),
                    walker("player:0", 1, "kestrin")};
    // Team and entity id together tell the walkers apart: the third one also uses "player:0" but
    // on team 1, and the repair accepts the snapshot.
    s.combatants[0].isPlayer = true;
    return s;
}

// The returned callable keeps its own copy of the values and a cursor that moves on at each draw.
// Drawing past the end makes at() throw, so rolls({}) also checks that the repair asks for no roll
// at all.
StageRepairRoll rolls(std::vector<std::uint32_t> values) {
    return [values, next = std::size_t{0}]() mutable { return values.at(next++); };
}

TEST(StageRepair, CriticalSystemsComeBackPartly) {
    BattleSnapshot s = stageSnapshot();
    DetailedMechState& d = s.combatants[0].damageState;
    d.criticals[0].level = 3;  // engine
    d.criticals[0].functional = false;
    d.criticals[0].current = 0;
    d.criticals[0].hits = 3;
    d.criticals[1].level = 3;  // gyros
    d.criticals[2].level = 2;  // sensors
    d.criticals[2].functional = false;
    d.cockpitHit = true;
    // The expected values fit a rule where three tenths of the loss, rounded down, stays lost. Of
    // 10 lost, 3 stay and 7 return; of 4 lost, 1.2 becomes 1 and 3 return; of 2 or 1 lost, nothing
    // stays.
    d.criticals[4].maximum = 10;  // heat sinks, all lost
    d.criticals[4].current = 0;
    d.criticals[4].hits = 10;
    d.criticals[5].current = 2;  // two actuators missing
    d.criticals[6].current = 0;  // four missing
    d.criticals[6].hits = 4;
    s.combatants[1].damageState.criticals[4].maximum = 10;
    s.combatants[1].damageState.criticals[4].current = 9;  // one lost
    StageAmmunitionPool pool{};
    applyBattleResultToSlots(s, pool, rolls({}));

    const DetailedMechState& r = s.combatants[0].damageState;
    EXPECT_EQ(r.criticals[0].level, 1);
    EXPECT_TRUE(r.criticals[0].functional);
    EXPECT_EQ(r.criticals[0].current, 1);
    EXPECT_EQ(r.criticals[0].hits, 1);
    EXPECT_EQ(r.criticals[1].level, 1);
    EXPECT_TRUE(r.criticals[1].functional);
    EXPECT_EQ(r.criticals[2].level, 1);
    EXPECT_TRUE(r.criticals[2].functional);
    EXPECT_FALSE(r.cockpitHit);
    EXPECT_EQ(r.criticals[4].current, 7);
    EXPECT_EQ(r.criticals[4].hits, 3);
    EXPECT_EQ(r.criticals[5].current, 4);
    EXPECT_EQ(r.criticals[5].level, 0);
    EXPECT_EQ(r.criticals[6].current, 3);
    EXPECT_EQ(r.criticals[6].level, 1);
    EXPECT_EQ(r.criticals[6].hits, 1);
    EXPECT_TRUE(r.criticals[6].functional);
    // The lance mate is repaired by the same call, not just the walker marked as the player: its
    // single loss comes back in full.
    EXPECT_EQ(s.combatants[1].damageState.criticals[4].current, 10);
}

TEST(StageRepair, ArmourAndStructureRegainThreeTenthsOfTheLoss) {
    BattleSnapshot s = stageSnapshot();
    DetailedMechState& d = s.combatants[0].damageState;
    // A loss of 30 regains 9, which leaves 21 lost, and damageTaken is brought down from 30 to
    // match.
    d.armor[0].maximum = 30;
    d.armor[0].current = 0;
    d.armor[0].damageTaken = 30;
    d.armor[1].maximum = 30;
    // Three tenths of a loss of 1 rounds down to 0, so a small loss is not repaired at all.
    d.armor[1].current = 29;
    d.armor[1].damageTaken = 1;
    const std::uint16_t torso = d.internal[5].maximum;
    // Taken relative to the chassis's own maximum: 10 lost, 3 regained, 7 still lost. A
    // damageTaken of 4 is already below 7 and must not be raised to it.
    d.internal[5].current = static_cast<std::uint16_t>(torso - 10);
    d.internal[5].damageTaken = 4;  // less than what stays lost: kept
    StageAmmunitionPool pool{};
    applyBattleResultToSlots(s, pool, rolls({}));
    const DetailedMechState& r = s.combatants[0].damageState;
    EXPECT_EQ(r.armor[0].current, 9);
    EXPECT_EQ(r.armor[0].damageTaken, 21);
    EXPECT_EQ(r.armor[1].current, 29);
    EXPECT_EQ(r.armor[1].damageTaken, 1);
    EXPECT_EQ(r.internal[5].current, torso - 7);
    EXPECT_EQ(r.internal[5].damageTaken, 4);
}

TEST(StageRepair, PoolRoundsGoOneAPassToWalkersBelowCapacity) {
    BattleSnapshot s = stageSnapshot();
    s.combatants[0].ammunition[3] = 24;  // a talvek carries 25 rounds of kind 3
    s.combatants[1].ammunition[3] = 24;
    s.combatants[2].ammunition[3] = 0;  // the opposition takes none
    // Two team 0 walkers each lack one round, so two of the five are used and three stay in the
    // pool.
    StageAmmunitionPool pool{0, 0, 0, 5, 0, 0};
    applyBattleResultToSlots(s, pool, rolls({}));
    EXPECT_EQ(s.combatants[0].ammunition[3], 25);
    EXPECT_EQ(s.combatants[1].ammunition[3], 25);
    EXPECT_EQ(s.combatants[2].ammunition[3], 0);
    EXPECT_EQ(pool[3], 3);

    BattleSnapshot short_ = stageSnapshot();
    short_.combatants[1].ammunitionTracked = false;  // untracked walkers take nothing
    // Only the first walker can take rounds here, so it gets one in each of three passes until the
    // pool is empty, well short of its capacity.
    StageAmmunitionPool three{0, 0, 0, 3, 0, 0};
    applyBattleResultToSlots(short_, three, rolls({}));
    EXPECT_EQ(short_.combatants[0].ammunition[3], 3);
    EXPECT_EQ(short_.combatants[1].ammunition[3], 0);
    EXPECT_EQ(three[3], 0);
}

TEST(StageRepair, BrokenMountsAreMendedOnARollOfSixOrMore) {
    BattleSnapshot s = stageSnapshot();
    DetailedMechState& d = s.combatants[0].damageState;
    for (const std::size_t slot : {1u, 3u, 4u}) {
        d.weapons[slot].level = 3;
        d.weapons[slot].functional = false;
        d.weapons[slot].hits = 2;
    }
    StageAmmunitionPool pool{};
    // Three broken mounts use exactly three rolls. Slot 3 gets the middle value, 5, and stays
    // broken with its level kept, while 6 and 9 both mend. A draw for an intact mount would run
    // past the list and throw.
    applyBattleResultToSlots(s, pool, rolls({6, 5, 9}));
    const DetailedMechState& r = s.combatants[0].damageState;
    EXPECT_TRUE(r.weapons[1].functional);
    EXPECT_EQ(r.weapons[1].level, 0);
    EXPECT_EQ(r.weapons[1].hits, 0);
    EXPECT_FALSE(r.weapons[3].functional);
    EXPECT_EQ(r.weapons[3].level, 3);
    EXPECT_TRUE(r.weapons[4].functional);

    BattleSnapshot bad = stageSnapshot();
    // The broken mount is on the lance mate, so its mounts are rolled for as well. A roll of 10 is
    // refused with an error instead of counting as a success.
    bad.combatants[1].damageState.weapons[0].functional = false;
    EXPECT_EQ(testsupport::errorOf([&] { applyBattleResultToSlots(bad, pool, rolls({10})); }),
              "invalid DROSK weapon repair roll");
}

TEST(StageRepair, MendedSectionsLeaveTheVisualDamageAndTheStatusFollows) {
    BattleSnapshot s = stageSnapshot();
    // The player's right arm (component 5) regains structure; its left leg (component 4) has none to
    // regain, so its component stays destroyed and so does the walker.
    CombatantSnapshot& c = s.combatants[0];
    c.damageState.internal[0].current = 0;
    c.damageState.internal[3].current = 0;
    c.damageState.internal[3].maximum = 0;
    // Component 5 is listed as both destroyed and removed, and has to leave both lists once its
    // section has structure again.
    c.destroyedComponentIds = {5, 4};
    c.removedComponentIds = {5};
    c.status = 1;
    // The lance mate was disabled by a cockpit hit, which the repair mends.
    CombatantSnapshot& mate = s.combatants[1];
    mate.damageState.cockpitHit = true;
    mate.status = 1;
    StageAmmunitionPool pool{};
    applyBattleResultToSlots(s, pool, rolls({}));
    EXPECT_EQ(c.destroyedComponentIds, (std::vector<std::int32_t>{4}));
    EXPECT_TRUE(c.removedComponentIds.empty());
    // The damage state keeps its own list of destroyed components, which must agree with the one
    // on the walker.
    EXPECT_EQ(c.damageState.destroyedComponents, (std::vector<std::uint32_t>{4}));
    EXPECT_TRUE(c.dying);
    EXPECT_EQ(c.status, 2);
    EXPECT_FALSE(mate.damageState.cockpitHit);
    EXPECT_FALSE(mate.damageState.disabled);
    EXPECT_EQ(mate.status, 0);

    BattleSnapshot escaped = stageSnapshot();
    // Status 3 is kept even though this walker is intact, whereas the intact lance mate above went
    // from 1 to 0.
    escaped.combatants[0].status = 3;
    applyBattleResultToSlots(escaped, pool, rolls({}));
    EXPECT_EQ(escaped.combatants[0].status, 3);
}

TEST(StageRepair, TwoWalkersOnOneSlotAreRefused) {
    BattleSnapshot s = stageSnapshot();
    // Same team and same entity id as the second walker, which is what makes it a duplicate slot.
    s.combatants.push_back(walker("player:1", 0, "talvek"));
    StageAmmunitionPool pool{};
    EXPECT_EQ(testsupport::errorOf([&] { applyBattleResultToSlots(s, pool, rolls({})); }),
              "duplicate stage player slot");
}

}  // namespace
