// The replacement scenario AI's roles, goals and targets, the order target acquisition of the
// companions, the fire plans and the command-map orders that reach the runtime.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "battle/snapshot_queries.h"
#include "tests/battle/scenario_fixture.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using qz::battle::InputCommand;
using qz::battle::kTeamOpposing;
using qz::battle::kTeamPlayer;
using scenariofixture::placeObjective;
using scenariofixture::scenario;
using scenariofixture::walker;

// Passes the matching ABI tag, because the constructor throws on a different one. The tests then
// read the runtime's combatants directly: index 0 is the player, then the allied roster, then the
// opposing roster.
BattleRuntime build(const BattleLaunchConfig& c) {
    return BattleRuntime(c, qz::battle::battleRuntimeAbiTag());
}

// Switches both sensors together and marks the critical effects block valid along with them.
// Calling it with false gives the sight back, which the guard test uses to create contact between
// two runs of the AI.
void blind(Combatant& c, bool blinded) {
    c.criticalEffects.valid = true;
    c.criticalEffects.sensorsWorkingA = !blinded;
    c.criticalEffects.sensorsWorkingB = !blinded;
}

// Runs the line with an odd and an even team, since only the odd one has a walker on the middle.
// The expected places are computed from the rank: three attackers get offsets -600, 0 and 600, two
// get -300 and 300.
TEST(ReplacementScenarioAi, AttackersSpreadAcrossTheLineBeforeTheObjective) {
    for (int count : {3, 2}) {
        BattleLaunchConfig c = scenario(kMissionDefence, 1);
        placeObjective(c, qz::battle::kObjectiveIntentProtect, 40000.0, 30000.0);
        for (int i = 0; i < count; ++i)
            c.opposingRoster.push_back(
                walker("kestrin", kTeamOpposing, 40000.0 + 2000.0 * (i - (count - 1) / 2.0), 40000.0));
        BattleRuntime r = build(c);
        runReplacementScenarioAi(r);
        for (int i = 0; i < count; ++i) {
            // Index 0 is the player and the allied roster is empty, so attacker i sits at 1 + i
            // and its rank follows the roster order.
            const qz::battle::ReplacementAiState& ai = r.combatants[1 + i].replacementAi;
            EXPECT_TRUE(ai.aiActive);
            EXPECT_EQ(ai.aiRole, 4);
            EXPECT_EQ(ai.teamRank, i);
            EXPECT_EQ(ai.teamSize, count);
            // The line faces the opposing centre due north; rank 0 stands at offset -600 (or -300).
            const double offset = (i - (count - 1) / 2.0) * 600.0;
            // The objective and the centre of the attackers' start both have x 40000, so the
            // anchor needs no tolerance here.
            EXPECT_EQ(ai.anchor.x, 40000.0);
            // The offset is subtracted, so the line is mirrored against the start: with three
            // attackers rank 0 starts at x 38000 and gets goal 40600, while rank 2 starts at 42000
            // and gets 39400.
            EXPECT_DOUBLE_EQ(ai.goal.x, 40000.0 - offset) << count << " " << i;
            // The attackers start at z 40000 and the objective is at 30000, so a larger z means
            // the goal lies on their own side of it.
            EXPECT_GT(ai.goal.z, 30000.0);
            EXPECT_EQ(ai.planKind, 2);  // with no walker in reach an attacker goes for the objective
        }
    }
}

