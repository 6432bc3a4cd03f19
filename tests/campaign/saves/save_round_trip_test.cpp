/*
 * Checks that a campaign encoded into a save image reads back equal, through the boolean that
 * verifySaveRoundTrip returns. The fixture builds one consistent campaign, and two table-driven
 * tests restore a copy of it before each row, apply one change and run the check: one table must
 * pass, the other must fail. The remaining tests look at what a passing check leaves untouched, at
 * the encoded bytes of an unassigned pilot slot and at the roster made from the walkers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "campaign/save_round_trip.h"
#include "tests/campaign/saves/save_app_fixture.h"
#include "tests/support/companion_writer.h"

namespace {

class SaveRoundTripTest : public SaveAppTest {
  protected:
    SaveRoundTripTest() { buildCampaign(); }
};

TEST_F(SaveRoundTripTest, AConsistentCampaignRoundTripsWithoutChangingAnything) {
    // A full copy is taken first, so that the comparison below would catch a check that writes
    // decoded values back into the live campaign.
    const Campaign before = app->campaign;
    EXPECT_TRUE(app->verifySaveRoundTrip());
    EXPECT_EQ(app->campaign, before);
    // The check works without leaving a file or folder in the resource root.
    EXPECT_TRUE(std::filesystem::is_empty(app->resourceRoot));
    // From a base image of the wrong length the check starts from zeros, as a save does.
    app->campaign.loadedSaveImage = GamImage(100, 7);
    EXPECT_TRUE(app->verifySaveRoundTrip());
}

TEST_F(SaveRoundTripTest, EdgesThatStillRoundTrip) {
    struct Case {
        const char* name;
        std::function<void(Campaign&)> change;
    };
    const Case cases[] = {
        {"no walkers", [](Campaign& c) { c.mechs.clear(); }},
        {"no saved contract", [](Campaign& c) { c.savedContract.reset(); }},
        {"wealth at the 32-bit bound", [](Campaign& c) { c.wealth = 4294967295u; }},
        {"a candidate's experience above a byte", [](Campaign& c) { c.pilotCandidates[3].experience = 300; }},
        {"a walker whose armour levels are all 3",
         [](Campaign& c) {
             // Armour levels and condition are changed together because the condition must agree
             // with the armour: all levels at 3 go with 0 percent. The failing table below shows
             // that a condition changed alone is refused.
             c.mechs[1].armorLevels.fill(3);
             c.mechs[1].conditionPercent = 0;
         }},
        {"a market-only walker", [](Campaign& c) { c.mechs.push_back(makeMechFromChassis(5, -1)); }},
        {"an engaged pilot without a walker", [](Campaign& c) { c.mechs[1].pilotSlot = -1; }},
    };
    const Campaign start = app->campaign;
    for (const Case& c : cases) {
        // Starting again from the copy keeps the changes of earlier rows out of this one.
        app->campaign = start;
        c.change(app->campaign);
        EXPECT_TRUE(app->verifySaveRoundTrip()) << c.name;
    }
}

TEST_F(SaveRoundTripTest, AnEngagedPilotWithoutAWalkerIsStoredAsNoSlot) {
    app->campaign.mechs[1].pilotSlot = -1;
    ASSERT_TRUE(app->verifySaveRoundTrip());
    GamImage image = app->gamBaseImage();
    encodeGamImage(app->campaign, app->planets, tables, image);
    // The slot of -1 is stored as an unsigned 16-bit word, so it reads back as 65535.
    EXPECT_EQ(readGamU16(image, 196), 0xFFFF);
}

// Each row changes one thing that a save cannot carry or that does not read back as written.
TEST_F(SaveRoundTripTest, EveryMismatchFailsTheCheck) {
    struct Case {
        const char* name;
        std::function<void(Campaign&)> change;
    };
    // Several rows sit just past a limit: 4294967296 is one above the largest 32-bit value, 256
    // one above a byte and 32768 one above a signed 16-bit value.
    const Case cases[] = {
        {"wealth of 2^32", [](Campaign& c) { c.wealth = 4294967296ull; }},
        {"a walker's condition off its rule", [](Campaign& c) { c.mechs[1].conditionPercent += 1; }},
        {"a detailed walker's condition off its rule", [](Campaign& c) { c.mechs[0].conditionPercent = 50; }},
        {"a walker's ammunition above its capacity", [](Campaign& c) { c.mechs[0].ammunition[3] = 200; }},
        {"a walker state the chassis refuses",
         [](Campaign& c) { c.mechs[0].detailedState->armor[4].maximum += 5; }},
        {"thirteen walkers", [](Campaign& c) { c.mechs.resize(13, makeMechFromChassis(2, -1)); }},
        {"a half-day beyond a byte", [](Campaign& c) { c.date.halfDay = 300; }},
        {"a month beyond the year", [](Campaign& c) { c.date.month = 12; }},
        {"a year beyond a word", [](Campaign& c) { c.date.year = 70000; }},
        {"a week counter beyond a byte", [](Campaign& c) { c.date.weekCounter = 256; }},
        {"a positive standing beyond 16 bits", [](Campaign& c) { c.houseStanding.positive[2] = 40000; }},
        {"a negative standing beyond 16 bits", [](Campaign& c) { c.houseStanding.negative[4] = -40000; }},
        {"an attitude beyond 16 bits", [](Campaign& c) { c.houseStanding.attitude[0] = 32768; }},
        {"a crew slot left vacant before an engaged one",
         [](Campaign& c) {
             // The pilot moves from slot 1 to slot 3 and the walker's link moves along, so the
             // link stays valid and the gap at slot 1 is the only thing wrong.
             c.pilots[3] = c.pilots[1];
             c.pilots[1] = PilotRecord{};
             c.mechs[1].pilotSlot = 3;
         }},
        {"a candidate's skill out of range", [](Campaign& c) { c.pilotCandidates[5].gunnery = 4; }},
        {"a recruit board id out of range", [](Campaign& c) { c.recruitBoard[2] = 43; }},
        {"an unsupported market chassis", [](Campaign& c) { c.marketStock->slots[0].chassis = 10; }},
    };
    const Campaign start = app->campaign;
    // The unchanged campaign has to pass first; otherwise a row could fail for a reason other than
    // its own change.
    ASSERT_TRUE(app->verifySaveRoundTrip());
    for (const Case& c : cases) {
        app->campaign = start;
        c.change(app->campaign);
        EXPECT_FALSE(app->verifySaveRoundTrip()) << c.name;
    }
}

TEST_F(SaveRoundTripTest, TheCompanionRosterNamesEveryWalkerInOrder) {
    app->campaign.mechs.push_back(makeMechFromChassis(1, -1));
    const std::vector<CompanionRosterEntry> roster = app->companionRosterFromMechs();
    // An assertion rather than an expectation, since the lines below index the roster up to entry
    // 3.
    ASSERT_EQ(roster.size(), 4u);
    EXPECT_EQ(roster[0].identity, "talvek");
    EXPECT_EQ(roster[0].detailedState, app->campaign.mechs[0].detailedState);
    EXPECT_EQ(roster[1].identity, "mordakel");
    EXPECT_FALSE(roster[1].detailedState);
    EXPECT_EQ(roster[2].identity, "");
    EXPECT_EQ(roster[3].identity, "");
}

}  // namespace
