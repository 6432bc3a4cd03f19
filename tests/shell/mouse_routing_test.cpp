/*
 * Checks where a mouse click lands and what it does on each screen. The ClickHits tests call the
 * pure functions that turn a point into a button, row or choice, with -1 for a miss. The
 * MouseRoutingTest tests go through handleMouseClick, which maps the client point to the frame and
 * acts by the current screen, and then read the cursors and the screen. Most of them enter a
 * screen first and set a cursor to a value the click must change or leave alone, so the order of
 * clicks within a test matters.
 */
#include <gtest/gtest.h>

#include "shell/click_hits.h"
#include "tests/support/app_fixture.h"

namespace {

// The client is exactly one frame big, so client and frame points are the same.
class MouseRoutingTest : public AppTest {
  protected:
    MouseRoutingTest() { host.client = {320, 200}; }
    void click(std::int32_t x, std::int32_t y) { app->handleMouseClick(x, y, false); }
    void rightClick(std::int32_t x, std::int32_t y) { app->handleMouseClick(x, y, true); }
    void enter(ScreenId id) { app->setScreen(id, true); }

    // Planets made here share one name, so a list sorted by name can keep them apart by catalog
    // order alone.
    static PlanetRecord planetAt(std::uint8_t x, std::uint8_t y, std::uint8_t serviceFlag = 1) {
        PlanetRecord planet;
        planet.mapX = x;
        planet.mapY = y;
        planet.serviceFlag = serviceFlag;
        planet.name = "ORBEL";
        planet.description = "A PLACE";
        return planet;
    }
};

// The lines indent the choices by three blanks and the choice texts do not, so finding them
// depends on skipping leading blanks.
CampaignMessagePage choicePage() {
    CampaignMessagePage page;
    page.lines = {u"THE ROAD SPLITS.", u"WHICH WAY?", u"   GO NORTH", u"   GO SOUTH"};
    // Actions that only switch screens: 37 back to the return screen, 36 to the main menu.
    page.choices = {{u"GO NORTH", 37}, {u"GO SOUTH", 36}};
    return page;
}

// The buttons stand in two columns of three, numbered down the left column and then down the
// right.
TEST(ClickHits, MainMenuButtonsAre38By44WithExclusiveFarEdges) {
    struct Case {
        std::int32_t x, y, button;
    };
    // Button 0 starts at (25, 57), so x 25 + 38 = 63 and y 57 + 44 = 101 are the first points
    // outside it, while (62, 100) is its last point.
    const Case cases[] = {
        {25, 57, 0},   {62, 100, 0},   {63, 57, -1},   {25, 101, -1}, {24, 57, -1},
        {25, 106, 1},  {25, 156, 2},   {62, 199, 2},   {257, 57, 3},  {257, 106, 4},
        {294, 199, 5}, {295, 156, -1}, {160, 100, -1}, {0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainMenuButtonAt(c.x, c.y), c.button) << c.x << "," << c.y;
}

TEST(ClickHits, FirstChoiceLineIgnoresOnlyLeadingBlanks) {
    CampaignMessagePage page = choicePage();
    EXPECT_EQ(firstChoiceLineIndex(page), 2u);  // "GO NORTH" after three blanks; choice order does not matter
    page.choices = {{u"GO SOUTH", 36}};
    EXPECT_EQ(firstChoiceLineIndex(page), 3u);
    page.lines = {u"ONE", u"GO SOUTH ", u"\tGO SOUTH"};  // a trailing blank and a tab do not match
    // Nothing matches, so the result is the number of lines, 3, one past the last index.
    EXPECT_EQ(firstChoiceLineIndex(page), 3u);
    page.choices.clear();
    // A page without choices gives the number of lines as well.
    EXPECT_EQ(firstChoiceLineIndex(page), 3u);
}

// The choice is the distance below the first choice line divided by the line pitch, as long as it
// is below the number of choices. On backdrop 0, y 108 gives (108 - 100) / 8 = 1, and y 116 gives
// 2, which is past the two choices.
TEST(ClickHits, MessageChoiceRowsFollowTheDrawnLines) {
    const CampaignMessagePage page = choicePage();
    // Four lines at pitch 8: the box is 52 high from y 74, so the choice lines start at 74 + 10 + 2 x 8.
    struct Case {
        std::int32_t backdrop, y, choice;
    };
    // Points above the first choice need their own check, since integer division rounds toward
    // zero: (99 - 100) / 8 is 0 and would pass for the first choice. With 7 a line, the ending's
    // choices start at 75 + 10 + 2 x 7 = 99.
    const Case cases[] = {
        {0, 100, 0},
        {0, 107, 0},
        {0, 108, 1},
        {0, 115, 1},
        {0, 116, -1},
        {0, 99, -1},  // the line above the first choice is not choice 0
        {0, 93, -1},
        {0, 0, -1},
        // The ending choice: 7 a line, a box 49 high from y 75.
        {4, 98, -1},
        {4, 99, 0},
        {4, 105, 0},
        {4, 106, 1},
        {4, 112, 1},
        {4, 113, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(messageChoiceAt(page, c.backdrop, c.y), c.choice) << c.backdrop << "," << c.y;
    }
    CampaignMessagePage plain;
    plain.lines = {u"NOTHING TO CHOOSE"};
    EXPECT_EQ(messageChoiceAt(plain, 0, 94), -1);
}

// The arguments are y, top, row height and count. Three rows of 10 from 153 end before 183, so y
// 182 gives 29 / 10 = 2. One above the top, -1 / 10 would round to row 0, so it has to be refused
// separately.
TEST(ClickHits, ListRowsStartAtTheirTopAndStopAtTheirCount) {
    EXPECT_EQ(listRowAt(152, 153, 10, 3), -1);
    EXPECT_EQ(listRowAt(153, 153, 10, 3), 0);
    EXPECT_EQ(listRowAt(182, 153, 10, 3), 2);
    EXPECT_EQ(listRowAt(183, 153, 10, 3), -1);
}

// The opening screens advance without looking at the point, so even a click that misses the frame
// counts. The right button does not advance the authorization screen.
TEST_F(MouseRoutingTest, LeftClicksAdvanceTheOpeningEvenOnTheBars) {
    host.client = {400, 200};  // bars of 40 pixels left and right
    click(5, 5);
    EXPECT_EQ(app->screen, ScreenId::Title);
    click(5, 5);
    EXPECT_EQ(app->screen, ScreenId::Authorization);
    rightClick(200, 100);
    EXPECT_EQ(app->screen, ScreenId::Authorization);
}

// A client 400 wide shows the 320 wide frame unscaled from x 40 to 359, so the frame x is the
// client x less 40.
TEST_F(MouseRoutingTest, ClicksOnTheBarsMissTheFrameAndFramePointsAreMapped) {
    host.client = {400, 200};
    app->campaign.negotiationsTerminated = true;
    enter(ScreenId::ContractNegotiation);
    click(39, 100);
    click(360, 100);
    EXPECT_EQ(app->screen, ScreenId::ContractNegotiation);
    // Frame x 0, the first column inside. Once the negotiations are terminated, a click here is
    // enough to leave.
    click(40, 100);
    EXPECT_EQ(app->screen, ScreenId::ContractMenu);

    // Frame (100, 175) is the second contract-menu row: client x 140.
    app->cursors.contractMenuCursor = 0;
    click(89, 175);  // frame x 49, beside the rows
    EXPECT_EQ(app->cursors.contractMenuCursor, 0u);
    click(140, 175);
    EXPECT_EQ(app->cursors.contractMenuCursor, 1u);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

// Captured mouse look has to stop both buttons before the screen sees them. The same left click
// repeated after the release shows that the point does hit a row.
TEST_F(MouseRoutingTest, MouseLookIgnoresEveryClick) {
    enter(ScreenId::StatusMenu);
    app->mouseLook.captured = true;
    rightClick(10, 10);
    click(200, 163);
    EXPECT_EQ(app->screen, ScreenId::StatusMenu);
    EXPECT_EQ(app->cursors.statusMenuCursor, 0u);
    app->mouseLook.captured = false;
    click(200, 163);
    EXPECT_EQ(app->cursors.statusMenuCursor, 1u);
}

// While a notice is up, a click of either button is used up by clearing it. The screen must stay,
// although both points would otherwise lead somewhere: the right button back, and the left one to
// DONE on the repair page.
TEST_F(MouseRoutingTest, ANoticeOnTheStatusPagesOnlyClears) {
    for (const ScreenId id : {ScreenId::MechStatus, ScreenId::MechRepairStatus}) {
        enter(id);
        app->screenNotice = u"NOT ENOUGH MONEY";
        rightClick(10, 10);
        EXPECT_EQ(app->screen, id);
        EXPECT_TRUE(app->screenNotice.empty());
        app->screenNotice = u"NOT ENOUGH MONEY";
        click(100, 165);  // DONE on the repair page, a status row on the status page
        EXPECT_EQ(app->screen, id);
        EXPECT_TRUE(app->screenNotice.empty());
    }
}

// Each case starts with an unpaid crew notice waiting. Leaving one of the first six menus for the
// main menu shows it as a message page and sets it to 0; the other ways back pass it by and leave
// it waiting.
TEST_F(MouseRoutingTest, RightButtonLeadsBack) {
    struct Case {
        ScreenId from;
        ScreenId to;
        bool unpaidPageShown;
    };
    const Case cases[] = {
        {ScreenId::StatusMenu, ScreenId::CampaignMessage, true},
        {ScreenId::ContractMenu, ScreenId::CampaignMessage, true},
        {ScreenId::MechLabMenu, ScreenId::CampaignMessage, true},
        {ScreenId::SystemMenu, ScreenId::CampaignMessage, true},
        {ScreenId::Starmap, ScreenId::CampaignMessage, true},
        {ScreenId::BarMenu, ScreenId::CampaignMessage, true},
        {ScreenId::NewsNet, ScreenId::MainMenu, false},
        {ScreenId::ContractNegotiation, ScreenId::MainMenu, false},
        {ScreenId::MechExtraAmmo, ScreenId::MechLabMenu, false},
        {ScreenId::MechReviewList, ScreenId::MechLabMenu, false},
        {ScreenId::MechStatus, ScreenId::MechLabMenu, false},
        {ScreenId::MechBuyList, ScreenId::MechLabMenu, false},
        {ScreenId::MechRepairStatus, ScreenId::MechStatus, false},
        {ScreenId::MechReloadPrompt, ScreenId::MechStatus, false},
        {ScreenId::MechSellOffer, ScreenId::MechStatus, false},
        {ScreenId::MechSellRefused, ScreenId::MechStatus, false},
        {ScreenId::MechBuyStatus, ScreenId::MechBuyList, false},
        {ScreenId::MechBuyDamageStatus, ScreenId::MechBuyStatus, false},
        {ScreenId::MechBuyCannotAfford, ScreenId::MechBuyStatus, false},
        {ScreenId::MechBuyTooMany, ScreenId::MechBuyStatus, false},
        {ScreenId::CrewMenu, ScreenId::StatusMenu, false},
        {ScreenId::MainMenu, ScreenId::MainMenu, false},
        {ScreenId::ContractAcceptedMessage, ScreenId::ContractAcceptedMessage, false},
        {ScreenId::TravelAnimation, ScreenId::TravelAnimation, false},
    };
    // The buying pages among the cases need a market to exist.
    app->campaign.marketStock.emplace();
    for (const Case& c : cases) {
        // A message page shown by the case before must be gone, and the notice it used up is set
        // again, so that the cases do not depend on their order.
        app->clearCampaignMessage();
        app->unpaidCrewNotice = 1;
        enter(c.from);
        rightClick(160, 100);
        EXPECT_EQ(app->screen, c.to) << static_cast<int>(c.from);
        EXPECT_EQ(app->unpaidCrewNotice == 0, c.unpaidPageShown) << static_cast<int>(c.from);
    }
}

// The right button closes the innermost layer first. A screen with an open mode or dialog stays,
// and what is closed goes back to 0.
TEST_F(MouseRoutingTest, RightButtonOnScreensWithAnInnerLayer) {
    enter(ScreenId::SaveGameNameInput);
    // The cursor is put elsewhere first, so the check shows that going back selects the save
    // entry, 0. Leaving the restore list selects entry 1.
    app->cursors.systemMenuCursor = 5;
    rightClick(0, 0);
    EXPECT_EQ(app->screen, ScreenId::SystemMenu);
    EXPECT_EQ(app->cursors.systemMenuCursor, 0u);
    enter(ScreenId::RestoreGameList);
    rightClick(0, 0);
    EXPECT_EQ(app->cursors.systemMenuCursor, 1u);

    // With crewMode 1 the click goes back to choosing a slot and also drops the walker choice. In
    // mode 0 the same click would leave for the status menu.
    enter(ScreenId::CrewMenu);
    app->cursors.crewMode = 1;
    app->cursors.crewMechChoice = 2;
    rightClick(0, 0);
    EXPECT_EQ(app->screen, ScreenId::CrewMenu);
    EXPECT_EQ(app->cursors.crewMode, 0u);
    EXPECT_EQ(app->cursors.crewMechChoice, 0u);

    enter(ScreenId::BarMenu);
    app->cursors.recruitDialog = 2;
    rightClick(0, 0);
    EXPECT_EQ(app->screen, ScreenId::BarMenu);
    EXPECT_EQ(app->cursors.recruitDialog, 0u);

    // After the commander's death the right button does nothing, so the debriefing can be left
    // through its own entries alone.
    app->battle.debriefKind = DebriefKind::CommanderDied;
    enter(ScreenId::MissionDebrief);
    rightClick(0, 0);
    EXPECT_EQ(app->screen, ScreenId::MissionDebrief);
    app->battle.debriefKind = DebriefKind::DefeatOrWithdraw;
    rightClick(0, 0);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

// The first page has no choices, so a click on it turns the page wherever it lands.
TEST_F(MouseRoutingTest, AMessageClickRunsTheChoiceOrTurnsThePage) {
    std::vector<CampaignMessagePage> pages(2);
    pages[0].lines = {u"FIRST PAGE"};
    pages[1] = choicePage();
    app->showCampaignMessage(pages, 0, ScreenId::MainMenu, 0);
    click(160, 20);
    EXPECT_EQ(app->campaign.messagePageIndex, 1u);
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
    // The choices start at y 100, so y 109 gives (109 - 100) / 8 = 1. Its action 36 switches to
    // the main menu, and the message is no longer pending.
    click(160, 109);  // the second choice: taken and run in the same click
    EXPECT_FALSE(app->hasPendingCampaignMessage());
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

// An unavailable button must not even take the highlight, so the cursor stays where it was.
TEST_F(MouseRoutingTest, MainMenuButtonsActOnlyWhenAvailable) {
    app->planets = {planetAt(10, 10, 0)};
    app->campaign.currentPlanet = 0;
    enter(ScreenId::MainMenu);
    app->cursors.mainMenuCursor = 0;
    click(30, 160);  // button 2 needs the planet's flag
    EXPECT_EQ(app->cursors.mainMenuCursor, 0u);
    click(100, 100);  // between the buttons
    EXPECT_EQ(app->cursors.mainMenuCursor, 0u);
    click(260, 110);
    EXPECT_EQ(app->cursors.mainMenuCursor, 4u);
    EXPECT_EQ(app->screen, ScreenId::BarMenu);
    // The click before led to the bar, so the menu is entered again. The flag is changed after
    // that, and the click has to see its new value.
    enter(ScreenId::MainMenu);
    app->planets[0].serviceFlag = 1;
    click(30, 160);
    EXPECT_EQ(app->cursors.mainMenuCursor, 2u);
}

// While a term is being edited, a click elsewhere only ends the edit, with 0 meaning that none is
// edited. The next click can then use the button bar.
TEST_F(MouseRoutingTest, NegotiationClicksEndATermEditAndTheBarLeaves) {
    enter(ScreenId::ContractNegotiation);
    app->campaign.editedTerm = 2;
    click(10, 10);
    EXPECT_EQ(app->campaign.editedTerm, 0);
    click(210, 185);
    EXPECT_EQ(app->cursors.negotiationButton, 2u);
    EXPECT_EQ(app->screen, ScreenId::ContractMenu);
}

// The button leads to the status menu, whereas the right button leads from the same screen to the
// main menu.
TEST_F(MouseRoutingTest, NewsNetListButtonGoesBackToTheStatusMenu) {
    enter(ScreenId::NewsNet);
    click(250, 190);
    EXPECT_EQ(app->cursors.newsCursor, 2u);
    EXPECT_EQ(app->screen, ScreenId::StatusMenu);
}

// A row that is not yet highlighted gets the highlight and costs nothing; the same row clicked
// again buys. The cursor therefore starts on another row, or the first click would already spend
// money.
TEST_F(MouseRoutingTest, AmmoRowsHighlightFirstAndBuyOnTheSecondClick) {
    enter(ScreenId::MechExtraAmmo);
    app->cursors.ammoCursor = 0;
    const std::uint64_t wealth = app->campaign.wealth;
    const auto hold = app->campaign.ammoInHold;
    click(100, 146);  // row 2
    EXPECT_EQ(app->cursors.ammoCursor, 2u);
    EXPECT_EQ(app->campaign.wealth, wealth);
    EXPECT_EQ(app->campaign.ammoInHold, hold);
    // Still row 2, five pixels lower: what counts is the row, not the exact point.
    click(100, 151);
    EXPECT_LT(app->campaign.wealth, wealth);
    EXPECT_GT(app->campaign.ammoInHold[2], hold[2]);
    // The leaving entry is row 6 and needs no second click, although the highlight was on row 2.
    click(100, 178);
    EXPECT_EQ(app->cursors.ammoCursor, 6u);
    EXPECT_EQ(app->cursors.labCursor, 1u);
    EXPECT_EQ(app->screen, ScreenId::MechLabMenu);
}

TEST_F(MouseRoutingTest, ReviewListRowsOpenAWalkerOrLeave) {
    // A copy of the first walker makes two, so rows 0 and 1 are walkers and row 2 is the entry
    // that leaves.
    app->campaign.mechs.push_back(app->campaign.mechs.front());
    enter(ScreenId::MechReviewList);
    // The entry left over from an earlier visit must not carry over when another walker is opened,
    // so the cursor has to return to 0.
    app->cursors.statusCursor = 3;
    click(100, 75);
    EXPECT_EQ(app->screen, ScreenId::MechStatus);
    EXPECT_EQ(app->cursors.mechCursor, 1u);
    EXPECT_EQ(app->cursors.statusCursor, 0u);
    enter(ScreenId::MechReviewList);
    click(100, 80);
    EXPECT_EQ(app->screen, ScreenId::MechLabMenu);
    EXPECT_EQ(app->cursors.mechCursor, 2u);
}

// Cancelling puts the status cursor back on the entry that opened the prompt: 2 for reloading, 3
// for selling.
TEST_F(MouseRoutingTest, PromptCancelRowsReturnToTheirStatusEntry) {
    enter(ScreenId::MechReloadPrompt);
    click(80, 185);
    EXPECT_EQ(app->screen, ScreenId::MechStatus);
    EXPECT_EQ(app->cursors.reloadCursor, 1u);
    EXPECT_EQ(app->cursors.statusCursor, 2u);
    enter(ScreenId::MechSellOffer);
    click(80, 178);
    EXPECT_EQ(app->screen, ScreenId::MechStatus);
    EXPECT_EQ(app->cursors.sellCursor, 1u);
    EXPECT_EQ(app->cursors.statusCursor, 3u);
}

// Damaged systems form the list, so the row number counts damaged entries. One without a price
// keeps its row, yet a click on it leaves the highlight alone.
TEST_F(MouseRoutingTest, RepairRowsHighlightDamagedPricedItems) {
    MechRecord& mech = app->campaign.mechs.front();
    mech.systemLevels[0] = 1;  // engine
    mech.systemLevels[1] = 1;  // gyros
    mech.systemLevels[2] = 1;  // sensors, left without a price
    // Prices are looked up by item and then by chassis type, so they have to be set for the type
    // of this walker.
    app->repairPrices.itemPrices[0][mech.chassisType] = 40;
    app->repairPrices.itemPrices[1][mech.chassisType] = 40;
    app->cursors.mechCursor = 0;
    app->cursors.repairCursor = 0;
    enter(ScreenId::MechRepairStatus);
    click(100, 24);  // gyros, the second entry
    EXPECT_EQ(app->cursors.repairCursor, 1u);
    click(100, 30);  // sensors: no price, no highlight
    EXPECT_EQ(app->cursors.repairCursor, 1u);
    click(171, 18);  // beside the rows
    EXPECT_EQ(app->cursors.repairCursor, 1u);
    // Both edges of the first entry: x 170 is still inside, where x 171 missed, and y 23 is its
    // last line, since y 24 was the gyros.
    click(170, 23);
    EXPECT_EQ(app->cursors.repairCursor, 0u);
    click(100, 165);
    EXPECT_EQ(app->screen, ScreenId::MechStatus);
}

// Rows are 10 high from y 60 and the scroll is added to the row: y 159 with scroll 5 is 5 + 9 =
// 14. Directly below the last row drawn comes the entry that leaves, whose cursor is the number of
// listings, such as 3 at y 90 for three of them.
TEST_F(MouseRoutingTest, BuyListRowsFollowTheScroll) {
    struct Case {
        std::size_t listings;
        std::uint64_t scroll;
        std::int32_t y;
        std::uint32_t cursor;  // 99: untouched
    };
    const Case cases[] = {
        {3, 0, 60, 0},  {3, 0, 89, 2},    {3, 0, 90, 3},    {3, 0, 100, 99},  {3, 0, 59, 99},
        {15, 5, 60, 5}, {15, 5, 159, 14}, {15, 5, 160, 15}, {20, 2, 169, 12}, {20, 2, 180, 20},
    };
    app->campaign.marketStock = MarketStock{};  // an opened offer's page needs the market
    for (const Case& c : cases) {
        app->campaign.marketOffers.assign(c.listings, MarketOffer{});
        app->campaign.marketScroll = c.scroll;
        app->cursors.marketCursor = 99;
        // The handler is called directly, because a click on a listing opens its page, and
        // handleMouseClick would then route the next case to that page.
        app->handleBuyListClick(100, c.y);
        EXPECT_EQ(app->cursors.marketCursor, c.cursor) << c.listings << "," << c.scroll << "," << c.y;
    }
    // With no offers a notice box takes the place of the list. Only its own area leaves, and the
    // cursor is then 0, which is also the number of listings.
    app->campaign.marketOffers.clear();
    app->cursors.marketCursor = 99;
    app->handleBuyListClick(100, 60);  // above the notice box
    EXPECT_EQ(app->cursors.marketCursor, 99u);
    app->handleBuyListClick(60, 90);
    EXPECT_EQ(app->cursors.marketCursor, 0u);
    EXPECT_EQ(app->cursors.labCursor, 2u);
    EXPECT_EQ(app->screen, ScreenId::MechLabMenu);
}

// The cancel entry has the fixed cursor 12, and its area reaches further left than the x 120 used
// for a saved game.
TEST_F(MouseRoutingTest, RestoreRowsHighlightAndCancelIsRowTwelve) {
    enter(ScreenId::RestoreGameList);
    click(120, 80);
    EXPECT_EQ(app->cursors.restoreCursor, 3u);
    click(109, 80);
    EXPECT_EQ(app->cursors.restoreCursor, 3u);
    click(60, 170);
    EXPECT_EQ(app->cursors.restoreCursor, 12u);
}

// A slot without an engaged pilot cannot be selected, so crewMode stays 0.
TEST_F(MouseRoutingTest, CrewColumnsSelectEngagedSlotsAndTheExitLeaves) {
    enter(ScreenId::CrewMenu);
    app->campaign.pilots[1].engaged = false;
    click(120, 110);  // slot 1 has nobody
    EXPECT_EQ(app->cursors.crewMode, 0u);
    click(45, 106);
    EXPECT_EQ(app->cursors.crewMode, 1u);
    EXPECT_EQ(app->cursors.crewSlotCursor, 0u);
    // The exit point works in two steps: with a slot selected it goes back to mode 0 on the same
    // screen, and clicked again it leaves with the slot cursor on 4.
    click(10, 120);
    EXPECT_EQ(app->cursors.crewMode, 0u);
    EXPECT_EQ(app->screen, ScreenId::CrewMenu);
    click(10, 120);
    EXPECT_EQ(app->cursors.crewSlotCursor, 4u);
    EXPECT_EQ(app->screen, ScreenId::StatusMenu);
}

// A planet is hit when the point is at most 2 away both across and down. The search stops at the
// first hit in catalog order, even if a later planet is as near.
TEST_F(MouseRoutingTest, StarmapClickPicksTheFirstPlanetNearby) {
    app->planets = {planetAt(100, 100), planetAt(102, 101), planetAt(200, 50)};
    enter(ScreenId::Starmap);
    struct Case {
        std::int32_t x, y, cursor;
    };
    const Case cases[] = {
        {101, 100, 0},                               // both are near: catalog order wins
        {103, 101, 1},                               // 3 across from the first
        {200, 52, 2},  {198, 48, 2}, {200, 53, -1},  // 3 down is too far
        {197, 50, -1},
    };
    for (const Case& c : cases) {
        // The cursor is reset to -1 for each case, so a miss cannot pass on the planet picked
        // before it.
        app->cursors.starmapPlanetCursor = -1;
        click(c.x, c.y);
        EXPECT_EQ(app->cursors.starmapPlanetCursor, c.cursor) << c.x << "," << c.y;
    }
}

TEST_F(MouseRoutingTest, StarmapSearchBoxAndHouseList) {
    app->planets = {planetAt(100, 100), planetAt(150, 100)};
    enter(ScreenId::Starmap);
    // Index 7 lies past the two planets, so the cursor saved for the search is brought down to the
    // last index, 1. Opening the search also empties the old text.
    app->cursors.starmapPlanetCursor = 7;
    app->cursors.searchText = u"OLD";
    click(7, 5);
    EXPECT_TRUE(app->cursors.searchActive);
    EXPECT_EQ(app->cursors.searchSavedCursor, 1);
    EXPECT_TRUE(app->cursors.searchText.empty());
    click(125, 17);  // inside the box: nothing
    EXPECT_TRUE(app->cursors.searchActive);
    // The point is exactly on the second planet, so it shows that the click closing the search
    // goes no further.
    click(150, 100);  // outside: the search is applied, not a planet picked
    EXPECT_FALSE(app->cursors.searchActive);

    // starmapMode is 0 for the map, 1 for the houses and 2 for the destinations of the chosen
    // house.
    click(250, 165);
    EXPECT_EQ(app->cursors.starmapMode, 1u);
    click(130, 106);  // house row 2
    EXPECT_EQ(app->cursors.starmapMode, 2u);
    EXPECT_EQ(app->cursors.travelOptionCursor, 2u);
    // The mode is set back to the houses, because choosing a house has already moved on to the
    // destinations.
    app->cursors.starmapMode = 1;
    click(130, 130);  // row 5, DONE
    EXPECT_EQ(app->cursors.starmapMode, 0u);
    EXPECT_EQ(app->cursors.travelOptionCursor, 0u);
}

// The entry is column x 16 + row, with rows 8 high from y 55: (267, 63) is in the second column,
// row 1, so 16 + 1 = 17. The columns cover x 65 to 160 and 172 to 267, and a click in the gap
// between them misses.
TEST_F(MouseRoutingTest, DestinationColumnsHoldSixteenEntriesEach) {
    app->planets.assign(18, planetAt(10, 10));  // one house, one name: the list keeps catalog order
    enter(ScreenId::Starmap);
    struct Case {
        std::int32_t x, y;
        std::int32_t picked;  // -1: the list stays open
    };
    const Case cases[] = {
        {65, 55, 0},   {160, 79, 3},  {100, 182, 15},
        {172, 55, 16}, {267, 63, 17}, {172, 71, -1},  // entry 18, past the list
        {161, 60, -1}, {100, 54, -1}, {100, 183, -1},
    };
    for (const Case& c : cases) {
        app->cursors.starmapMode = 2;
        app->cursors.starmapPlanetCursor = -1;
        click(c.x, c.y);
        EXPECT_EQ(app->cursors.starmapPlanetCursor, c.picked) << c.x << "," << c.y;
        // Picking a destination closes the list and returns to the map; a miss leaves it open.
        EXPECT_EQ(app->cursors.starmapMode, c.picked < 0 ? 2u : 0u) << c.x << "," << c.y;
    }
    app->cursors.starmapMode = 2;
    click(51, 185);  // the back entry returns to the houses
    EXPECT_EQ(app->cursors.starmapMode, 1u);
}

// The battle is not live here, so the screen offers its result options. At y 125, x 81 is beside
// the second option and x 237 still on it.
TEST_F(MouseRoutingTest, BattleResultOptionsOnlyOffTheBattle) {
    enter(ScreenId::MissionBattleStub);
    click(100, 100);
    EXPECT_EQ(app->cursors.stubCursor, 1u);
    click(81, 125);
    EXPECT_EQ(app->cursors.stubCursor, 1u);
    click(237, 125);
    EXPECT_EQ(app->cursors.stubCursor, 2u);
    click(100, 90);
    EXPECT_EQ(app->cursors.stubCursor, 2u);
}

// CommanderDied takes clicks on its entries alone, with x 94 as the last column of QUIT. After a
// victory even a click in the corner leads on to the main menu.
TEST_F(MouseRoutingTest, DebriefAfterTheCommanderDiedOnlyTakesItsTwoEntries) {
    app->battle.debriefKind = DebriefKind::CommanderDied;
    enter(ScreenId::MissionDebrief);
    click(100, 50);
    EXPECT_EQ(app->screen, ScreenId::MissionDebrief);
    click(95, 112);  // past QUIT
    EXPECT_FALSE(app->cursors.debriefQuitSelected);
    click(94, 112);
    EXPECT_TRUE(app->cursors.debriefQuitSelected);
    app->battle.debriefKind = DebriefKind::Victory;
    click(0, 0);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

}  // namespace
