// The system menu, the save-name input and the restore list on an App that has loaded the synthetic
// folder: every row by key and by click, the save and the restore through the screens, and what the
// screens do with a refused name and a damaged save.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/keys.h"
#include "screens/text_drawing.h"
#include "tests/screens/frames/loaded_app.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace key = platform::key;
using qz::audio::MusicTrack;
using testsupport::readFile;

// Counts over the host's whole recorded history, so an expected 1 also means that no earlier step
// destroyed the window.
int destroyCalls(const testsupport::FakeHost& host) {
    int n = 0;
    for (const std::string& call : host.calls)
        n += call == "destroyWindow" ? 1 : 0;
    return n;
}

// What a row's check sees.
struct RowContext {
    // The references show the state at the time of the check, not at the time the context was
    // made. A context must not outlive its fixture.
    App& app;
    const testsupport::FakeHost& host;
    fs::path root;
};

// Drives the App through the same handlers that window messages would use, starting on the main
// menu. Each helper returns after the handler has run, so a test can check the result on the next
// line.
class SystemMenuTest : public LoadedApp {
  protected:
    SystemMenuTest() {
        // The window gets a client of one frame, 320 x 200, and the App as its user pointer.
        app->window = host.createMainWindow(kWindowClassName, kWindowTitle, 320, 200, app.get());
        app->statusLine.clear();  // the load's summary
        app->setScreen(ScreenId::MainMenu, true);
    }

    void press(std::uint32_t virtualKey) { app->handleKeyMessage(virtualKey, false); }
    // Sends one code unit at a time, as separate characters would arrive.
    void type(std::u16string_view text) {
        for (char16_t c : text)
            app->handleChar(c);
    }
    // A client one frame big, so that client points are frame points (the window-mode rows resize it).
    void click(std::int32_t x, std::int32_t y) {
        host.client = {320, 200};
        app->handleMouseClick(x, y, false);
    }
    // The middle of system-menu row r.
    void clickRow(std::uint32_t r) { click(160, 84 + 10 * static_cast<std::int32_t>(r)); }
    void clickRestoreRow(std::uint32_t r) { click(150, 50 + 10 * static_cast<std::int32_t>(r)); }

    // From the main menu to the system menu, then row r chosen by the keys.
    void chooseByKeys(std::uint32_t r) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and may report follow-up failures.
        ASSERT_EQ(app->screen, ScreenId::MainMenu);
        press(key::Escape);
        ASSERT_EQ(app->screen, ScreenId::SystemMenu);
        // Counts on the system menu opening with its cursor on row 0: for row 2 it presses Down
        // twice.
        for (std::uint32_t i = 0; i < r; ++i)
            press(key::Down);
        press(key::Return);
    }
    void chooseByClick(std::uint32_t r) {
        ASSERT_EQ(app->screen, ScreenId::MainMenu);
        press(key::Escape);  // the main menu's own buttons act once their screen is built
        ASSERT_EQ(app->screen, ScreenId::SystemMenu);
        // One click both moves the cursor and chooses here, unlike on the restore list, where a
        // row that is not highlighted needs two.
        clickRow(r);
    }

    fs::path savePath(const std::string& name) const { return root / name; }
    // Moves the write time back, because the restore list shows the newest save first and files
    // written within one test may be too close in time to order. Call it after the last write to
    // the file, which would set the time anew.
    void ageFile(const std::string& name, int minutes) {
        fs::last_write_time(savePath(name),
                            fs::last_write_time(savePath(name)) - std::chrono::minutes(minutes));
    }
    // Narrows each code unit to a char for failure messages, so only ASCII text comes out as it
    // was.
    std::string widened(const WideString& text) const { return std::string(text.begin(), text.end()); }
    RowContext context() { return {*app, host, root}; }
};

// --- The rows --------------------------------------------------------------------------------------

struct RowCase {
    // One row of the menu with its outcome: before prepares the App, check looks at it afterwards,
    // and either may be empty.
    const char* name;
    std::uint32_t row;
    ScreenId screenAfter;
    std::function<void(RowContext&)> before;
    std::function<void(RowContext&)> check;
};

