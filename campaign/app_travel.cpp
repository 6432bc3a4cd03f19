/*
 * Handles a journey in two steps that share the plan fields of the campaign. planTravel turns the
 * starmap cursor into a destination, a cost and a time and shows the preview; completeTravel later
 * spends the time, moves the unit, renews what the planet offers and takes the cost. Nothing is
 * charged while planning, so a plan can be replaced by another.
 */
#include <string>

#include "campaign/contract_board.h"
#include "campaign/planets.h"
#include "campaign/travel_rules.h"
#include "gamedata/byte_strings.h"
#include "screens/number_text.h"
#include "shell/app.h"

namespace {

WideString decimal(std::uint64_t value) {
    return widenBytes(std::to_string(value));
}

}  // namespace

void App::planTravel() {
    if (planets.empty())
        return;
    const std::size_t destination = clampedPlanetIndex(planets.size(), cursors.starmapPlanetCursor);
    const std::size_t here = clampedPlanetIndex(planets.size(), campaign.currentPlanet);
    // Planning the planet the unit is on leaves the last plan as it was.
    if (destination == here)
        return;
    campaign.travelDestination = static_cast<std::int32_t>(destination);
    const PlanetRecord& from = planets[here];
    const PlanetRecord& to = planets[destination];
    const std::uint16_t days = travelDays(mainImage, from, to);
    campaign.plannedTravelCost = travelCost(days, campaign.mechs.size(), engagedCrewCount(campaign.pilots));
    // The old time rule in 16 bits.
    campaign.plannedTravelTime =
        days == 0 ? 0
                  : static_cast<std::uint16_t>((to.durationByte + from.durationByte + 7u * days) * 2u - 14u);
    log(u"Travel planned: " + widenBytes(from.name) + u" -> " + widenBytes(to.name) + u", days=" +
        decimal(campaign.plannedTravelTime) + u", cost=" + formatGroupedNumber(campaign.plannedTravelCost));
    setScreen(ScreenId::TravelRoutePreview, true);
}

void App::completeTravel() {
    // Time passes while currentPlanet is still the place of departure and before the travel cost
    // leaves the wealth.
    advanceCalendar(campaign.plannedTravelTime);
    if (!planets.empty()) {
        campaign.currentPlanet =
            static_cast<std::int32_t>(clampedPlanetIndex(planets.size(), campaign.travelDestination));
        cursors.starmapPlanetCursor = campaign.currentPlanet;
        ++campaign.visitCounter;
        visitKey = campaign.visitCounter;
        campaign.contractVisits.setVisitKey(visitKey);
        // The bar's recruit dialog is closed here once the crew screens hold its state.
    }
    // The economy, market and boards are renewed only after the planet and visit key have changed,
    // so that they are made for the destination.
    refreshPlanetEconomy();
    refreshMarket();
    generateContractBoard();
    generateRecruitBoard();
    // Wealth is unsigned, so the comparison prevents a wrap: a cost of 500 against a wealth of 300
    // leaves 0.
    campaign.wealth =
        campaign.plannedTravelCost < campaign.wealth ? campaign.wealth - campaign.plannedTravelCost : 0;
    log(u"Travel completed. Planet: " + currentPlanetName() + u", wealth=" +
        formatGroupedNumber(campaign.wealth) + u", date=" + dateText());
    // With the plan cleared, a repeated call would add no time and charge nothing.
    campaign.plannedTravelCost = 0;
    campaign.plannedTravelTime = 0;
}
