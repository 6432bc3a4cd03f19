#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "gamedata/main_image.h"
#include "platform/keys.h"
#include "shell/entry.h"
#include "tests/support/app_fixture.h"
#include "tests/support/synthetic_folder.h"

namespace {

namespace key = platform::key;

// The App behind its window on the fake host: events go through the window procedure, as the
// system sends them. The client is one frame big, so client and frame points are the same.
class ActionBoundaryTest : public AppTest {
  protected:
    ActionBoundaryTest() {
        host.client = {320, 200};
        app->window = host.createMainWindow(kWindowClassName, kWindowTitle, 320, 200, app.get());
        openLog();
        // A frame is drawn only with the first picture set loaded.
        app->pics1Pictures.pictures.push_back(PicsImage{1, 2, 2, 1, {0x12, 0x34}});
    }
    void press(std::uint32_t virtualKey) {
        platform::WindowEvent event;
        event.type = platform::EventType::KeyDown;
        event.key = virtualKey;
        host.send(event);
    }
    void click(std::int32_t x, std::int32_t y) {
        platform::WindowEvent event;
        event.type = platform::EventType::LeftButtonDown;
        event.x = x;
        event.y = y;
        host.send(event);
    }
    // Every drawing of a screen throws what a reader throws on a main image cut short.
    void readerFailsWhileDrawing() {
        app->drawingFault = [] { readImageU16(ByteImage{}, 0); };
    }
    int loggedFailures() const {
        int n = 0;
        for (const WideString& line : app->debugLog.recentLines())
            n += line.find(u"Screen action failed") != WideString::npos ? 1 : 0;
        return n;
    }
};

constexpr WideStringView kReaderFailure = u"Screen action failed: unexpected end of data while reading u16";

TEST_F(ActionBoundaryTest, ARepairPriceErrorFromAClickBecomesAStatusLineAndTheMainMenu) {
    // A walker whose chassis the repair prices do not know, as a damaged save could give.
    app->campaign.mechs.front().chassisType = 200;
    app->setScreen(ScreenId::MechRepairStatus, true);
    const Campaign before = app->campaign;
    click(40, 20);  // the first system row
    EXPECT_EQ(app->statusLine, u"Screen action failed: original repair selector/chassis");
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_EQ(app->campaign, before);
    EXPECT_TRUE(logHas(u"Screen action failed on MechRepairStatus: original repair selector/chassis"));
}

TEST_F(ActionBoundaryTest, AnUninitialisedMarketFromAKeyBecomesAStatusLineAndTheMainMenu) {
    app->campaign.marketStock.emplace();
    app->setScreen(ScreenId::MechBuyStatus, true);
    app->campaign.marketStock.reset();
    press(key::Escape);  // back to the market list, which needs the market
    EXPECT_EQ(app->statusLine, u"Screen action failed: market is not initialized");
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_TRUE(logHas(u"Screen action failed on MechBuyStatus: market is not initialized"));
    // The status line stays over the next frames until another replaces it.
    host.sendTimer();
    host.sendTimer();
    EXPECT_EQ(app->statusLine, u"Screen action failed: market is not initialized");
}

TEST_F(ActionBoundaryTest, AKeyActionThatFailsHalfWayIsUndone) {
    // Planning a journey sets the destination, then reads the travel table of the main image,
    // which is missing.
    for (std::uint8_t i = 0; i < 2; ++i) {
        PlanetRecord planet;
        planet.id = static_cast<std::uint16_t>(i + 1);
        planet.code = planet.id;
        planet.mapX = static_cast<std::uint8_t>(10 + 40 * i);
        planet.name = i == 0 ? "ORBEL" : "TASKAR";
        app->planets.push_back(planet);
    }
    app->setScreen(ScreenId::Starmap, true);
    app->cursors.starmapPlanetCursor = 1;
    app->cursors.starmapButtonCursor = 0;
    app->battle.pending = true;
    app->battle.lance.resize(2);
    const Campaign campaignBefore = app->campaign;
    ScreenCursors cursorsBefore = app->cursors;
    press(key::Return);
    EXPECT_EQ(app->statusLine, kReaderFailure);
    EXPECT_EQ(app->campaign, campaignBefore);
    EXPECT_EQ(app->campaign.travelDestination, 0);
    // The cursors as they were, but for the main menu's own, which its entry clamps.
    cursorsBefore.mainMenuCursor = app->cursors.mainMenuCursor;
    EXPECT_EQ(app->cursors, cursorsBefore);
    EXPECT_TRUE(app->battle.pending);
    EXPECT_EQ(app->battle.lance.size(), 2u);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

TEST_F(ActionBoundaryTest, AReadersErrorWhileDrawingIsLoggedOnceAndLeavesForTheMainMenu) {
    app->setScreen(ScreenId::ContractMenu, true);
    readerFailsWhileDrawing();
    const int invalidations = host.invalidations;
    host.sendTimer();
    EXPECT_EQ(app->statusLine, kReaderFailure);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_GT(host.invalidations, invalidations);  // the failed frame is shown with its line
    // Drawing again on another screen fails the same way; the log has it once.
    app->setScreen(ScreenId::ContractMenu, true);
    host.sendTimer();
    EXPECT_EQ(loggedFailures(), 1);
}

TEST_F(ActionBoundaryTest, ADebriefWhoseDrawingFailsStaysAndEnterStillHandsTheBattleOver) {
    app->setScreen(ScreenId::MissionDebrief, true);
    readerFailsWhileDrawing();
    for (int i = 0; i < 3; ++i)
        host.sendTimer();
    EXPECT_EQ(app->screen, ScreenId::MissionDebrief);
    EXPECT_EQ(app->statusLine, kReaderFailure);
    EXPECT_EQ(loggedFailures(), 1);

    // A debrief with a result hands Enter to the battle's hand-over: a plan that is not eligible
    // commits nothing, the battle's records are cleared and the receipt says so; no failure comes
    // of the key.
    app->battle.outcome.valid = true;
    app->battle.outcome.source = kBattleSourceContract;
    app->campaign.contractAccepted = true;
    const std::uint64_t wealth = app->campaign.wealth;
    app->statusLine.clear();
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_TRUE(app->statusLine.empty());
    EXPECT_FALSE(app->battle.outcome.valid);
    EXPECT_FALSE(app->campaign.contractAccepted);
    EXPECT_EQ(app->campaign.wealth, wealth);
    EXPECT_EQ(app->battle.receipt.valid, 1);
    EXPECT_EQ(app->battle.receipt.settlement, 0);
    // Without a result the same key leaves the debrief for the main menu.
    app->setScreen(ScreenId::MissionDebrief, true);
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_EQ(loggedFailures(), 1);
}

TEST_F(ActionBoundaryTest, BrokenInvariantsAndTheMainMenusOwnFailuresGoOnToTheEntry) {
    app->setScreen(ScreenId::ContractMenu, true);
    app->drawingFault = [] { throw std::bad_alloc(); };
    EXPECT_THROW(host.sendTimer(), std::bad_alloc);
    app->drawingFault = [] { throw 7; };
    EXPECT_THROW(host.sendTimer(), int);
    app->setScreen(ScreenId::MainMenu, true);
    readerFailsWhileDrawing();
    EXPECT_THROW(host.sendTimer(), std::runtime_error);
    EXPECT_TRUE(app->statusLine.empty());
}

// The real program on the synthetic folder, whose loop draws one frame with the given fault.
struct FaultyProgram {
    testsupport::TempFolder folder;
    testsupport::FakeHost host;

    FaultyProgram(ScreenId screen, std::function<void()> fault) {
        host.exeDir = folder.path();
        host.curDir = folder.path();
        testsupport::writeSyntheticFolder(folder / "Original");
        host.loopScript = [screen, fault](testsupport::FakeHost& h) {
            App& app = static_cast<App&>(*h.sink);
            app.setScreen(screen, true);
            app.drawingFault = fault;
            h.sendTimer();
        };
    }
};

TEST(ActionBoundary, AThrowingDrawingOfTheMainMenuEndsInTheFatalErrorBox) {
    FaultyProgram program(ScreenId::MainMenu, [] { readImageU16(ByteImage{}, 0); });
    EXPECT_EQ(runProgram(program.host, 1), 1);
    ASSERT_EQ(program.host.messageBoxes.size(), 1u);
    EXPECT_EQ(program.host.messageBoxes[0].text, u"Fatal error: unexpected end of data while reading u16");
}

TEST(ActionBoundary, AnExceptionOutsideTheStandardFamilyEndsInTheFatalErrorBoxToo) {
    FaultyProgram program(ScreenId::ContractMenu, [] { throw 7; });
    EXPECT_EQ(runProgram(program.host, 1), 1);
    ASSERT_EQ(program.host.messageBoxes.size(), 1u);
    EXPECT_EQ(program.host.messageBoxes[0].text, u"Fatal error: unknown exception");
}

}  // namespace
