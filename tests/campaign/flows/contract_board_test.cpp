/*
 * Checks the contract board, the length of a contract and whether the roster is fit to take one.
 * The board test builds the generator's request itself, runs the generator on a copy of the App's
 * random state, and then compares the App's offers with that result field by field. Everything the
 * request depends on therefore has to be set before the copy is taken. The other tests cover a
 * rejected generation, missing planets and the order of the readiness checks.
 */
#include <gtest/gtest.h>

#include "campaign/contract_board.h"
#include "campaign/contract_outcome.h"
#include "campaign/contract_tables.h"
#include "campaign/contract_terms.h"
#include "campaign/contract_visits.h"
#include "campaign/travel_rules.h"
#include "tests/campaign/flows/campaign_flow_fixture.h"

namespace {

TEST_F(CampaignFlowTest, TheBoardIsTheGeneratorsEntriesForThisPlanetAndUnit) {
    loadData();
    app->seedCampaignRng(90210);
    app->campaign.currentPlanet = 17;
    app->campaign.reputationCounter = 15;
    const std::uint8_t house = app->planets[17].house;
    app->campaign.houseStanding.positive[house] = 3;
    app->campaign.houseStanding.negative[house] = 1;
    // The commander's talvek and a tessarin of an engaged pilot count; a heavy of an empty slot
    // does not.
    app->campaign.pilots[1].engaged = true;
    app->campaign.mechs = {makeMechFromChassis(2, 0), makeMechFromChassis(6, 1), makeMechFromChassis(9, 2)};
    // These four are set to stale values so that the resets checked at the end can be seen.
    app->cursors.selectedOffer = 3;
    app->campaign.editedTerm = 2;
    app->campaign.negotiationsTerminated = true;
    app->campaign.contractsRefused = true;

    ContractBoardContext context;
    context.employerHouse = house;
    context.date = app->campaign.date;
    context.reputationCounter = 15;
    context.positiveStanding = 3;
    context.negativeStanding = 1;
    const ContractGenerationRequest request =
        contractGenerationRequest(context, app->campaign.mechs, app->campaign.pilots);
    // 523: skip
    EXPECT_EQ(request.forceBand, 50);  // (1 + 3 + 1) x 10 at reputation 15
    // The engaged pilots are the commander and slot 1, while the walker count takes in all three,
    // even the one whose slot is empty.
    EXPECT_EQ(request.engagedPilots, 2);
    EXPECT_EQ(request.mechCount, 3);
    // A copy, so the App's own generator is still at the starting point when the board is
    // generated.
    CampaignRng rng = app->campaignRng;
    const ContractTables tables = readContractTables(app->mainImage);
    const ContractGeneration generation = generateContractOffers(tables, request, rng);
    ASSERT_EQ(generation.state, kContractOffersMade);

    app->generateContractBoard();
    // Equal generators mean the App made the same draws as the direct call and no further ones.
    EXPECT_EQ(app->campaignRng, rng);
    ASSERT_EQ(app->campaign.contractOffers.size(), generation.offers.size());
    for (std::size_t i = 0; i < generation.offers.size(); ++i) {
        const GeneratedOffer& entry = generation.offers[i];
        const ContractOffer& offer = app->campaign.contractOffers[i];
        EXPECT_EQ(offer.offerIndex, i);
        EXPECT_EQ(offer.employerHouse, house);
        EXPECT_EQ(offer.missionType, tables.missions[entry.descriptorIndex].missionType);
        // Titles and missions share one index, the entry's descriptorIndex.
        EXPECT_EQ(offer.title, widenBytes(app->contractTitles[entry.descriptorIndex].title));
        // Planet ids count from 1 and indexes from 0, so index 39 is id 40; the next check finds
        // the planet again by its id.
        EXPECT_EQ(offer.targetPlanetId, entry.targetPlanetIndex + 1);
        EXPECT_EQ(app->planets[static_cast<std::size_t>(offer.targetPlanetIndex)].id, offer.targetPlanetId);
        EXPECT_EQ(offer.targetIsHouse, entry.targetSlot <= 4);
        // For example, planet id 40 with mission type 2 gives 40 * 31 + 2 = 1242 = 3 * 414, so the
        // flag is set; id 17 gives 529, which leaves 1, so it is not.
        EXPECT_EQ(offer.modThreeFlag, isMultipleOfThree(offer.targetPlanetId * 31 + offer.missionType));
        EXPECT_EQ(offer.pay, entry.pay);
        // A new offer starts with pay and payBase equal and at round 0.
        EXPECT_EQ(offer.payBase, entry.pay);
        EXPECT_EQ(offer.salvageCap, entry.salvageCap);
        EXPECT_EQ(offer.round, 0);
    }
    EXPECT_EQ(app->campaign.contractBoardPhase, generation.dateByte);
    EXPECT_EQ(app->cursors.selectedOffer, 0u);
    EXPECT_EQ(app->campaign.editedTerm, 0);
    EXPECT_FALSE(app->campaign.negotiationsTerminated);
    EXPECT_FALSE(app->campaign.contractsRefused);
}

TEST_F(CampaignFlowTest, ARejectedGenerationEmptiesTheBoardAndIsLogged) {
    loadData();
    // Reputation above 35 and 15 weight steps: a force band of 180, above what the tables allow.
    app->campaign.reputationCounter = 40;
    // All five walkers belong to slot 0 and all count, at 3 weight steps each: (15 + 3) x 10 =
    // 180.
    app->campaign.mechs.assign(5, makeMechFromChassis(9, 0));
    // Two old offers are put on the board so that finding it empty shows the rejection cleared it.
    app->campaign.contractOffers.resize(2);
    app->generateContractBoard();
    EXPECT_TRUE(app->campaign.contractOffers.empty());
    EXPECT_TRUE(testsupport::loggedLine(
        *app, u"Contract generation rejected invalid tables or exhausted its bounded retry budget."));

    // No planets: nothing at all happens.
    app->planets.clear();
    // Here the two offers must survive: without planets the call returns before it touches the
    // board or the generator.
    app->campaign.contractOffers.resize(2);
    const CampaignRng before = app->campaignRng;
    app->generateContractBoard();
    EXPECT_EQ(app->campaign.contractOffers.size(), 2u);
    EXPECT_EQ(app->campaignRng, before);
}

TEST_F(CampaignFlowTest, DurationUsesTheJourneyOrTheCurrentPlanetTwice) {
    loadData();
    ContractOffer offer;
    offer.missionType = 2;  // base 60 half-days
    app->campaign.currentPlanet = 3;
    app->planets[3].durationByte = 3;
    // Index 900 is outside the planet list, so the current planet's byte of 3 is used for both
    // ends: 60 + 28 + 12 + 6 = 106.
    offer.targetPlanetIndex = 900;
    EXPECT_EQ(app->contractDurationOf(offer), 60 + 28 + 4 * 3 + 2 * 3);
    offer.targetPlanetIndex = 40;
    // With a valid target the days of the journey count, along with the duration byte of each
    // planet.
    const std::uint16_t days = travelDays(app->mainImage, app->planets[3], app->planets[40]);
    EXPECT_EQ(app->contractDurationOf(offer),
              contractDuration(days, 3, app->planets[40].durationByte, offer.missionType));

    // Without planets both planet terms drop out, and mission type 15 has a base of 360, so the
    // result is 388.
    app->planets.clear();
    offer.missionType = 15;
    EXPECT_EQ(app->contractDurationOf(offer), 360 + 28);
}

TEST(RosterReadinessTest, TheCommandersWalkerComesFirstThenEveryLanceWalker) {
    std::array<PilotRecord, kCrewSlotCount> pilots = defaultPilotSlots(kCommanderName);
    pilots[2].engaged = true;
    std::vector<MechRecord> mechs = {makeMechFromChassis(2, 2)};
    EXPECT_EQ(rosterReadiness(mechs, pilots), kRosterNoCommanderMech);
    // Damage to the other walker does not change the answer, because the missing commander's
    // walker is reported first.
    mechs[0].systemLevels[0] = 3;
    EXPECT_EQ(rosterReadiness(mechs, pilots), kRosterNoCommanderMech);

    mechs = {makeMechFromChassis(2, 0), makeMechFromChassis(4, 2)};
    EXPECT_EQ(rosterReadiness(mechs, pilots), kRosterReady);
    struct Case {
        std::size_t mech;
        std::size_t system;
        std::int32_t level;
        std::int32_t readiness;
    };
    // Each row damages one system of one walker. Level 3 in a leg actuator or the gyros stops the
    // lance, in either walker; level 2 in system 0 does not.
    const Case cases[] = {{0, 6, 3, kRosterMechNotFunctional},  // left leg actuator
                          {1, 1, 3, kRosterMechNotFunctional},  // gyros of the second lance walker
                          {0, 2, 3, kRosterReady},              // the sensors do not count
                          {0, 4, 3, kRosterReady},              // nor an arm
                          {0, 0, 2, kRosterReady}};
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damage of one row out of the next.
        std::vector<MechRecord> lance = mechs;
        lance[c.mech].systemLevels[c.system] = c.level;
        EXPECT_EQ(rosterReadiness(lance, pilots), c.readiness) << c.mech << " " << c.system;
    }
    // Only the first walker of a slot is looked at.
    mechs.push_back(makeMechFromChassis(3, 2));
    // Slot 2 already has a sound walker earlier in the list, so the damage to this later one is
    // not seen.
    mechs.back().systemLevels[0] = 3;
    EXPECT_EQ(rosterReadiness(mechs, pilots), kRosterReady);
}

}  // namespace
