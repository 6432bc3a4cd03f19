/*
 * Drives the application with key presses and typed characters and checks where they lead. A test
 * puts the app on a screen, sets the cursors or campaign fields it needs, sends input through
 * handleKeyMessage and handleChar, and then reads back the screen, the cursors or the calls
 * recorded by the host. Input is routed by layers: an open console takes it first, then a notice,
 * dialog or inner mode of the screen, and then the screen itself. State carries over between the
 * steps of one test, so many steps set a cursor to a value that the expected result cannot equal
 * by accident.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "campaign/damaged_systems.h"
#include "platform/keys.h"
#include "tests/support/app_fixture.h"

namespace {

namespace key = platform::key;

class KeyRoutingTest : public AppTest {
  protected:
    // The constructor already uses app, so the base class has to create it in its own constructor;
    // gtest calls SetUp only after construction, which would be too late.
    KeyRoutingTest() { app->campaign.marketStock.emplace(); }  // the buy screens need the planet's market
    // Tests that count destroyWindow calls or change display settings call this first, so that
    // app->window refers to a window of the host.
    void openWindow() {
        app->window = host.createMainWindow(kWindowClassName, kWindowTitle, 1280, 1000, app.get());
    }
    // Sends the key message alone. The character that a real key press would also produce has to
    // be sent separately with type or handleChar, which matters for the console key.
    void press(std::uint32_t virtualKey, bool repeat = false) { app->handleKeyMessage(virtualKey, repeat); }
    void type(std::u16string_view text) {
        for (char16_t c : text)
            app->handleChar(c);
    }
    // Goes through setScreen instead of assigning app->screen, so whatever entering a screen does
    // happens here too. Cursors that matter to a test are therefore usually set after this call.
    void at(ScreenId id) { app->setScreen(id, true); }
    // Counts over everything the host has recorded so far. A test that closes the window more than
    // once has to compare with a count taken beforehand.
    int destroyCalls() const {
        int n = 0;
        for (const std::string& call : host.calls)
            n += call == "destroyWindow" ? 1 : 0;
        return n;
    }
    void addPlanet(std::string name, std::uint8_t house, std::uint8_t serviceFlag = 1) {
        // The id and code are the new planet's list index plus one, so they must be computed
        // before push_back. The tests refer to planets by index, counting from 0 in the order they
        // were added, which relies on the list starting empty.
        PlanetRecord planet;
        planet.id = static_cast<std::uint16_t>(app->planets.size() + 1);
        planet.code = static_cast<std::uint8_t>(planet.id);
        planet.house = house;
        planet.planetClass = 1;
        planet.serviceFlag = serviceFlag;
        planet.name = std::move(name);
        planet.description = "A WORLD";
        app->planets.push_back(planet);
    }
    // Shows a single page with one line of text and the given number of choices. Zero choices is a
    // valid page and differs from the message screen having no page at all, which other tests
    // reach with at(ScreenId::CampaignMessage).
    void showPage(std::size_t choices) {
        CampaignMessagePage page;
        page.lines = {u"A LINE"};
        for (std::size_t i = 0; i < choices; ++i)
            page.choices.push_back({u"CHOICE", 0});
        std::vector<CampaignMessagePage> pages;
        pages.push_back(page);
        app->showCampaignMessage(std::move(pages), 0, ScreenId::MainMenu, 0);
    }
};

TEST_F(KeyRoutingTest, EscClosesTheProgramWhereThereIsNothingToGoBackTo) {
    for (ScreenId id : {ScreenId::PelmoraSplash, ScreenId::IntroText, ScreenId::Title,
                        ScreenId::ContractAcceptedMessage, ScreenId::CampaignMessage}) {
        // Each round closes the window, so the next one needs a new one.
        openWindow();
        at(id);
        const int before = destroyCalls();
        press(key::Escape);
        EXPECT_EQ(destroyCalls(), before + 1) << static_cast<int>(id);
        EXPECT_TRUE(host.quitPosted) << static_cast<int>(id);
        // The flag stays set once a quit is posted. Without this reset the later screens would
        // pass even if Esc did nothing there.
        host.quitPosted = false;
    }
    // With a page on the message screen Esc is the page's, not the program's.
    openWindow();
    showPage(0);
    const int before = destroyCalls();
    press(key::Escape);
    EXPECT_EQ(destroyCalls(), before);
}

// Also used by the tests for Space and Enter; the key is chosen by the test, not by the table.
struct EscRoute {
    ScreenId from;
    ScreenId to;
};

TEST_F(KeyRoutingTest, EscLeadsBackOneScreen) {
    // A route that leads to its own screen means that Esc is ignored there, as on the two travel
    // screens at the end.
    const EscRoute routes[] = {
        {ScreenId::StatusMenu, ScreenId::MainMenu},
        {ScreenId::NewsNet, ScreenId::StatusMenu},
        {ScreenId::ContractMenu, ScreenId::MainMenu},
        {ScreenId::ContractNegotiation, ScreenId::ContractMenu},
        {ScreenId::MechLabMenu, ScreenId::MainMenu},
        {ScreenId::MechExtraAmmo, ScreenId::MechLabMenu},
        {ScreenId::MechReviewList, ScreenId::MechLabMenu},
        {ScreenId::MechStatus, ScreenId::MechReviewList},
        {ScreenId::MechRepairStatus, ScreenId::MechStatus},
        {ScreenId::MechReloadPrompt, ScreenId::MechStatus},
        {ScreenId::MechBuyStatus, ScreenId::MechBuyList},
        {ScreenId::MechBuyDamageStatus, ScreenId::MechBuyStatus},
        {ScreenId::MechBuyCannotAfford, ScreenId::MechBuyStatus},
        {ScreenId::MechBuyTooMany, ScreenId::MechBuyStatus},
        {ScreenId::SystemMenu, ScreenId::MainMenu},
        {ScreenId::BarMenu, ScreenId::MainMenu},
        {ScreenId::CrewMenu, ScreenId::StatusMenu},
        {ScreenId::Starmap, ScreenId::MainMenu},
        {ScreenId::TravelRoutePreview, ScreenId::TravelRoutePreview},
        {ScreenId::TravelAnimation, ScreenId::TravelAnimation},
    };
    openWindow();
    for (const EscRoute& route : routes) {
        at(route.from);
        press(key::Escape);
        EXPECT_EQ(app->screen, route.to) << static_cast<int>(route.from);
    }
    // The screen check alone could not tell an ignored Esc from one that closed the program, since
    // both leave app->screen unchanged. The count settles it for the whole table.
    EXPECT_EQ(destroyCalls(), 0);
}

TEST_F(KeyRoutingTest, EscRowsWithTheirSideEffects) {
    at(ScreenId::MechSellOffer);
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::MechStatus);
    EXPECT_EQ(app->cursors.statusCursor, 3u);

    // The step before left this cursor at 3, so it is cleared to prove that leaving the refusal
    // sets it again.
    app->cursors.statusCursor = 0;
    at(ScreenId::MechSellRefused);
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::MechStatus);
    EXPECT_EQ(app->cursors.statusCursor, 3u);

    at(ScreenId::MechBuyList);
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::MechLabMenu);
    EXPECT_EQ(app->cursors.labCursor, 2u);

    // Leaving a screen opened from the system menu puts the cursor on a fixed row, 0 for saving
    // and 1 for restoring, whatever it was before. The 5 makes that visible.
    app->cursors.systemMenuCursor = 5;
    at(ScreenId::SaveGameNameInput);
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::SystemMenu);
    EXPECT_EQ(app->cursors.systemMenuCursor, 0u);

    at(ScreenId::RestoreGameList);
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::SystemMenu);
    EXPECT_EQ(app->cursors.systemMenuCursor, 1u);

    // The main menu opens the system menu on its first row, but not during a contract.
    app->cursors.systemMenuCursor = 6;
    at(ScreenId::MainMenu);
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::SystemMenu);
    EXPECT_EQ(app->cursors.systemMenuCursor, 0u);
    app->campaign.contractAccepted = true;
    at(ScreenId::MainMenu);
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);

    // The commander's death leaves nowhere to go: Esc does nothing there.
    app->battle.debriefKind = DebriefKind::CommanderDied;
    at(ScreenId::MissionDebrief);
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::MissionDebrief);
}

TEST_F(KeyRoutingTest, EscAndEnterCloseAnOpenRecruitDialog) {
    at(ScreenId::BarMenu);
    for (std::uint32_t closer : {key::Escape, key::Return, key::Space}) {
        // Closing resets all four fields, so they are filled again for each key. A candidate of -1
        // means that nobody is chosen, and the bar cursor ends on row 1 although it starts on row
        // 0.
        app->cursors.recruitDialog = 2;
        app->cursors.barCursor = 0;
        app->cursors.recruitCandidate = 5;
        app->cursors.recruitAnswer = 1;
        press(closer);
        EXPECT_EQ(app->screen, ScreenId::BarMenu) << closer;
        EXPECT_EQ(app->cursors.recruitDialog, 0u) << closer;
        EXPECT_EQ(app->cursors.barCursor, 1u) << closer;
        EXPECT_EQ(app->cursors.recruitCandidate, -1) << closer;
        EXPECT_EQ(app->cursors.recruitAnswer, 0u) << closer;
    }
    // On the offer itself the arrows and Tab toggle the answer.
    app->cursors.recruitDialog = 1;
    // There are only two answers, so every one of these keys flips between 0 and 1 and the
    // direction makes no difference.
    press(key::Left);
    EXPECT_EQ(app->cursors.recruitAnswer, 1u);
    press(key::Tab);
    EXPECT_EQ(app->cursors.recruitAnswer, 0u);
}

TEST_F(KeyRoutingTest, EscUnwindsTheCrewAndStarmapModesBeforeLeaving) {
    at(ScreenId::CrewMenu);
    // The crew screen has one inner mode. Esc leaves that mode and clears the walker choice, but
    // stays on the screen.
    app->cursors.crewMode = 1;
    app->cursors.crewMechChoice = 2;
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::CrewMenu);
    EXPECT_EQ(app->cursors.crewMode, 0u);
    EXPECT_EQ(app->cursors.crewMechChoice, 0u);

    at(ScreenId::Starmap);
    ScreenCursors& c = app->cursors;
    // Three layers are open at once: the search box, the planet list (mode 2) and the houses list
    // (mode 1) behind it. Each Esc must close exactly one, from the innermost out, and only the
    // fourth leaves the starmap.
    c.searchActive = true;
    c.searchSavedCursor = 3;
    c.starmapPlanetCursor = 7;
    c.searchText = u"AB";
    c.starmapMode = 2;
    c.travelOptionCursor = 3;
    c.destinationCursor = 5;
    // Cancelling the search puts the planet cursor back from 7 to the saved 3 and drops the typed
    // text. Mode 2 beneath it is untouched.
    press(key::Escape);
    EXPECT_FALSE(c.searchActive);
    EXPECT_EQ(c.starmapPlanetCursor, 3);
    EXPECT_TRUE(c.searchText.empty());
    EXPECT_EQ(c.starmapMode, 2u);
    press(key::Escape);
    EXPECT_EQ(c.starmapMode, 1u);
    EXPECT_EQ(c.travelOptionCursor, 0u);
    EXPECT_EQ(c.destinationCursor, 0u);
    // The step back from mode 2 has just cleared this cursor, so it needs a new value to show that
    // leaving mode 1 clears it as well.
    c.travelOptionCursor = 4;
    press(key::Escape);
    EXPECT_EQ(c.starmapMode, 0u);
    EXPECT_EQ(c.travelOptionCursor, 0u);
    EXPECT_EQ(app->screen, ScreenId::Starmap);
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

TEST_F(KeyRoutingTest, SpaceAdvancesTheOpeningScreensButEnterDoesNot) {
    const EscRoute spaceRoutes[] = {
        {ScreenId::PelmoraSplash, ScreenId::Title},
        {ScreenId::IntroText, ScreenId::Title},
        {ScreenId::Title, ScreenId::Authorization},
        {ScreenId::CampaignMessage, ScreenId::MainMenu},  // without a page
    };
    for (const EscRoute& route : spaceRoutes) {
        // Enter is tried first on the same visit. It must leave the screen alone, or the Space
        // that follows would be tested on the wrong one.
        at(route.from);
        press(key::Return);
        EXPECT_EQ(app->screen, route.from) << static_cast<int>(route.from);
        press(key::Space);
        EXPECT_EQ(app->screen, route.to) << static_cast<int>(route.from);
    }
}

TEST_F(KeyRoutingTest, HoldingAKeyAdvancesTheWelcomeNoticeOnceButCyclesAMenu) {
    at(ScreenId::Authorization);
    // An auto-repeat is ignored on this screen, so a key held down from an earlier screen cannot
    // dismiss the notice; a fresh press is needed.
    press(key::Return, true);
    EXPECT_EQ(app->screen, ScreenId::Authorization);
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
    EXPECT_FALSE(app->keyIsRepeat);

    at(ScreenId::StatusMenu);
    app->cursors.statusMenuCursor = 0;
    // Menus do accept repeats. The menu has three rows, so the cursor goes from 0 to 1 on the
    // press, to 2 on the first repeat and back to 0 on the second.
    press(key::Tab);
    press(key::Tab, true);
    EXPECT_EQ(app->cursors.statusMenuCursor, 2u);
    press(key::Tab, true);
    EXPECT_EQ(app->cursors.statusMenuCursor, 0u);
}

TEST_F(KeyRoutingTest, RReloadsAndRestartsOnlyWhereItIsOffered) {
    at(ScreenId::ContractAcceptedMessage);
    // Letter keys have no named constant here: the virtual-key code of a letter equals its capital
    // ASCII code.
    press('R');
    EXPECT_EQ(app->screen, ScreenId::PelmoraSplash);
    at(ScreenId::TravelAnimation);
    press('R');
    EXPECT_EQ(app->screen, ScreenId::PelmoraSplash);
    at(ScreenId::StatusMenu);
    press('R');
    EXPECT_EQ(app->screen, ScreenId::StatusMenu);
}

TEST_F(KeyRoutingTest, BackquoteTogglesTheConsoleWithoutTypingItsAccent) {
    openLog();
    at(ScreenId::StatusMenu);
    press(key::Oem3);
    EXPECT_TRUE(app->consoleOpen);
    EXPECT_TRUE(logHas(u"Debug console opened."));
    // The leading backquote stands for the character that the console key itself produces right
    // after its key message. It is swallowed, and only the text after it reaches the line.
    type(u"`ab");
    EXPECT_EQ(app->consoleLine, u"ab");
    // Only the one character of the key press is dropped; a later accent is typed.
    type(u"`");
    EXPECT_EQ(app->consoleLine, u"ab`");

    // While the console is open the screens see no keys; Backspace edits the line.
    press(key::Tab);
    EXPECT_EQ(app->cursors.statusMenuCursor, 0u);
    press(key::Back);
    EXPECT_EQ(app->consoleLine, u"ab");

    press(key::Oem3, true);  // auto-repeat of the console key: nothing
    EXPECT_TRUE(app->consoleOpen);
    press(key::Oem3);
    EXPECT_FALSE(app->consoleOpen);
    EXPECT_TRUE(logHas(u"Debug console closed."));

    // The same key on a layout where it types a Cyrillic yo, in either case.
    for (char16_t yo : {u'\u0451', u'\u0401'}) {
        // The line is emptied first because the check below expects nothing in it, while the
        // previous round leaves one letter typed.
        app->consoleLine.clear();
        press(key::Oem3);
        ASSERT_TRUE(app->consoleOpen);
        // The first letter belongs to the key press that opened the console and is dropped. The
        // same letter sent again is ordinary text and is kept.
        app->handleChar(yo);
        EXPECT_TRUE(app->consoleLine.empty());
        app->handleChar(yo);
        EXPECT_EQ(app->consoleLine, std::u16string(1, yo));
        press(key::Escape);
        EXPECT_FALSE(app->consoleOpen);
    }
    EXPECT_EQ(app->screen, ScreenId::StatusMenu);  // Esc closed the console, not the screen
}

TEST_F(KeyRoutingTest, EnterRunsAndTakesTheConsoleLine) {
    // The test never picks a screen, so the app is still on its starting screen. Enter must empty
    // the line, but neither close the console nor move the screen behind it.
    press(key::Oem3);
    type(u"`cmd");
    press(key::Return);
    EXPECT_TRUE(app->consoleLine.empty());
    EXPECT_TRUE(app->consoleOpen);
    EXPECT_EQ(app->screen, ScreenId::PelmoraSplash);
}

TEST_F(KeyRoutingTest, TextFieldsStopAtTheirLimits) {
    press(key::Oem3);
    app->handleChar(96);
    app->handleChar(9);  // control characters never reach the line
    // Of 100 letters the line keeps the first 80 and ignores the rest. Non-ASCII letters are
    // accepted here, unlike in the save name below.
    for (int i = 0; i < 100; ++i)
        app->handleChar(u'\u0416');
    EXPECT_EQ(app->consoleLine, std::u16string(80, u'\u0416'));
    // The console has to be closed before the next steps, so that the characters go to the text
    // field of the screen.
    press(key::Oem3);
    EXPECT_FALSE(app->consoleOpen);

    at(ScreenId::SaveGameNameInput);
    // Letters are turned into capitals, and the exclamation mark, the space and the accented
    // letter are dropped. What remains is AB$-_9XYZ, nine characters, and the field holds eight,
    // so the Z is lost.
    type(u"ab!$ \u00e9-_9xyz");
    EXPECT_EQ(app->saveNameInput, "AB$-_9XY");
    press(key::Back);
    EXPECT_EQ(app->saveNameInput, "AB$-_9X");

    at(ScreenId::Starmap);
    type(u"abc");  // no search box open
    EXPECT_TRUE(app->cursors.searchText.empty());
    app->cursors.searchActive = true;
    // This field allows the apostrophe, hyphen, full stop and space but not the dollar sign or
    // underscore. The text is cut at 18 characters, in the middle of WORLDS.
    type(u"o'hara-st. $_ne7 worlds");
    EXPECT_EQ(app->cursors.searchText, u"O'HARA-ST. NE7 WOR");
    press(key::Back);
    EXPECT_EQ(app->cursors.searchText, u"O'HARA-ST. NE7 WO");
    // Typing and Backspace in the search box must not touch the save name left over from the
    // earlier screen.
    EXPECT_EQ(app->saveNameInput, "AB$-_9X");
}

// One cursor of one screen moved by one key.
struct CursorMove {
    ScreenId screen;
    // A function that returns a reference lets a table row name a field nested inside
    // App::cursors, which a pointer to a member of App cannot do. The test both writes the start
    // value and reads the result through it.
    std::uint32_t& (*cursor)(App&);
    std::uint32_t key;
    std::uint32_t from;
    std::uint32_t to;
};

// This and the accessors below must return references, not copies, because the table test assigns
// through them.
std::uint32_t& statusMenu(App& a) {
    return a.cursors.statusMenuCursor;
}
std::uint32_t& news(App& a) {
    return a.cursors.newsCursor;
}
std::uint32_t& contractMenu(App& a) {
    return a.cursors.contractMenuCursor;
}
std::uint32_t& negotiation(App& a) {
    return a.cursors.negotiationButton;
}
std::uint32_t& lab(App& a) {
    return a.cursors.labCursor;
}
std::uint32_t& ammo(App& a) {
    return a.cursors.ammoCursor;
}
std::uint32_t& status(App& a) {
    return a.cursors.statusCursor;
}
std::uint32_t& reload(App& a) {
    return a.cursors.reloadCursor;
}
std::uint32_t& sell(App& a) {
    return a.cursors.sellCursor;
}
std::uint32_t& marketMenu(App& a) {
    return a.cursors.marketMenuCursor;
}
std::uint32_t& bar(App& a) {
    return a.cursors.barCursor;
}
std::uint32_t& systemMenu(App& a) {
    return a.cursors.systemMenuCursor;
}
std::uint32_t& restore(App& a) {
    return a.cursors.restoreCursor;
}
std::uint32_t& stub(App& a) {
    return a.cursors.stubCursor;
}

TEST_F(KeyRoutingTest, CyclicCursorsWrapOverTheirRows) {
    // With n rows a forward key gives (from + 1) % n and a backward key (from + n - 1) % n. Left
    // and Up go backward; Right, Down and Tab go forward. The rows at the edges fix n: 2 to 0 on
    // the status menu means three rows, 12 to 0 on the restore list means thirteen.
    const CursorMove moves[] = {
        {ScreenId::StatusMenu, statusMenu, key::Tab, 2, 0},
        {ScreenId::StatusMenu, statusMenu, key::Up, 0, 2},
        {ScreenId::NewsNet, news, key::Right, 1, 2},
        {ScreenId::NewsNet, news, key::Left, 0, 2},
        {ScreenId::ContractMenu, contractMenu, key::Down, 0, 1},
        {ScreenId::ContractMenu, contractMenu, key::Up, 1, 0},
        {ScreenId::ContractNegotiation, negotiation, key::Down, 2, 0},
        {ScreenId::ContractNegotiation, negotiation, key::Left, 0, 2},
        {ScreenId::MechLabMenu, lab, key::Up, 0, 3},
        {ScreenId::MechLabMenu, lab, key::Tab, 3, 0},
        {ScreenId::MechExtraAmmo, ammo, key::Left, 0, 6},
        {ScreenId::MechExtraAmmo, ammo, key::Down, 6, 0},
        {ScreenId::MechStatus, status, key::Up, 0, 4},
        {ScreenId::MechStatus, status, key::Right, 4, 0},
        {ScreenId::MechReloadPrompt, reload, key::Left, 0, 1},
        {ScreenId::MechReloadPrompt, reload, key::Tab, 1, 0},
        {ScreenId::MechSellOffer, sell, key::Down, 0, 1},
        {ScreenId::MechSellOffer, sell, key::Up, 1, 0},
        {ScreenId::MechBuyStatus, marketMenu, key::Up, 0, 2},
        {ScreenId::BarMenu, bar, key::Down, 2, 0},
        {ScreenId::SystemMenu, systemMenu, key::Down, 8, 0},
        {ScreenId::SystemMenu, systemMenu, key::Up, 0, 8},
        {ScreenId::SystemMenu, systemMenu, key::Left, 0, 8},  // row 0 is no setting
        {ScreenId::SystemMenu, systemMenu, key::Right, 7, 8},
        {ScreenId::RestoreGameList, restore, key::Tab, 12, 0},
        {ScreenId::RestoreGameList, restore, key::Left, 0, 12},
        {ScreenId::MissionBattleStub, stub, key::Up, 0, 2},
        {ScreenId::MissionBattleStub, stub, key::Tab, 2, 0},
        {ScreenId::StatusMenu, statusMenu, key::Space, 1, 1},  // keys without a meaning
        {ScreenId::SystemMenu, systemMenu, 'X', 4, 4},
    };
    for (const CursorMove& move : moves) {
        at(move.screen);
        // Set after entering the screen, so that nothing done on entry can replace the start
        // value.
        move.cursor(*app) = move.from;
        press(move.key);
        EXPECT_EQ(move.cursor(*app), move.to) << static_cast<int>(move.screen) << " key " << move.key;
        EXPECT_EQ(app->screen, move.screen) << static_cast<int>(move.screen) << " key " << move.key;
    }
}

TEST_F(KeyRoutingTest, ListCursorsWrapOverTheirListsAndTheExitRow) {
    at(ScreenId::MechReviewList);
    // A list of n entries has n + 1 cursor positions, and the position equal to the list size is
    // the row that leaves the screen.
    const auto walkers = static_cast<std::uint32_t>(app->campaign.mechs.size());
    app->cursors.mechCursor = 0;
    press(key::Up);
    EXPECT_EQ(app->cursors.mechCursor, walkers);  // the exit row after the last walker
    press(key::Down);
    EXPECT_EQ(app->cursors.mechCursor, 0u);

    // Default-made offers are enough, since only their number matters to the cursor.
    app->campaign.marketOffers.resize(3);
    at(ScreenId::MechBuyList);
    app->cursors.marketCursor = 0;
    press(key::Left);
    EXPECT_EQ(app->cursors.marketCursor, 3u);  // DONE after the three offers
    press(key::Down);
    EXPECT_EQ(app->cursors.marketCursor, 0u);

    // The repair list moves only over the walker's damaged systems.
    app->campaign.mechs.at(0).systemLevels[0] = 1;
    app->campaign.mechs.at(0).systemLevels[1] = 2;
    const auto n = static_cast<std::uint32_t>(damagedSystemList(app->campaign.mechs[0]).size());
    // With a single damaged system every move would end on row 0 again and the checks below would
    // prove nothing.
    ASSERT_GE(n, 2u);
    at(ScreenId::MechRepairStatus);
    app->cursors.mechCursor = 0;
    app->cursors.repairCursor = 0;
    press(key::Up);
    // Unlike the two lists above, this one has no exit row: Up from row 0 lands on the last
    // system, n - 1.
    EXPECT_EQ(app->cursors.repairCursor, n - 1);
    press(key::Tab);
    EXPECT_EQ(app->cursors.repairCursor, 0u);
    app->cursors.mechCursor = walkers;  // no such walker: no list, no move
    press(key::Tab);
    EXPECT_EQ(app->cursors.repairCursor, 0u);
}

TEST_F(KeyRoutingTest, SystemMenuSettingRowsTakeLeftAndRight) {
    openWindow();
    at(ScreenId::SystemMenu);
    app->cursors.systemMenuCursor = 3;  // resolution
    // Left from index 0 wraps to 7, the last of eight resolutions, and Right wraps back to 0. The
    // arrows change the value here instead of moving the cursor.
    press(key::Left);
    EXPECT_EQ(app->preferences.resolutionIndex, 7);
    press(key::Right);
    EXPECT_EQ(app->preferences.resolutionIndex, 0);
    EXPECT_EQ(app->cursors.systemMenuCursor, 3u);
    app->cursors.systemMenuCursor = 4;  // full screen
    press(key::Right);
    EXPECT_TRUE(app->preferences.fullscreen);
    app->cursors.systemMenuCursor = 5;  // mouse look
    // Left switches this setting on, so an arrow flips an on/off row rather than meaning off or on
    // by its direction.
    press(key::Left);
    EXPECT_TRUE(app->mouseLook.enabled);
    EXPECT_EQ(app->cursors.systemMenuCursor, 5u);
    press(key::Down);  // up and down still move between the rows
    EXPECT_EQ(app->cursors.systemMenuCursor, 6u);
}

TEST_F(KeyRoutingTest, NoticeOnTheStatusPagesTakesTheNextKey) {
    at(ScreenId::MechStatus);
    app->cursors.statusCursor = 1;
    app->screenNotice = u"NOT HERE";
    // While a notice is showing, a key only dismisses it. Esc would otherwise leave for the review
    // list, and only the next key, Tab, acts on the page.
    press(key::Escape);
    EXPECT_TRUE(app->screenNotice.empty());
    EXPECT_EQ(app->screen, ScreenId::MechStatus);
    press(key::Tab);
    EXPECT_EQ(app->cursors.statusCursor, 2u);
}

TEST_F(KeyRoutingTest, MainMenuCursorSkipsUnavailableButtons) {
    addPlanet("ALPHA", 0, /*serviceFlag=*/0);  // button 2 needs the planet's flag
    app->campaign.currentPlanet = 0;
    at(ScreenId::MainMenu);
    app->cursors.mainMenuCursor = 1;
    // Button 2 is unavailable, so Tab goes from 1 straight to 3 and Up returns the same way. The
    // last button is 5, and moving on from it wraps to 0.
    press(key::Tab);
    EXPECT_EQ(app->cursors.mainMenuCursor, 3u);
    press(key::Up);
    EXPECT_EQ(app->cursors.mainMenuCursor, 1u);
    app->cursors.mainMenuCursor = 5;
    press(key::Right);
    EXPECT_EQ(app->cursors.mainMenuCursor, 0u);

    // During a contract only the first three buttons exist.
    app->campaign.contractAccepted = true;
    app->cursors.mainMenuCursor = 0;
    // The planet's flag is still 0, yet button 2 can be reached: during a contract the flag does
    // not restrict it.
    press(key::Left);
    EXPECT_EQ(app->cursors.mainMenuCursor, 2u);
    app->cursors.mainMenuCursor = 4;
    press('X');  // any key first puts an unavailable cursor back on the first button
    EXPECT_EQ(app->cursors.mainMenuCursor, 0u);
}

