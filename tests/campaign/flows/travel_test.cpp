/*
 * Checks what the app answers about the current planet, how planets are found by name and given
 * pictures, and how a journey is planned and completed. Planning stores destination, time and cost
 * and shows a preview; completing charges the cost, moves the date and the unit, and starts a new
 * visit. The stored planet index may lie outside the catalog: the queries clamp it for reading and
 * leave the stored value as it is.
 */
#include <gtest/gtest.h>

#include "campaign/planets.h"
#include "campaign/travel_rules.h"
#include "tests/campaign/flows/campaign_flow_fixture.h"

namespace {

// The tier follows from the class in groups of three: class 1 gives 1, class 5 gives 4 / 3 + 1 =
// 2, and class 12 gives 11 / 3 + 1 = 4. Fields without a parameter keep their defaults.
PlanetRecord planet(std::uint16_t id, std::uint8_t code, std::uint8_t house, std::uint8_t planetClass,
                    std::string name) {
    PlanetRecord record;
    record.id = id;
    record.code = code;
    record.house = house;
    record.planetClass = planetClass;
    record.tier = static_cast<std::uint8_t>((planetClass - 1) / 3 + 1);
    record.name = std::move(name);
    return record;
}

// With an empty catalog the stored index 7 plays no part: the queries return constants, and a
// lookup by name reports -1.
TEST_F(CampaignAppTest, WithoutPlanetsEveryQuestionHasItsFixedAnswer) {
    app->planets.clear();
    app->campaign.currentPlanet = 7;
    EXPECT_EQ(app->currentPlanetHouse(), 0);
    EXPECT_EQ(app->currentPlanetTier(), 1);
    EXPECT_EQ(app->currentPlanetClimate(), 0);
    EXPECT_TRUE(app->currentPlanetFlag());
    EXPECT_EQ(app->currentPlanetNameBytes(), kDefaultPlanetName);
    EXPECT_EQ(app->currentPlanetName(), widenBytes(kDefaultPlanetName));
    EXPECT_TRUE(app->isCurrentPlanetNamed(kDefaultPlanetName));
    EXPECT_EQ(app->planetIndexByName(u"PLANET 1"), -1);
}

TEST_F(CampaignAppTest, StoredIndicesAreReadClampedAndPlanetsAnswerFromTheirRecord) {
    app->planets = {planet(1, 1, 0, 1, "ALPHA"), planet(2, 2, 7, 5, "BETA"), planet(3, 3, 2, 12, "GAMMA")};
    app->planets[1].serviceFlag = 0;
    struct Case {
        std::int32_t stored;
        std::int32_t house, climate, tier;
        bool flag;
        const char* name;
    };
    // Index -5 reads as the first planet and 200 as the last. The climate is the place within a
    // tier's three classes: class 5 is the second of its three and gives 1, class 12 the third and
    // gives 2.
    const Case cases[] = {{-5, 0, 0, 1, false, "ALPHA"},
                          {1, 4, 1, 2, false, "BETA"},  // house 7 reads as 4
                          {200, 2, 2, 4, false, "GAMMA"}};
    for (const Case& c : cases) {
        app->campaign.currentPlanet = c.stored;
        EXPECT_EQ(app->currentPlanetHouse(), c.house) << c.stored;
        EXPECT_EQ(app->currentPlanetClimate(), c.climate) << c.stored;
        EXPECT_EQ(app->currentPlanetTier(), c.tier) << c.stored;
        EXPECT_EQ(app->currentPlanetFlag(), c.flag) << c.stored;
        EXPECT_TRUE(app->isCurrentPlanetNamed(c.name)) << c.stored;
        EXPECT_EQ(app->campaign.currentPlanet, c.stored);
    }
    app->planets[2].serviceFlag = 1;
    EXPECT_TRUE(app->currentPlanetFlag());
}

// The key lookup ignores case and extra spaces and returns the first match, so the double-spaced
// name at index 1 wins over the one at 2. A blank name matches nothing. The exact lookup answers 0
// on failure, which cannot be told apart from a hit on planet 0.
TEST(PlanetLookupTest, NamesMatchThroughTheirKeyAndTheExactNameFallsBackToZero) {
    const std::vector<PlanetRecord> planets = {planet(1, 1, 0, 1, "ALPHA"), planet(2, 2, 0, 1, "NEW  HOPE"),
                                               planet(3, 3, 0, 1, "NEW HOPE")};
    EXPECT_EQ(planetIndexByName(planets, u"  new hope "), 1);
    EXPECT_EQ(planetIndexByName(planets, u"   "), -1);
    EXPECT_EQ(planetIndexByName(planets, u""), -1);
    EXPECT_EQ(planetIndexByName(planets, u"OMEGA"), -1);
    EXPECT_EQ(planetIndexByExactName(planets, "NEW HOPE"), 2);
    EXPECT_EQ(planetIndexByExactName(planets, "new hope"), 0);
}

// In these cases the pictures of house 1 begin at 5, of house 2 at 10 and of house 3 at 15. The
// place in the vector does not count: D is listed first but has the highest id, so it gets 18.
TEST(PlanetLookupTest, HousePicturesCountEarlierPlanetsByIdThenCode) {
    // House 3 owns pictures 15..19; the third of its planets in (id, code) order gets 17.
    std::vector<PlanetRecord> planets = {planet(9, 4, 3, 1, "D"), planet(2, 8, 3, 1, "A"),
                                         planet(5, 2, 1, 1, "X"), planet(2, 9, 3, 1, "B"),
                                         planet(7, 1, 3, 1, "C")};
    EXPECT_EQ(planetPictureIndex(planets, 1), 15);
    EXPECT_EQ(planetPictureIndex(planets, 3), 16);
    EXPECT_EQ(planetPictureIndex(planets, 4), 17);
    EXPECT_EQ(planetPictureIndex(planets, 0), 18);
    EXPECT_EQ(planetPictureIndex(planets, 2), 5);
    // House 2 owns only four pictures, so its fifth planet wraps to the first.
    std::vector<PlanetRecord> house2;
    for (std::uint16_t id = 1; id <= 5; ++id)
        house2.push_back(planet(id, 1, 2, 1, "P"));
    // Four earlier planets over four pictures leave a remainder of 0, so the result is 10 + 0.
    EXPECT_EQ(planetPictureIndex(house2, 4), 10);
}

// Puts the unit on planet 0 and the map cursor on planet 1, so planTravel() has a valid journey
// straight away.
class TravelTest : public CampaignFlowTest {
  protected:
    // Planets 27 map units apart along x: a journey of 3 days.
    void SetUp() override {
        testsupport::loadCampaignData(*app, testsupport::newCampaignImage());
        app->planets[0].mapY = app->planets[1].mapY = 0;
        app->planets[0].mapX = 10;
        app->planets[0].durationByte = 2;
        app->planets[1].mapX = 37;
        app->planets[1].durationByte = 4;
        // The times and costs expected below rest on these 3 days, so a wrong distance stops the
        // test during set-up.
        ASSERT_EQ(travelDays(app->mainImage, app->planets[0], app->planets[1]), 3);
        app->campaign.currentPlanet = 0;
        app->cursors.starmapPlanetCursor = 1;
    }
};

TEST_F(TravelTest, PlanningGivesTheTimeCostAndLogLine) {
    app->campaign.mechs = {makeMechFromChassis(2, 0), makeMechFromChassis(3, -1), makeMechFromChassis(4, -1)};
    app->planTravel();
    EXPECT_EQ(app->campaign.travelDestination, 1);
    EXPECT_EQ(app->campaign.plannedTravelTime, 40);  // (2 + 4 + 21) x 2 - 14 half-days
    EXPECT_EQ(app->campaign.plannedTravelCost, 285000u);
    EXPECT_EQ(app->screen, ScreenId::TravelRoutePreview);
    EXPECT_TRUE(
        testsupport::loggedLine(*app, u"Travel planned: PLANET 1 -> PLANET 2, days=40, cost=285,000"));

    // Without walkers two engaged pilots pay 2,500 a day each.
    app->campaign.mechs.clear();
    app->campaign.pilots[1].engaged = true;
    app->planTravel();
    EXPECT_EQ(app->campaign.plannedTravelCost, 15000u);
}

TEST_F(TravelTest, PlanningTheCurrentPlanetChangesNothing) {
    // These three values would be overwritten if planTravel() did not stop early.
    app->campaign.travelDestination = 1;
    app->campaign.plannedTravelCost = 5;
    app->campaign.plannedTravelTime = 6;
    app->cursors.starmapPlanetCursor = -3;  // read as planet 0, the current one
    app->setScreen(ScreenId::Starmap, true);
    app->planTravel();
    EXPECT_EQ(app->campaign.travelDestination, 1);
    EXPECT_EQ(app->campaign.plannedTravelCost, 5u);
    EXPECT_EQ(app->campaign.plannedTravelTime, 6);
    EXPECT_EQ(app->screen, ScreenId::Starmap);
}

TEST_F(TravelTest, CompletingMovesTheUnitChargesTheCostAndCountsTheVisit) {
    struct Case {
        std::uint64_t wealth;
        std::uint64_t cost;
        std::uint64_t left;
        const char16_t* shown;
    };
    // In the first case the cost exceeds the money. Wealth is unsigned, so a plain subtraction
    // would wrap; it has to stop at 0 instead. The fields are set again in each round because
    // completing a journey changes them.
    for (const Case& c : {Case{100000, 285000, 0, u"0"}, Case{285000, 285000, 0, u"0"},
                          Case{300000, 285000, 15000, u"15,000"}}) {
        app->campaign.currentPlanet = 0;
        app->campaign.travelDestination = 1;
        app->campaign.visitCounter = 4;
        app->campaign.contractVisits.setVisitKey(4);
        app->campaign.contractVisits.completed = {2};
        // Half-day 50 plus 40 is 90, which passes the 60 half-days of the month and leaves 30 in
        // the next. Months count from 0, so month 2 is logged as MARCH.
        app->campaign.date = CampaignDate{3025, 1, 50, 0, 26};
        app->campaign.wealth = c.wealth;
        app->campaign.plannedTravelCost = c.cost;
        app->campaign.plannedTravelTime = 40;

        app->completeTravel();
        EXPECT_EQ(app->campaign.wealth, c.left);
        EXPECT_EQ(app->campaign.currentPlanet, 1);
        EXPECT_EQ(app->cursors.starmapPlanetCursor, 1);
        EXPECT_EQ(app->campaign.visitCounter, 5);
        EXPECT_EQ(app->visitKey, 5);
        // Completed contracts belong to one visit, so the list empties when the visit key goes
        // from 4 to 5.
        EXPECT_TRUE(app->campaign.contractVisits.completed.empty());
        EXPECT_EQ(app->campaign.date.month, 2);
        EXPECT_EQ(app->campaign.date.halfDay, 30);
        EXPECT_EQ(app->campaign.plannedTravelCost, 0u);
        EXPECT_EQ(app->campaign.plannedTravelTime, 0);
        EXPECT_TRUE(testsupport::loggedLine(*app, u"Travel completed. Planet: PLANET 2, wealth=" +
                                                      WideString(c.shown) + u", date=MARCH, 3025"))
            << c.wealth;
    }
}

}  // namespace
