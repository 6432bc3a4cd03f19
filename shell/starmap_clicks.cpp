/*
 * Turns starmap clicks into the cursor changes and actions that the keys also produce. The open
 * search box comes first, then an open travel list, and only then the map's search box, buttons
 * and planets. A click on a list row first sets the cursor and then calls the method Enter would
 * call, because those methods take their row from the cursor.
 */
#include <algorithm>
#include <cstdlib>

#include "shell/app.h"
#include "shell/click_hits.h"

namespace {

bool inSearchBox(std::int32_t x, std::int32_t y) {
    return within(x, 7, 125) && within(y, 5, 17);
}

}  // namespace

void App::handleStarmapClick(std::int32_t x, std::int32_t y) {
    ScreenCursors& c = cursors;
    if (c.searchActive) {
        // A click outside ends the search and is used up by that; it does not also reach a button
        // or planet underneath.
        if (!inSearchBox(x, y))
            applyStarmapSearch();
        return;
    }
    if (c.starmapMode == 1 || c.starmapMode == 2) {
        handleTravelOptionsClick(x, y);
        return;
    }
    if (inSearchBox(x, y)) {
        if (planets.empty())
            return;
        c.starmapButtonCursor = -1;
        c.starmapMode = 0;
        c.travelOptionCursor = 0;
        c.destinationCursor = 0;
        c.searchActive = true;
        const auto last = static_cast<std::int32_t>(planets.size() - 1);
        // Kept so that applyStarmapSearch can bring the selection back when no planet has the
        // typed name.
        c.searchSavedCursor = std::clamp<std::int32_t>(c.starmapPlanetCursor, 0, last);
        c.searchText.clear();
        return;
    }
    if (within(x, 245, 304)) {
        if (within(y, 179, 195)) {
            returnToMainMenu(true);
            return;
        }
        if (within(y, 141, 157)) {
            planTravel();
            return;
        }
        if (within(y, 160, 176)) {
            c.starmapMode = 1;
            c.travelOptionCursor = 0;
            c.destinationCursor = 0;
            return;
        }
    }
    for (std::size_t i = 0; i < planets.size(); ++i) {
        const PlanetRecord& planet = planets[i];
        // Planets close together can both match; the one earlier in the list wins.
        if (std::abs(planet.mapX - x) <= 2 && std::abs(planet.mapY - y) < 3) {
            c.starmapPlanetCursor = static_cast<std::int32_t>(i);
            return;
        }
    }
}

void App::handleTravelOptionsClick(std::int32_t x, std::int32_t y) {
    ScreenCursors& c = cursors;
    if (c.starmapMode == 1) {
        if (!within(x, 126, 193))
            return;
        const std::int32_t row = listRowAt(y, 90, 8, 6);
        if (row < 0)
            return;
        c.travelOptionCursor = static_cast<std::uint32_t>(row);
        chooseTravelOption();
        return;
    }
    if (c.starmapMode != 2)
        return;
    const auto n = static_cast<std::uint32_t>(housePlanetIndices().size());
    if (within(y, 185, 192) && within(x, 51, 268)) {
        // n is one past the last planet, the same closing position the keys can reach.
        c.destinationCursor = n;
        selectHousePlanet();
        return;
    }
    if (!within(y, 55, 182))
        return;
    std::uint32_t offset = 0;
    if (within(x, 65, 160)) {
        offset = 0;
    } else if (within(x, 172, 267)) {
        offset = 16;
    } else {
        return;
    }
    // Rows are 8 high and y ends at 182, so a column holds rows 0 to 15. A click at x 180, y 71
    // gives 16 + 16 / 8 = entry 18.
    const std::uint32_t entry = offset + static_cast<std::uint32_t>((y - 55) / 8);
    if (entry >= n)
        return;
    c.destinationCursor = entry;
    selectHousePlanet();
}
