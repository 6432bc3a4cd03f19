/*
 * Finds planets by id, saved code or exact name with a linear scan that returns the first match.
 * An unknown id gives -1, while an unknown code falls back to the default planet.
 */
#include <algorithm>

#include "campaign/default_planet.h"
#include "shell/app.h"

namespace {

std::int32_t planetIndexByExactName(const std::vector<PlanetRecord>& planets, std::string_view name) {
    for (std::size_t i = 0; i < planets.size(); ++i) {
        if (planets[i].name == name)
            return static_cast<std::int32_t>(i);
    }
    // Also the result for an empty list, so 0 does not prove a match.
    return 0;
}

}  // namespace

std::int32_t App::planetIndexById(std::int32_t id) const {
    if (id < 1 || id > 146)
        return -1;
    for (std::size_t i = 0; i < planets.size(); ++i) {
        if (planets[i].id == id)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

// A saved code is one less than the planet's code: saved 4 finds code 5.
std::int32_t App::planetIndexByCode(std::uint8_t savedCode) const {
    // The code is compared as a byte: 255 + 1 wraps to 0, which no planet has.
    const auto code = static_cast<std::uint8_t>(savedCode + 1);
    for (std::size_t i = 0; i < planets.size(); ++i) {
        if (planets[i].code == code)
            return static_cast<std::int32_t>(i);
    }
    return planetIndexByExactName(planets, kDefaultPlanetName);
}

std::string App::currentPlanetNameBytes() const {
    if (planets.empty())
        return std::string(kDefaultPlanetName);
    const auto last = static_cast<std::int32_t>(planets.size() - 1);
    // An index outside the list reads the nearest end: of 10 planets, index 12 gives the last.
    return planets[static_cast<std::size_t>(std::clamp(campaign.currentPlanet, 0, last))].name;
}
