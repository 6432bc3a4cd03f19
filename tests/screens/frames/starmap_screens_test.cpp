// The starmap, its houses and planet lists, the search box and the journey of a campaign on the
// synthetic folder (145 planets, houses 0..4 in turn, named "PLANET 1" ...), through keys and
// clicks. The golden frames were recorded from this code's own output (QZ_UPDATE_GOLDEN=1) after
// being checked by eye against the drawing rules; the other assertions check the rules.
#include <gtest/gtest.h>

#include "gamedata/byte_strings.h"
#include "tests/screens/frames/campaign_screens_app.h"

namespace {

namespace key = platform::key;

constexpr std::int32_t kHere = kOfficePlanet;  // at (221, 61)
constexpr std::int32_t kThere = 3;             // at (159, 87)

class StarmapScreens : public CampaignScreensApp {
  protected:
    StarmapScreens() {
        app->campaign.currentPlanet = kHere;
        app->cursors.starmapPlanetCursor = kHere;
        enter(ScreenId::MainMenu);
        click(262, 60);
    }
    void typeText(const std::string& text) {
        for (char c : text)
            type(static_cast<unsigned char>(c));
    }
};

TEST_F(StarmapScreens, TheButtonsByKeysAndClicks) {
    ASSERT_EQ(app->screen, ScreenId::Starmap);
    EXPECT_EQ(app->cursors.starmapButtonCursor, -1);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("starmap")));
    struct Step {
        std::uint32_t key;
        std::int32_t button;
    };
    const Step steps[] = {{key::Tab, 0},  {key::Right, 1}, {key::Down, 2}, {key::Tab, 0},
                          {key::Left, 2}, {key::Up, 1},    {key::Up, 0}};
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(app->cursors.starmapButtonCursor, s.button) << s.key;
    }
    // TRAVEL to the planet the unit is on does nothing.
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::Starmap);
    click(250, 150);
    EXPECT_EQ(app->screen, ScreenId::Starmap);
    // PLANETS opens the houses list, CANCEL and the right button go back to the hub.
    app->cursors.starmapButtonCursor = 1;
    press(key::Space);
    EXPECT_EQ(app->cursors.starmapMode, 1);
    press(key::Escape);
    EXPECT_EQ(app->cursors.starmapMode, 0);
    click(250, 185);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    enter(ScreenId::Starmap);
    rightClick(10, 100);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    enter(ScreenId::Starmap);
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

TEST_F(StarmapScreens, AClickNearAPlanetSelectsIt) {
    struct Case {
        std::int32_t x, y, selected;
    };
    const Case cases[] = {{161, 89, kThere}, {157, 85, kThere}, {162, 87, kHere}, {159, 90, kHere}};
    for (const Case& c : cases) {
        app->cursors.starmapPlanetCursor = kHere;
        click(c.x, c.y);
        EXPECT_EQ(app->cursors.starmapPlanetCursor, c.selected) << c.x << "," << c.y;
    }
}

TEST_F(StarmapScreens, TheSearchBoxFindsAPlanetByName) {
    click(20, 10);
    ASSERT_TRUE(app->cursors.searchActive);
    EXPECT_EQ(app->cursors.starmapButtonCursor, -1);
    typeText("planet 4");
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("starmap_search")));
    // The caret blinks every 300 ms.
    const FrameBuffer caretOn = app->frame;
    host.now = app->screenEnteredAt + 300;
    const auto [first, last] = differingRows(caretOn, render());
    EXPECT_EQ(first, 7);
    EXPECT_EQ(last, 11);
    press(key::Return);
    EXPECT_FALSE(app->cursors.searchActive);
    EXPECT_EQ(app->cursors.starmapPlanetCursor, kThere);

    // Esc closes the box and keeps the selection it was opened with; so does a name not found.
    click(20, 10);
    typeText("planet 1");
    press(key::Escape);
    EXPECT_FALSE(app->cursors.searchActive);
    EXPECT_EQ(app->screen, ScreenId::Starmap);
    EXPECT_EQ(app->cursors.starmapPlanetCursor, kThere);
    click(20, 10);
    typeText("nowhere");
    press(key::Back);
    click(200, 100);  // outside the box: the search runs
    EXPECT_FALSE(app->cursors.searchActive);
    EXPECT_EQ(app->cursors.starmapPlanetCursor, kThere);
    click(20, 10);
    typeText("PLANET 10");
    click(200, 100);
    EXPECT_EQ(app->cursors.starmapPlanetCursor, kHere);
}

TEST_F(StarmapScreens, TheHousesAndTheirPlanetLists) {
    click(250, 168);
    ASSERT_EQ(app->cursors.starmapMode, 1);
    press(key::Down);
    press(key::Up);
    press(key::Right);
    EXPECT_EQ(app->cursors.travelOptionCursor, 1u);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("starmap_houses")));
    for (int i = 0; i < 5; ++i)
        press(key::Tab);
    EXPECT_EQ(app->cursors.travelOptionCursor, 0u);  // six rows, DONE the last
    press(key::Return);
    ASSERT_EQ(app->cursors.starmapMode, 2);
    EXPECT_EQ(app->cursors.destinationCursor, 0u);

    // House 0 holds every fifth planet: "PLANET 1", "PLANET 101", "PLANET 106", ... in byte order.
    const std::vector<std::int32_t> list = app->housePlanetIndices();
    ASSERT_EQ(list.size(), 29u);
    EXPECT_EQ(app->planets[static_cast<std::size_t>(list[0])].name, "PLANET 1");
    EXPECT_EQ(app->planets[static_cast<std::size_t>(list[1])].name, "PLANET 101");
    press(key::Down);
    press(key::Right);
    EXPECT_EQ(app->cursors.destinationCursor, 17u);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("starmap_house_planets")));
    press(key::Right);  // no third column
    EXPECT_EQ(app->cursors.destinationCursor, 17u);
    press(key::Left);
    EXPECT_EQ(app->cursors.destinationCursor, 1u);
    press(key::Up);
    press(key::Up);
    EXPECT_EQ(app->cursors.destinationCursor, 29u);  // CANCEL, then the wrap
    press(key::Return);
    EXPECT_EQ(app->cursors.starmapMode, 1);
    EXPECT_EQ(app->cursors.travelOptionCursor, 0u);

    // A click on a planet row selects that planet and closes the lists.
    press(key::Return);
    click(180, 55 + 8 * 2);
    EXPECT_EQ(app->cursors.starmapMode, 0);
    EXPECT_EQ(app->cursors.starmapPlanetCursor, list[18]);
    click(250, 168);
    click(150, 130);  // DONE
    EXPECT_EQ(app->cursors.starmapMode, 0);
}

