/*
 * Checks how raw mouse records become aim and trigger state in app->mouseLook, and when the app
 * takes or gives back the mouse. foldRawMouse adds a record's motion to yaw and pitch and keeps
 * the button state; handleRawMouse does so while the mouse is captured and clears the input
 * otherwise. captureMouseForMouselook both takes and releases, depending on the state of the app,
 * so a call to it does not guarantee capture. The first tests run without a battle;
 * LiveCockpitTest adds the live one that capture needs.
 */
#include <gtest/gtest.h>

#include "battle/runtime_abi.h"
#include "tests/support/app_fixture.h"

namespace {

// The absolute and button fields keep their defaults, so the record carries motion and nothing
// else.
platform::RawMouse relative(std::int32_t dx, std::int32_t dy) {
    platform::RawMouse raw;
    raw.valid = true;
    raw.x = dx;
    raw.y = dy;
    return raw;
}

// One count turns by 0.0015 divided by the zoom, with the sign reversed: 100 across gives yaw
// -0.15, and -40 down gives pitch +0.06.
TEST_F(AppTest, RelativeMotionTurnsByZoom) {
    app->foldRawMouse(relative(100, -40));
    EXPECT_DOUBLE_EQ(app->mouseLook.yaw, -0.15);
    EXPECT_DOUBLE_EQ(app->mouseLook.pitch, 0.06);
    // Yaw adds up over records. Without this reset the next one would end at -0.15 - 0.075 =
    // -0.225.
    app->resetMouselookInput();
    app->battle.context.zoomLevel = 2;
    app->foldRawMouse(relative(100, 0));
    EXPECT_DOUBLE_EQ(app->mouseLook.yaw, -0.075);  // half as far at zoom 2
    app->resetMouselookInput();
    app->battle.context.zoomLevel = 0;  // below 1 counts as 1
    app->foldRawMouse(relative(100, 0));
    EXPECT_DOUBLE_EQ(app->mouseLook.yaw, -0.15);
}

// Absolute records carry positions, so motion is the difference from the record before. The first
// one has nothing to compare with and just stores its position.
TEST_F(AppTest, AbsoluteRecordsMoveFromTheSecondOn) {
    platform::RawMouse raw;
    raw.absolute = true;
    raw.x = 1000;
    raw.y = 2000;
    app->foldRawMouse(raw);
    EXPECT_EQ(app->mouseLook.yaw, 0.0);
    EXPECT_TRUE(app->mouseLook.absoluteSeen);
    // Integer division makes this a step of 6553 on a scale of 65535. Over 1920 pixels that is
    // about 192 pixels, or a yaw of about -0.288.
    raw.x = 1000 + 65535 / 10;
    raw.y = 2000;
    app->foldRawMouse(raw);
    EXPECT_DOUBLE_EQ(app->mouseLook.yaw, -0.0015 * 1920.0 * 6553.0 / 65535.0);
    // With virtualDesktop set, the same scale spans 3840 pixels, so the same step of 6553 turns
    // twice as far. The position stored from the previous record still serves as the start.
    raw.virtualDesktop = true;
    raw.x += 65535 / 10;
    const double before = app->mouseLook.yaw;
    app->foldRawMouse(raw);
    EXPECT_DOUBLE_EQ(app->mouseLook.yaw - before, -0.0015 * 3840.0 * 6553.0 / 65535.0);
    app->foldRawMouse(relative(0, 0));  // a relative record forgets the absolute position
    EXPECT_FALSE(app->mouseLook.absoluteSeen);
}

// firePressed records the press edge and stays set until something clears it, here the test
// itself. fireHeld and salvoHeld follow the state of their buttons.
TEST_F(AppTest, ButtonsOfTheRawRecords) {
    platform::RawMouse raw;
    raw.leftDown = true;
    raw.leftUp = true;  // pressed and released within one record: it still fires once
    // The press has to be taken before the release: in the other order fireHeld would stay set
    // with the button already up.
    app->foldRawMouse(raw);
    EXPECT_TRUE(app->mouseLook.firePressed);
    EXPECT_FALSE(app->mouseLook.fireHeld);
    app->mouseLook.firePressed = false;
    raw = platform::RawMouse{};
    raw.leftDown = true;
    app->foldRawMouse(raw);
    EXPECT_TRUE(app->mouseLook.firePressed);
    app->mouseLook.firePressed = false;
    app->foldRawMouse(raw);  // already held: no new press edge
    EXPECT_FALSE(app->mouseLook.firePressed);
    EXPECT_TRUE(app->mouseLook.fireHeld);
    raw = platform::RawMouse{};
    raw.rightDown = true;
    app->foldRawMouse(raw);
    EXPECT_TRUE(app->mouseLook.salvoHeld);
    raw = platform::RawMouse{};
    raw.rightUp = true;
    app->foldRawMouse(raw);
    EXPECT_FALSE(app->mouseLook.salvoHeld);
}

// With no live battle, a call to captureMouseForMouselook has to undo a capture. The captured
// state is therefore set by hand, in the app and in the host alike.
TEST_F(AppTest, OutsideALiveCockpitTheMouseIsReleased) {
    app->window = host.createMainWindow(kWindowClassName, kWindowTitle, 1280, 1000, app.get());
    app->mouseLook.enabled = true;
    app->mouseLook.captured = true;
    host.rawMouseRegistered = true;
    host.cursorConfined = true;
    host.cursorVisible = false;
    app->mouseLook.yaw = 1.0;
    app->captureMouseForMouselook();
    EXPECT_FALSE(app->mouseLook.captured);
    EXPECT_FALSE(host.rawMouseRegistered);
    EXPECT_FALSE(host.cursorConfined);
    EXPECT_TRUE(host.cursorVisible);
    EXPECT_EQ(app->mouseLook.yaw, 0.0);
    // The old input has to go along with the new record. If the record were folded in, pitch would
    // be 2.0 - 5 x 0.0015 = 1.9925.
    app->mouseLook.pitch = 2.0;
    app->handleRawMouse(relative(5, 5));  // not captured: input reset
    EXPECT_EQ(app->mouseLook.pitch, 0.0);
    EXPECT_FALSE(app->mouselookAllowed());
}

// The log must be open before the first toggle, because logHas looks for the line which that
// toggle writes. Toggling on also writes the file at preferencesPath, here with automatic
// resolution, no full screen and mouse look on.
TEST_F(AppTest, ToggleLogsAndSaves) {
    openLog();
    app->preferencesPath = folder / "qzvald.ini";
    app->toggleMouselook();
    EXPECT_TRUE(app->mouseLook.enabled);
    EXPECT_TRUE(logHas(u"MOUSELOOK ON: mouse aim; LMB single fire; RMB salvo."));
    EXPECT_EQ(testsupport::readFile(folder / "qzvald.ini"), preferencesText(Preferences{0, false, true}));
    app->toggleMouselook();
    EXPECT_TRUE(logHas(u"MOUSELOOK OFF: classic controls."));
    EXPECT_FALSE(app->preferencesSaveFailed);
}

}  // namespace

