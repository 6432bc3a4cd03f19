// The simple approach AI of behaviour mode 1: idle, approach, attack and retreat by distance, the
// protected objective as the target, and its refused tuning.
#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "tests/support/battle_launch_builder.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using testsupport::rosterEntry;

// The player at (40000, 20000) and one opponent due north of it at the given distance.
BattleLaunchConfig approach(double distance) {
    // The config sets no ranges, so the tests below rely on the default 6000 for activation and
    // 650 for attack. The last argument of rosterEntry is the starting heading, 1.0, which matches
    // no direction the AI would choose here.
    BattleLaunchConfig c;
    c.behaviourMode = qz::battle::kBehaviourSimple;
    c.deterministicCombat = 1;
    c.playerX = 40000.0;
    c.playerZ = 20000.0;
    c.opposingRoster.push_back(rosterEntry("kestrin", 1, 40000.0, 20000.0 + distance, 1.0));
    return c;
}

TEST(SimpleAi, IdlesApproachesAndAttacksByDistance) {
    struct Row {
        double distance;
        std::uint8_t state;
        double throttle;
    };
    // Both ranges include their limit: at exactly 6000.0 the enemy approaches and at 6000.5 it
    // idles, at exactly 650.0 it attacks and at 650.5 it still approaches. Full throttle belongs
    // to approaching alone; an attacker stands still.
    const Row rows[] = {{6000.5, qz::battle::kAiStateIdle, 0.0},
                        {6000.0, qz::battle::kAiStateApproaching, 1.0},
                        {650.5, qz::battle::kAiStateApproaching, 1.0},
                        {650.0, qz::battle::kAiStateAttacking, 0.0},
                        {10.0, qz::battle::kAiStateAttacking, 0.0}};
    for (const Row& row : rows) {
        BattleRuntime runtime(approach(row.distance), qz::battle::battleRuntimeAbiTag());
        runtime.dispatchAi();
        // Without allies the player is at index 0 and the single opponent at index 1.
        const Combatant& enemy = runtime.combatants[1];
        EXPECT_EQ(enemy.aiState, row.state) << row.distance;
        EXPECT_EQ(enemy.throttle, row.throttle) << row.distance;
        EXPECT_EQ(enemy.turn, 0.0);
        EXPECT_EQ(enemy.aiTargetKind, 1);
        EXPECT_EQ(enemy.aiTargetId, runtime.playerCombatantId());
        // Exact comparison works because the two stand on one north-south line and these distances
        // have exact double values.
        EXPECT_EQ(enemy.aiTargetDistance, row.distance);
        // Facing south towards the player, except while idle.
        EXPECT_EQ(enemy.heading, row.state == qz::battle::kAiStateIdle ? 1.0 : std::numbers::pi)
            << row.distance;
    }
}

TEST(SimpleAi, TheProtectedObjectiveIsChasedFromAnyDistance) {
    // 20000 is far beyond the activation range of 6000, so an enemy that targets the player would
    // idle here.
    BattleRuntime runtime(approach(20000.0), qz::battle::battleRuntimeAbiTag());
    qz::battle::MissionObjective& o = runtime.objective;
    o.active = true;
    o.semanticKind = qz::battle::kObjectiveIntentProtect;
    o.bound = true;
    o.semanticsProven = true;
    o.transformProven = true;
    o.activeObjectProven = true;
    // The objective stands where the player does, so the distance is the same for both targets and
    // the changed state comes from the kind of target. The fourth value, 0.25, is there to show
    // that the whole pose is copied.
    o.position = {40000.0, 0.0, 20000.0, 0.25};
    runtime.dispatchAi();
    const Combatant& enemy = runtime.combatants[1];
    EXPECT_EQ(enemy.aiState, qz::battle::kAiStateApproaching);
    EXPECT_EQ(enemy.aiTargetKind, 2);
    EXPECT_EQ(enemy.aiTargetId, 0);
    EXPECT_EQ(enemy.aiTargetPose.w, 0.25);

    // Dropping this one proof is enough to lose the objective, although the other flags stay set.
    // The target is chosen afresh at each dispatch, so the enemy turns back to the player at once.
    o.activeObjectProven = false;  // not proven: back to the player, who is out of reach
    runtime.dispatchAi();
    EXPECT_EQ(enemy.aiState, qz::battle::kAiStateIdle);
    EXPECT_EQ(enemy.aiTargetKind, 1);
}

