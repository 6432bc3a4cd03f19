/*
 * Applies the planet rules to the App's planet list and its current planet. House, climate, flag
 * and picture test for an empty list themselves and then clamp the index, so a stale index still
 * reads a planet.
 */
#include "campaign/planets.h"
#include "gamedata/byte_strings.h"
#include "shell/app.h"

// The planet catalog's queries of the App: the current planet's house, climate, tier, flag, picture
// and name, and the lookups by id, saved code and name (rules in campaign/planets.h).

namespace {

// The caller must rule out an empty list first, since there would be no record to refer to.
const PlanetRecord& planetAt(const App& app, std::int32_t index) {
    return app.planets[clampedPlanetIndex(app.planets.size(), index)];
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
    // An empty list counts as the flag being set, while house and climate fall back to 0.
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
    // Compares the stored bytes, so letter case matters.
    return currentPlanetNameBytes() == name;
}

std::int32_t App::planetIndexByName(WideStringView query) const {
    // The leading :: is needed: inside the class the plain name finds this method, which takes no
    // planet list.
    return ::planetIndexByName(planets, query);
}

std::int32_t App::planetIndexById(std::int32_t id) const {
    return ::planetIndexById(planets, id);
}

std::int32_t App::planetIndexByCode(std::uint8_t savedCode) const {
    return ::planetIndexByCode(planets, savedCode);
}

std::string App::currentPlanetNameBytes() const {
    return planetNameBytesAt(planets, campaign.currentPlanet);
}

std::int32_t App::currentPlanetTier() const {
    return planetTierAt(planets, campaign.currentPlanet);
}