// The two companions and two opponents form a square in which each pairing is 500 by 500 apart,
// about 707. Distance therefore decides nothing, and the result shows the tie rules alone.
TEST(ReplacementScenarioAi, CompanionsSpreadOverEqualTargets) {
    BattleLaunchConfig c = scenario(kMissionDeathmatch, 1);
    // Puts the player about 29500 from the nearer opponent, so that it does not compete with the
    // companions at 707 when the opponents choose.
    c.commanderEntry = walker("kestrin", kTeamPlayer, 10000.0, 20000.0);
    c.alliedRoster.push_back(walker("kestrin", kTeamPlayer, 40000.0, 20000.0));
    c.alliedRoster.push_back(walker("kestrin", kTeamPlayer, 40000.0, 21000.0));
    c.opposingRoster.push_back(walker("kestrin", kTeamOpposing, 39500.0, 20500.0));
    c.opposingRoster.push_back(walker("kestrin", kTeamOpposing, 40500.0, 20500.0));
    BattleRuntime r = build(c);
    runReplacementScenarioAi(r);
    // The first companion sees two unpicked opponents at equal distance and takes the lower id.
    // That pick counts against opponent 3, so the second companion goes to opponent 4.
    EXPECT_EQ(r.combatants[1].replacementAi.planTargetId, r.combatants[3].id);
    EXPECT_EQ(r.combatants[2].replacementAi.planTargetId, r.combatants[4].id);
    EXPECT_TRUE(r.combatants[1].replacementAi.opportunityTarget);
    EXPECT_TRUE(r.combatants[2].replacementAi.opportunityTarget);
    // Kind 1 is a plan against a walker, named by planTargetId. Kind 2 in the attackers' test goes
    // for the objective, and 0 means that no target was picked.
    EXPECT_EQ(r.combatants[1].replacementAi.planKind, 1);
    // The opponents were picked once each, so each opponent takes the nearer companion, both at
    // 707: fewest picks first, then the lower id.
    EXPECT_EQ(r.combatants[3].replacementAi.planTargetId, r.combatants[1].id);
    EXPECT_EQ(r.combatants[4].replacementAi.planTargetId, r.combatants[2].id);
}

// Three runs on the same runtime: without contact, with contact, and without it again. The state
// kept in replacementAi between the runs is what is tested, so the order of the steps matters.
TEST(ReplacementScenarioAi, AGuardHoldsItsPostUntilContactReleasesItForGood) {
    BattleLaunchConfig c = scenario(kMissionAssault, 1);
    placeObjective(c, qz::battle::kObjectiveIntentDestroy, 40000.0, 32000.0);
    c.alliedRoster.push_back(walker("kestrin", kTeamPlayer, 40000.0, 28700.0));
    c.opposingRoster.push_back(walker("kestrin", kTeamOpposing, 40000.0, 30000.0));
    BattleRuntime r = build(c);
    // The player is index 0 and the one companion index 1, which leaves the only opposing walker
    // at 2.
    Combatant& guard = r.combatants[2];
    // Without this shift the post and the current position would be equal, and the goal check
    // below could not tell them apart: a goal taken from the position would read 40050.
    guard.position.x += 50.0;  // stepped off its post
    blind(guard, true);        // no player-side walker is seen: no contact
    runReplacementScenarioAi(r);
    EXPECT_EQ(guard.replacementAi.aiRole, 3);
    EXPECT_FALSE(guard.replacementAi.guardReleased);
    EXPECT_EQ(guard.replacementAi.planKind, 0);
    EXPECT_EQ(guard.replacementAi.goal.x, 40000.0);  // the roster post, not where it stands
    EXPECT_EQ(guard.replacementAi.goal.z, 30000.0);

    // The companion at z 28700 is about 1301 away from the shifted guard, close enough to count as
    // contact once the sensors work again.
    blind(guard, false);
    runReplacementScenarioAi(r);
    EXPECT_TRUE(guard.replacementAi.guardReleased);
    EXPECT_EQ(guard.replacementAi.planTargetId, r.combatants[1].id);

    // The release is a latch: losing sight of everyone again must not send the guard back to its
    // post.
    blind(guard, true);
    runReplacementScenarioAi(r);
    EXPECT_TRUE(guard.replacementAi.guardReleased);
}

// The retreat point is worked out when the retreat begins and then kept. A point recomputed on
// each run would shift with the walkers' positions.
TEST(ReplacementScenarioAi, ARetreatPicksItsPointOnce) {
    BattleLaunchConfig c = scenario(kMissionDeathmatch, 1);
    // Retreating is an option of the launch configuration, so the test has to switch it on before
    // the runtime is built.
    c.replacementRetreat = 1;
    c.opposingRoster.push_back(walker("kestrin", kTeamOpposing, 40000.0, 23000.0));
    BattleRuntime r = build(c);
    Combatant& w = r.combatants[1];
    // Taking all the armour while leaving the internal structure as built is enough damage to
    // start a retreat, and the walker remains active.
    for (auto& a : w.damageState.armor)
        a.current = 0;
    runReplacementScenarioAi(r);
    // This has to be a copy. A reference would follow the second run, and the last comparison
    // would then set the new point against itself.
    const qz::battle::ReplacementAiState first = w.replacementAi;
    EXPECT_TRUE(first.retreating);
    EXPECT_EQ(first.retreatThreatId, r.playerCombatantId());
    EXPECT_EQ(first.goal, first.retreatPoint);
    // A retreating walker plans no attack, yet its aiTargetId and aiTargetDistance below still
    // describe the threat it is leaving.
    EXPECT_EQ(first.planKind, 0);
    EXPECT_GT(first.retreatPoint.z, 23000.0);  // away from the player to the south
    EXPECT_EQ(w.aiState, qz::battle::kAiStateOut);
    EXPECT_EQ(w.aiTargetId, r.playerCombatantId());
    EXPECT_EQ(w.aiTargetDistance, 3000.0);
    EXPECT_EQ(w.throttle, 1.0);

    // Both ends of the line between walker and threat move, by 700 one way and 900 the other, so a
    // newly derived point would differ from the stored one.
    w.position.x += 700.0;
    r.combatants[0].position.x -= 900.0;
    runReplacementScenarioAi(r);
    EXPECT_EQ(w.replacementAi.retreatPoint, first.retreatPoint);
}

