/*
 * Drives the App's window mode on the fake host: a test sets preferences or state, applies,
 * toggles or steps the mode, and then reads the frame rectangle and calls that the host recorded.
 * The host stands for a 1920 x 1080 monitor with a work area of 1920 x 1040. Changes made through
 * the App are also followed into the preferences file.
 */
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "tests/support/app_fixture.h"

namespace {

// The base fixture makes the App first; the window is added here because applyWindowMode does
// nothing without one. The recorded calls are cleared afterwards, so exact comparisons see only
// what the test itself caused.
class WindowModeTest : public AppTest {
  protected:
    WindowModeTest() {
        app->window = host.createMainWindow(kWindowClassName, kWindowTitle, 1280, 1000, app.get());
        host.calls.clear();
    }
};

// The frame adds 16 to the width and 39 to the height, giving 1296 x 1039. Centred, x is (1920 -
// 1296) / 2 = 312 and y is (1040 - 1039) / 2, which rounds down to 0.
TEST_F(WindowModeTest, WindowedAutoIsCentredInTheWorkArea) {
    app->applyWindowMode();
    // 1280 x 1000 client plus the frame, centred in 1920 x 1040.
    EXPECT_EQ(host.frameRect, (platform::PixelRect{312, 0, 1296, 1039}));
    EXPECT_FALSE(host.frameFullscreen);
    EXPECT_FALSE(app->applyingWindowMode);
}

TEST_F(WindowModeTest, LargePresetFillsTheWorkAreaAndTheFrameFitsInside) {
    app->preferences.resolutionIndex = 7;
    app->applyWindowMode();
    EXPECT_EQ(host.frameRect, (platform::PixelRect{0, 0, 1920, 1040}));
    const FrameRect layout = app->currentFrameLayout();
    EXPECT_LE(layout.width, host.client.width);
    EXPECT_LE(layout.height, host.client.height);
    // The client area is the work area less the frame: 1920 - 16 = 1904 and 1040 - 39 = 1001.
    EXPECT_EQ(layout, frameLayout(1904, 1001, app->preferences));
}

TEST_F(WindowModeTest, FullScreenCoversTheMonitorAndMaximisedWindowsAreRestoredFirst) {
    host.maximized = true;
    app->preferences.fullscreen = true;
    app->lastMouseValid = true;
    app->applyWindowMode();
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"restoreWindow", "setWindowFrame fullscreen 0,0 1920x1080"}));
    EXPECT_FALSE(app->lastMouseValid);
}

TEST_F(WindowModeTest, NothingHappensWithoutAWindowOrWhileApplying) {
    app->applyingWindowMode = true;
    app->applyWindowMode();
    // The flag is cleared again so that the missing window alone has to stop the second call.
    app->applyingWindowMode = false;
    app->window = nullptr;
    app->applyWindowMode();
    EXPECT_TRUE(host.calls.empty());
}

// Eight presets, 0 to 7, that wrap at both ends.
TEST_F(WindowModeTest, StepsCycleThroughThePresets) {
    app->cycleResolution(-1);
    EXPECT_EQ(app->preferences.resolutionIndex, 7);
    app->cycleResolution(1);
    EXPECT_EQ(app->preferences.resolutionIndex, 0);
    app->cycleResolution(1);
    EXPECT_EQ(app->preferences.resolutionIndex, 1);
    EXPECT_FALSE(app->preferencesSaveFailed);  // no path yet: nothing is written
}

TEST_F(WindowModeTest, ChangesAreSavedWithTheMouseLookInForce) {
    app->preferencesPath = folder / "qzvald.ini";
    app->preferences.mouselook = true;  // switched off at run time
    app->mouseLook.enabled = false;
    app->toggleWindowMode();
    EXPECT_FALSE(app->preferencesSaveFailed);
    // The saved text takes mouse look from the running state (false), not from the stored
    // preference (true).
    EXPECT_EQ(testsupport::readFile(folder / "qzvald.ini"), preferencesText(Preferences{0, true, false}));
    // The folder "missing" does not exist, so this save fails; the toggle itself goes back to
    // windowed.
    app->preferencesPath = folder / "missing" / "qzvald.ini";
    app->toggleWindowMode();
    EXPECT_TRUE(app->preferencesSaveFailed);
    EXPECT_FALSE(app->preferences.fullscreen);  // the change stays in effect
}

TEST_F(WindowModeTest, AltEnterHeldDownTogglesOnce) {
    platform::WindowEvent key;
    key.type = platform::EventType::SysKeyDown;
    key.key = platform::key::Return;
    key.altDown = true;
    host.send(key);
    // Type, key and Alt state carry over from the first event; only the repeat mark is added, as
    // for a key held down.
    key.repeat = true;
    host.send(key);
    host.send(key);
    EXPECT_TRUE(app->preferences.fullscreen);
}

}  // namespace