// The cases run in this order on one App, and settings changed by one stay changed for the next.
// The expected values therefore hold for one pass over the list on a new fixture.
std::vector<RowCase> rowCases() {
    return {
        {"save", 0, ScreenId::SaveGameNameInput, [](RowContext& c) { c.app.saveNameInput = "OLD"; },
         [](RowContext& c) {
             // The OLD left by the preparation must be gone: entering the input starts with an
             // empty name.
             EXPECT_EQ(c.app.saveNameInput, "");
             EXPECT_EQ(c.app.cursors.systemMenuCursor, 0u);
         }},
        {"restore", 1, ScreenId::RestoreGameList,
         [](RowContext& c) {
             // One byte is no valid save, yet the row is listed as loadable. The list does not
             // judge the size; the load does.
             testsupport::writeFile(c.root / "ONE.GAM", "x");
             c.app.cursors.restoreCursor = 7;
         },
         [](RowContext& c) {
             EXPECT_EQ(c.app.saveList[0].label, u"ONE");  // the list is read anew on entry
             EXPECT_TRUE(c.app.saveList[0].loadable);
             EXPECT_EQ(c.app.cursors.systemMenuCursor, 1u);
             EXPECT_EQ(c.app.cursors.restoreCursor, 0u);
         }},
        {"sound", 2, ScreenId::SystemMenu, nullptr,
         [](RowContext& c) {
             // Switching the sound off must also stop the music at once, not only store the
             // setting.
             EXPECT_FALSE(c.app.campaign.soundEnabled);
             EXPECT_EQ(c.app.music.requestedTrack(), MusicTrack::Silence);
         }},
        {"resolution", 3, ScreenId::SystemMenu, nullptr,
         [](RowContext& c) { EXPECT_EQ(c.app.preferences.resolutionIndex, 1); }},
        {"full screen", 4, ScreenId::SystemMenu, nullptr,
         [](RowContext& c) {
             // Checks the stored preference and the host's window, since either could change
             // without the other.
             EXPECT_TRUE(c.app.preferences.fullscreen);
             EXPECT_TRUE(c.host.frameFullscreen);
         }},
        {"mouse look", 5, ScreenId::SystemMenu, nullptr,
         [](RowContext& c) { EXPECT_TRUE(c.app.mouseLook.enabled); }},
        {"restart", 6, ScreenId::PelmoraSplash,
         [](RowContext& c) {
             // Both cursors are moved off the values expected later, so the check can tell a reset
             // from a value that was already there.
             c.app.cursors.mainMenuCursor = 1;
             c.app.cursors.barCursor = 2;
             c.app.campaign.wealth = 777;
         },
         [](RowContext& c) {
             EXPECT_EQ(c.app.cursors.mainMenuCursor, 4u);
             EXPECT_EQ(c.app.cursors.barCursor, 0u);
             EXPECT_EQ(c.app.cursors.systemMenuCursor, 0u);
             EXPECT_EQ(c.app.campaign.wealth, 777u);  // the campaign is not touched
         }},
        {"exit", 7, ScreenId::SystemMenu, nullptr, [](RowContext& c) { EXPECT_EQ(destroyCalls(c.host), 1); }},
        {"continue", 8, ScreenId::MainMenu, nullptr, nullptr},
    };
}

TEST_F(SystemMenuTest, EachRowByKeys) {
    for (const RowCase& c : rowCases()) {
        SCOPED_TRACE(c.name);
        RowContext rowContext = context();
        if (c.before)
            c.before(rowContext);
        chooseByKeys(c.row);
        EXPECT_EQ(app->screen, c.screenAfter);
        // Rows that leave the menu are skipped here; where their cursor matters, their own check
        // looks at it.
        if (c.screenAfter == ScreenId::SystemMenu) {
            EXPECT_EQ(app->cursors.systemMenuCursor, c.row);
        }
        if (c.check)
            c.check(rowContext);
        // Back to the start that chooseByKeys asserts, whichever screen the row led to.
        app->setScreen(ScreenId::MainMenu, true);
    }
}

