// Scripted runs (test-hook builds): the script's steps as written, and a run on the fake host in
// which a capture writes the frame that the last paint showed, read back from the client area at
// several scales, and a key goes through the window procedure.
#ifdef QZ_TEST_HOOKS

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/keys.h"
#include "tests/support/app_fixture.h"

namespace {

// A script is split at semicolons and each piece becomes one step; blanks and tabs around its
// words are skipped. Which field of the step holds the argument depends on its kind, so each check
// pairs the two.
TEST(AutomationScript, StepsAsWritten) {
    std::string error;
    const auto steps = parseAutomationScript(" wait 0; capture splash-1 ;;key 32;wait\t34;quit", error);
    ASSERT_TRUE(steps.has_value()) << error;
    // Six pieces give five steps: the empty one between the doubled semicolons is dropped and is
    // not an error.
    ASSERT_EQ(steps->size(), 5u);
    EXPECT_EQ((*steps)[0].kind, AutomationStepKind::WaitScreen);
    EXPECT_EQ((*steps)[0].screen, 0);
    EXPECT_EQ((*steps)[1].kind, AutomationStepKind::Capture);
    EXPECT_EQ((*steps)[1].name, "splash-1");
    EXPECT_EQ((*steps)[2].kind, AutomationStepKind::Key);
    EXPECT_EQ((*steps)[2].key, 32u);
    EXPECT_EQ((*steps)[3].screen, 34);
    EXPECT_EQ((*steps)[4].kind, AutomationStepKind::Quit);
    // An empty script is valid and gives an engaged result with no steps; the missing value is
    // kept for malformed scripts.
    EXPECT_EQ(parseAutomationScript("", error)->size(), 0u);
    const auto click = parseAutomationScript("click  319\t199 ", error);
    ASSERT_TRUE(click.has_value()) << error;
    EXPECT_EQ((*click)[0].kind, AutomationStepKind::Click);
    EXPECT_EQ((*click)[0].x, 319);
    EXPECT_EQ((*click)[0].y, 199);
    // Both ends of the typed text are cut, but its inner blanks and its capitals stay;
    // lower-casing is left to the console.
    const auto console = parseAutomationScript("console  Battle  Test ", error);
    ASSERT_TRUE(console.has_value()) << error;
    EXPECT_EQ((*console)[0].kind, AutomationStepKind::Console);
    EXPECT_EQ((*console)[0].name, "Battle  Test");
    const auto ticks = parseAutomationScript("ticks 100000", error);
    ASSERT_TRUE(ticks.has_value()) << error;
    EXPECT_EQ((*ticks)[0].kind, AutomationStepKind::Ticks);
    EXPECT_EQ((*ticks)[0].ticks, 100000u);
    const auto held = parseAutomationScript("hold 37;release 37", error);
    ASSERT_TRUE(held.has_value()) << error;
    EXPECT_EQ((*held)[0].kind, AutomationStepKind::Hold);
    EXPECT_EQ((*held)[0].key, 37u);
    EXPECT_EQ((*held)[1].kind, AutomationStepKind::Release);
    EXPECT_EQ((*held)[1].key, 37u);
}

// One bad step refuses the whole script, even after good ones: "wait 0;wait 35" yields no steps at
// all, and the error counts steps from 1 and quotes the text. Several cases sit just past a limit:
// wait 34, click 319 199 and ticks 100000 are accepted above, while 35, 320, 200 and 100001 are
// refused here.
TEST(AutomationScript, MalformedStepsRunNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 0;wait 35", "step 2 'wait 35'"},
        {"wait", "screen number"},
        {"capture ../up", "a name of letters"},
        {"capture", "a name of letters"},
        {"key 0", "virtual key"},
        {"key 255", "virtual key"},
        {"key x", "virtual key"},
        {"hold 255", "virtual key"},
        {"release", "virtual key"},
        {"quit now", "quit takes nothing"},
        {"click 320 4", "frame point"},
        {"click 3 200", "frame point"},
        {"click 3", "frame point"},
        {"click 3 4 5", "frame point"},
        {"click -1 4", "frame point"},
        {"console  ", "a line to type"},
        {"ticks 0", "number of ticks"},
        {"ticks 100001", "number of ticks"},
        {"ticks", "number of ticks"},
        {"press 13", "unknown step"},
    };
    for (const auto& [script, message] : cases) {
        std::string error;
        EXPECT_FALSE(parseAutomationScript(script, error).has_value()) << script;
        EXPECT_NE(error.find(message), std::string::npos) << script << ": " << error;
    }
}

