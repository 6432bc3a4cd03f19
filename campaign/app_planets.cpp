#include <algorithm>

#include "shell/app.h"

std::int32_t App::currentPlanetTier() const {
    if (planets.empty())
        return 1;
    const auto last = static_cast<std::int32_t>(planets.size() - 1);
    const PlanetRecord& planet =
        planets[static_cast<std::size_t>(std::clamp(campaign.currentPlanet, 0, last))];
    return std::clamp<std::int32_t>(planet.tier, 1, 4);
}