TEST_F(SystemMenuTest, EachRowByClick) {
    for (const RowCase& c : rowCases()) {
        SCOPED_TRACE(c.name);
        RowContext rowContext = context();
        if (c.before)
            c.before(rowContext);
        // Runs the same cases as the keys do, so both ways of choosing must have the same effect.
        chooseByClick(c.row);
        EXPECT_EQ(app->screen, c.screenAfter);
        if (c.check)
            c.check(rowContext);
        app->setScreen(ScreenId::MainMenu, true);
    }
    // Outside the rows' columns and below the last row nothing happens.
    press(key::Escape);
    // Two points miss row 0 to the left and right, one lies 5 above its middle at y 84, and one
    // lies 6 below the middle of row 8 at 84 + 80 = 164.
    for (const auto& [x, y] :
         {std::pair{39, 84}, std::pair{280, 84}, std::pair{160, 79}, std::pair{160, 170}}) {
        click(x, y);
        EXPECT_EQ(app->screen, ScreenId::SystemMenu) << x << "," << y;
        // The cursor is on row 0 already, so a click wrongly taken for that row would show as a
        // change of screen instead.
        EXPECT_EQ(app->cursors.systemMenuCursor, 0u) << x << "," << y;
    }
}

TEST_F(SystemMenuTest, SoundComesBackWithTheNextScreen) {
    chooseByKeys(2);
    ASSERT_FALSE(app->campaign.soundEnabled);
    // The cursor is still on the sound row, so Return alone switches it again. The music stays
    // silent until a screen is entered, because entering is what requests a track.
    press(key::Return);  // on again
    EXPECT_TRUE(app->campaign.soundEnabled);
    EXPECT_EQ(app->music.requestedTrack(), MusicTrack::Silence);
    app->setScreen(ScreenId::BarMenu, true);
    EXPECT_EQ(app->music.requestedTrack(), MusicTrack::MechBar);
}

TEST_F(SystemMenuTest, RestartPlaysTheOpeningAgainIntoTheSameCampaign) {
    app->campaign.wealth = 4242;
    // A full copy, so that the last check covers the whole campaign and not only the wealth.
    const Campaign before = app->campaign;
    chooseByKeys(6);
    ASSERT_EQ(app->screen, ScreenId::PelmoraSplash);
    const ScreenId opening[] = {ScreenId::Title, ScreenId::Authorization, ScreenId::CampaignMessage,
                                ScreenId::MainMenu};
    // Space moves on by exactly one screen each time.
    for (ScreenId next : opening) {
        press(key::Space);
        EXPECT_EQ(app->screen, next);
    }
    EXPECT_EQ(app->cursors.mainMenuCursor, 4u);  // the bar button
    EXPECT_TRUE(app->campaign == before);
}

// --- The save-name input ---------------------------------------------------------------------------

TEST_F(SystemMenuTest, TheNameIsCentredAndTheCaretBlinksAfterIt) {
    // The blink depends on the time since the screen was entered, so the test sets the host's
    // clock itself. Expected frames are made by drawing onto a real frame without the caret, which
    // leaves the rest of the screen out of the comparison.
    chooseByKeys(0);
    const FntFont& font = eightPixelFont(app->fontFox88, app->font8x8b);
    const std::uint32_t entered = app->screenEnteredAt;
    auto frameAt = [&](std::uint32_t elapsed) {
        // Always counted from the entry, not from the previous call, so frames can be asked for in
        // any order.
        host.now = entered + elapsed;
        return render();
    };
    // An empty name: only the caret, at x 157, for the first 350 ms, then every other 350 ms.
    const FrameBuffer hidden = frameAt(350);
    FrameBuffer expected = hidden;
    drawCompactText(expected, app->pics1Pictures, font, 157, 139, u"*", 4, 10);
    // The caret shows when elapsed / 350 is even: 0 and 349 give 0, 700 gives 2, while 350 gives 1
    // and hides it.
    EXPECT_EQ(frameAt(0).pixels, expected.pixels);
    EXPECT_EQ(frameAt(349).pixels, expected.pixels);
    EXPECT_EQ(frameAt(700).pixels, expected.pixels);
    // Proves that the caret has pixels at all; without them the comparisons above would hold for
    // nothing.
    EXPECT_NE(hidden.pixels, expected.pixels);

    // Five characters start at x 140 and put the caret at 184.
    type(u"game1");
    // Typed in lower case, stored in upper case.
    EXPECT_EQ(app->saveNameInput, "GAME1");
    FrameBuffer named = hidden;
    drawCompactText(named, app->pics1Pictures, font, 140, 139, u"GAME1", 4, 220);
    EXPECT_EQ(frameAt(350).pixels, named.pixels);
    // The pen after five characters is 140 + 5 x 8 = 180, and the caret stands 4 further right.
    // Drawn onto the named frame, since the name stays while the caret blinks.
    drawCompactText(named, app->pics1Pictures, font, 184, 139, u"*", 4, 10);
    EXPECT_EQ(frameAt(0).pixels, named.pixels);
}

