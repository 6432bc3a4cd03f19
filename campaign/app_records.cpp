/*
 * Bundles the App's tables and commander name for the campaign rules and answers two queries about
 * the owned mechs.
 */
#include "shell/app.h"

CampaignGameData App::gameData() const {
    return {mainImage, planets, marketTables, repairPrices, contractTitles, commanderName, storyValues};
}

std::size_t App::mechCount() const {
    return campaign.mechs.size();
}

std::vector<LanceSlotChoice> App::lanceSlotMechChoices(std::int32_t slot) const {
    return ::lanceSlotMechChoices(campaign.mechs, slot);
}
