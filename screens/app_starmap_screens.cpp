#include "shell/app.h"

// The starmap and the travel animation draw once their screens exist.
void App::drawStarmap() {}
void App::drawTravelAnimation() {}
std::vector<std::int32_t> App::housePlanetIndices() const {
    return {};
}
void App::selectHousePlanet() {}
