// The main menu, the status menu and NewsNet of a campaign on the synthetic folder, through keys and
// clicks. The golden frames were recorded from this code's own output (QZ_UPDATE_GOLDEN=1) after
// being checked by eye against the drawing rules; the other assertions check the rules.
#include <gtest/gtest.h>

#include <optional>

#include "campaign/news_net.h"
#include "tests/screens/frames/campaign_screens_app.h"

namespace {

namespace key = platform::key;

class HubScreens : public CampaignScreensApp {
  protected:
    HubScreens() {
        app->campaign.currentPlanet = kOfficePlanet;
        enter(ScreenId::MainMenu);
    }
    // A click inside main-menu button b.
    void clickButton(std::uint32_t b) {
        const std::int32_t x = b < 3 ? 30 : 262;
        const std::int32_t y = b % 3 == 0 ? 60 : (b % 3 == 1 ? 110 : 160);
        click(x, y);
    }
};

TEST_F(HubScreens, EachButtonLeadsToItsScreen) {
    struct Case {
        std::uint32_t button;
        ScreenId screen;
        std::int32_t halfDays;  // the time the visit costs
    };
    const Case cases[] = {
        {0, ScreenId::StatusMenu, 0}, {1, ScreenId::MechLabMenu, 0}, {2, ScreenId::ContractMenu, 1},
        {3, ScreenId::Starmap, 0},    {4, ScreenId::BarMenu, 0},     {5, ScreenId::SystemMenu, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        for (bool byKey : {false, true}) {
            enter(ScreenId::MainMenu);
            app->cursors.statusMenuCursor = 2;
            app->cursors.contractMenuCursor = 1;
            app->cursors.systemMenuCursor = 1;
            const std::int32_t halfDay = app->campaign.date.halfDay;
            if (byKey) {
                app->cursors.mainMenuCursor = c.button;
                press(key::Return);
            } else {
                clickButton(c.button);
            }
            EXPECT_EQ(app->screen, c.screen);
            EXPECT_EQ((app->campaign.date.halfDay - halfDay + 60) % 60, c.halfDays);
        }
    }
    EXPECT_EQ(app->cursors.systemMenuCursor, 0u);
    enter(ScreenId::MainMenu);
    clickButton(0);
    EXPECT_EQ(app->cursors.statusMenuCursor, 0u);
}

TEST_F(HubScreens, AnAcceptedContractLeavesTheLeftColumnAndStartsTheMission) {
    const FrameBuffer open = render();
    app->campaign.contractAccepted = true;
    const FrameBuffer accepted = render();
    EXPECT_TRUE(testsupport::matchesGoldenPng(accepted, golden("main_menu_contract")));
    // The right column is gone; the left column's third picture changes.
    EXPECT_NE(differingRows(open, accepted).first, -1);
    for (std::uint32_t b : {3u, 4u, 5u}) {
        clickButton(b);
        EXPECT_EQ(app->screen, ScreenId::MainMenu) << b;
    }
    // Button 2 starts the accepted contract's mission: this seed's lance goes on to a battle.
    const CampaignDate date = app->campaign.date;
    clickButton(2);
    EXPECT_EQ(app->screen, ScreenId::TravelAnimation);
    EXPECT_TRUE(app->battle.pending);
    EXPECT_EQ(app->campaign.date, date);  // the mission's start spends no time here
}

TEST_F(HubScreens, AClosedOfficeIsNeitherDrawnNorUsable) {
    const FrameBuffer open = render();
    app->planets[kOfficePlanet].serviceFlag = 0;
    const FrameBuffer closed = render();
    const auto [first, last] = differingRows(open, closed);
    EXPECT_GE(first, 156);
    EXPECT_LE(last, 199);
    const CampaignDate date = app->campaign.date;
    clickButton(2);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_EQ(app->campaign.date, date);
}

TEST_F(HubScreens, TheStatusMenuShowsTheCommanderAndCorrectsTheAttitudes) {
    HouseStanding& standing = app->campaign.houseStanding;
    standing.positive = {10, 9, 0, 0, 3};
    standing.negative = {0, 0, 1, 0, 3};
    standing.attitude = {0, 0, 0, 7, 7};  // out of date
    app->campaign.wealth = 12345678;
    app->campaign.reputationRating = 2;
    clickButton(0);
    ASSERT_EQ(app->screen, ScreenId::StatusMenu);
    press(key::Down);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("status_menu")));
    EXPECT_EQ(standing.attitude, (std::array<std::int32_t, 5>{10, 9, -1, 0, 0}));

