/*
 * Story location names come from the campaign's cache or, when an entry is empty, from a list of
 * candidate planets picked by an index worked out from the current planet and the date. The first
 * tests check the index and the candidate lists on their own; the later ones go through the App,
 * where a name once picked goes into the cache and later moves don't change it. Unknown values in
 * StoryValues give empty names instead of errors, while location and planet numbers out of range
 * throw. StoryTest fills the cache during set-up, so tests of the fallback must clear it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/story_location_names.h"
#include "campaign/story_locations.h"
#include "tests/campaign/story/story_fixture.h"

namespace {

CampaignDate dateOf(std::int32_t year, std::int32_t month, std::int32_t halfDay) {
    CampaignDate date;
    date.year = year;
    date.month = month;
    date.halfDay = halfDay;
    return date;
}

TEST(StoryLocationNames, FallbackIndexesMixThePlanetAndTheDate) {
    const StoryValues values = testsupport::syntheticStoryValues();
    struct Case {
        std::size_t location;
        std::int32_t planet;
        CampaignDate date;
        std::size_t index;
    };
    // Worked by hand from the rules with the synthetic constants 0x71C3A9E5, 0x4B8D2F17, 0x9E05C6B3.
    const Case cases[] = {
        {1, 2, dateOf(3025, 4, 3), 0},
        {3, 2, dateOf(3025, 4, 3), 0},
        {5, 2, dateOf(3025, 4, 3), 1},
        {1, 0, dateOf(3024, 0, 0), 2},
        {3, 0, dateOf(3024, 0, 0), 1},
        {5, 144, dateOf(3029, 11, 59), 2},
        {1, 7, dateOf(3027, 5, 20), 1},
        {5, 7, dateOf(3027, 5, 20), 0},
        {1, -9, dateOf(3024, 0, 0), 2},  // a negative index counts as 0
        // Location 4 takes p - 1, all ones for p = 0; location 2 takes -p.
        {4, 0, dateOf(3024, 0, 0), 3},
        {4, 1, dateOf(3024, 0, 0), 0},
        {4, 6, dateOf(3024, 0, 0), 1},
        {2, 6, dateOf(3024, 0, 0), 2},
        {2, 0, dateOf(3024, 0, 0), 0},
        {2, 0, dateOf(3024, 1, 0), 3},
    };
    // For location 2, planet 6 gives -6, and -6 modulo 4 is 2, the third of four candidates; for
    // location 4, planet 6 gives 5, and 5 modulo 4 is 1.
    for (const Case& c : cases) {
        EXPECT_EQ(storyLocationFallbackIndex(c.location, c.planet, c.date, values), c.index)
            << c.location << " " << c.planet;
    }
    // Location 3 needs its constant and has no index without it, while location 4 needs none:
    // planet 2 gives 2 - 1 = 1.
    EXPECT_EQ(storyLocationFallbackIndex(3, 2, dateOf(3025, 4, 3), StoryValues{}), std::nullopt);
    EXPECT_EQ(storyLocationFallbackIndex(4, 2, dateOf(3025, 4, 3), StoryValues{}), 1u);
    EXPECT_THROW(storyLocationFallbackIndex(6, 0, CampaignDate{}, values), std::out_of_range);
}

class StoryLocationTest : public StoryTest {};

TEST_F(StoryLocationTest, TheFallbackListsAreTheCatalogNamesOfTheCandidates) {
    const std::vector<std::string> expected[] = {
        {"PLANET 21", "PLANET 22", "PLANET 23"}, {"PLANET 31", "PLANET 32", "PLANET 33", "PLANET 34"},
        {"PLANET 41", "PLANET 42", "PLANET 43"}, {"PLANET 51", "PLANET 52", "PLANET 53", "PLANET 54"},
        {"PLANET 61", "PLANET 62", "PLANET 63"},
    };
    for (std::size_t location = 1; location <= 5; ++location)
        EXPECT_EQ(storyLocationCandidateNames(app->mainImage, app->planets, location),
                  expected[location - 1]);
    // A short image or an id outside the catalog leaves an empty name in its place.
    EXPECT_EQ(storyLocationCandidateNames(ByteImage{}, app->planets, 2), (std::vector<std::string>(4)));
    ByteImage image = app->mainImage;
    // List entries are one-byte ids, so offset 1 is the second candidate; 200 is not in the
    // catalog, and the gap keeps PLANET 23 at index 2.
    image[dataSegmentOffset(kStoryLocationListOffsets[0]) + 1] = 200;
    EXPECT_EQ(storyLocationCandidateNames(image, app->planets, 1),
              (std::vector<std::string>{"PLANET 21", "", "PLANET 23"}));
}

TEST_F(StoryLocationTest, AnEmptyCacheTakesTheFallbackAndKeepsIt) {
    app->campaign.storyLocationNames.fill(u"");
    goTo(7);  // catalog index 6
    app->campaign.date = dateOf(3024, 0, 0);
    EXPECT_EQ(app->storyLocation4Name(), u"PLANET 52");  // index 1
    EXPECT_EQ(app->storyLocation2Name(), u"PLANET 33");  // index 2
    EXPECT_EQ(app->campaign.storyLocationNames[4], u"PLANET 52");

    app->campaign.date = dateOf(3026, 7, 31);
    goTo(90);
    EXPECT_EQ(app->storyLocation4Name(), u"PLANET 52");
    EXPECT_EQ(app->storyLocation2Name(), u"PLANET 33");

    // The same planet and date always give the same name.
    app->campaign.storyLocationNames.fill(u"");
    // Index 2 and the date below are the inputs of the first three index cases, which give 0, 0
    // and 1: hence PLANET 21, PLANET 41 and PLANET 62 for locations 1, 3 and 5.
    goTo(3);  // catalog index 2
    app->campaign.date = dateOf(3025, 4, 3);
    const WideString first = app->storyLocationName();
    app->campaign.storyLocationNames.fill(u"");
    EXPECT_EQ(app->storyLocationName(), first);
    EXPECT_EQ(first, u"PLANET 21");
    EXPECT_EQ(app->storyLocation3Name(), u"PLANET 41");
    EXPECT_EQ(app->storyLocation5Name(), u"PLANET 62");
}

TEST_F(StoryLocationTest, AnUnknownConstantLeavesTheNameEmptyAndUncached) {
    app->campaign.storyLocationNames.fill(u"");
    // The three constants serve locations 1, 3 and 5, so slot 2 is the one location 5 needs.
    app->storyValues.fallbackConstants[2].reset();
    EXPECT_EQ(app->storyLocation5Name(), u"");
    app->storyValues = testsupport::syntheticStoryValues();
    EXPECT_FALSE(app->storyLocation5Name().empty());
}

TEST_F(StoryLocationTest, TheStartPlanetAndTheFixedPlanets) {
    const CampaignGameData data = app->gameData();
    EXPECT_EQ(storyLocation0Name(app->campaign, data), u"PLANET 12");
    // Without a start planet, location 0 falls back to PLANET 17, which is also fixed planet 2
    // below.
    app->campaign.startPlanetName.clear();
    EXPECT_EQ(storyLocation0Name(app->campaign, data), u"PLANET 17");
    const WideString fixed[] = {u"PLANET 3",  u"PLANET 17", u"PLANET 29",
                                u"PLANET 47", u"PLANET 88", u"PLANET 133"};
    for (std::size_t planet = 1; planet <= 6; ++planet)
        EXPECT_EQ(fixedStoryPlanetName(data, planet), fixed[planet - 1]);
    // An id of 0 means the planet is unknown.
    app->storyValues.fixedPlanetIds[0] = 0;
    EXPECT_EQ(fixedStoryPlanetName(app->gameData(), 1), u"");
    EXPECT_THROW(fixedStoryPlanetName(data, 7), std::out_of_range);
}

TEST(StoryValuesReport, NamesEveryUnknownValue) {
    EXPECT_TRUE(unknownStoryValues(testsupport::syntheticStoryValues()).empty());
    const std::vector<std::string> unknown = unknownStoryValues(StoryValues{});
    EXPECT_EQ(unknown.size(), 6u + 3u + 2u + 4u);
    EXPECT_EQ(unknown.front(), "fixed story planet 1");
    EXPECT_EQ(unknown[6], "fallback constant of story location 1");
    EXPECT_EQ(unknown.back(), "first choice of the bar's leave prompt");
}

}  // namespace