TEST(ReplacementScenarioAi, CentresAndTheSprintEscapePoint) {
    // Without opposing roster entries the opposing centre is the configured start, not the player.
    BattleLaunchConfig c = scenario(kMissionDeathmatch, 1);
    // The four values differ from one another, so a coordinate or heading that lands in the wrong
    // field of the anchor shows up in the comparison.
    c.playerX = 30000.0;
    c.playerY = 5.0;
    c.playerZ = 15000.0;
    c.playerHeading = 0.5;
    c.alliedRoster.push_back(walker("kestrin", kTeamPlayer, 41000.0, 20000.0));
    BattleRuntime r = build(c);
    runReplacementScenarioAi(r);
    EXPECT_EQ(r.combatants[1].replacementAi.anchor, (qz::battle::Pose4{30000.0, 5.0, 15000.0, 0.5}));

    // In the sprint the opponent starts at z 10000, south of the player at 20000, and has to leave
    // by the far edge of the field.
    BattleLaunchConfig s = scenario(kMissionSprint, 1);
    s.commanderEntry = walker("kestrin", kTeamPlayer, 40000.0, 20000.0);
    s.opposingRoster.push_back(walker("kestrin", kTeamOpposing, 40000.0, 10000.0));
    qz::battle::BattlefieldBoundary& b = s.boundary;
    // The boundary is given twice, in integer cells and in runtime units, at 500 units a cell: 160
    // cells make 80000 and 90 cells make 45000. The constructor requires ordered bounds in both.
    b.active = 1;
    b.originalMaxX = 160;
    b.originalMaxZ = 90;
    b.maxX = 80000.0;
    b.maxZ = 45000.0;
    BattleRuntime sprint = build(s);
    runReplacementScenarioAi(sprint);
    const qz::battle::ReplacementAiState& escaper = sprint.combatants[1].replacementAi;
    EXPECT_EQ(escaper.aiRole, 6);
    // The escape point lies on the edge at maxZ with heading 0. Its x of 40000 is both the
    // walker's own column and half of maxX.
    EXPECT_EQ(escaper.anchor, (qz::battle::Pose4{40000.0, 0.0, 45000.0, 0.0}));
    EXPECT_EQ(escaper.goal.x, 40000.0);
    EXPECT_EQ(escaper.goal.z, 45000.0);
    EXPECT_EQ(escaper.planKind, 0);  // escapers pick no target
}

// The extended mission hands out no role. Values left from an earlier assignment are written by
// hand, and the run must clear them all.
TEST(ReplacementScenarioAi, WithoutARoleEveryWalkerIsReset) {
    BattleLaunchConfig c = scenario(kMissionExtended, 1);
    c.opposingRoster.push_back(walker("kestrin", kTeamOpposing, 40000.0, 23000.0));
    BattleRuntime r = build(c);
    Combatant& w = r.combatants[1];
    w.replacementAi.aiActive = true;
    w.replacementAi.aiRole = 5;
    w.replacementAi.planKind = 1;
    w.replacementAi.planTargetId = 1;
    // The throttle belongs to the walker and not to its AI state, so it needs a reset of its own;
    // otherwise the walker would drive on at 0.6 with nothing steering it.
    w.throttle = 0.6;
    runReplacementScenarioAi(r);
    EXPECT_FALSE(w.replacementAi.aiActive);
    EXPECT_EQ(w.replacementAi.aiRole, 0);
    EXPECT_EQ(w.replacementAi.planKind, 0);
    EXPECT_EQ(w.replacementAi.planTargetId, 0);
    EXPECT_EQ(w.throttle, 0.0);
}

