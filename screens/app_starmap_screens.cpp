#include <algorithm>

#include "shell/app.h"

// The starmap and the travel animation draw once their screens exist.
void App::drawStarmap() {}
void App::drawTravelAnimation() {}

// The planets of the house chosen in the houses list (DONE counts as the last house), by name in
// byte order; a name that begins another comes first.
std::vector<std::int32_t> App::housePlanetIndices() const {
    const auto house = static_cast<std::uint8_t>(std::min<std::uint32_t>(cursors.travelOptionCursor, 4));
    std::vector<std::int32_t> indices;
    for (std::size_t i = 0; i < planets.size(); ++i) {
        if (planets[i].house == house)
            indices.push_back(static_cast<std::int32_t>(i));
    }
    std::stable_sort(indices.begin(), indices.end(), [this](std::int32_t a, std::int32_t b) {
        return planets[static_cast<std::size_t>(a)].name < planets[static_cast<std::size_t>(b)].name;
    });
    return indices;
}

void App::selectHousePlanet() {
    const std::vector<std::int32_t> indices = housePlanetIndices();
    if (cursors.destinationCursor < indices.size()) {
        cursors.starmapPlanetCursor = indices[cursors.destinationCursor];
        cursors.starmapMode = 0;
    } else {
        cursors.starmapMode = 1;
    }
    cursors.travelOptionCursor = 0;
    cursors.destinationCursor = 0;
}