TEST_F(StarmapScreens, AHouseOfFortyPlanetsListsThirtyTwo) {
    for (std::size_t i = 0; i < app->planets.size(); ++i)
        app->planets[i].house = i < 40 ? 0 : 1 + i % 4;
    app->planets[0].name = "ABC";
    app->planets[1].name = "AB";
    app->planets[2].name = "ZB";
    app->planets[3].name = "ZA";
    app->cursors.starmapMode = 1;
    press(key::Return);
    ASSERT_EQ(app->cursors.starmapMode, 2);
    const std::vector<std::int32_t> list = app->housePlanetIndices();
    ASSERT_EQ(list.size(), 40u);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 0);
    EXPECT_EQ(list[38], 3);
    EXPECT_EQ(list[39], 2);
    app->cursors.destinationCursor = 3;
    press(key::Right);
    EXPECT_EQ(app->cursors.destinationCursor, 19u);
    const FrameBuffer shown = render();
    app->cursors.destinationCursor = 35;  // past the drawn rows: nothing highlighted, not even CANCEL
    const FrameBuffer beyond = render();
    EXPECT_FALSE(shows(beyond, 51, 31, 218, 165, 14));
    EXPECT_TRUE(shows(shown, 172, 55 + 8 * 3, 96, 8, 14));
    app->cursors.destinationCursor = 40;
    EXPECT_TRUE(shows(render(), 142, 185, 36, 7, 14));
    click(150, 188);
    EXPECT_EQ(app->cursors.starmapMode, 1);
}

TEST_F(StarmapScreens, TheJourneyFromTheRouteToTheArrival) {
    click(160, 88);
    ASSERT_EQ(app->cursors.starmapPlanetCursor, kThere);
    const std::uint64_t wealth = app->campaign.wealth;
    click(250, 150);
    ASSERT_EQ(app->screen, ScreenId::TravelRoutePreview);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("travel_route")));
    press(key::Escape);
    click(250, 185);
    EXPECT_EQ(app->screen, ScreenId::TravelRoutePreview);  // neither leaves the journey
    tickAt(1001);
    ASSERT_EQ(app->screen, ScreenId::TravelAnimation);

    struct Frame {
        std::uint32_t elapsed;
        const char* golden;  // empty: compared with the frame before
        bool sameAsBefore;
    };
    const Frame frames[] = {
        {0, "travel_start", false}, {999, "", true},   {1000, "travel_frame1", false}, {1119, "", true},
        {1120, "", false},          {1240, "", false}, {2560, "travel_frame6", false}, {3600, "", true},
    };
    FrameBuffer before;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.elapsed);
        host.now = app->screenEnteredAt + f.elapsed;
        const FrameBuffer frame = render();
        if (*f.golden != 0) {
            EXPECT_TRUE(testsupport::matchesGoldenPng(frame, golden(f.golden)));
        }
        if (f.elapsed > 0) {
            EXPECT_EQ(differingRows(before, frame).first == -1, f.sameAsBefore);
        }
        before = frame;
    }
    // Frames 1, 2, 1: the third frame is the first one again.
    host.now = app->screenEnteredAt + 1240;
    const FrameBuffer third = render();
    host.now = app->screenEnteredAt + 1000;
    EXPECT_EQ(differingRows(third, render()).first, -1);

    tickAt(3679);
    EXPECT_EQ(app->screen, ScreenId::TravelAnimation);
    tickAt(3680);
    EXPECT_EQ(app->campaign.currentPlanet, kThere);
    EXPECT_LT(app->campaign.wealth, wealth);
    EXPECT_NE(app->screen, ScreenId::TravelAnimation);
}

TEST_F(StarmapScreens, WithoutPlanetsOnlyTheMapAndANotice) {
    app->planets.clear();
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("starmap_no_planets")));
    click(20, 10);
    EXPECT_FALSE(app->cursors.searchActive);
    press(key::Tab);
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::Starmap);
}

// A save whose main image lacks the travel table fails the starmap's drawing where it reads the
// journey's days; the window's dispatch turns that into the status line and the main menu, and
// the campaign is as it was.
TEST_F(StarmapScreens, AMissingTravelTableWhileDrawingLeavesForTheMainMenu) {
    app->window = host.createMainWindow(kWindowClassName, kWindowTitle, 320, 200, app.get());
    app->cursors.starmapPlanetCursor = kThere;
    const Campaign before = app->campaign;
    app->mainImage = ByteImage{};
    host.sendTimer();
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_EQ(app->statusLine.rfind(u"Screen action failed: ", 0), 0u);
    EXPECT_TRUE(logHas(u"Screen action failed on Starmap: "));
    EXPECT_EQ(app->campaign, before);
}

}  // namespace