TEST_F(SystemMenuTest, RefusedNamesStayOnTheInputWithTheirLine) {
    struct Case {
        const char* typed;
        const char16_t* line;
    };
    const Case cases[] = {
        {"", u"Save failed: save name is empty"},
        {"con", u"Save failed: save name is reserved by the system"},
        {"lpt1", u"Save failed: save name is reserved by the system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Entering the input clears the name, so the rounds do not build on each other and the
        // first one really submits nothing.
        chooseByKeys(0);
        const std::string typed = c.typed;
        type(WideString(typed.begin(), typed.end()));
        press(key::Return);
        EXPECT_EQ(app->statusLine, c.line);
        EXPECT_EQ(app->screen, ScreenId::SaveGameNameInput);
        // Two steps back, from the input to the system menu and then to the main menu, where the
        // next round begins.
        press(key::Escape);
        ASSERT_EQ(app->screen, ScreenId::SystemMenu);
        press(key::Escape);
    }
    // A refused name must not leave a file behind. Only the last extension is compared, so a lone
    // .GAM.qzstate would not be noticed here.
    for (const fs::directory_entry& entry : fs::directory_iterator(root))
        EXPECT_NE(entry.path().extension(), ".GAM") << entry.path();

    // The line is drawn over the input; a save that succeeds takes it away.
    chooseByKeys(0);
    // Set by hand to one of the saves' own lines, which the next successful save has to remove.
    app->statusLine = u"Save failed: save name is reserved by the system";
    const FrameBuffer withLine = render();
    type(u"good");
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::SystemMenu);
    EXPECT_EQ(app->statusLine, u"");
    EXPECT_TRUE(fs::is_regular_file(savePath("GOOD.GAM")));
    // Brings back the state of the first picture, with the input open, the name empty and the
    // caret in its first phase, so that the status line is the only difference left.
    app->setScreen(ScreenId::SaveGameNameInput, true);
    app->saveNameInput.clear();
    host.now = app->screenEnteredAt;
    const auto [first, last] = differingRows(withLine, render());  // the line at the top, nothing else
    EXPECT_GE(first, 4);
    EXPECT_LE(last, 5 + app->font8x8b.glyphHeight);

    // Lines that are not the saves' own stay.
    app->statusLine = u"Resource load failed: an invented reason";
    type(u"again");
    press(key::Return);
    EXPECT_EQ(app->statusLine, u"Resource load failed: an invented reason");
}

// --- The restore list ------------------------------------------------------------------------------