    struct Case {
        std::uint32_t row;
        ScreenId screen;
    };
    for (const Case& c : {Case{0, ScreenId::CrewMenu}, Case{2, ScreenId::MainMenu}}) {
        enter(ScreenId::StatusMenu);
        app->cursors.statusMenuCursor = c.row;
        press(key::Return);
        EXPECT_EQ(app->screen, c.screen) << c.row;
    }
}

TEST_F(HubScreens, NewsNetPagesThroughTheArticlesOfTheDate) {
    enter(ScreenId::StatusMenu);
    app->cursors.statusMenuCursor = 1;
    app->campaign.availableNews.clear();
    const std::int32_t halfDay = app->campaign.date.halfDay;
    press(key::Return);
    ASSERT_EQ(app->screen, ScreenId::NewsNet);
    EXPECT_EQ(app->campaign.date.halfDay, halfDay + 1);
    const std::vector<std::uint64_t> news = app->campaign.availableNews;  // built by the press
    ASSERT_GE(news.size(), 2u);
    auto flagOf = [](std::uint64_t article) { return newsFlagSetWhenRead(article).value_or(0); };
    ASSERT_NE(flagOf(news[0]), 0u);
    EXPECT_EQ(app->campaign.storyFlags[flagOf(news[0])], 1);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("news_first")));

    // NEXT by a click, then by the key on the cursor it left there.
    ASSERT_NE(flagOf(news[1]), 0u);
    EXPECT_EQ(app->campaign.storyFlags[flagOf(news[1])], 0);
    click(150, 185);
    EXPECT_EQ(app->cursors.newsCursor, 1u);
    EXPECT_EQ(app->cursors.news, (NewsPosition{1, false, 0}));
    EXPECT_EQ(app->campaign.storyFlags[flagOf(news[1])], 1);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("news_second")));

    for (std::size_t i = 2; i < news.size(); ++i)
        press(key::Return);
    EXPECT_EQ(app->cursors.news.index, static_cast<std::int64_t>(news.size() - 1));
    press(key::Return);
    EXPECT_EQ(app->cursors.news, (NewsPosition{static_cast<std::int64_t>(news.size() - 1), true, 1}));
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("news_end")));

    // Without the company's line the end of the list says so itself, centred in the panel.
    app->companyLines.clear();
    render();
    std::int32_t left = FrameBuffer::width;
    std::int32_t right = -1;
    for (std::int32_t y = 99; y < 105; ++y) {
        for (std::int32_t x = 29; x < 291; ++x) {
            if (app->frame.at(x, y) == color(2)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    const std::int32_t start = 29 + (262 - 6 * 26) / 2;  // "NO OTHER MESSAGES ON FILE!"
    EXPECT_GE(left, start);
    EXPECT_LT(right, start + 6 * 26);
    EXPECT_GT(right - left, 6 * 20);

    // PREVIOUS comes back to the last article; DONE returns to the status menu.
    click(60, 185);
    EXPECT_EQ(app->cursors.news, (NewsPosition{static_cast<std::int64_t>(news.size() - 1), false, 0}));
    press(key::Tab);
    press(key::Tab);
    EXPECT_EQ(app->cursors.newsCursor, 2u);
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::StatusMenu);
}

TEST_F(HubScreens, PreviousOnTheFirstArticleShowsTheEndOfTheList) {
    enter(ScreenId::StatusMenu);
    app->cursors.statusMenuCursor = 1;
    press(key::Return);
    const FrameBuffer first = render();
    click(60, 185);
    EXPECT_EQ(app->cursors.news, (NewsPosition{0, true, -1}));
    click(150, 185);
    EXPECT_EQ(app->cursors.news, (NewsPosition{0, false, 0}));
    app->cursors.newsCursor = 0;
    EXPECT_EQ(differingRows(first, render()).first, -1);
}

}  // namespace
