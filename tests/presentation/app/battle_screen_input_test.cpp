// The battle screen's keys and pointer through the App: log lines, the mouselook re-centre and the
// command map's requests as the driver takes them.
#include <gtest/gtest.h>

#include "battle/runtime_abi.h"
#include "platform/keys.h"
#include "tests/presentation/lance_snapshots.h"
#include "tests/support/app_fixture.h"

namespace {

namespace key = platform::key;

// A live battle on the battle screen; the client is exactly one frame big, so client and frame
// points are the same.
class BattleScreenInput : public AppTest {
  protected:
    BattleScreenInput() {
        host.client = {320, 200};
        app->setScreen(ScreenId::MissionBattleStub, true);
        BattleContext& c = context();
        c.runtime.emplace(qz::battle::BattleLaunchConfig{}, qz::battle::battleRuntimeAbiTag());
        c.currentSnapshot = lancetest::orderSnapshot();
        c.live = true;
        c.active = true;
        c.lanceMechIndices = {0};
        c.presentationMode = 1;
        openLog();
    }
    BattleContext& context() { return app->battle.context; }
    bool key(std::uint32_t k) { return app->handleBattleKey(k); }
    bool pointer(std::int32_t x, std::int32_t y, int button) {
        return app->handleCommandMapMouse(x, y, button);
    }
};

TEST_F(BattleScreenInput, KeysLogAndSwitchThroughTheDriver) {
    host.now = 60000;
    context().lastRenderTime = 9;
    EXPECT_TRUE(key('Q'));  // the command map asks the driver for the cockpit
    EXPECT_EQ(context().presentationMode, 3);
    EXPECT_EQ(context().stepClock, 60000u);
    EXPECT_EQ(context().lastRenderTime, 0u);

    EXPECT_TRUE(key('C'));
    EXPECT_EQ(context().presentationMode, 1);
    EXPECT_TRUE(logHas(u"Phase 11 battle presentation: cockpit_command_map"));

    EXPECT_TRUE(key('G'));  // the status page, opened by the driver since the lance is not empty
    EXPECT_TRUE(context().statusPageOpen);
    EXPECT_TRUE(key('C'));
    EXPECT_TRUE(logHas(u"Phase 11 battle mech status -> command map."));
    context().lanceMechIndices.clear();
    EXPECT_TRUE(key('G'));
    EXPECT_FALSE(context().statusPageOpen);

    // Keys that are auto-repeats are told apart by the App's repeat flag.
    context().presentationMode = 3;
    app->keyIsRepeat = true;
    EXPECT_TRUE(key('C'));
    EXPECT_EQ(context().presentationMode, 3);
    app->keyIsRepeat = false;

    app->mouseLook.enabled = true;
    EXPECT_TRUE(key('A'));
    EXPECT_TRUE(app->mouseLook.aimKeyPulse);
    EXPECT_FALSE(key('X'));
}

TEST_F(BattleScreenInput, AnOrderIsQueuedForOneTick) {
    // Order line, ACT ON OWN: issued at once and queued in the runtime.
    key(key::Return);
    key(key::Return);
    ASSERT_EQ(context().runtime->inputQueue.size(), 1u);
    const qz::battle::InputCommand& queued = context().runtime->inputQueue.front();
    EXPECT_TRUE(queued.hasOrder);
    EXPECT_EQ(queued.order.orderSubjectId, lancetest::kMateB);
    EXPECT_EQ(queued.combatantId, lancetest::kPlayer);
    EXPECT_TRUE(context().oneShotStepPending);
    EXPECT_EQ(context().presentationMode, 1);  // the map stays open

    // Until that tick has run, the map takes no more actions.
    key(key::Down);
    EXPECT_EQ(context().commandMap.lineCursor, 0);
}

TEST_F(BattleScreenInput, PointerBelongsToTheCommandMapOnly) {
    EXPECT_TRUE(pointer(5, 5, 2));  // a right click: back from the lines, to the cockpit
    EXPECT_EQ(context().presentationMode, 3);
    EXPECT_FALSE(pointer(5, 5, 1));  // not the command map any more: the shell handles the click

    context().presentationMode = 1;
    context().statusPageOpen = true;
    EXPECT_FALSE(pointer(5, 5, 1));
    context().statusPageOpen = false;
    app->setScreen(ScreenId::MainMenu, true);
    EXPECT_FALSE(pointer(5, 5, 1));
    app->setScreen(ScreenId::MissionBattleStub, true);

    // Taken without effect: the console is open, an order's tick waits, no tick ran yet, or the point
    // lies outside the frame.
    const CommandMapState before = context().commandMap;
    app->consoleOpen = true;
    EXPECT_TRUE(pointer(123, 160, 1));
    app->consoleOpen = false;
    context().oneShotStepPending = true;
    EXPECT_TRUE(pointer(123, 160, 1));
    context().oneShotStepPending = false;
    context().active = false;
    EXPECT_TRUE(pointer(123, 160, 1));
    context().active = true;
    context().lastRenderTime = 7;
    EXPECT_TRUE(pointer(-4, 100, 0));
    EXPECT_TRUE(pointer(330, 100, 1));
    EXPECT_EQ(context().commandMap, before);
    EXPECT_EQ(context().lastRenderTime, 7u);

    // A move only asks for a frame; a click goes to the driver.
    context().lastRenderTime = 7;
    EXPECT_TRUE(pointer(123, 160, 0));
    EXPECT_EQ(context().lastRenderTime, 0u);
    EXPECT_TRUE(pointer(123, 160, 1));  // selects the second column's unit
    EXPECT_EQ(context().commandMap.selectedUnitId, lancetest::kMateA);
    EXPECT_EQ(context().stepClock, host.now);
}

}  // namespace
