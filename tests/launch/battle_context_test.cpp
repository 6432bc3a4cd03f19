/*
 * Pins down the starting values of the battle and mission state, how a context is copied and
 * cleared, and when mouse look is allowed. The first tests work on plain objects, without an app.
 * The last one uses the app fixture and edits the current snapshot in place, asking the app again
 * after each change.
 */
#include <gtest/gtest.h>

#include "battle/runtime_abi.h"
#include "campaign/saved_contract.h"
#include "launch/battle_context.h"
#include "tests/support/app_fixture.h"

namespace {

TEST(BattleContext, DefaultStepsAt50MsInMissionStatus) {
    const BattleContext context;
    EXPECT_EQ(context.stepIntervalMs, 50u);
    EXPECT_EQ(context.presentationMode, 0);
    EXPECT_EQ(context.hudColourIndex, 3u);
    EXPECT_EQ(context.zoomLevel, 1);
    EXPECT_EQ(context.interpolationFactor, 1.0);
    EXPECT_FALSE(context.live);
    EXPECT_FALSE(context.hasEngagedRuntime());
    EXPECT_FALSE(context.tickLimit.set);
    EXPECT_FALSE(context.launchFingerprint.valid);
    EXPECT_EQ(context.commandMap, CommandMapState{});
    EXPECT_EQ(context.currentSnapshot.radar.range, 4000);
}

TEST(BattleContext, CopiesCarryTheRuntimeOnlyWhenThereIsOne) {
    BattleContext context;
    const BattleContext empty = context;
    EXPECT_FALSE(empty.runtime.has_value());
    // The runtime is built in place inside the context. The default launch config yields one
    // combatant, which is then counted in the copy to show that the contents come along.
    context.runtime.emplace(qz::battle::BattleLaunchConfig{}, qz::battle::battleRuntimeAbiTag());
    EXPECT_TRUE(context.hasEngagedRuntime());
    const BattleContext copy = context;
    ASSERT_TRUE(copy.runtime.has_value());
    EXPECT_EQ(copy.runtime->combatants.size(), 1u);
    // Assigning a fresh context is what drops the runtime; the copy taken before is a separate
    // object.
    context = BattleContext{};
    EXPECT_FALSE(context.hasEngagedRuntime());
}

TEST(MissionRecords, DefaultsAndReset) {
    MissionSequenceState sequence;
    // All ones rather than 0, because 0 is a value that stageIndex itself takes, as it does after
    // a reset.
    EXPECT_EQ(sequence.cacheStage, ~std::uint64_t{0});
    EXPECT_FALSE(sequence.cachedLance.has_value());
    EXPECT_FALSE(sequence.variantDraw.has_value());
    EXPECT_FALSE(sequence.payoutPercent.has_value());
    for (const SalvageEntry& slot : sequence.salvageSlots) {
        EXPECT_EQ(slot.chassisType, 65535);
        EXPECT_EQ(slot.condition, 0);
    }
    // These fields get non-default values first, so that reset has something to undo.
    sequence.kind = kSequenceContract;
    sequence.stageIndex = 2;
    sequence.explicitLaunchRoster.resize(3);
    sequence.cachedLance = OpposingLance{};
    sequence.reset();
    EXPECT_EQ(sequence.kind, 0);
    EXPECT_EQ(sequence.stageIndex, 0u);
    EXPECT_TRUE(sequence.explicitLaunchRoster.empty());
    EXPECT_FALSE(sequence.cachedLance.has_value());
    const LanceEntry lance;
    EXPECT_FALSE(lance.destroyed);
    EXPECT_EQ(ContractBalance{}.balanceK, 0);
}

// Mouse look reads the current snapshot: the player's walker active and steady, and no pending
// ending of the commander's own.
TEST_F(AppTest, SnapshotAllowsMouselookForASteadyPlayer) {
    EXPECT_FALSE(app->snapshotAllowsMouselook());  // no player walker yet
    // This runtime is local and serves as a source of snapshots; it is not handed to the app.
    qz::battle::BattleRuntime runtime(qz::battle::BattleLaunchConfig{}, qz::battle::battleRuntimeAbiTag());
    // It has to be a reference: the assignments and edits below must reach the snapshot the app
    // reads.
    qz::battle::BattleSnapshot& snapshot = app->battle.context.currentSnapshot;
    snapshot = runtime.initialSnapshot();
    EXPECT_TRUE(app->snapshotAllowsMouselook());
    snapshot.pendingEnding.started = true;
    EXPECT_TRUE(app->snapshotAllowsMouselook());  // another ending still allows it
    snapshot.pendingEnding.commanderKilled = true;
    EXPECT_FALSE(app->snapshotAllowsMouselook());
    // Going back to the initial snapshot before each change also clears the pending ending, so a
    // refusal has one possible cause at a time.
    snapshot = runtime.initialSnapshot();
    snapshot.combatants[0].posture.state = 1;
    EXPECT_FALSE(app->snapshotAllowsMouselook());
    snapshot = runtime.initialSnapshot();
    snapshot.combatants[0].damageState.cockpitHit = true;
    EXPECT_FALSE(app->snapshotAllowsMouselook());
    snapshot = runtime.initialSnapshot();
    snapshot.combatants[0].status = 2;
    EXPECT_FALSE(app->snapshotAllowsMouselook());
}

}  // namespace
