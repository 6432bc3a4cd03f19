#include "campaign/app_rules.h"
#include "campaign/market_stock.h"
#include "campaign/new_campaign.h"
#include "campaign/planets.h"
#include "shell/app.h"

void App::seedCampaignRng(std::uint64_t ticks) {
    clearRepairAvailability();
    campaignRng.word0 = static_cast<std::uint16_t>((ticks >> 16) ^ 0x0615u);
    campaignRng.word1 = static_cast<std::uint16_t>((ticks & 0xFFFFu) ^ 0x1988u);
}

void App::resetCampaignStanding() {
    contractProgress = ContractProgress{};
    // Here the lance slots become 0, not the "no slot" of a fresh record.
    contractProgress.lanceSlots.fill(0);
    reputationCounter = 0;
    reputationRating = 0;
    houseStanding.positive.fill(0);
    houseStanding.negative.fill(0);
    for (std::size_t house = 0; house < kHouseCount; ++house)
        houseStanding.attitude[house] = houseStanding.positive[house] - houseStanding.negative[house];
}

void App::resetStartingRoster() {
    pilots = defaultPilotSlots(commanderName);
    mechs = defaultOwnedMechs();
    applyRandomPreDamage(*this, mechs.front());
    cursors.crewMode = 0;
    cursors.crewSlotCursor = 4;
    cursors.crewMechChoice = 0;
}

std::int32_t App::startPlanet() {
    std::vector<std::int32_t> candidates;
    for (const std::uint8_t id : startPlanetBytes(mainImage)) {
        const std::int32_t index = planetIndexById(id);
        if (index >= 0)
            candidates.push_back(index);
    }
    if (candidates.empty())
        return planetIndexByExactName(planets, kDefaultPlanetName);
    return candidates[campaignRng.next(static_cast<std::uint32_t>(candidates.size() - 1))];
}

void App::resetContractVisitReceipts() {
    visitCounter = 1;
    visitKey = 1;
    contractVisits.completed.clear();
    contractVisits.setVisitKey(visitKey);
}

void App::startNewCampaign() {
    const GamImage block = startBlockOf(mainImage);
    date = startDateOf(block);
    crewSaveMirror = readGamCrewMirror(block);
    unpaidCrewNotice = 0;
    marketStock.reset();
    marketOffers.clear();

    currentPlanet = startPlanet();
    startPlanetName = currentPlanetNameBytes();
    refreshPlanetEconomy();
    // The story locations draw from the campaign generator before the boards and the money do.
    chooseStoryLocations();
    // The news articles are built here once NewsNet is built (App::buildNewsArticles).
    cursors.starmapPlanetCursor = currentPlanet;
    travelDestination = currentPlanet;
    resetContractVisitReceipts();
    refreshMarket();
    generateRecruitBoard();
    wealth = startingWealth(campaignRng.next(255));

    MarketSlot used;
    usedMechCondition(used, marketTables, campaignRng);
    if (!mechs.empty()) {
        applyUsedCondition(mechs.front(), used, marketTables);
        refreshMechCondition(mechs.front());
    }
    generateContractBoard();
    clearRepairAvailability();
}
