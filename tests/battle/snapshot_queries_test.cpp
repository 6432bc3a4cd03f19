/*
 * Exercises the questions that can be put to a snapshot: whether a command order is acceptable,
 * whether the objective gets its own marker, who is an active companion and which opponents the
 * player's side engages. The tests are tables around one small battle that passes; each case
 * changes a detail and states the answer expected. Walker ids, distances and bounds in that battle
 * are picked so that limits fall exactly on or just beside a case. The last test covers the words
 * shown for command and status codes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "battle/battle_snapshot.h"
#include "battle/snapshot_queries.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;
using qz::battle::InputCommand;

// The walkers share y = 0 and z = 10000, so the distance between two of them is simply the
// difference in x.
CombatantSnapshot walker(std::int32_t id, std::uint8_t team, double x, bool player = false) {
    CombatantSnapshot c;
    c.id = id;
    c.identity.team = team;
    c.isPlayer = player;
    c.position = {x, 0.0, 10000.0};
    return c;
}

// The player (1) at x 10000, a companion (2) at x 0, opponents at 20000 (3) and 20000.5 (4) from
// the player, in a replacement-AI engagement at tick 10 inside a 50000 x 40000 battle area.
BattleSnapshot battle() {
    BattleSnapshot s;
    s.tick = 10;
    s.behaviourMode = 11;
    s.missionLaunch.valid = true;
    // Kinds 1 and 4 accept command orders in the cases below; kind 5 does not.
    s.missionLaunch.kind = 1;
    s.boundary.active = 1;
    s.boundary.maxX = 50000.0;
    s.boundary.maxZ = 40000.0;
    // The terrain is 86500 x 46500, larger than the 50000 x 40000 battle area. The point (86500,
    // 46500) is therefore accepted only in the case that switches the area off, which shows which
    // bounds are in force.
    s.terrain.maxX = 500.0 * 173.0;
    s.terrain.maxZ = 500.0 * 93.0;
    s.combatants = {walker(1, 0, 10000, true), walker(2, 0, 0), walker(3, 1, 30000), walker(4, 1, 30000.5)};
    return s;
}

// Kind 4 together with these three flags gives an objective that can be attacked and is marked. It
// changes the scenario kind as well, so a test that needs another kind must set it afterwards.
void liveObjective(BattleSnapshot& s) {
    s.missionLaunch.kind = 4;
    s.objective.active = true;
    s.objective.transformProven = true;
    s.objective.damagePolicyProven = true;
}

// Builds an order from the player (1) to the companion (2) whose ids and ticks pass, so that a
// case breaks just what it is about. Target mode 0 names no target, 1 a walker by its id, 2 the
// objective and 3 a map point. With modes 0, 2 and 3 the target id has to be 0; an id of 3 is
// refused in each.
InputCommand order(std::uint8_t command, std::uint8_t mode, std::int32_t target, double x = 0.0,
                   double z = 0.0) {
    InputCommand c;
    c.tick = 10;
    c.combatantId = 1;
    c.hasOrder = true;
    c.order.orderSubjectId = 2;
    c.order.orderIssuerId = 1;
    c.order.orderTick = 10;
    c.order.orderCommand = command;
    c.order.orderTargetMode = mode;
    c.order.orderTargetId = target;
    // A map point uses the first and third values. The others must be exactly 0: a move with 1e-9
    // in the second is refused, and so is one with NaN in the fourth.
    c.order.orderValues = {x, 0.0, z, 0.0};
    return c;
}

InputCommand moveTo(double x, double z) {
    return order(4, 3, 0, x, z);
}

// Ticks and bounds are tested on both sides of their limits. At snapshot tick 10 a command for
// tick 9 is too old, while one for 12 passes; an order stamped 11 inside a command for 10 is
// refused. Bounds are inclusive: x = 50000 passes and 50000.001 does not.
TEST(SnapshotQueries, CommandOrdersPassOnlyWhenEveryStepHolds) {
    using Change = std::function<void(BattleSnapshot&, InputCommand&)>;
    const auto keep = [](BattleSnapshot&, InputCommand&) {};
    struct Case {
        const char* name;
        InputCommand command;
        Change change;
        bool valid;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An attack on a walker needs it within 20000 of an able walker on the player's side, limit
    // included. Opponent 4 is 20000.5 from the player and refused, but passes once the companion
    // moves to x = 20000.5, which is 10000 from it.
    const Case cases[] = {
        {"a move into the area", moveTo(20000, 20000), keep, true},
        {"ambush, defend and move (avoid) go to places too", order(1, 3, 0, 5, 5), keep, true},
        {"a point on maxX", moveTo(50000, 20000), keep, true},
        {"a point beyond maxX", moveTo(50000.001, 20000), keep, false},
        {"a corner of the area", moveTo(0, 40000), keep, true},
        {"below minZ", moveTo(100, -0.5), keep, false},
        {"terrain bounds without an active area", moveTo(86500, 46500),
         [](BattleSnapshot& s, InputCommand&) { s.boundary.active = 0; }, true},
        {"beyond the terrain bounds", moveTo(86500.5, 100),
         [](BattleSnapshot& s, InputCommand&) { s.boundary.active = 0; }, false},
        {"a command for an earlier tick", moveTo(100, 100),
         [](BattleSnapshot&, InputCommand& c) { c.tick = 9; }, false},
        {"a command for a later tick", moveTo(100, 100),
         [](BattleSnapshot&, InputCommand& c) { c.tick = 12; }, true},
        {"an order issued after its command", moveTo(100, 100),
         [](BattleSnapshot&, InputCommand& c) { c.order.orderTick = 11; }, false},
        {"no order", moveTo(100, 100), [](BattleSnapshot&, InputCommand& c) { c.hasOrder = false; }, false},
        {"another behaviour mode", moveTo(100, 100),
         [](BattleSnapshot& s, InputCommand&) { s.behaviourMode = 10; }, false},
        {"a battle that has ended", moveTo(100, 100),
         [](BattleSnapshot& s, InputCommand&) { s.terminalResult = qz::battle::kResultVictory; }, false},
        {"no mission", moveTo(100, 100),
         [](BattleSnapshot& s, InputCommand&) { s.missionLaunch.valid = false; }, false},
        {"an extended mission", moveTo(100, 100),
         [](BattleSnapshot& s, InputCommand&) { s.missionLaunch.extended = 1; }, false},
        {"scenario kind 5", moveTo(100, 100),
         [](BattleSnapshot& s, InputCommand&) { s.missionLaunch.kind = 5; }, false},
        {"scenario kind 4", moveTo(100, 100),
         [](BattleSnapshot& s, InputCommand&) { s.missionLaunch.kind = 4; }, true},
        {"no issuer", moveTo(100, 100),
         [](BattleSnapshot&, InputCommand& c) {
             // Both ids go to 0 so that they still agree; the refusal cannot come from comparing
             // issuer and walker.
             c.order.orderIssuerId = 0;
             c.combatantId = 0;
         },
         false},
        {"an issuer other than the command's walker", moveTo(100, 100),
         [](BattleSnapshot&, InputCommand& c) { c.combatantId = 2; }, false},
        {"an issuer that is not the player", moveTo(100, 100),
         [](BattleSnapshot&, InputCommand& c) {
             // The ids agree here as well, so what remains wrong is that walker 2 is not the
             // player.
             c.combatantId = 2;
             c.order.orderIssuerId = 2;
         },
         false},
        {"a dying player", moveTo(100, 100),
         [](BattleSnapshot& s, InputCommand&) { s.combatants[0].dying = true; }, false},
        {"an unknown command", order(6, 3, 0, 100, 100), keep, false},
        {"the player as subject", moveTo(100, 100),
         [](BattleSnapshot&, InputCommand& c) { c.order.orderSubjectId = 1; }, false},
        {"an opponent as subject", moveTo(100, 100),
         [](BattleSnapshot&, InputCommand& c) { c.order.orderSubjectId = 3; }, false},
        {"a subject not in the battle", moveTo(100, 100),
         [](BattleSnapshot&, InputCommand& c) { c.order.orderSubjectId = 9; }, false},
        {"a destroyed companion", moveTo(100, 100),
         [](BattleSnapshot& s, InputCommand&) { s.combatants[1].status = 2; }, false},
        {"a dying companion", moveTo(100, 100),
         [](BattleSnapshot& s, InputCommand&) { s.combatants[1].dying = true; }, false},
        {"a value that is not a number", moveTo(100, 100),
         [nan](BattleSnapshot&, InputCommand& c) { c.order.orderValues[3] = nan; }, false},
        {"a move with a second value", moveTo(100, 100),
         [](BattleSnapshot&, InputCommand& c) { c.order.orderValues[1] = 1e-9; }, false},
        {"a move to a walker", order(4, 1, 3, 100, 100), keep, false},
        {"a move with a target id", order(4, 3, 3, 100, 100), keep, false},
        {"attack an opponent at 20000", order(3, 1, 3), keep, true},
        {"attack an opponent at 20000.5", order(3, 1, 4), keep, false},
        {"attack an opponent near the companion", order(3, 1, 4),
         [](BattleSnapshot& s, InputCommand&) { s.combatants[1].position.x = 20000.5; }, true},
        {"attack with a blind player", order(3, 1, 3),
         [](BattleSnapshot& s, InputCommand&) {
             // The sensor flag counts only while the effects are valid, so both are set. The
             // companion cannot stand in: it is 30000 from opponent 3.
             s.combatants[0].criticalEffects.valid = true;
             s.combatants[0].criticalEffects.sensorsWorkingB = false;
         },
         false},
        {"attack a dying opponent", order(3, 1, 3),
         [](BattleSnapshot& s, InputCommand&) { s.combatants[2].dying = true; }, false},
        {"attack the companion", order(3, 1, 2), keep, false},
        {"attack with a point", order(3, 1, 3, 5, 0), keep, false},
        {"act on own", order(0, 0, 0), keep, true},
        {"act on own against a walker", order(0, 1, 3), keep, true},
        {"act on own with a target id", order(0, 0, 3), keep, false},
        {"attack without a target", order(3, 0, 0), keep, false},
        {"attack the objective", order(3, 2, 0), [](BattleSnapshot& s, InputCommand&) { liveObjective(s); },
         true},
        {"attack the objective by id", order(3, 2, 3),
         [](BattleSnapshot& s, InputCommand&) { liveObjective(s); }, false},
        {"attack an objective that is not there", order(3, 2, 0), keep, false},
        {"attack a map point", order(3, 3, 0), keep, false},
    };
    for (const Case& c : cases) {
        BattleSnapshot s = battle();
        // The table is const, so the change works on a copy of the command and on a new battle.
        InputCommand command = c.command;
        c.change(s, command);
        EXPECT_EQ(s.isValidCommandOrder(command), c.valid) << c.name;
    }
}

TEST(SnapshotQueries, DedicatedObjectiveMarker) {
    using Change = std::function<void(qz::battle::MissionObjective&)>;
    struct Case {
        const char* name;
        Change change;
        bool shown;
    };
    const Case cases[] = {
        {"a live target", [](qz::battle::MissionObjective&) {}, true},
        {"not active", [](qz::battle::MissionObjective& o) { o.active = false; }, false},
        {"placement unproven", [](qz::battle::MissionObjective& o) { o.transformProven = false; }, false},
        {"depleted", [](qz::battle::MissionObjective& o) { o.depleted = true; }, false},
        {"damage policy unproven", [](qz::battle::MissionObjective& o) { o.damagePolicyProven = false; },
         false},
        {"damage suppressed", [](qz::battle::MissionObjective& o) { o.damageSuppressed = true; }, false},
        {"a proven structure to protect",
         [](qz::battle::MissionObjective& o) {
             o.semanticKind = qz::battle::kObjectiveIntentProtect;
             // With flag, binding and proof set, the intent to protect takes effect and hides the
             // marker. The next case leaves bound false, and the marker stays.
             o.semanticFlag = o.bound = o.semanticsProven = true;
         },
         false},
        {"protect, not bound",
         [](qz::battle::MissionObjective& o) {
             o.semanticKind = qz::battle::kObjectiveIntentProtect;
             o.semanticFlag = o.semanticsProven = true;
         },
         true},
        {"a proven target to destroy",
         [](qz::battle::MissionObjective& o) {
             o.semanticKind = qz::battle::kObjectiveIntentDestroy;
             // The same three flags with the intent to destroy keep the marker, so it is the
             // intent that hides it and not the flags.
             o.semanticFlag = o.bound = o.semanticsProven = true;
         },
         true},
    };
    for (const Case& c : cases) {
        BattleSnapshot s = battle();
        // Has to come before the change, which would otherwise be overwritten.
        liveObjective(s);
        c.change(s.objective);
        EXPECT_EQ(s.hasDedicatedObjectiveMarker(), c.shown) << c.name;
    }
    BattleSnapshot engagement = battle();
    liveObjective(engagement);
    // The objective is still live; going back to kind 1 is enough by itself to hide the marker.
    engagement.missionLaunch.kind = 1;
    EXPECT_FALSE(engagement.hasDedicatedObjectiveMarker());
}

TEST(SnapshotQueries, ActiveCompanionsAndEngagement) {
    struct Case {
        const char* name;
        std::function<void(CombatantSnapshot&)> change;
        bool active;
    };
    const Case cases[] = {
        {"a companion", [](CombatantSnapshot&) {}, true},
        {"the player", [](CombatantSnapshot& c) { c.isPlayer = true; }, false},
        {"an opponent", [](CombatantSnapshot& c) { c.identity.team = 1; }, false},
        {"disabled", [](CombatantSnapshot& c) { c.status = 1; }, false},
        {"escaped", [](CombatantSnapshot& c) { c.status = 3; }, false},
        {"dying", [](CombatantSnapshot& c) { c.dying = true; }, false},
    };
    for (const Case& c : cases) {
        // Starts as an active companion: team 0, not the player and not dying. Each later case
        // breaks one condition.
        CombatantSnapshot w = walker(2, 0, 0);
        c.change(w);
        EXPECT_EQ(w.isActiveCompanion(), c.active) << c.name;
    }

    BattleSnapshot s = battle();
    // Opponent 3 is exactly 20000 from the player and 4 is half a unit farther. The companion at x
    // = 0 is too far from both.
    EXPECT_TRUE(s.isEngagedByPlayerSide(3));
    EXPECT_FALSE(s.isEngagedByPlayerSide(4));
    EXPECT_FALSE(s.isEngagedByPlayerSide(2));  // not an opponent
    EXPECT_FALSE(s.isEngagedByPlayerSide(9));
    // The first combatant with the id decides.
    s.combatants.push_back(walker(3, 0, 90000));
    // The duplicate is on team 0, so taking it instead would give false, as for id 2. It does not
    // engage the opponent either, being 60000 away.
    EXPECT_TRUE(s.isEngagedByPlayerSide(3));
    // A player-side walker that is out no longer engages.
    s.combatants[0].status = 1;
    // The companion is still active but 30000 away, so nobody on the side reaches opponent 3.
    EXPECT_FALSE(s.isEngagedByPlayerSide(3));
    // Restored, or the check below would fail on the status and say nothing about the sensors.
    s.combatants[0].status = 0;
    // Sensor effects that are not in force do not blind.
    s.combatants[0].criticalEffects.valid = false;
    s.combatants[0].criticalEffects.sensorsWorkingB = false;
    EXPECT_TRUE(s.isEngagedByPlayerSide(3));
}

TEST(SnapshotQueries, CommandAndStatusWords) {
    // The index is the command code, the same number that order() puts into orderCommand: 4, used
    // by moveTo(), is MOVE (ATTACK).
    const char* commands[] = {"ACT ON OWN",    "AMBUSH",       "DEFEND", "ATTACK ENEMY",
                              "MOVE (ATTACK)", "MOVE (AVOID)", ""};
    for (std::uint8_t i = 0; i < 7; ++i)
        EXPECT_EQ(qz::battle::aiCommandName(i), commands[i]) << int(i);
    EXPECT_EQ(qz::battle::aiCommandName(255), "");

    struct Status {
        std::uint8_t status;
        const char* word;
    };
    // Codes 0 and 6 share one word. Codes 9, 13 and 255 all read UNENGAGED, which covers values up
    // to the top of the byte.
    const Status statuses[] = {{0, "ACTING ON OWN"}, {1, "MOVING"},     {2, "WAITING"},
                               {3, "CHARGING"},      {4, "RETURNING"},  {5, "AT LOCATION"},
                               {6, "ACTING ON OWN"}, {7, "FLEEING"},    {8, "INACTIVE"},
                               {9, "UNENGAGED"},     {13, "UNENGAGED"}, {255, "UNENGAGED"}};
    for (const Status& s : statuses) {
        qz::battle::OrderBlock orders;
        orders.aiStatus = s.status;
        // Cast so that a failure prints a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(qz::battle::aiStatusName(orders), s.word) << int(s.status);
    }
}

}  // namespace
