/*
 * Moves the starmap's cursors by key and starts the chosen action, using the same fields and
 * methods as the clicks. Mode 1 leads to mode 2 through chooseTravelOption, and a search ends in
 * applyStarmapSearch, which settles the selected planet.
 */
#include "shell/app.h"
#include "shell/key_groups.h"

namespace key = platform::key;

namespace {

constexpr std::uint32_t kHouseListRows = 6;  // five houses, then DONE
constexpr std::uint32_t kDestinationColumnRows = 16;

}  // namespace

// The starmap has three layers: the map with its buttons (mode 0), the houses list (mode 1) and
// one house's planets (mode 2); the search box, while open, takes the keys before all of them.
void App::handleStarmapKey(std::uint32_t virtualKey) {
    ScreenCursors& c = cursors;
    const bool enterOrSpace = isEnterOrSpace(virtualKey);
    if (c.searchActive) {
        // Only Enter confirms here; Space does not, unlike in the layers below.
        if (virtualKey == key::Return) {
            applyStarmapSearch();
        } else if (virtualKey == key::Back) {
            if (!c.searchText.empty())
                c.searchText.pop_back();
        }
        return;
    }
    if (c.starmapMode == 1) {
        if (isNextKey(virtualKey) || isPreviousKey(virtualKey)) {
            c.travelOptionCursor = cycledCursor(c.travelOptionCursor, kHouseListRows, isNextKey(virtualKey));
        } else if (enterOrSpace) {
            chooseTravelOption();
        }
        return;
    }
    if (c.starmapMode == 2) {
        const auto n = static_cast<std::uint32_t>(housePlanetIndices().size());
        std::uint32_t& d = c.destinationCursor;
        if (virtualKey == key::Tab || virtualKey == key::Down) {
            // The n planets are followed by a closing entry at n, which makes n + 1 positions. The
            // divisor is therefore at least 1, even for a house without planets.
            d = (d + 1) % (n + 1);
        } else if (virtualKey == key::Up) {
            // Adding n modulo n + 1 is a step back: with 20 planets, 0 goes to 20 and 20 to 19.
            d = (d + n) % (n + 1);
        } else if (virtualKey == key::Left) {
            // Moves from the second column to the same row of the first, 18 to 2. The first column
            // and the closing entry stay put.
            if (d < n && d > kDestinationColumnRows - 1)
                d -= kDestinationColumnRows;
        } else if (virtualKey == key::Right) {
            // Moves only if a planet is there: with 20 planets, 3 goes to 19 but 4 stays.
            if (d < n && d + kDestinationColumnRows < n)
                d += kDestinationColumnRows;
        } else if (enterOrSpace) {
            selectHousePlanet();
        }
        return;
    }
    std::int32_t& button = c.starmapButtonCursor;
    if (isNextKey(virtualKey)) {
        // -1 means no button is chosen; the first key then picks 0 going forward or 2 going back.
        // Enter does nothing while it is -1.
        button = button < 0 ? 0 : (button + 1) % 3;
    } else if (isPreviousKey(virtualKey)) {
        button = button < 0 ? 2 : (button + 2) % 3;
    } else if (enterOrSpace) {
        if (button == 0) {
            planTravel();
        } else if (button == 1) {
            c.starmapMode = 1;
            c.travelOptionCursor = 0;
            c.destinationCursor = 0;
        } else if (button == 2) {
            returnToMainMenu(true);
        }
    }
}

void App::applyStarmapSearch() {
    if (!cursors.searchActive)
        return;
    const std::int32_t found = planetIndexByName(cursors.searchText);
    // An unknown name restores the selection from before the search.
    cursors.starmapPlanetCursor = found >= 0 ? found : cursors.searchSavedCursor;
    cursors.searchActive = false;
    cursors.searchText.clear();
}

// The houses list's row at the cursor: a house opens its planets, DONE closes the list.
void App::chooseTravelOption() {
    ScreenCursors& c = cursors;
    // Rows 0 to 4 are houses and 5 is DONE. Opening a house leaves travelOptionCursor alone, so it
    // still tells which one was chosen.
    if (c.travelOptionCursor < kHouseListRows - 1) {
        c.starmapMode = 2;
    } else {
        c.starmapMode = 0;
        c.travelOptionCursor = 0;
    }
    c.destinationCursor = 0;
}
