#pragma once
// An App on the fake host with the synthetic main image and everything read from it that the new
// campaign, the calendar, travel and the contract board use.
#include <string>

#include "gamedata/byte_strings.h"
#include "gamedata/pilot_catalog.h"
#include "gamedata/planet_catalog.h"
#include "tests/campaign/app_fixture.h"
#include "tests/support/main_image_builder.h"

namespace testsupport {

// The campaign image with the start block, the start planets, the story lists and the price bytes.
inline ByteImage newCampaignImage(const NewCampaignLayout& layout = defaultNewCampaign(),
                                  const PlanetCatalogLayout& planets = defaultPlanetCatalog()) {
    return MainImageBuilder()
        .placeTextBlocks()
        .placeEndingChoiceText()
        .placePlanetRecords(planets)
        .placePilotRows()
        .placeCampaignTables()
        .placeNewCampaignTables(layout)
        .image();
}

inline void loadCampaignData(App& app, ByteImage image) {
    app.mainImage = std::move(image);
    app.planets = readPlanetTableFromImage(app.mainImage);
    app.campaign.pilotCandidates = readPilotTable(app.mainImage);
    app.loadContractTitles();
    app.loadCampaignTables();
}

inline bool loggedLine(const App& app, const std::u16string& fragment) {
    for (const WideString& line : app.debugLog.recentLines()) {
        if (line.find(fragment) != WideString::npos)
            return true;
    }
    return false;
}

}  // namespace testsupport

class CampaignFlowTest : public CampaignAppTest {
  protected:
    CampaignFlowTest() { app->debugLog.open(folder.path()); }

    void loadData(const testsupport::NewCampaignLayout& layout = testsupport::defaultNewCampaign(),
                  const testsupport::PlanetCatalogLayout& planets = testsupport::defaultPlanetCatalog()) {
        testsupport::loadCampaignData(*app, testsupport::newCampaignImage(layout, planets));
    }
};
