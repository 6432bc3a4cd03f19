#pragma once
// An App on the recording fake host with the synthetic main image and its catalogs and tables
// loaded, and a resource folder to save into.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "campaign/contract_tables.h"
#include "campaign/contract_titles.h"
#include "gamedata/pilot_catalog.h"
#include "gamedata/planet_catalog.h"
#include "shell/app.h"
#include "tests/support/fake_host.h"
#include "tests/support/main_image_builder.h"
#include "tests/support/temp_folder.h"

class SaveAppTest : public ::testing::Test {
  protected:
    SaveAppTest() {
        host.exeDir = folder.path();
        host.curDir = folder.path();
        std::filesystem::create_directories(folder / "Original");
        app = std::make_unique<App>(host, folder / "Original");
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

    testsupport::TempFolder folder;
    testsupport::FakeHost host;
    std::unique_ptr<App> app;
    ContractTables tables;
};
