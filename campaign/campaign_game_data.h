#pragma once
// What the campaign's rules read beside the campaign itself: the main image and the catalogs and
// tables read from it at start. A view over the App's game data, made for one call.
#include <vector>

#include "campaign/contract_titles.h"
#include "campaign/market_tables.h"
#include "campaign/repair_prices.h"
#include "campaign/story_values.h"
#include "gamedata/main_image.h"
#include "gamedata/planet_catalog.h"
#include "platform/wide_string.h"

struct CampaignGameData {
    const ByteImage& mainImage;
    const std::vector<PlanetRecord>& planets;
    const MarketTables& marketTables;
    const RepairPriceTable& repairPrices;
    const ContractTitleTable& contractTitles;
    WideStringView commanderName;
    const StoryValues& storyValues;
};
