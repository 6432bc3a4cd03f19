#pragma once
// An App on the recording fake host with the synthetic main image and its catalogs and tables
// loaded, and a resource folder to save into.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "campaign/contract_tables.h"
#include "campaign/contract_titles.h"
#include "gamedata/pilot_catalog.h"
#include "gamedata/planet_catalog.h"
#include "tests/support/app_fixture.h"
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

    std::filesystem::path savePath(const std::string& name) const { return app->resourceRoot / name; }

    // A generated offer of descriptor d against planet index p that the board accepts.
    GeneratedOffer offerOf(std::size_t d, std::uint16_t p) const {
        GeneratedOffer offer;
        offer.descriptorIndex = d;
        offer.targetPlanetIndex = p;
        offer.targetSlot = static_cast<std::uint8_t>(d % 8);
        offer.category = tables.missions[d].category;
        offer.heavyCount = 1;
        offer.mediumCount = 1;
        offer.lightCount = 2;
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
