/*
 * Checks the start of a campaign: seeding, the resets, the choice of the start planet, and the
 * full start-up with its failures. The main test replays the random draws on a copy of the
 * generator, computes the expected values with the campaign's own rule functions, and ends by
 * comparing the two generators. A draw added, dropped or moved in the start-up therefore upsets
 * the results that follow it. The tests that start a campaign call loadData() first, because the
 * start-up reads the planets and the main image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "campaign/contract_board.h"
#include "campaign/contract_tables.h"
#include "campaign/market_stock.h"
#include "campaign/new_campaign.h"
#include "campaign/planets.h"
#include "campaign/recruitment_board.h"
#include "campaign/repair_rules.h"
#include "campaign/story_locations.h"
#include "tests/campaign/flows/campaign_flow_fixture.h"
#include "tests/support/error_text.h"

namespace {

using testsupport::defaultNewCampaign;
using testsupport::NewCampaignLayout;

// 65538 is 0x00010002. The expected words fit an exclusive or of 0x0615 with the high half, 1, and
// of 0x1988 with the low half, 2. The availability entry is set again for each seed, so that every
// seeding has something to clear.
TEST_F(CampaignAppTest, SeedingSetsBothWordsAndForgetsTheMissingParts) {
    struct Case {
        std::uint64_t seed;
        std::uint16_t word0;
        std::uint16_t word1;
    };
    for (const Case& c : {Case{0, 0x0615, 0x1988}, Case{65538, 0x0614, 0x198A}}) {
        app->campaign.repairAvailability[3][4] = 1;
        app->seedCampaignRng(c.seed);
        EXPECT_EQ(app->campaignRng.word0, c.word0) << c.seed;
        EXPECT_EQ(app->campaignRng.word1, c.word1) << c.seed;
        EXPECT_EQ(app->campaign.repairAvailability[3][4], 0);
    }
}

// Fills the record with values unlike the reset ones, then runs both resets and checks their joint
// result. Pilot 0 ends up engaged as the commander with the single chassis 2 walker; pilot 1 is no
// longer engaged and the chassis 7 walker is gone.
TEST_F(CampaignAppTest, ResetsLeaveTheCommanderAloneWithZeroLanceSlots) {
    app->campaign.contractProgress.killedFlags[1] = 1;
    app->campaign.contractProgress.pending = 1;
    app->campaign.reputationCounter = 40;
    app->campaign.reputationRating = 3;
    app->campaign.houseStanding.positive[2] = 5;
    app->campaign.houseStanding.negative[2] = 1;
    app->campaign.houseStanding.attitude[2] = 4;
    app->campaign.pilots[1].engaged = true;
    app->campaign.mechs.push_back(makeMechFromChassis(7, 1));
    app->cursors.crewSlotCursor = 1;

    app->resetCampaignStanding();
    app->resetStartingRoster();

    // Unlike a fresh record, whose lance slots mean "none".
    EXPECT_EQ(app->campaign.contractProgress.lanceSlots, (std::array<std::uint32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(app->campaign.contractProgress.pending, 0);
    EXPECT_EQ(app->campaign.contractProgress.killedFlags[1], 0);
    EXPECT_EQ(app->campaign.reputationCounter, 0);
    EXPECT_EQ(app->campaign.reputationRating, 0);
    EXPECT_EQ(app->campaign.houseStanding.attitude[2], 0);
    EXPECT_EQ(app->campaign.houseStanding.positive[2], 0);
    EXPECT_TRUE(app->campaign.pilots[0].engaged);
    EXPECT_EQ(app->campaign.pilots[0].name, kCommanderName);
    EXPECT_FALSE(app->campaign.pilots[1].engaged);
    ASSERT_EQ(app->campaign.mechs.size(), 1u);
    EXPECT_EQ(app->campaign.mechs[0].chassisType, 2u);
    EXPECT_EQ(app->campaign.mechs[0].pilotSlot, 0);
    EXPECT_EQ(app->cursors.crewMode, 0u);
    EXPECT_EQ(app->cursors.crewSlotCursor, 4u);
    EXPECT_EQ(app->cursors.crewMechChoice, 0u);
}

// Replays every draw of a new campaign on a copy of the generator, in the order the campaign makes
// them: the start planet, the planet economy, the five story locations, then the market, the
// recruits, the money, the first walker's condition and the contract board.
TEST_F(CampaignFlowTest, NewCampaignTakesTheStartBlockAndDrawsInItsOrder) {
    loadData();
    app->seedCampaignRng(0x00123456);
    app->resetCampaignStanding();
    app->resetStartingRoster();
    // The copy has to be taken after the seeding and the resets and before the start, so that both
    // generators begin at the same point.
    CampaignRng rng = app->campaignRng;
    app->screenNotice = u"old notice";
    app->campaign.repairAvailability[1][1] = 1;
    app->unpaidCrewNotice = 2;
    app->startNewCampaign();

    const NewCampaignLayout layout = defaultNewCampaign();
    EXPECT_EQ(app->campaign.date.year, 3027);
    EXPECT_EQ(app->campaign.date.month, 5);
    EXPECT_EQ(app->campaign.date.halfDay, 23);
    EXPECT_EQ(app->campaign.date.weekCounter, 0);
    EXPECT_EQ(app->campaign.date.dayOfMonth, 1);
    EXPECT_EQ(app->campaign.crewSaveMirror.rows[4][2], 7 + 4 * 4 + 2);
    EXPECT_EQ(app->campaign.crewSaveMirror.word28, 0x1234);
    EXPECT_EQ(app->unpaidCrewNotice, 0);

    const std::int32_t start = app->planetIndexById(layout.startPlanets[rng.next(7)]);
    // A negative index must stop the test here, because the cast further down would turn it into a
    // huge subscript.
    ASSERT_GE(start, 0);
    EXPECT_EQ(app->campaign.currentPlanet, start);
    EXPECT_EQ(app->campaign.travelDestination, start);
    EXPECT_EQ(app->cursors.starmapPlanetCursor, start);
    const PlanetRecord& planet = app->planets[static_cast<std::size_t>(start)];
    EXPECT_EQ(app->campaign.startPlanetName, planet.name);
    // From the start planet on, the statements draw in campaign order and cannot be swapped. With
    // tier 2 and a draw of 3 the factor is 2 x 18 + 3 = 39.
    EXPECT_EQ(app->campaign.planetServiceFactor, planet.tier * 18 + rng.next(7));
    // Houses above 4 share the byte of house 4.
    EXPECT_EQ(app->campaign.housePriceFactor,
              layout.housePriceBytes[std::min<std::uint8_t>(planet.house, 4)] + rng.next(2));

    EXPECT_EQ(app->campaign.storyPlanetIds[0], planet.id);
    // One flat list holds the ids for all five locations, one group after another: location 2
    // starts at entry 3 and ends before entry 7, and its draw is added to that start. Entry 0 of
    // storyPlanetIds is the start planet, so locations count from 1 and the tables need location -
    // 1.
    const std::size_t listStart[] = {0, 3, 7, 10, 14};
    for (std::size_t location = 1; location <= 5; ++location) {
        const std::uint8_t id = layout.storyLocationLists[listStart[location - 1] +
                                                          rng.next(kStoryLocationDrawBounds[location - 1])];
        EXPECT_EQ(app->campaign.storyPlanetIds[location], id) << location;
        EXPECT_EQ(app->campaign.storyLocationNames[location],
                  widenBytes(app->planets[static_cast<std::size_t>(app->planetIndexById(id))].name));
    }

    const std::int32_t tier = app->currentPlanetTier();
    const MarketStock stock = generateMarketStock(app->marketTables, tier, rng, initMarketStock());
    ASSERT_TRUE(app->campaign.marketStock);
    for (std::size_t slot = 0; slot < stock.slots.size(); ++slot)
        EXPECT_EQ(app->campaign.marketStock->slots[slot].record, stock.slots[slot].record) << slot;
    EXPECT_EQ(app->campaign.marketStock->stampA, stock.stampA);

    RecruitPool pool = app->recruitPoolFromCatalog();
    // The campaign has already filled its board by now, so the replay has to begin again from an
    // empty one.
    pool.board = {};
    bool guard = false;
    EXPECT_EQ(app->campaign.recruitBoard, generateRecruitBoard(pool, tier, 0, {}, rng, guard));

    // A draw of 10 gives (10 + 1000) x 1000 = 1,010,000, so the money is a whole number of
    // thousands and at least a million.
    const std::uint64_t wealth = (std::uint64_t{rng.next(255)} + 1000) * 1000;
    EXPECT_EQ(app->campaign.wealth, wealth);
    EXPECT_EQ(wealth % 1000, 0u);

    MarketSlot used;
    usedMechCondition(used, app->marketTables, rng);
    // Starts at zero so that ammunition kinds the walker does not use are compared as well. The
    // index 2 below is the chassis of the starting walker.
    std::array<std::int32_t, kMechAmmunitionKinds> ammunition{};
    for (std::size_t j = 0; j < app->marketTables.ammoKindCount[2]; ++j)
        ammunition[used.ammoKinds[j]] = used.ammoCounts[j];
    ASSERT_EQ(app->campaign.mechs.size(), 1u);
    EXPECT_EQ(app->campaign.mechs[0].ammunition, ammunition);
    EXPECT_EQ(gamMechRecordOf(app->campaign.mechs[0]), used.record);
    EXPECT_FALSE(app->campaign.mechs[0].detailedState);

    ContractBoardContext context;
    context.employerHouse = static_cast<std::uint8_t>(app->currentPlanetHouse());
    context.date = app->campaign.date;
    const ContractGeneration board = generateContractOffers(
        readContractTables(app->mainImage),
        contractGenerationRequest(context, app->campaign.mechs, app->campaign.pilots), rng);
    EXPECT_EQ(app->campaign.contractOffers.size(), board.offers.size());
    // Equal generators also cover the draws of the contract board, for which only the number of
    // offers is compared.
    EXPECT_EQ(app->campaignRng, rng);

    EXPECT_EQ(app->campaign.visitCounter, 1);
    EXPECT_EQ(app->visitKey, 1);
    EXPECT_EQ(app->campaign.contractVisits.visitKey, 1);
    EXPECT_TRUE(app->screenNotice.empty());
    EXPECT_EQ(app->campaign.repairAvailability[1][1], 0);
}

TEST_F(CampaignFlowTest, StartPlanetFallsBackWithoutADrawAndRepeatsWithOne) {
    testsupport::PlanetCatalogLayout planets = testsupport::defaultPlanetCatalog();
    // Record 6 gets the default name, so the fallback has a result that differs from index 0.
    planets.records[6].name = std::string(kDefaultPlanetName);

    // No byte names a catalog planet (id 146 is the dropped duplicate).
    NewCampaignLayout none = defaultNewCampaign();
    none.startPlanets = {0, 146, 200, 255, 0, 147, 146, 0};
    loadData(none, planets);
    const CampaignRng before = app->campaignRng;
    EXPECT_EQ(app->startPlanet(), 6);
    EXPECT_EQ(app->campaignRng, before);

    // Eight bytes of one planet: that planet, after one draw with bound 7.
    NewCampaignLayout same = defaultNewCampaign();
    same.startPlanets.fill(33);
    loadData(same, planets);
    CampaignRng expected = app->campaignRng;
    expected.next(7);
    EXPECT_EQ(app->startPlanet(), app->planetIndexById(33));
    EXPECT_EQ(app->campaignRng, expected);
}

TEST_F(CampaignFlowTest, NewCampaignFailsOnAShortImageOrAnUnknownStoryPlanet) {
    loadData();
    // Cuts off just the last byte of the start block, the smallest shortage that has to fail.
    app->mainImage.resize(kStartBlockOffset + kGamImageSize - 1);
    EXPECT_THROW(app->startNewCampaign(), std::out_of_range);

    NewCampaignLayout unknown = defaultNewCampaign();
    // Entries 0 to 2 are the whole list of the first location, so whichever one is drawn names a
    // planet outside the catalog.
    unknown.storyLocationLists[0] = unknown.storyLocationLists[1] = unknown.storyLocationLists[2] = 146;
    loadData(unknown);
    EXPECT_THROW(app->startNewCampaign(), std::out_of_range);

    // The current planet must lie in the catalog for the story locations.
    loadData();
    // currentPlanet is an index into the catalog, not a planet id.
    app->campaign.currentPlanet = 145;
    EXPECT_THROW(app->chooseStoryLocations(), std::out_of_range);
}

}  // namespace