TEST_F(KeyRoutingTest, NegotiationKeysEditTheTermsOrLeave) {
    at(ScreenId::ContractNegotiation);
    // Terms are numbered from 1 to 3 and 0 means that none is being edited. Tab therefore wraps
    // from 3 to 1 and never to 0; Enter is what ends the editing.
    app->campaign.editedTerm = 1;
    app->cursors.negotiationButton = 1;
    press(key::Tab);
    EXPECT_EQ(app->campaign.editedTerm, 2);
    press(key::Tab);
    EXPECT_EQ(app->campaign.editedTerm, 3);
    press(key::Tab);
    EXPECT_EQ(app->campaign.editedTerm, 1);
    EXPECT_EQ(app->cursors.negotiationButton, 1u);  // the buttons wait while a term is edited
    press(key::Return);
    EXPECT_EQ(app->campaign.editedTerm, 0);
    EXPECT_EQ(app->screen, ScreenId::ContractNegotiation);

    // Once the talks are over, Enter leaves the screen instead of acting on the selected button.
    app->campaign.negotiationsTerminated = true;
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::ContractMenu);
}

TEST_F(KeyRoutingTest, CrewSlotCursorVisitsEngagedSlotsAndDone) {
    app->campaign.pilots[1].engaged = false;
    app->campaign.pilots[2].engaged = true;
    app->campaign.pilots[3].engaged = false;
    at(ScreenId::CrewMenu);
    // Slots 0 to 3 are pilots and 4 is DONE. The expected sequences below depend on starting from
    // DONE.
    ASSERT_EQ(app->cursors.crewSlotCursor, 4u);
    // Slots 1 and 3 are not engaged and are skipped: forward from 4 the stops are 0, 2, 4 and 0
    // again, and backward from there 4, 2, 0.
    const std::uint32_t forward[] = {0, 2, 4, 0};
    for (std::uint32_t slot : forward) {
        press(key::Tab);
        EXPECT_EQ(app->cursors.crewSlotCursor, slot);
    }
    const std::uint32_t backward[] = {4, 2, 0};
    for (std::uint32_t slot : backward) {
        press(key::Up);
        EXPECT_EQ(app->cursors.crewSlotCursor, slot);
    }
    // An unengaged slot cannot be selected; DONE returns to the status menu.
    app->selectCrewSlot(1);
    EXPECT_EQ(app->cursors.crewMode, 0u);
    app->cursors.crewSlotCursor = 2;
    press(key::Space);
    EXPECT_EQ(app->cursors.crewMode, 1u);
    EXPECT_EQ(app->cursors.crewSlotCursor, 2u);
    EXPECT_EQ(app->cursors.crewMechChoice, 0u);
    press(key::Escape);
    app->cursors.crewSlotCursor = 4;
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::StatusMenu);

    // With no engaged slot DONE is the only stop.
    app->campaign.pilots[0].engaged = false;
    app->campaign.pilots[2].engaged = false;
    app->cursors.crewSlotCursor = 4;
    // Called directly because Enter has just left the crew screen, so a key press would move the
    // status menu instead. The search for the next engaged slot has to end after a full circle,
    // back on DONE.
    app->cycleCrewSlot(1);
    EXPECT_EQ(app->cursors.crewSlotCursor, 4u);
}

