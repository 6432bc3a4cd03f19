// The replacement AI's movement control, one update at a time on a hand-made decision.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include <numbers>

#include "battle/battle_runtime.h"
#include "battle/replacement_movement.h"
#include "battle/runtime_abi.h"
#include "tests/battle/scenario_fixture.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using qz::battle::kTeamOpposing;
using qz::battle::kTeamPlayer;
using qz::battle::ReplacementDecision;
using scenariofixture::walker;

// A companion (walker 2) at (40000, 20000) facing north and an opponent (walker 3) placed by the
// test, in an engagement.
BattleRuntime duel(double enemyX, double enemyZ) {
    // The rosters fill the runtime in this order: combatants[0] is the commander, [1] the
    // companion being steered and [2] the opponent. The tests index by these positions. The
    // commander stands far away at (10000, 10000).
    BattleLaunchConfig c = scenariofixture::scenario(kMissionDeathmatch, 1);
    c.commanderEntry = walker("kestrin", kTeamPlayer, 10000.0, 10000.0);
    c.alliedRoster.push_back(walker("kestrin", kTeamPlayer, 40000.0, 20000.0));
    c.opposingRoster.push_back(walker("kestrin", kTeamOpposing, enemyX, enemyZ));
    return BattleRuntime(c, qz::battle::battleRuntimeAbiTag());
}

ReplacementDecision chasing(Combatant& target) {
    ReplacementDecision d;
    d.role = 5;
    // The decision keeps a pointer into the runtime's combatants, so the runtime has to outlive it
    // and the list must not be resized meanwhile.
    d.target = &target;
    d.planKind = 1;
    d.arrivalRadius = 125.0;
    return d;
}

TEST(ReplacementMovement, StrafesWithinTheEngageDistanceAndThreeHundred) {
    // The limit is the engage distance of 300 plus 300, and it is inclusive: 600 strafes and 601
    // does not.
    for (const double distance : {600.0, 601.0}) {
        BattleRuntime r = duel(40000.0, 20000.0 + distance);
        Combatant& w = r.combatants[1];
        w.replacementAi.engageDistance = 300.0;
        steerReplacementWalker(r, w, chasing(r.combatants[2]));
        const bool strafes = distance == 600.0;
        EXPECT_EQ(w.replacementAi.strafing, strafes) << distance;
        EXPECT_EQ(w.replacementAi.engageDistance, 300.0);  // a target keeps its engage distance
        if (strafes) {
            // On the circle of the two radii and 150 about the target, 30 degrees round from the
            // walker's own bearing.
            const double rho = std::max(300.0, 2.0 * w.collisionRadius + 150.0);
            // The walker stands straight along -z from the target, so turning 30 degrees about it
            // moves the point sideways by sin 30 = 1/2 of the radius. Either side may be chosen,
            // hence the absolute value. The radius stays 300 as long as the collision radius is at
            // most 75.
            const qz::battle::Pose4& p = w.replacementAi.strafePoint;
            EXPECT_NEAR(std::hypot(p.x - 40000.0, p.z - 20600.0), rho, 1e-9);
            EXPECT_NEAR(std::fabs(p.x - 40000.0), rho / 2.0, 1e-9);
            EXPECT_NE(w.replacementAi.strafeSide, 0);
        } else {
            EXPECT_EQ(w.replacementAi.strafePoint, qz::battle::Pose4{});
        }
        EXPECT_EQ(w.replacementAi.aiPhase, 10);
    }
}

TEST(ReplacementMovement, ARetrieverHoldsAtItsGoalAndResumesBeyond250) {
    BattleRuntime r = duel(90000.0, 90000.0);
    Combatant& w = r.combatants[1];
    ReplacementDecision d;
    d.role = 2;
    d.assaulter = true;
    d.retriever = true;
    d.arrivalRadius = 125.0;
    // The goal is 100 ahead, inside the arrival radius of 125. Throttle and turn start away from
    // zero so that the stop can be seen.
    w.replacementAi.goal = {40000.0, 0.0, 20100.0, 0.0};
    w.throttle = 0.6;
    w.turn = 0.4;
    steerReplacementWalker(r, w, d);
    EXPECT_TRUE(w.replacementAi.atGoal);
    EXPECT_EQ(w.replacementAi.aiPhase, 5);
    EXPECT_EQ(w.throttle, 0.0);
    EXPECT_EQ(w.turn, 0.0);
    EXPECT_FALSE(w.replacementAi.pathActive);
    EXPECT_EQ(w.replacementAi.pathCount, 0u);  // a clear line never asks the planner

    // Once arrived, the walker holds well past the arrival radius: at 250 it still stands, at 251
    // it sets off. The gap keeps it from starting and stopping around 125.
    w.replacementAi.goal.z = 20250.0;
    steerReplacementWalker(r, w, d);
    EXPECT_EQ(w.replacementAi.aiPhase, 5);
    w.replacementAi.goal.z = 20251.0;
    steerReplacementWalker(r, w, d);
    EXPECT_FALSE(w.replacementAi.atGoal);
    EXPECT_EQ(w.replacementAi.aiPhase, 1);
    // The hold had set the throttle to 0, so this value comes from the steering and not from the
    // start of the test.
    EXPECT_EQ(w.throttle, 0.6);
}

