/*
 * Gives the save tests a campaign in memory, made from synthetic data. The constructor sets the
 * main image first and then reads planets, pilots, titles and contract tables out of it. A test
 * that wants more than this bare state calls buildCampaign, which draws on those tables for its
 * hired pilot, offers and accepted contract, so that a save has something to carry in its various
 * blocks.
 */
#pragma once
// An App on the recording fake host with the synthetic main image and its catalogs and tables
// loaded, and a resource folder to save into.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "campaign/app_saves.h"
#include "campaign/contract_tables.h"
#include "campaign/contract_titles.h"
#include "gamedata/pilot_catalog.h"
#include "gamedata/planet_catalog.h"
#include "tests/support/app_fixture.h"
#include "tests/support/companion_writer.h"
#include "tests/support/main_image_builder.h"

class SaveAppTest : public AppTest {
  protected:
    SaveAppTest() : AppTest(std::nullopt) {
        std::filesystem::create_directories(folder / "Original");
        app->mainImage = testsupport::completeCampaignImage();
        app->loadCampaignTables();
        app->planets = readPlanetTableFromImage(app->mainImage);
        app->campaign.pilotCandidates = readPilotTable(app->mainImage);
        app->contractTitles = readContractTitleTable(app->mainImage);
        tables = readContractTables(app->mainImage);
    }

    // A campaign that fills every block: walkers with and without a detailed record, hired crew,
    // a contract board, an accepted contract, a market, a recruit board and story state.
    void buildCampaign() {
        app->campaign.currentPlanet = 12;
        app->campaign.planetServiceFactor = 47;
        app->campaign.housePriceFactor = 9;
        app->campaign.date = CampaignDate{3027, 7, 33, 5, 17};
        app->campaign.wealth = 4321000;
        app->campaign.houseStanding.positive = {5, 0, 2, 0, 0};
        app->campaign.houseStanding.negative = {0, 1, 0, 0, 3};
        // Each attitude here is the positive figure minus the negative one, as in 0 - 1 = -1 and 0
        // - 3 = -3; change the three lists together.
        app->campaign.houseStanding.attitude = {5, -1, 2, 0, -3};
        app->campaign.reputationCounter = 14;
        app->campaign.reputationRating = 2;
        app->campaign.storyFlags[3] = app->campaign.storyFlags[100] = 1;
        app->campaign.storyPlanetIds = {13, 2, 3, 4, 5, 6};
        app->campaign.gamByte1805 = 1;
        app->campaign.ammoInHold = {1, 2, 3, 4, 5, 6};
        app->campaign.soundEnabled = false;

        app->campaign.mechs = {makeMechFromChassis(2, 0), makeMechFromChassis(7, 1),
                               makeMechFromChassis(1, -1)};
        // This record goes to the companion file and has to fit the mech's chassis, or the save is
        // refused. The other two mechs are given none, so both kinds of roster entry are written.
        app->campaign.mechs[0].detailedState = testsupport::intactDetailedState("talvek");
        app->campaign.mechs[1].systemLevels[2] = 2;
        app->campaign.mechs[1].armorLevels = {1, 0, 2, 0, 3, 0, 1, 2, 0};
        // Set from the mech's own maximum, so three are missing whatever the chassis.
        app->campaign.mechs[1].heatSinks = app->campaign.mechs[1].heatSinksMax - 3;
        app->campaign.mechs[1].ammunition[4] = 2;
        app->campaign.mechs[2].weapons[1].state = 3;
        for (MechRecord& mech : app->campaign.mechs)
            mechConditionPercent(mech);

        app->campaign.pilots[0].gunneryWord = u"AVERAGE";
        app->campaign.pilots[0].experience = 700;
        // Pilot slot 1 and candidate 10 describe the same hire and must agree: same name,
        // experience 4 in both, GOOD beside gunnery 2 and AVERAGE beside piloting 1.
        PilotRecord& hired = app->campaign.pilots[1];
        hired.engaged = true;
        hired.name = app->campaign.pilotCandidates[10].name;
        hired.gunneryWord = u"GOOD";
        hired.pilotingWord = u"AVERAGE";
        hired.wage = 1000;
        hired.portrait = 9;
        hired.recruitIndex = 10;
        hired.experience = 4;
        app->campaign.pilotCandidates[10].hired = 1;
        app->campaign.pilotCandidates[10].experience = 4;
        app->campaign.pilotCandidates[10].gunnery = 2;
        app->campaign.pilotCandidates[10].piloting = 1;
        app->campaign.recruitBoard = {1, 4, 30, 0, 0, 0, 0, 0};

        app->storeContractBoard(
            tables, ContractGeneration{kContractOffersMade, 75, {offerOf(4, 40), offerOf(25, 90)}});
        const MissionDescriptor& mission = tables.missions[1];
        // Category and mission type are taken from descriptor 1, so the accepted contract agrees
        // with the tables.
        app->campaign.savedContract = SavedContractRecord{
            {mission.category, 2, 0, 1, 1, 60, mission.missionType, 1}, 200, 10, 20, 160, 3};
        app->campaign.contractProgress.pending = 1;
        app->campaign.contractProgress.lanceSlots[0] = 0;

        // Two filled slots with gaps around them become the two market offers that
        // SaveLoadSaveGivesTheSameBytes counts after its load.
        MarketStock stock = initMarketStock();
        stock.slots[2] = app->marketSlotFromMech(makeMechFromChassis(4, -1));
        stock.slots[9] = app->marketSlotFromMech(makeMechFromChassis(5, -1));
        stock.stampA = 3;
        restoreMarketFromSave(*app, stock);
    }

    std::filesystem::path savePath(const std::string& name) const { return app->resourceRoot / name; }

    // A generated offer of descriptor d against planet index p that the board accepts.
    GeneratedOffer offerOf(std::size_t d, std::uint16_t p) const {
        GeneratedOffer offer;
        offer.descriptorIndex = d;
        offer.targetPlanetIndex = p;
        // Keeps the slot within 0 to 7: descriptor 4 gives 4, descriptor 25 gives 1.
        offer.targetSlot = static_cast<std::uint8_t>(d % 8);
        offer.category = tables.missions[d].category;
        offer.heavyCount = 1;
        offer.mediumCount = 1;
        offer.lightCount = 2;
        // Pay, salvage and advance stay under their caps: 350 of 500, 15 of 40, 25 of 50.
        offer.pay = 350;
        offer.salvage = 15;
        offer.advance = 25;
        offer.payCap = 500;
        offer.salvageCap = 40;
        offer.advanceCap = 50;
        return offer;
    }

    ContractTables tables;
};