TEST_F(KeyRoutingTest, CommanderSelectionPresetsTheWalkerHeDrives) {
    // Three copies of a valid walker are used, since only the pilotSlot of each matters: 0 is the
    // commander, 1 another pilot and -1 nobody.
    MechRecord spare = app->campaign.mechs.at(0);
    app->campaign.mechs = {spare, spare, spare};
    app->campaign.mechs[0].pilotSlot = 1;
    app->campaign.mechs[1].pilotSlot = -1;
    app->campaign.mechs[2].pilotSlot = 0;
    at(ScreenId::CrewMenu);
    app->selectCrewSlot(0);
    // The commander's choices: walker 1 (free), walker 2 (his), then the no-walker entry.
    EXPECT_EQ(app->cursors.crewMechChoice, 1u);
    // Selection mode is left by hand so that the slot can be selected afresh. The commander now
    // drives nothing, so the preset is the last entry, 2, which stands for no walker.
    app->cursors.crewMode = 0;
    app->campaign.mechs[2].pilotSlot = -1;
    app->selectCrewSlot(0);
    EXPECT_EQ(app->cursors.crewMechChoice, 2u);

    // Choosing wraps over the slot's choices.
    press(key::Tab);
    EXPECT_EQ(app->cursors.crewMechChoice, 0u);
    press(key::Left);
    EXPECT_EQ(app->cursors.crewMechChoice, 2u);
}