TEST_F(SystemMenuTest, DamagedSavesAreListedAndRefusedWithTheirLine) {
    // One good save is made through the screens, and two damaged ones are derived from it or
    // written directly.
    chooseByKeys(0);
    type(u"good");
    press(key::Return);
    ASSERT_EQ(app->statusLine, u"");
    // A file of the wrong length, refused for its size whatever its bytes are.
    testsupport::writeFile(savePath("SHORT.GAM"), std::string(1815, '\0'));
    // The main file is an exact copy, so only the companion can be the reason for the refusal.
    fs::copy_file(savePath("GOOD.GAM"), savePath("TORN.GAM"));
    std::string companion = readFile(savePath("GOOD.GAM.qzstate"));
    // XOR with a nonzero value changes the byte whatever it held, so the damage is certain.
    companion[companion.size() / 2] ^= 0x5A;
    testsupport::writeFile(savePath("TORN.GAM.qzstate"), companion);
    // Ages of 10, 20 and 30 minutes fix the order as SHORT, TORN, GOOD. This comes after all the
    // writing.
    ageFile("GOOD.GAM", 30);
    ageFile("TORN.GAM", 20);
    ageFile("SHORT.GAM", 10);

    // Differs from the wealth in the good save, so the last line of the test can tell that the
    // save was loaded.
    app->campaign.wealth = 31337;
    const Campaign before = app->campaign;
    // The save left the cursor on row 0, and restore is the next row.
    press(key::Down);
    press(key::Return);
    ASSERT_EQ(app->screen, ScreenId::RestoreGameList);
    EXPECT_EQ(app->saveList[0].label, u"SHORT");
    EXPECT_EQ(app->saveList[1].label, u"TORN");
    EXPECT_EQ(app->saveList[2].label, u"GOOD");

    press(key::Return);
    EXPECT_EQ(app->statusLine, u"Load failed: invalid save size");
    EXPECT_EQ(app->screen, ScreenId::RestoreGameList);
    // A refused load must leave the campaign whole, not partly overwritten.
    EXPECT_TRUE(app->campaign == before);

    press(key::Down);
    press(key::Return);
    EXPECT_EQ(app->statusLine, u"Load failed: damaged mech-state companion");
    EXPECT_EQ(app->screen, ScreenId::RestoreGameList);
    EXPECT_TRUE(app->campaign == before);

    // An empty row does nothing; the good save loads and takes the failure line away.
    press(key::Down);
    press(key::Down);
    // The cursor has gone from row 1 to row 3, past the three saves. The line is kept to show that
    // Return on an empty row does not change it either.
    const WideString failure = app->statusLine;
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::RestoreGameList);
    EXPECT_EQ(app->statusLine, failure);
    press(key::Up);
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_EQ(app->statusLine, u"");
    EXPECT_NE(app->campaign.wealth, 31337u);
}

TEST_F(SystemMenuTest, CancelAndEscapeLeaveOnTheRestoreRow) {
    chooseByKeys(1);
    // Up from row 0 wraps round to entry 12.
    press(key::Up);  // CANCEL
    EXPECT_EQ(app->cursors.restoreCursor, 12u);
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::SystemMenu);
    EXPECT_EQ(app->cursors.systemMenuCursor, 1u);

    clickRow(1);
    // Entering the list again put the cursor back on row 0, so this first click only highlights.
    // The y fits the spacing of the rows: 50 + 10 x 12 = 170.
    click(60, 170);  // CANCEL highlighted, then chosen
    EXPECT_EQ(app->screen, ScreenId::RestoreGameList);
    click(60, 170);
    EXPECT_EQ(app->screen, ScreenId::SystemMenu);
    EXPECT_EQ(app->cursors.systemMenuCursor, 1u);

    // The cursor is still on the restore row, so Return opens the list again.
    press(key::Return);
    clickRestoreRow(0);  // row 0 is highlighted on entry: a click chooses it, and it is empty
    EXPECT_EQ(app->screen, ScreenId::RestoreGameList);
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::SystemMenu);
    EXPECT_EQ(app->cursors.systemMenuCursor, 1u);
}

// The entry is put straight into the list and has no file behind it, so the test depends only on
// how the loadable flag is treated.
TEST_F(SystemMenuTest, AnEntryThatCannotBeLoadedShowsOnlyItsNumber) {
    chooseByKeys(1);
    const FrameBuffer empty = render();
    app->saveList[3] = SaveListEntry{savePath("HIDDEN.GAM"), u"HIDDEN", false};
    // Equal frames mean that the label HIDDEN was not drawn.
    EXPECT_EQ(render().pixels, empty.pixels);
    app->cursors.restoreCursor = 3;
    const Campaign before = app->campaign;
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::RestoreGameList);
    EXPECT_TRUE(app->campaign == before);
    // Taken anew because the highlight has moved to row 3 since the first frame. Only the flag
    // differs between this frame and the next.
    const FrameBuffer unloadable = render();
    app->saveList[3].loadable = true;
    EXPECT_NE(render().pixels, unloadable.pixels);
}

TEST_F(SystemMenuTest, ReloadingTheGameDataPutsTheRestoreCursorBackOnTheFirstRow) {
    chooseByKeys(1);
    press(key::Up);
    ASSERT_EQ(app->cursors.restoreCursor, 12u);
    // Loads while the list is open with its cursor on CANCEL, so a cursor that was merely kept
    // would fail.
    app->loadGameResources();
    EXPECT_EQ(app->cursors.restoreCursor, 0u);
}

