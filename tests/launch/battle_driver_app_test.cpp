// The driver through the App: the battle screen's timer, the held keys of the host (never held
// without the focus), the presentation that holds the battle still, the speaker and the fixed-step
// clock of automated runs.
#include <gtest/gtest.h>

#include "battle/runtime_abi.h"
#include "platform/keys.h"
#include "tests/support/app_fixture.h"

namespace {

namespace key = platform::key;

// A live battle on the battle screen, ready to tick. The step clock starts at 60000 and a step
// takes the default 50 ms, so the tests read their tick counts from the time they pass in: 60150
// is worth three ticks. The snapshots are taken from the runtime, which therefore has to be built
// first, and both start out equal. Tests that need another presentation or screen change it
// themselves.
class BattleDriverApp : public AppTest {
  protected:
    BattleDriverApp() {
        app->setScreen(ScreenId::MissionBattleStub, true);
        BattleContext& c = context();
        c.runtime.emplace(qz::battle::BattleLaunchConfig{}, qz::battle::battleRuntimeAbiTag());
        c.currentSnapshot = c.runtime->exportSnapshot();
        c.previousSnapshot = c.currentSnapshot;
        c.live = true;
        c.active = true;
        c.presentationMode = 3;
        c.stepClock = 60000;
    }
    BattleContext& context() { return app->battle.context; }
    qz::battle::BattleRuntime& runtime() { return *context().runtime; }
};

TEST_F(BattleDriverApp, HeldKeysSteerOnlyWhileTheWindowHasTheFocus) {
    host.heldKeys = {key::Left, key::Up};
    // Thrust needs this request as well as the held key; Left alone is enough for the turn of 1.0.
    context().jumpRequest = true;  // opens the gate for Up
    app->pollBattleInput(runtime());
    ASSERT_EQ(runtime().inputQueue.size(), 1u);
    EXPECT_EQ(runtime().inputQueue.back().turn, 1.0);
    EXPECT_TRUE(runtime().inputQueue.back().forwardThrust);

    host.foreground = false;
    // The gate is opened again so that the missing thrust below can be put down to the lost focus
    // alone. The poll still queues a command, a neutral one, so the earlier turn does not stay in
    // force.
    context().jumpRequest = true;
    app->pollBattleInput(runtime());
    ASSERT_EQ(runtime().inputQueue.size(), 2u);
    EXPECT_EQ(runtime().inputQueue.back().turn, 0.0);
    EXPECT_FALSE(runtime().inputQueue.back().forwardThrust);
}

TEST_F(BattleDriverApp, ThePollConsumesTheMouseLooksEdgesAndMotion) {
    // Motion and key edges are one-time input: if the poll left them set, the next one would apply
    // the same turn or shot again.
    app->mouseLook.yaw = 0.5;
    app->mouseLook.pitch = 0.25;
    app->mouseLook.firePressed = true;
    app->mouseLook.aimKeyPulse = true;
    app->pollBattleInput(runtime());
    EXPECT_EQ(app->mouseLook.yaw, 0.0);
    EXPECT_EQ(app->mouseLook.pitch, 0.0);
    EXPECT_FALSE(app->mouseLook.firePressed);
    EXPECT_FALSE(app->mouseLook.aimKeyPulse);
}

TEST_F(BattleDriverApp, TheScreenTimerRunsTheTicksInSteppingPresentationsOnly) {
    context().presentationMode = 0;  // mission status holds the battle still
    // The held battle must leave the step clock alone too. The same time is passed again below and
    // still yields both ticks.
    app->updateScreenTimers(60120);
    EXPECT_EQ(context().tickCount, 0u);
    context().presentationMode = 2;
    app->updateScreenTimers(60120);
    EXPECT_EQ(context().tickCount, 2u);
    // 120 ms hold two steps of 50; the clock moves by those 100 and the remaining 20 ms count
    // towards the next tick.
    EXPECT_EQ(context().stepClock, 60100u);
    app->setScreen(ScreenId::MainMenu, true);  // only the battle screen's timer drives it
    app->updateScreenTimers(60300);
    EXPECT_EQ(context().tickCount, 2u);
}

TEST_F(BattleDriverApp, WithTheSoundOffEveryTickSilencesTheSpeaker) {
    const std::uint64_t before = app->speaker.stopCount();
    app->campaign.soundEnabled = false;
    app->runBattleTicks(60150);
    EXPECT_EQ(context().tickCount, 3u);
    // One stop for each of the three ticks. With the sound on, the two later ticks add none, which
    // the last check shows.
    EXPECT_EQ(app->speaker.stopCount(), before + 3);
    app->campaign.soundEnabled = true;
    app->runBattleTicks(60250);
    EXPECT_EQ(context().tickCount, 5u);
    EXPECT_EQ(app->speaker.stopCount(), before + 3);
}

TEST_F(BattleDriverApp, AnOrderFromTheCommandMapTakesTheAppsClock) {
    host.now = 61000;
    // In this presentation the order itself asks for a step, through oneShotStepPending.
    context().presentationMode = 1;
    CommandMapRequest request;
    request.hasCommand = true;
    request.command.hasOrder = true;
    app->submitCommandMapOrder(request);
    EXPECT_TRUE(context().oneShotStepPending);
    // The step clock jumps from 60000 to the app's time. Had it stayed, the 1000 ms in between
    // would already be due as ticks; now 61016 is 16 ms in, too early, and 61050 completes one
    // step.
    EXPECT_EQ(context().stepClock, 61000u);
    app->runBattleTicks(61016);
    EXPECT_EQ(context().tickCount, 0u);
    app->runBattleTicks(61050);
    EXPECT_EQ(context().tickCount, 1u);
    EXPECT_FALSE(context().oneShotStepPending);
    EXPECT_EQ(context().stepClock, 61050u);
}

TEST_F(BattleDriverApp, AFailingTickBecomesAFailedLaunchAndLeavesTheCampaignAsItWas) {
    openLog();
    qz::battle::InputCommand stray;  // a walker the battle does not have: the tick throws
    // Tick 1 makes the first step pick the command up, so the failure comes before any tick has
    // succeeded.
    stray.tick = 1;
    stray.combatantId = 999;
    qz::battle::queueInputCommand(runtime(), stray);
    // A distinctive amount, so a campaign put back to other values would not compare equal to the
    // copy taken next.
    app->campaign.wealth = 1234;
    const Campaign before = app->campaign;
    const std::uint64_t stops = app->speaker.stopCount();
    app->runBattleTicks(60200);
    EXPECT_EQ(app->campaign, before);
    EXPECT_TRUE(app->battle.outcome.valid);
    EXPECT_EQ(app->battle.outcome.reason,
              "battle_launch_exception:battle input references unknown entity id: 999");
    // The runtime is gone after the failure, so runtime() must not be called from here on: it
    // dereferences an empty optional.
    EXPECT_FALSE(context().runtime.has_value());
    EXPECT_FALSE(context().live);
    EXPECT_GT(app->speaker.stopCount(), stops);
    EXPECT_EQ(app->screen, ScreenId::MissionBattleStub);
    EXPECT_TRUE(
        logHas(u"Phase 11 live battle driver failed: battle input references unknown entity id: 999"));
}

#ifdef QZ_TEST_HOOKS
TEST_F(BattleDriverApp, AScriptedRunsHeldKeysSteerAsTheHostsDo) {
    app->automation.heldKeys = {key::Right};
    // The host holds no keys here, so the turn comes from the scripted list. Right gives -1.0, the
    // opposite sign to Left.
    app->pollBattleInput(runtime());
    ASSERT_EQ(runtime().inputQueue.size(), 1u);
    EXPECT_EQ(runtime().inputQueue.back().turn, -1.0);
    app->automation.heldKeys.clear();
    app->pollBattleInput(runtime());
    ASSERT_EQ(runtime().inputQueue.size(), 2u);
    EXPECT_EQ(runtime().inputQueue.back().turn, 0.0);
}

TEST_F(BattleDriverApp, TheFixedStepClockAdvances16MsPerTimerMessage) {
    app->fixedStepClock = 60000;
    host.now = 5;  // the system's clock is not read
    app->timerTick();
    app->timerTick();
    EXPECT_EQ(app->systemTickCount(), 60032u);
    // Two messages make 32 ms, short of a 50 ms step.
    EXPECT_EQ(context().tickCount, 0u);
    app->timerTick();
    app->timerTick();  // 60064: one interval gone
    EXPECT_EQ(context().tickCount, 1u);
    EXPECT_EQ(context().stepClock, 60050u);
    for (int i = 0; i < 9; ++i)
        app->timerTick();  // 60208
    // Thirteen messages make 13 * 16 = 208 ms: four whole steps, with 8 ms left over.
    EXPECT_EQ(context().tickCount, 4u);
    EXPECT_EQ(context().stepClock, 60200u);
}
#endif

}  // namespace