// A companion (2) with an order, opponents placed by the test.
struct OrderBattle {
    BattleRuntime runtime;
    Combatant& companion() { return runtime.combatants[1]; }
    // Writes the order straight into the companion and so skips the input queue and its checks.
    // Replacing the whole block also clears the status, the near flag, the engaged flag and the
    // lost tick of the order before.
    void give(std::uint8_t command, std::uint8_t mode, std::int32_t target, double x = 0.0, double z = 0.0) {
        qz::battle::OrderBlock& o = companion().orders;
        o = qz::battle::OrderBlock{};
        o.orderCount = 1;
        o.order.orderCommand = command;
        o.order.orderTargetMode = mode;
        o.order.orderTargetId = target;
        o.order.orderValues = {x, 0.0, z, 0.0};
    }
    // A true result means that the order still directs the companion, not that a target was found:
    // a point order without any opponents returns true as well. False leaves the companion to act
    // on its own.
    bool acquire(Combatant*& target) {
        bool objective = false;
        return runtime.acquireAiTarget(companion(), target, objective);
    }
};

// The opponents share the companion's x, so the distance to each is just the difference of its z
// from 20000. They take indices from 2 on in the order of the list, which also orders their ids.
OrderBattle orderBattle(const std::vector<double>& opponentZ) {
    BattleLaunchConfig c = scenario(kMissionDeathmatch, 1);
    c.alliedRoster.push_back(walker("kestrin", kTeamPlayer, 40000.0, 20000.0));
    for (double z : opponentZ)
        c.opposingRoster.push_back(walker("kestrin", kTeamOpposing, 40000.0, z));
    return OrderBattle{build(c)};
}

// Arrival has two limits. The companion counts as near from 125 inwards and then stays near up to
// 250, so small movements around one limit do not switch the state back and forth.
TEST(OrderTargetAcquisition, APointOrderIsNearAt125AndLeavesBeyond250) {
    OrderBattle b = orderBattle({});
    b.give(4, 3, 0, 40000.0, 20125.0);
    Combatant* target = nullptr;
    EXPECT_TRUE(b.acquire(target));
    EXPECT_TRUE(b.companion().orders.nearOrderPoint);
    EXPECT_EQ(b.companion().orders.aiStatus, 5);  // AT LOCATION
    EXPECT_EQ(b.companion().orders.aiStatusDetail, 3);
    // The rows build on each other: 250 keeps the near state, 250.5 ends it, 125.5 is too far to
    // regain it, and exactly 125 regains it. In another order they would give other results.
    const struct {
        double z;
        bool near;
    } rows[] = {{20250.0, true}, {20250.5, false}, {20125.5, false}, {20125.0, true}};
    for (const auto& row : rows) {
        // Moves the point inside the existing order. Using give() here would reset nearOrderPoint
        // and with it the state that the next row depends on.
        b.companion().orders.order.orderValues[2] = row.z;
        b.acquire(target);
        EXPECT_EQ(b.companion().orders.nearOrderPoint, row.near) << row.z;
    }
    // At 1000 the point is far beyond both limits, so the status changes from the location to the
    // move.
    b.companion().orders.order.orderValues[2] = 21000.0;
    b.acquire(target);
    EXPECT_EQ(b.companion().orders.aiStatus, 1);  // MOVING
    EXPECT_EQ(b.companion().orders.aiStatusDetail, 2);
}

// Opponents at z 23000 and 17000 are both 3000 from the companion. The one listed first has the
// lower id and wins, whichever side it stands on.
TEST(OrderTargetAcquisition, EqualDistancesGoToTheLowerId) {
    OrderBattle b = orderBattle({23000.0, 17000.0});
    b.give(3, 3, 0, 40000.0, 20000.0);
    Combatant* target = nullptr;
    EXPECT_TRUE(b.acquire(target));
    // Stops the test here, because the next line reads through the pointer.
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->id, b.runtime.combatants[2].id);
    EXPECT_EQ(b.companion().orders.aiStatus, 3);  // CHARGING
    EXPECT_EQ(b.companion().orders.aiStatusDetail, 6);
}