TEST(ReplacementMovement, TheTorsoTurnsAStepEveryTwoTicksUpToNinetyDegrees) {
    BattleRuntime r = duel(42000.0, 20000.0);  // due east
    Combatant& w = r.combatants[1];
    const ReplacementDecision d = chasing(r.combatants[2]);
    std::vector<std::int32_t> steps;
    // A step is added on even ticks, so after tick t the count is t / 2 + 1: 1 at ticks 0 and 1, 2
    // at tick 2 and 15 at tick 28, where it stays. Without the heading reset a turning body would
    // shrink the angle left to the torso.
    for (std::uint64_t t = 0; t < 40; ++t) {
        r.tick = t;
        steerReplacementWalker(r, w, d);
        w.heading = 0.0;  // the body does not turn in this test
        steps.push_back(w.aimYawSteps);
    }
    EXPECT_EQ(steps[0], 1);
    EXPECT_EQ(steps[1], 1);
    EXPECT_EQ(steps[2], 2);
    EXPECT_EQ(steps[28], 15);
    EXPECT_EQ(steps[39], 15);
}

TEST(ReplacementMovement, ATargetBehindIsFacedBackingOff) {
    BattleRuntime r = duel(40000.0, 19000.0);  // directly behind, in laser range
    Combatant& w = r.combatants[1];
    steerReplacementWalker(r, w, chasing(r.combatants[2]));
    EXPECT_TRUE(w.replacementAi.turnToTarget);
    EXPECT_EQ(w.throttle, -0.25);
    // Directly behind, both ways round are equally long, so only the size of the turn is checked.
    EXPECT_EQ(std::fabs(w.turn), 1.0);
}

TEST(ReplacementMovement, AWallIsPassedByAWaypointAndAFailedPlanStartsAnEvasion) {
    BattleRuntime r = duel(90000.0, 90000.0);
    qz::battle::ConvexFootprint f;
    f.centerX = 40000.0;
    f.centerZ = 21000.0;
    f.halfExtentX = 1000.0;
    f.halfExtentZ = 100.0;
    f.height = 500.0;
    f.hull = {{39000.0, 20900.0}, {41000.0, 20900.0}, {41000.0, 21100.0}, {39000.0, 21100.0}};
    r.config.objectCollision.valid = true;
    r.config.objectCollision.footprints = {f};
    Combatant& w = r.combatants[1];
    ReplacementDecision d;
    d.arrivalRadius = 100.0;
    w.replacementAi.goal = {40000.0, 0.0, 23000.0, 0.0};
    steerReplacementWalker(r, w, d);
    EXPECT_TRUE(w.replacementAi.pathActive);
    EXPECT_EQ(w.replacementAi.pathCount, 1u);
    EXPECT_EQ(w.replacementAi.aiPhase, 18);
    EXPECT_EQ(w.replacementAi.nextPathTick, 10u);

    // Walled in on every side: the plan fails; without progress the evasion starts at once.
    BattleRuntime boxed = duel(90000.0, 90000.0);
    boxed.config.objectCollision.valid = true;
    // The four walls overlap at the corners and leave a closed room from 39400 to 40600 in x and
    // 19400 to 20600 in z, with the walker in the middle and the goal outside.
    for (const auto& [cx, cz, hx, hz] : {std::array<double, 4>{40000.0, 20700.0, 800.0, 100.0},
                                         std::array<double, 4>{40000.0, 19300.0, 800.0, 100.0},
                                         std::array<double, 4>{40700.0, 20000.0, 100.0, 800.0},
                                         std::array<double, 4>{39300.0, 20000.0, 100.0, 800.0}}) {
        qz::battle::ConvexFootprint side;
        side.centerX = cx;
        side.centerZ = cz;
        side.halfExtentX = hx;
        side.halfExtentZ = hz;
        side.height = 500.0;
        side.hull = {{cx - hx, cz - hz}, {cx + hx, cz - hz}, {cx + hx, cz + hz}, {cx - hx, cz + hz}};
        boxed.config.objectCollision.footprints.push_back(side);
    }
    Combatant& b = boxed.combatants[1];
    b.replacementAi.goal = {40000.0, 0.0, 23000.0, 0.0};
    b.replacementAi.bestDistance = 3000.0;  // measured before, and no nearer now
    boxed.tick = 4;
    steerReplacementWalker(boxed, b, d);
    EXPECT_FALSE(b.replacementAi.pathActive);
    EXPECT_EQ(b.replacementAi.pathFailures, 1u);
    EXPECT_EQ(b.replacementAi.evadeCount, 1);
    EXPECT_EQ(b.replacementAi.evadeTicks, 89);  // 90 updates, one of them this one
    // Planning is put off until the evasion is over: tick 4 plus its 90 updates.
    EXPECT_EQ(b.replacementAi.nextPathTick, 94u);
    EXPECT_EQ(b.replacementAi.aiPhase, 3);
}

}  // namespace
