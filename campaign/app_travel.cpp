#include <string>

#include "campaign/contract_board.h"
#include "campaign/planets.h"
#include "campaign/travel_rules.h"
#include "gamedata/byte_strings.h"
#include "screens/number_text.h"
#include "shell/app.h"

namespace {

const PlanetRecord& planetAt(const App& app, std::int32_t index) {
    return app.planets[clampedPlanetIndex(app.planets.size(), index)];
}

WideString decimal(std::uint64_t value) {
    return widenBytes(std::to_string(value));
}

}  // namespace

std::size_t App::planetCount() const {
    return planets.size();
}

std::int32_t App::currentPlanetHouse() const {
    return planets.empty() ? 0 : planetHouseOf(planetAt(*this, campaign.currentPlanet));
}

std::int32_t App::currentPlanetClimate() const {
    return planets.empty() ? 0 : planetClimateOf(planetAt(*this, campaign.currentPlanet));
}

bool App::currentPlanetFlag() const {
    return planets.empty() || planetAt(*this, campaign.currentPlanet).serviceFlag != 0;
}

std::int32_t App::currentPlanetPictureIndex() const {
    if (planets.empty())
        return 0;
    return planetPictureIndex(planets, clampedPlanetIndex(planets.size(), campaign.currentPlanet));
}

WideString App::currentPlanetName() const {
    return widenBytes(currentPlanetNameBytes());
}

bool App::isCurrentPlanetNamed(std::string_view name) const {
    return currentPlanetNameBytes() == name;
}

std::int32_t App::planetIndexByName(WideStringView query) const {
    return ::planetIndexByName(planets, query);
}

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
    refreshPlanetEconomy();
    refreshMarket();
    generateContractBoard();
    generateRecruitBoard();
    campaign.wealth =
        campaign.plannedTravelCost < campaign.wealth ? campaign.wealth - campaign.plannedTravelCost : 0;
    log(u"Travel completed. Planet: " + currentPlanetName() + u", wealth=" +
        formatGroupedNumber(campaign.wealth) + u", date=" + dateText());
    campaign.plannedTravelCost = 0;
    campaign.plannedTravelTime = 0;
}