TEST(OrderTargetAcquisition, AnAmbushWaitsUntilItSprings) {
    // An enemy 25000 away: nothing seen; at 10000 contact springs it; at 5000 the near enemy does.
    const struct {
        double z;
        std::uint8_t status;
        std::uint8_t detail;
    } rows[] = {{45000.0, 2, 3}, {30000.0, 3, 5}, {25000.0, 3, 4}};
    for (const auto& row : rows) {
        // Each row gets a battle of its own, so an ambush sprung in one row cannot carry its
        // engaged flag into the next.
        OrderBattle b = orderBattle({row.z});
        b.give(1, 3, 0, 40000.0, 20000.0);
        Combatant* target = nullptr;
        EXPECT_TRUE(b.acquire(target));
        EXPECT_EQ(b.companion().orders.aiStatus, row.status) << row.z;
        EXPECT_EQ(b.companion().orders.aiStatusDetail, row.detail) << row.z;
        // The engaged flag goes together with status 3. While the ambush waits, in the first row,
        // the order holds the companion but it is not engaged.
        EXPECT_EQ(b.companion().orders.engaged, row.status == 3) << row.z;
    }
}

TEST(OrderTargetAcquisition, ALostNamedTargetLeavesTheCompanionOnItsOwn) {
    OrderBattle b = orderBattle({23000.0});
    Combatant& enemy = b.runtime.combatants[2];
    // Mode 1 names a target by its id, in contrast to mode 3, which gives a point in orderValues.
    b.give(3, 1, enemy.id);
    Combatant* target = nullptr;
    EXPECT_TRUE(b.acquire(target));
    EXPECT_EQ(target, &enemy);
    EXPECT_TRUE(b.companion().orders.engaged);

    enemy.status = qz::battle::kStatusDestroyed;
    // The tick is set by hand to a value that can be recognised, since targetLostTick must record
    // when the loss was noticed.
    b.runtime.tick = 7;
    EXPECT_FALSE(b.acquire(target));
    EXPECT_EQ(b.companion().orders.aiStatus, 6);
    EXPECT_EQ(b.companion().orders.aiStatusDetail, 7);
    EXPECT_EQ(b.companion().orders.targetLostTick, 7u);
    EXPECT_EQ(qz::battle::aiStatusName(b.companion().orders), "ACTING ON OWN");

    enemy.status = qz::battle::kStatusActive;  // later calls change nothing until a new order
    // With the enemy active again and another tick on the clock, a second evaluation of the order
    // would show either as a found target or as a lost tick of 9.
    b.runtime.tick = 9;
    EXPECT_FALSE(b.acquire(target));
    EXPECT_EQ(b.companion().orders.aiStatusDetail, 7);
    EXPECT_EQ(b.companion().orders.targetLostTick, 7u);

    // Out of contact: detail 8.
    b.give(3, 1, enemy.id);
    // The enemy is alive but 40000 away. The loss has a detail of its own, 8 in place of the 7 for
    // a destroyed target.
    enemy.position.z = 60000.0;
    EXPECT_FALSE(b.acquire(target));
    EXPECT_EQ(b.companion().orders.aiStatusDetail, 8);
}

TEST(AiFirePlans, AFriendInTheLineOfFireHoldsTheShot) {
    BattleLaunchConfig c = scenario(kMissionDeathmatch, 1);
    c.auxSwitch3 = 1;  // direct fire: no fire solution needed
    c.alliedRoster.push_back(walker("kestrin", kTeamPlayer, 40000.0, 20000.0));
    c.alliedRoster.push_back(walker("kestrin", kTeamPlayer, 40050.0, 21500.0));  // 50 beside the line
    c.opposingRoster.push_back(walker("kestrin", kTeamOpposing, 40000.0, 23000.0));
    BattleRuntime r = build(c);
    Combatant& shooter = r.combatants[1];
    Combatant& friendly = r.combatants[2];
    qz::battle::ReplacementAiState& ai = shooter.replacementAi;
    // The plan is written by hand in place of a run of the scenario AI, so only executeAiFirePlans
    // decides whether the shot is requested.
    ai.aiActive = true;
    ai.planKind = 1;
    ai.planTargetId = r.combatants[3].id;
    ai.plannedWeaponId = shooter.weapons[0].id;
    r.tick = 5;
    r.executeAiFirePlans();
    EXPECT_TRUE(ai.planBlockedByFriendly);
    EXPECT_FALSE(shooter.fireRequested);

    // Moves the friend from 50 beside the line to its collision radius plus 100.5, which leaves
    // the line clear. The tick is still 5, so the blocked attempt has put no delay on the next
    // one.
    friendly.position.x = 40000.0 + friendly.collisionRadius + 100.5;
    r.executeAiFirePlans();
    EXPECT_FALSE(ai.planBlockedByFriendly);
    EXPECT_TRUE(shooter.fireRequested);
    EXPECT_EQ(shooter.selectedWeaponId, shooter.weapons[0].id);
    // The wait counts from the tick of the shot: 5 + 0.4 / 0.1 = 9.
    EXPECT_EQ(ai.planNextFireTick, 9u);  // 0.4 s at 0.1 s a tick
}