// --- Save and restore ------------------------------------------------------------------------------

TEST_F(SystemMenuTest, SaveQuitAndRestoreByKeys) {
    app->campaign.wealth = 123456;
    chooseByKeys(0);
    type(u"game1");
    press(key::Return);
    ASSERT_EQ(app->screen, ScreenId::SystemMenu) << widened(app->statusLine);
    EXPECT_EQ(app->cursors.systemMenuCursor, 0u);
    // Kept as raw bytes to compare with the second save below.
    const std::string saved = readFile(savePath("GAME1.GAM"));
    const std::string companion = readFile(savePath("GAME1.GAM.qzstate"));
    ASSERT_EQ(saved.size(), kGamImageSize);
    // Up from row 0 wraps round to the last row.
    press(key::Up);  // CONTINUE
    press(key::Return);
    ASSERT_EQ(app->screen, ScreenId::MainMenu);

    // Changes a number, the date and a list, so a restore that leaves one of them out cannot go
    // unnoticed.
    app->campaign.wealth = 5;
    app->campaign.date.year += 1;
    app->campaign.mechs.clear();
    chooseByKeys(1);
    ASSERT_EQ(app->screen, ScreenId::RestoreGameList);
    EXPECT_EQ(app->saveList[0].label, u"GAME1");
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_EQ(app->statusLine, u"");
    EXPECT_EQ(app->campaign.wealth, 123456u);

    chooseByKeys(0);
    type(u"game2");
    press(key::Return);
    ASSERT_EQ(app->screen, ScreenId::SystemMenu) << widened(app->statusLine);
    // Saving the restored campaign must give the same bytes in both files. That covers every saved
    // field, and it holds only if neither file depends on the save's name.
    EXPECT_EQ(readFile(savePath("GAME2.GAM")), saved);
    EXPECT_EQ(readFile(savePath("GAME2.GAM.qzstate")), companion);
}

// The same round trip by mouse, with two saves, so that it also shows the chosen row is the one
// loaded.
TEST_F(SystemMenuTest, SaveQuitAndRestoreByClicks) {
    app->campaign.wealth = 2000;
    chooseByClick(0);
    type(u"first");
    press(key::Return);  // the input has no click of its own
    ASSERT_EQ(app->screen, ScreenId::SystemMenu) << widened(app->statusLine);
    const std::string saved = readFile(savePath("FIRST.GAM"));
    const std::string companion = readFile(savePath("FIRST.GAM.qzstate"));
    // Makes FIRST clearly older than SECOND, which is saved moments later.
    ageFile("FIRST.GAM", 10);

    app->campaign.wealth = 3000;
    // The save returned to the system menu, so its row can be clicked directly.
    clickRow(0);
    type(u"second");
    press(key::Return);
    ASSERT_EQ(app->screen, ScreenId::SystemMenu) << widened(app->statusLine);
    clickRow(8);
    ASSERT_EQ(app->screen, ScreenId::MainMenu);

    app->campaign.wealth = 1;
    chooseByClick(1);
    ASSERT_EQ(app->screen, ScreenId::RestoreGameList);
    EXPECT_EQ(app->saveList[0].label, u"SECOND");
    EXPECT_EQ(app->saveList[1].label, u"FIRST");
    clickRestoreRow(1);  // highlighted first
    EXPECT_EQ(app->screen, ScreenId::RestoreGameList);
    EXPECT_EQ(app->cursors.restoreCursor, 1u);
    clickRestoreRow(1);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    // 2000 belongs to FIRST; 3000 would mean that the top row was loaded instead.
    EXPECT_EQ(app->campaign.wealth, 2000u);

    chooseByClick(0);
    type(u"third");
    press(key::Return);
    ASSERT_EQ(app->screen, ScreenId::SystemMenu) << widened(app->statusLine);
    // THIRD is saved from the restored FIRST, so its files must match that save byte for byte.
    EXPECT_EQ(readFile(savePath("THIRD.GAM")), saved);
    EXPECT_EQ(readFile(savePath("THIRD.GAM.qzstate")), companion);
}

}  // namespace
