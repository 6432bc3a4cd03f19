/*
 * Sets up a new campaign, from the generator seed, standing and roster to the planet, story,
 * market, recruits, money and contracts. The random steps share the campaign generator, so
 * reordering them changes what the same seed produces. startNewCampaign neither seeds the
 * generator nor resets the standing or roster; these are separate calls, and its mech step works
 * on the roster it finds.
 */
#include "campaign/app_rules.h"
#include "campaign/market_stock.h"
#include "campaign/new_campaign.h"
#include "campaign/planets.h"
#include "shell/app.h"

void App::seedCampaignRng(std::uint64_t ticks) {
    clearRepairAvailability();
    // Only the low 32 bits of the tick count matter: 0x00012345 gives 0x0614 here and 0x3ACD in
    // the second word.
    campaignRng.word0 = static_cast<std::uint16_t>((ticks >> 16) ^ 0x0615u);
    campaignRng.word1 = static_cast<std::uint16_t>((ticks & 0xFFFFu) ^ 0x1988u);
}

void App::resetCampaignStanding() {
    campaign.contractProgress = ContractProgress{};
    // Here the lance slots become 0, not the "no slot" of a fresh record.
    campaign.contractProgress.lanceSlots.fill(0);
    campaign.reputationCounter = 0;
    campaign.reputationRating = 0;
    campaign.houseStanding.positive.fill(0);
    campaign.houseStanding.negative.fill(0);
    for (std::size_t house = 0; house < kHouseCount; ++house)
        campaign.houseStanding.attitude[house] =
            campaign.houseStanding.positive[house] - campaign.houseStanding.negative[house];
}

void App::resetStartingRoster() {
    campaign.pilots = defaultPilotSlots(commanderName);
    campaign.mechs = defaultOwnedMechs();
    applyRandomPreDamage(*this, campaign.mechs.front());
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
    // Ids that match no planet were skipped above, so the list can be empty even when the image
    // names start planets.
    if (candidates.empty())
        return planetIndexByExactName(planets, kDefaultPlanetName);
    // The bound is the last index, not the count: 2 for three candidates.
    return candidates[campaignRng.next(static_cast<std::uint32_t>(candidates.size() - 1))];
}

void App::resetContractVisitReceipts() {
    // The counter, the App's key and the key held by the receipts restart together, so they agree.
    campaign.visitCounter = 1;
    visitKey = 1;
    campaign.contractVisits.completed.clear();
    campaign.contractVisits.setVisitKey(visitKey);
}

void App::startNewCampaign() {
    const GamImage block = startBlockOf(mainImage);
    campaign.date = startDateOf(block);
    campaign.crewSaveMirror = readGamCrewMirror(block);
    unpaidCrewNotice = 0;
    campaign.marketStock.reset();
    campaign.marketOffers.clear();

    campaign.currentPlanet = startPlanet();
    campaign.startPlanetName = currentPlanetNameBytes();
    refreshPlanetEconomy();
    // The story locations draw from the campaign generator before the boards and the money do.
    chooseStoryLocations();
    buildNewsArticles();
    campaign.availableNews.clear();
    cursors.starmapPlanetCursor = campaign.currentPlanet;
    campaign.travelDestination = campaign.currentPlanet;
    resetContractVisitReceipts();
    refreshMarket();
    generateRecruitBoard();
    campaign.wealth = startingWealth(campaignRng.next(255));

    // Only carries the drawn condition over to the first mech; it does not enter the market stock.
    MarketSlot used;
    usedMechCondition(used, marketTables, campaignRng);
    if (!campaign.mechs.empty()) {
        applyUsedCondition(campaign.mechs.front(), used, marketTables);
        refreshMechCondition(campaign.mechs.front());
    }
    generateContractBoard();
    clearRepairAvailability();
}
