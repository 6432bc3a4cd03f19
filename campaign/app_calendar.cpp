/*
 * Moves the campaign date on and applies what falls due with it. advanceCalendar drives the rest:
 * the step it gets back says whether the recruit, market and contract boards are due and how many
 * months of wages payCrew must settle. The board and economy refreshes draw from the shared
 * campaignRng, so the order of calls decides their results, and they leave the campaign as it was
 * while no planets are loaded.
 */
#include <algorithm>

#include "campaign/app_saves.h"
#include "campaign/calendar.h"
#include "campaign/market_stock.h"
#include "campaign/periodic_boards.h"
#include "campaign/planets.h"
#include "campaign/recruitment_board.h"
#include "campaign/repair_rules.h"
#include "shell/app.h"

void App::advanceCalendar(std::int32_t halfDays) {
    const CalendarStep step = advanceDate(campaign.date, halfDays);
    // However many weeks the step spans, the boards are refreshed once.
    if (step.boardsDue) {
        // Each of the three draws from campaignRng, so swapping them would give different boards
        // from the same generator state.
        generateRecruitBoard();
        refreshMarket();
        generateContractBoard();
    }
    payCrew(step.monthsEnded);
}

void App::refreshMarket() {
    if (planets.empty() || mainImage.empty())
        return;
    // The generator's restock rule may keep the slots of the current stock.
    const MarketStock stock = generateMarketStock(marketTables, currentPlanetTier(), campaignRng,
                                                  campaign.marketStock.value_or(initMarketStock()));
    restoreMarketFromSave(*this, stock);
    // The rows may have changed, so a kept cursor or scroll position could point at another item.
    cursors.marketCursor = 0;
    campaign.marketScroll = 0;
}

void App::generateRecruitBoard() {
    if (planets.empty() || campaign.pilotCandidates.size() != kRecruitCount)
        return;
    bool guardEnded = false;
    // The leading :: picks the free function; without it the name would find this method. The
    // result is stored before guardEnded is looked at, so a partial board is kept.
    campaign.recruitBoard =
        ::generateRecruitBoard(recruitPoolFromCatalog(), currentPlanetTier(), campaign.reputationRating,
                               hiredCandidateNumbers(campaign.pilots), campaignRng, guardEnded);
    if (guardEnded)
        log(u"Recruitment retry guard retained the partial original board.");
}

void App::refreshPlanetEconomy() {
    if (planets.empty())
        return;
    campaign.planetServiceFactor = serviceFactor(currentPlanetTier(), campaignRng);
    const PlanetRecord& planet = planets[clampedPlanetIndex(planets.size(), campaign.currentPlanet)];
    // The byte is read before the draw.
    const std::uint8_t priceByte = housePriceByte(mainImage, planetHouseOf(planet));
    // Held in 16 bits, so a price byte of 255 plus a draw of 1 gives 256 and doesn't wrap to 0.
    campaign.housePriceFactor = static_cast<std::uint16_t>(priceByte + campaignRng.next(2));
    for (MechRecord& mech : campaign.mechs)
        refreshMechCondition(mech);
}

void App::payCrew(std::uint32_t months) {
    const std::int64_t wages = monthlyWages(campaign.pilots);
    switch (crewPayResult(months, wages, campaign.wealth, campaign.crewSaveMirror.unpaidWages)) {
        case CrewPayResult::NothingDue:
            return;
        case CrewPayResult::Paid:
            campaign.wealth -= crewPayCost(months, wages);
            return;
        case CrewPayResult::FirstWarning:
            // The old save word holds the missed wages in 16 bits.
            campaign.crewSaveMirror.unpaidWages = static_cast<std::uint16_t>(wages);
            unpaidCrewNotice = 1;
            return;
        case CrewPayResult::CrewLeaves:
            break;
    }
    campaign.crewSaveMirror.unpaidWages = 0;
    unpaidCrewNotice = 2;
    reloadCrewMirrorTemplate();
    for (std::size_t slot = 1; slot < kCrewSlotCount; ++slot) {
        PilotRecord& pilot = campaign.pilots[slot];
        // The candidate is released before the record is emptied below, which would lose
        // recruitIndex.
        if (pilot.engaged && pilot.recruitIndex >= 0)
            campaign.pilotCandidates.at(static_cast<std::size_t>(pilot.recruitIndex)).hired = 0;
        pilot = PilotRecord{};
        campaign.crewSaveMirror.rows[5][slot] = 0xFFFF;
    }
    // The commander keeps a walker.
    for (MechRecord& mech : campaign.mechs) {
        // Slot 0 is kept; a walker of slot 3, say, gets -1 because that pilot's record was just
        // emptied.
        if (mech.pilotSlot > 0)
            mech.pilotSlot = -1;
    }
    cursors.crewSlotCursor = 4;
}

WideString App::dateText() const {
    return ::dateText(campaign.date);
}