TEST_F(KeyRoutingTest, MessageChoicesWrapOnAPage) {
    showPage(3);
    press(key::Up);
    EXPECT_EQ(app->campaign.messageChoiceIndex, 2u);
    press(key::Tab);
    EXPECT_EQ(app->campaign.messageChoiceIndex, 0u);
    // A page without choices has no rows to wrap over, so the index has to stay at 0 and the row
    // count must not be used as a divisor.
    showPage(0);
    press(key::Down);
    EXPECT_EQ(app->campaign.messageChoiceIndex, 0u);
}

TEST_F(KeyRoutingTest, StarmapButtonsAndHousesList) {
    at(ScreenId::Starmap);
    ScreenCursors& c = app->cursors;
    // -1 means that no button is selected yet. Up from there goes to the last button, 2, which the
    // plain wrapping rule (-1 + 2) % 3 = 1 would not give, so this start needs its own case.
    ASSERT_EQ(c.starmapButtonCursor, -1);
    press(key::Up);
    EXPECT_EQ(c.starmapButtonCursor, 2);
    c.starmapButtonCursor = -1;
    press(key::Tab);
    EXPECT_EQ(c.starmapButtonCursor, 0);
    press(key::Left);
    EXPECT_EQ(c.starmapButtonCursor, 2);
    press(key::Right);
    EXPECT_EQ(c.starmapButtonCursor, 0);

    c.starmapButtonCursor = 1;
    press(key::Return);
    EXPECT_EQ(c.starmapMode, 1u);
    // The houses list has six rows, five houses and DONE, so Up from row 0 lands on 5.
    press(key::Up);
    EXPECT_EQ(c.travelOptionCursor, 5u);
    press(key::Space);  // DONE
    EXPECT_EQ(c.starmapMode, 0u);
    EXPECT_EQ(c.travelOptionCursor, 0u);
    c.starmapMode = 1;
    c.travelOptionCursor = 2;
    c.destinationCursor = 4;
    // Choosing a house keeps travelOptionCursor, because the planet list in mode 2 is built for
    // the house it points to. Only the cursor of the new list starts over.
    press(key::Return);
    EXPECT_EQ(c.starmapMode, 2u);
    EXPECT_EQ(c.travelOptionCursor, 2u);
    EXPECT_EQ(c.destinationCursor, 0u);

    c.starmapMode = 0;
    c.starmapButtonCursor = 2;
    press(key::Space);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

TEST_F(KeyRoutingTest, HousePlanetListSortsByNameBytesAndMovesInTwoColumns) {
    addPlanet("ABC", 1);
    addPlanet("B", 1);
    addPlanet("OTHER", 2);
    addPlanet("AB", 1);
    addPlanet("Abc", 1);
    // Four named planets and these sixteen give house 1 twenty entries, enough to fill one column
    // of 16 and start a second.
    for (int i = 0; i < 16; ++i)
        addPlanet("Z" + std::to_string(10 + i), 1);
    at(ScreenId::Starmap);
    ScreenCursors& c = app->cursors;
    c.starmapMode = 2;
    c.travelOptionCursor = 1;
    const std::vector<std::int32_t> list = app->housePlanetIndices();
    ASSERT_EQ(list.size(), 20u);
    const std::vector<std::int32_t> firstFour(list.begin(), list.begin() + 4);
    // The list holds indices into app->planets, not ids. Names compare byte by byte: AB precedes
    // ABC as its prefix, and ABC precedes Abc because capital B has a lower code than small b.
    // OTHER belongs to house 2 and is left out.
    EXPECT_EQ(firstFour, (std::vector<std::int32_t>{3, 0, 4, 1}));  // AB, ABC, Abc, B
    c.travelOptionCursor = 9;                                       // past the houses: the last house
    EXPECT_TRUE(app->housePlanetIndices().empty());
    c.travelOptionCursor = 1;

    const std::uint32_t n = 20;
    // Left and Right jump by a column of 16: 3 goes to 19, but 4 stays because 20 would be past
    // the last planet. Position n is the CANCEL row, where sideways keys do nothing, while Up and
    // Down wrap through it.
    const struct {
        std::uint32_t key, from, to;
    } moves[] = {
        {key::Right, 3, 19}, {key::Right, 19, 19}, {key::Right, 4, 4}, {key::Left, 19, 3},
        {key::Left, 3, 3},   {key::Left, 16, 0},   {key::Left, n, n},  {key::Right, n, n},
        {key::Down, n, 0},   {key::Up, 0, n},      {key::Tab, 5, 6},
    };
    for (const auto& move : moves) {
        c.destinationCursor = move.from;
        press(move.key);
        EXPECT_EQ(c.destinationCursor, move.to) << move.key << " from " << move.from;
    }

    // The cursor is a position in the sorted list, so row 2 selects planet index 4, Abc. Choosing
    // it closes both lists at once.
    c.destinationCursor = 2;
    press(key::Return);
    EXPECT_EQ(c.starmapPlanetCursor, 4);
    EXPECT_EQ(c.starmapMode, 0u);
    EXPECT_EQ(c.travelOptionCursor, 0u);
    c.starmapMode = 2;
    c.travelOptionCursor = 1;
    // CANCEL goes back only one level, to the houses list, and leaves the planet selected before
    // as it was.
    c.destinationCursor = n;  // CANCEL
    press(key::Space);
    EXPECT_EQ(c.starmapMode, 1u);
    EXPECT_EQ(c.travelOptionCursor, 0u);
    EXPECT_EQ(c.destinationCursor, 0u);
    EXPECT_EQ(c.starmapPlanetCursor, 4);
}

TEST_F(KeyRoutingTest, StarmapSearchFindsAPlanetOrRestoresTheSelection) {
    addPlanet("ALPHA", 0);
    addPlanet("BETA", 0);
    addPlanet("GAMMA", 0);
    at(ScreenId::Starmap);
    ScreenCursors& c = app->cursors;
    c.searchActive = true;
    // The saved cursor is what a cancelled or failed search returns to. A successful one ignores
    // it and moves to the planet found.
    c.searchSavedCursor = 0;
    type(u"gamma");
    press(key::Tab);  // other keys do nothing while the box is open
    EXPECT_EQ(c.starmapButtonCursor, -1);
    press(key::Return);
    EXPECT_FALSE(c.searchActive);
    EXPECT_TRUE(c.searchText.empty());
    EXPECT_EQ(c.starmapPlanetCursor, 2);

    c.searchActive = true;
    c.searchSavedCursor = 1;
    // No planet has this name, so the cursor goes from 2, left by the first search, back to the
    // saved 1. The box closes all the same.
    type(u"nowhere");
    press(key::Return);
    EXPECT_EQ(c.starmapPlanetCursor, 1);
    EXPECT_FALSE(c.searchActive);
}

TEST_F(KeyRoutingTest, DebriefAfterTheCommandersDeathOffersQuitOrPlayAgain) {
    openWindow();
    app->battle.debriefKind = DebriefKind::CommanderDied;
    at(ScreenId::MissionDebrief);
    app->cursors.debriefQuitSelected = false;
    press(key::Right);
    EXPECT_TRUE(app->cursors.debriefQuitSelected);
    press(key::Tab);
    EXPECT_FALSE(app->cursors.debriefQuitSelected);
    press(key::Return);  // PLAY AGAIN
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
    EXPECT_EQ(destroyCalls(), 0);

    // Set again because PLAY AGAIN has started the campaign anew; this way the second half does
    // not depend on what that leaves in the battle state.
    app->battle.debriefKind = DebriefKind::CommanderDied;
    at(ScreenId::MissionDebrief);
    app->cursors.debriefQuitSelected = true;
    press(key::Return);
    EXPECT_EQ(destroyCalls(), 1);
}

TEST_F(KeyRoutingTest, BattleScreenOptionsMoveOnlyWithoutABattleOrItsOutcome) {
    at(ScreenId::MissionBattleStub);
    app->battle.context.live = true;  // a live flag without a runtime is no live battle
    app->cursors.stubCursor = 0;
    press(key::Down);
    EXPECT_EQ(app->cursors.stubCursor, 1u);
    app->battle.context.live = false;
    // With an outcome present the options are locked, so the cursor keeps the 1 from the first
    // press instead of moving on to 2.
    app->battle.outcome.valid = true;
    press(key::Down);
    EXPECT_EQ(app->cursors.stubCursor, 1u);
}

TEST_F(KeyRoutingTest, ScreensLeftByEnter) {
    const EscRoute routes[] = {
        {ScreenId::MechSellRefused, ScreenId::MechStatus},
        {ScreenId::MechBuyDamageStatus, ScreenId::MechBuyStatus},
        {ScreenId::MechBuyCannotAfford, ScreenId::MechBuyStatus},
        {ScreenId::MechBuyTooMany, ScreenId::MechBuyStatus},
    };
    for (const EscRoute& route : routes) {
        at(route.from);
        // Space is tried first on the same visit and must change nothing, so that the move is
        // clearly due to Enter.
        press(key::Space);
        EXPECT_EQ(app->screen, route.from) << static_cast<int>(route.from);
        press(key::Return);
        EXPECT_EQ(app->screen, route.to) << static_cast<int>(route.from);
    }
}

}  // namespace