TEST(SimpleAi, RetreatsOutOfActionAndWithoutATarget) {
    // 3000 lies between the two ranges, where a healthy enemy would approach with heading pi. A
    // heading of 0.0 can therefore only come from the retreat.
    BattleLaunchConfig c = approach(3000.0);
    c.replacementRetreat = 1;
    BattleRuntime runtime(c, qz::battle::battleRuntimeAbiTag());
    Combatant& enemy = runtime.combatants[1];
    // Two points reach the default retreat threshold, which this test leaves unset.
    enemy.damageState.armor[5].damageTaken = 2;  // two core hits
    runtime.dispatchAi();
    EXPECT_EQ(enemy.aiState, qz::battle::kAiStateOut);
    EXPECT_EQ(enemy.heading, 0.0);  // straight away, to the north
    EXPECT_EQ(enemy.throttle, 1.0);

    // A disabled enemy shares the state value of a retreating one but loses its target and its
    // throttle, so the state alone does not tell whether it moves.
    enemy.status = qz::battle::kStatusDisabled;
    runtime.dispatchAi();
    EXPECT_EQ(enemy.aiState, qz::battle::kAiStateOut);
    EXPECT_EQ(enemy.aiTargetKind, 0);
    EXPECT_EQ(enemy.aiTargetDistance, 0.0);
    EXPECT_EQ(enemy.throttle, 0.0);

    enemy.status = qz::battle::kStatusActive;
    // With the player destroyed and no objective there is no target. The core damage is still
    // there, yet the enemy idles: having no target takes precedence over the retreat.
    runtime.combatants[0].status = qz::battle::kStatusDestroyed;
    runtime.dispatchAi();
    EXPECT_EQ(enemy.aiState, qz::battle::kAiStateIdle);
    EXPECT_EQ(enemy.aiTargetId, 0);

    // A fallen walker keeps what it had.
    enemy.aiState = qz::battle::kAiStateAttacking;
    // The state was set to attacking by hand because a normal dispatch would make it idle, the
    // player still being destroyed. If it survives, the dispatch has skipped this enemy.
    enemy.posture.state = qz::battle::kPostureDown;
    runtime.dispatchAi();
    EXPECT_EQ(enemy.aiState, qz::battle::kAiStateAttacking);
}

TEST(SimpleAi, RefusesInconsistentRanges) {
    struct Row {
        double activation;
        double attack;
        std::uint8_t retreat;
        std::int32_t threshold;
        const char* message;
    };
    // The sign is checked before the order of the ranges: -1.0 against 0.0 breaks both rules and
    // reports the negative value. The threshold row turns retreat on along with its threshold of
    // 0.
    const Row rows[] = {
        {600.0, 700.0, 0, 2, "battle enemy activation range must not be smaller than attack range"},
        {-1.0, 0.0, 0, 2, "battle enemy activation and attack ranges must be non-negative"},
        {6000.0, -1.0, 0, 2, "battle enemy activation and attack ranges must be non-negative"},
        {6000.0, 650.0, 1, 0, "battle enemy retreat damage threshold must be positive"},
    };
    for (const Row& row : rows) {
        BattleRuntime runtime(approach(3000.0), qz::battle::battleRuntimeAbiTag());
        // The values are written into the finished runtime, so the error is shown to come from the
        // dispatch and not from construction.
        runtime.config.activationRange = row.activation;
        runtime.config.attackRange = row.attack;
        runtime.config.replacementRetreat = row.retreat;
        runtime.config.retreatDamageThreshold = row.threshold;
        try {
            runtime.dispatchAi();
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining rows still run.
            ADD_FAILURE() << row.message << ": no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
    BattleRuntime other(approach(3000.0), qz::battle::battleRuntimeAbiTag());
    other.config.behaviourMode = 0;
    other.config.attackRange = -1.0;
    EXPECT_NO_THROW(other.dispatchAi());  // no AI, no check
}

}  // namespace