namespace {

// A live battle in the cockpit view, the player's walker on its feet.
class LiveCockpitTest : public AppTest {
  protected:
    // Brings about the state in which mouselookAllowed agrees. The runtime has to be emplaced
    // before its initial snapshot can be read, and player() later searches that snapshot.
    LiveCockpitTest() {
        app->window = host.createMainWindow(kWindowClassName, kWindowTitle, 1280, 1000, app.get());
        BattleContext& battle = app->battle.context;
        battle.runtime.emplace(qz::battle::BattleLaunchConfig{}, qz::battle::battleRuntimeAbiTag());
        battle.currentSnapshot = battle.runtime->initialSnapshot();
        battle.live = true;
        battle.presentationMode = 3;
        app->setScreen(ScreenId::MissionBattleStub, true);
        app->mouseLook.enabled = true;
        openLog();
    }
    // The result refers into currentSnapshot, so writing to it changes what mouselookAllowed sees.
    // It must not be kept once the combatants are replaced.
    qz::battle::CombatantSnapshot& player() {
        for (auto& c : app->battle.context.currentSnapshot.combatants) {
            if (c.isPlayer)
                return c;
        }
        throw std::logic_error("no player in the snapshot");
    }
};

TEST_F(LiveCockpitTest, CaptureHoldsAndReleasesTheMouse) {
    ASSERT_TRUE(app->mouselookAllowed());
    app->captureMouseForMouselook();
    EXPECT_TRUE(app->mouseLook.captured);
    EXPECT_TRUE(host.rawMouseRegistered);
    EXPECT_TRUE(host.cursorConfined);
    EXPECT_FALSE(host.cursorVisible);
    app->handleRawMouse(relative(10, 0));
    EXPECT_DOUBLE_EQ(app->mouseLook.yaw, -0.015);

    // The console releases the mouse on the next tick and closing it takes it back.
    app->consoleOpen = true;
    app->timerTick();
    EXPECT_FALSE(app->mouseLook.captured);
    EXPECT_FALSE(host.rawMouseRegistered);
    EXPECT_TRUE(host.cursorVisible);
    app->consoleOpen = false;
    app->timerTick();
    EXPECT_TRUE(app->mouseLook.captured);

    // Switching away releases at once; coming back takes it again.
    platform::WindowEvent activate;
    activate.type = platform::EventType::ActivateApp;
    activate.active = false;
    // No tick runs between the event and the check, so handling the event has to release the mouse
    // by itself.
    host.send(activate);
    EXPECT_FALSE(app->mouseLook.captured);
    activate.active = true;
    host.send(activate);
    EXPECT_TRUE(app->mouseLook.captured);

    // Moving or sizing the window releases it for the whole move/size loop.
    platform::WindowEvent move;
    move.type = platform::EventType::EnterSizeMove;
    host.send(move);
    EXPECT_FALSE(app->mouseLook.captured);
    // Even a direct call inside the loop must not capture, or a tick during the move could take
    // the mouse back.
    app->captureMouseForMouselook();
    EXPECT_FALSE(app->mouseLook.captured);
    move.type = platform::EventType::ExitSizeMove;
    host.send(move);
    EXPECT_TRUE(app->mouseLook.captured);
}

// A failed registration clears enabled as well as captured, unlike the failed confinement in the
// next test.
TEST_F(LiveCockpitTest, RegistrationFailureSwitchesMouseLookOff) {
    host.failRawMouse = true;
    app->captureMouseForMouselook();
    EXPECT_FALSE(app->mouseLook.captured);
    EXPECT_FALSE(app->mouseLook.enabled);
    EXPECT_TRUE(logHas(u"MOUSELOOK unavailable: mouse input registration failed."));
}

// No half capture may remain: when the cursor cannot be confined, the raw input registration is
// undone too. enabled stays set, so a later call can try again.
TEST_F(LiveCockpitTest, ConfinementFailureReleasesButKeepsMouseLookOn) {
    host.failConfine = true;
    app->captureMouseForMouselook();
    EXPECT_FALSE(app->mouseLook.captured);
    EXPECT_FALSE(host.rawMouseRegistered);
    EXPECT_TRUE(app->mouseLook.enabled);
}

// One condition is changed at a time and put back before the next, so each refusal has a single
// cause.
TEST_F(LiveCockpitTest, TheWalkerAndTheEndingDecide) {
    player().status = 2;  // destroyed or dying
    EXPECT_FALSE(app->mouselookAllowed());
    player().status = 0;
    app->battle.context.currentSnapshot.pendingEnding.started = true;
    EXPECT_TRUE(app->mouselookAllowed());  // a pending ending of another kind
    app->battle.context.currentSnapshot.pendingEnding.commanderKilled = true;
    EXPECT_FALSE(app->mouselookAllowed());
    app->battle.context.currentSnapshot.pendingEnding = {};
    app->battle.context.presentationMode = 2;
    EXPECT_FALSE(app->mouselookAllowed());
    app->battle.context.presentationMode = 3;
    app->battle.context.retreatPromptOpen = true;
    EXPECT_FALSE(app->mouselookAllowed());
}

}  // namespace