// Fills a command the way the player's command map would send it: the player is both sender and
// issuer, the subject is the companion, and both tick stamps are the runtime's current tick.
InputCommand moveOrder(const BattleRuntime& r, std::int32_t subject, double x, double z) {
    InputCommand c;
    c.tick = r.tickCount();
    c.combatantId = r.playerCombatantId();
    c.hasOrder = true;
    c.order.orderSubjectId = subject;
    c.order.orderIssuerId = r.playerCombatantId();
    c.order.orderTick = r.tickCount();
    c.order.orderCommand = 4;  // MOVE (ATTACK)
    c.order.orderTargetMode = 3;
    c.order.orderValues = {x, 0.0, z, 0.0};
    return c;
}

TEST(CommandMapOrders, AValidOrderReachesTheCompanionAndDrivesItsStatus) {
    BattleLaunchConfig c = scenario(kMissionDeathmatch, 1);
    c.alliedRoster.push_back(walker("kestrin", kTeamPlayer, 40000.0, 20000.0));
    BattleRuntime r = build(c);
    Combatant& companion = r.combatants[1];
    // A leftover fire request and attack plan, so the test can see that accepting an order drops
    // what the companion was doing.
    companion.fireRequested = true;
    companion.replacementAi.planKind = 1;

    InputCommand wrong = moveOrder(r, companion.id, 40000.0, 21000.0);
    wrong.order.orderIssuerId = companion.id;  // only the player may order
    queueInputCommand(r, wrong);
    r.applyInputCommands();
    // The bad order is dropped without an exception and leaves the order block untouched.
    EXPECT_EQ(companion.orders.orderCount, 0u);

    queueInputCommand(r, moveOrder(r, companion.id, 40000.0, 21000.0));
    r.applyInputCommands();
    EXPECT_EQ(companion.orders.orderCount, 1u);
    EXPECT_EQ(companion.orders.order.orderCommand, 4);
    // Applying the order only stores it. Status 0 with detail 1 stands until the next step
    // evaluates the order and finds the companion moving.
    EXPECT_EQ(companion.orders.aiStatus, 0);
    EXPECT_EQ(companion.orders.aiStatusDetail, 1);
    EXPECT_FALSE(companion.fireRequested);
    EXPECT_EQ(companion.replacementAi.planKind, 0);

    r.step();
    EXPECT_EQ(qz::battle::aiStatusName(companion.orders), "MOVING");
    EXPECT_EQ(companion.replacementAi.goal.z, 21000.0);
    EXPECT_EQ(companion.replacementAi.aiPhase, 1);
    // The companion has 875 to cover before it is within 125 of the point. The limit of 200 steps
    // turns a companion that does not arrive into a failed check below and not an endless loop.
    for (int i = 0; i < 200 && companion.orders.aiStatus != 5; ++i)
        r.step();
    EXPECT_EQ(qz::battle::aiStatusName(companion.orders), "AT LOCATION");
    // Arrival was noted during the last step; one more step lets the AI act on it, with phase 5
    // and the throttle at zero.
    r.step();
    EXPECT_EQ(companion.replacementAi.aiPhase, 5);  // holding at the point
    EXPECT_EQ(companion.throttle, 0.0);

    // A destroyed companion reads INACTIVE with detail 13.
    companion.status = qz::battle::kStatusDestroyed;
    r.step();
    EXPECT_EQ(qz::battle::aiStatusName(companion.orders), "INACTIVE");
    EXPECT_EQ(companion.orders.aiStatusDetail, 13);
    // Being destroyed changes the reported status but does not remove the order.
    EXPECT_EQ(companion.orders.orderCount, 1u);
}

}  // namespace