// Letters come out in lower case whatever the key code's own case, and a key that types nothing
// gives 0.
TEST(AutomationScript, KeysTypeTheirCharacters) {
    EXPECT_EQ(characterOfKey(platform::key::Space), 32u);
    EXPECT_EQ(characterOfKey(platform::key::Return), 13u);
    EXPECT_EQ(characterOfKey('A'), static_cast<std::uint32_t>('a'));
    EXPECT_EQ(characterOfKey('7'), static_cast<std::uint32_t>('7'));
    EXPECT_EQ(characterOfKey(0x70), 0u);  // F1
}

// Steps are run by calling runAutomationScript() by hand, one call for each timer tick. In these
// tests it returns true when a key, hold, click or console line ended the tick or the window was
// closed, and false while a step still waits or the script has run out.
class ScriptedRun : public AppTest {
  protected:
    ScriptedRun() {
        host.registerMainWindowClass(kWindowClassName, kIconResource);
        app->window = host.createMainWindow(kWindowClassName, kWindowTitle, 1280, 1000, app.get());
        app->automation.started = true;
        // Neighbouring pixels get different colours, so a capture that is shifted or wrongly
        // scaled cannot match by chance. Pixel 1 is 0x9E3779B1 shifted right by 8, with full
        // alpha: 0xFF9E3779.
        for (std::size_t i = 0; i < app->frame.pixels.size(); ++i)
            app->frame.pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    // The text must be well formed, as the result is used without a check. The position in the
    // script is not reset, so a test that runs a second script sets automation.next to 0 itself.
    void script(const char* text) {
        std::string error;
        app->automation.steps = *parseAutomationScript(text, error);
    }
    // Reads the capture back as one number for each pixel, lowest byte first: 79 37 9E FF becomes
    // 0xFF9E3779. A missing file gives an empty list, which then fails the comparison with the
    // frame.
    std::vector<std::uint32_t> dump(const char* name) const {
        std::ifstream file(folder / (std::string(name) + ".rgba"), std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                               std::istreambuf_iterator<char>());
        std::vector<std::uint32_t> pixels;
        // The fourth byte is widened to unsigned before its shift, since 0xFF shifted by 24 does
        // not fit a signed int.
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
            pixels.push_back(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                             static_cast<std::uint32_t>(bytes[i + 3]) << 24);
        return pixels;
    }
};

TEST_F(ScriptedRun, CaptureWaitsForAPaintOfTheScreenAndUndoesTheScale) {
    // 1280x1000: 4 by 5 at 0,0; 1920x1080: 4 by 5 inside bars; 700x420: 2 by 2 at 30,10.
    for (const platform::ClientSize client :
         {platform::ClientSize{1280, 1000}, platform::ClientSize{1920, 1080},
          platform::ClientSize{700, 420}}) {
        host.client = client;
        app->automation.next = 0;
        // Forgets the paint of the previous client size; otherwise the capture would not have to
        // wait in the second and third rounds.
        app->automation.paintedScreen = -1;
        script("wait 0;capture shown");
        EXPECT_FALSE(app->runAutomationScript());
        EXPECT_EQ(app->automation.next, 1u) << "waits for a paint";
        // No screen is drawn here, so the test itself marks the patterned frame as belonging to
        // screen 0, the one the App is on. The paint then puts it in the client, which releases
        // the capture.
        app->automation.renderedScreen = 0;
        app->paint();
        EXPECT_FALSE(app->runAutomationScript());
        EXPECT_EQ(app->automation.next, 2u);
        EXPECT_EQ(dump("shown"),
                  std::vector<std::uint32_t>(app->frame.pixels.begin(), app->frame.pixels.end()))
            << client.width << "x" << client.height;
    }
}

// A capture needs the painted screen to be the App's current one. The screen is assigned directly,
// without setScreen(), so the window keeps the older picture and the step goes on waiting.
TEST_F(ScriptedRun, AFrameOfAnotherScreenIsNotCaptured) {
    script("capture shown");
    app->automation.renderedScreen = 0;
    app->paint();
    app->screen = ScreenId::Title;  // changed since: the window still shows the splash
    EXPECT_FALSE(app->runAutomationScript());
    EXPECT_FALSE(std::filesystem::exists(folder / "shown.rgba"));
}

// The screen number alone cannot tell a fresh frame here, because it is the same before and after
// the key. The key must therefore make the rendered frame count as out of date, and painting that
// frame again does not help.
TEST_F(ScriptedRun, ACaptureAfterAKeyWaitsForAFrameRenderedAfterIt) {
    script("key 9;capture moved");  // Tab on the splash changes nothing that leaves the screen
    app->automation.renderedScreen = 0;
    app->paint();
    EXPECT_TRUE(app->runAutomationScript());
    EXPECT_EQ(app->screen, ScreenId::PelmoraSplash);
    app->paint();  // a paint of the frame rendered before the key
    EXPECT_FALSE(app->runAutomationScript());
    EXPECT_FALSE(std::filesystem::exists(folder / "moved.rgba"));
    // Marks a frame rendered after the key; this and the next paint are all that separates the
    // waiting call from the one that writes the file.
    app->automation.renderedScreen = 0;
    app->paint();
    EXPECT_FALSE(app->runAutomationScript());
    EXPECT_TRUE(std::filesystem::exists(folder / "moved.rgba"));
}

TEST_F(ScriptedRun, TicksLetThatManyTimerTicksPass) {
    // The call that reaches the ticks step counts as its first tick. Calls 1 to 3 are used up by
    // the count and quit runs in call 4, so an error of one would close the window early or late.
    script("ticks 3;quit");
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_FALSE(app->runAutomationScript()) << tick;
    EXPECT_FALSE(host.hasCall("destroyWindow"));
    EXPECT_TRUE(app->runAutomationScript());  // the fourth tick goes on to quit
    EXPECT_TRUE(host.hasCall("destroyWindow"));
}

TEST_F(ScriptedRun, AHeldKeyStaysHeldUntilItsRelease) {
    // The second hold of the same key must not add a second entry, or one release would leave the
    // key down.
    script("hold 37;hold 37;ticks 1;release 37");
    EXPECT_TRUE(app->runAutomationScript());  // the hold is a key press of its own: the tick ends
    EXPECT_EQ(app->automation.next, 1u);
    EXPECT_TRUE(app->runAutomationScript());
    EXPECT_EQ(app->automation.heldKeys, std::vector<std::uint32_t>{37u}) << "held once";
    EXPECT_FALSE(app->runAutomationScript());  // the tick passes with the key held
    EXPECT_EQ(app->automation.heldKeys.size(), 1u);
    // Unlike a hold, a release does not end the tick: the call runs off the end of the script and
    // returns false.
    EXPECT_FALSE(app->runAutomationScript());
    EXPECT_TRUE(app->automation.heldKeys.empty());
}

TEST(AutomationScript, ARegionDumpIsClippedToTheClientAndSized) {
    // A 4x3 client; the region 2..6 x 1..3 keeps columns 2..3 of rows 1..2.
    const std::vector<std::uint32_t> client = {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23};
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "qz-region-dump-test.rgba";
    // The region's right and bottom ends are exclusive. Only the client's width is passed; its 12
    // pixels at width 4 make three rows.
    ASSERT_TRUE(writeClientRegionDump(path, client, 4, 2, 1, 6, 3));
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    // Width and height come first, as 32-bit numbers with the lowest byte first, then the pixels
    // row by row: 2, 2, then 12, 13 from row 1 and 22, 23 from row 2.
    const std::vector<unsigned char> expected = {2,  0, 0, 0, 2,  0, 0, 0, 12, 0, 0, 0,
                                                 13, 0, 0, 0, 22, 0, 0, 0, 23, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    // Windows does not normally let a file be deleted while it is open, so the stream is closed
    // first.
    file.close();
    std::filesystem::remove(path);
    EXPECT_FALSE(writeClientRegionDump(path, client, 4, 4, 0, 8, 3)) << "nothing of the client is left";
}

TEST_F(ScriptedRun, AKeyTakesTheRealRoutingAndQuitClosesTheWindow) {
    // Space has already brought the title screen when the second call starts, so the wait passes
    // at once and quit runs in that same call.
    script("key 32;wait 2;quit");
    EXPECT_TRUE(app->runAutomationScript());  // the key ends the tick
    EXPECT_EQ(app->screen, ScreenId::Title);  // Space on the splash skips the introduction
    EXPECT_FALSE(host.hasCall("destroyWindow"));
    EXPECT_TRUE(app->runAutomationScript());
    EXPECT_TRUE(host.hasCall("destroyWindow"));
    EXPECT_TRUE(host.quitPosted);
}

TEST_F(ScriptedRun, AClickLandsOnItsFramePointAtEveryScale) {
    // Button 0 of the main menu covers x 25..62, y 57..100 of the frame.
    for (const platform::ClientSize client :
         {platform::ClientSize{1280, 1000}, platform::ClientSize{1920, 1080},
          platform::ClientSize{700, 420}}) {
        SCOPED_TRACE(client.width);
        host.client = client;
        // Two opposite corners of the button must hit; one column left of it and one row below it
        // must miss. The step turns the frame point into a client point and the window procedure
        // turns it back, so a rounding error in either shows at these edges.
        for (const auto& [step, screen] :
             {std::pair{"click 25 57", ScreenId::StatusMenu}, std::pair{"click 62 100", ScreenId::StatusMenu},
              std::pair{"click 24 57", ScreenId::MainMenu}, std::pair{"click 25 101", ScreenId::MainMenu}}) {
            // A hit leaves the App on the status menu, so each step starts again from the main
            // menu.
            app->setScreen(ScreenId::MainMenu, true);
            app->automation.next = 0;
            script(step);
            EXPECT_TRUE(app->runAutomationScript()) << step;  // the click ends the tick
            EXPECT_EQ(app->screen, screen) << step;
        }
    }
}

TEST_F(ScriptedRun, AConsoleLineIsTypedRunAndTheConsoleLeftAsItWas) {
    openLog();
    // The key after the line shows that the console no longer takes input: Space must reach the
    // splash and skip it, not be typed.
    script("console MONEY;key 32");
    EXPECT_TRUE(app->runAutomationScript());  // the line ends the tick
    EXPECT_EQ(app->campaign.wealth, 10000000u);
    EXPECT_TRUE(logHas(u"> money"));
    EXPECT_FALSE(app->consoleOpen);
    EXPECT_TRUE(app->consoleLine.empty());
    EXPECT_TRUE(app->runAutomationScript());
    EXPECT_EQ(app->screen, ScreenId::Title) << "the next key reaches the screen";

    app->consoleOpen = true;  // an open console stays open
    app->automation.next = 0;
    script("console rep4");
    EXPECT_TRUE(app->runAutomationScript());
    EXPECT_EQ(app->campaign.reputationRating, 3u);
    EXPECT_TRUE(app->consoleOpen);
}

// A client 300 pixels wide cannot hold the frame's 320 columns even at one pixel each, so there is
// nothing to read back. The run ends in the same call instead of waiting for a paint that would
// not help.
TEST_F(ScriptedRun, ACaptureOfATooSmallWindowFailsAndCloses) {
    host.client = platform::ClientSize{300, 300};
    script("capture shown;quit");
    app->automation.renderedScreen = 0;
    app->paint();
    EXPECT_TRUE(app->runAutomationScript());
    EXPECT_FALSE(std::filesystem::exists(folder / "shown.rgba"));
    EXPECT_TRUE(host.hasCall("destroyWindow"));
}

}  // namespace

#endif
