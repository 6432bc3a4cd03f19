/*
 * Draws the starmap with its two pop-up lists and the travel animation, and turns a choice in the
 * planet list into the selected planet. The value of starmapMode decides what lies over the map: 1
 * is the list of houses, 2 the planets of the chosen house, and other values leave the map open.
 * The planet list is built from travelOptionCursor on every use, so drawing and selecting see the
 * same order and destinationCursor means the same planet in both. The caret and the animation are
 * timed from screenEnteredAt.
 */
#include <algorithm>
#include <array>

#include "campaign/contract_board.h"
#include "campaign/planets.h"
#include "campaign/travel_rules.h"
#include "gamedata/byte_strings.h"
#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/house_names.h"
#include "screens/number_text.h"
#include "screens/picture_drawing.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

namespace {

constexpr std::uint32_t kCaretPeriodMs = 300;
// Two columns of 16 rows fill the planet panel.
constexpr std::size_t kListedHousePlanets = 32;
constexpr std::size_t kHousePlanetColumnRows = 16;

constexpr std::array<WideStringView, 3> kButtonLabels = {u"TRAVEL", u"PLANETS", u"CANCEL"};
// The positions centre the labels on x 275 at 6 pixels a character: TRAVEL is 36 wide and starts
// at 257, PLANETS is 42 wide and starts at 254. A new label needs its own x.
constexpr std::array<std::int32_t, 3> kButtonX = {257, 254, 257};
constexpr std::array<std::int32_t, 3> kButtonY = {147, 166, 185};

// The journey's frames: none for the first second, then one every 120 ms, the last one held.
constexpr std::uint32_t kTravelFramesFromMs = 1000;
constexpr std::uint32_t kTravelFrameMs = 120;
// The last of the 14 entries is reached 1000 + 13 * 120 = 2560 ms after the screen was entered.
constexpr std::array<std::int32_t, 14> kTravelFrames = {1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5, 4, 5, 6};

// Holds a reference to the app and is meant to be made on the spot inside a drawing function.
struct SmallText {
    App& app;
    void operator()(std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t color,
                    std::int32_t maxWidth) const {
        drawSmallTextClipped(app.frame, app.pics1Pictures, app.font6x6, x, y, text, color, maxWidth);
    }
};

// Eleven characters in a width of 218 from x 51 start at 51 + (218 - 66) / 2 = 127. A text wider
// than the width starts left of x.
std::int32_t centredIn(std::int32_t x, std::int32_t width, WideStringView text) {
    return x + (width - 6 * static_cast<std::int32_t>(text.size())) / 2;
}

// Returns the word and writes its start into x, so the call must come before x is used. The three
// starts centre the words on x 165: TROPICAL is 48 pixels wide and begins at 141. Class 4 gives a
// remainder of 1 and so DESERT.
WideStringView climateWord(const PlanetRecord& planet, std::int32_t& x) {
    switch (planet.planetClass % 3) {
        case 1:
            x = 147;
            return u"DESERT";
        case 2:
            x = 141;
            return u"TROPICAL";
        default:
            x = 156;
            return u"ICE";
    }
}

void drawHouseEmblem(App& app, std::uint32_t house) {
    // Houses are numbered 0 to 4; a planet with a higher number shows no emblem.
    if (house > 4)
        return;
    if (const PicsImage* emblem = findPicture(app.houseEmblems, static_cast<std::int32_t>(house)))
        drawPicture(app.frame, *emblem, app.houseEmblems, 240, 34, false);
}

// The search box's caret: a small diamond after the typed text.
void drawSearchCaret(App& app, std::int32_t f) {
    drawPixel(app.frame, app.pics1Pictures, f + 2, 7, 4);
    drawPixel(app.frame, app.pics1Pictures, f + 2, 11, 4);
    fillRectColorIndex(app.frame, app.pics1Pictures, f + 1, 8, 3, 1, 4);
    fillRectColorIndex(app.frame, app.pics1Pictures, f, 9, 5, 1, 4);
    fillRectColorIndex(app.frame, app.pics1Pictures, f + 1, 10, 3, 1, 4);
    // This pixel lies on the middle row drawn above and must come after it to stay visible.
    drawPixel(app.frame, app.pics1Pictures, f + 2, 9, 12);
}

void drawHousesList(App& app) {
    const SmallText text{app};
    fillRectColorIndex(app.frame, app.pics1Pictures, 132, 76, 56, 64, 0);
    drawFramePanel(app.frame, app.picsGPictures, 126, 72, 68, 72);
    text(140, 80, u"HOUSES", 12, 48);
    const std::uint32_t cursor = app.cursors.travelOptionCursor;
    for (std::uint32_t i = 0; i < kHouseNames.size(); ++i)
        text(140, 90 + 8 * static_cast<std::int32_t>(i), houseName(i), i == cursor ? 14 : 7, 48);
    // The cursor value one past the last house is DONE.
    text(140, 130, u"DONE", cursor == kHouseNames.size() ? 14 : 7, 48);
}

// The list draws only the first 32 planets of a house although the cursor runs over all of them,
// as the old screen did.
void drawHousePlanetList(App& app) {
    const SmallText text{app};
    fillRectColorIndex(app.frame, app.pics1Pictures, 57, 35, 206, 157, 0);
    drawFramePanel(app.frame, app.picsGPictures, 51, 31, 218, 165);
    const WideString title = u"HOUSE " + houseName(app.cursors.travelOptionCursor);
    text(centredIn(51, 218, title), 39, title, 12, 218);
    const std::vector<std::int32_t> indices = app.housePlanetIndices();
    const std::uint32_t cursor = app.cursors.destinationCursor;
    const std::size_t shown = std::min(indices.size(), kListedHousePlanets);
    for (std::size_t i = 0; i < shown; ++i) {
        // Entry 18 goes to the right column, in row 2 at y 55 + 16 = 71.
        const std::int32_t x = i < kHousePlanetColumnRows ? 65 : 172;
        const std::int32_t y = 55 + 8 * static_cast<std::int32_t>(i % kHousePlanetColumnRows);
        const PlanetRecord& planet = app.planets[static_cast<std::size_t>(indices[i])];
        text(x, y, widenBytes(planet.name), i == cursor ? 14 : 7, 96);
    }
    // CANCEL is the position after the last planet, counted over the full list and not the 32
    // drawn. For a house without planets it is highlighted at cursor 0.
    text(142, 185, u"CANCEL", cursor >= indices.size() ? 14 : 7, 52);
}

}  // namespace

void App::drawStarmap() {
    drawCenteredPicture(frame, pics1Pictures, 1);
    // Both planet references below need at least one planet in the list.
    if (planets.empty()) {
        drawFontText(frame, pics1Pictures, font6x6, 8, 8, u"PLANET DATA NOT LOADED", 15);
        return;
    }
    const SmallText text{*this};
    const PlanetRecord& here = planets[clampedPlanetIndex(planets.size(), campaign.currentPlanet)];
    const PlanetRecord& selected = planets[clampedPlanetIndex(planets.size(), cursors.starmapPlanetCursor)];
    drawHouseEmblem(*this, selected.house);
    if (screen == ScreenId::TravelRoutePreview)
        drawLine(frame, pics1Pictures, here.mapX, here.mapY, selected.mapX, selected.mapY, 15);
    // Starting 2 pixels left and up puts the planet's point in the middle of the 5 pixel square.
    // The squares follow the route line and so lie over its ends.
    for (const PlanetRecord* planet : {&here, &selected})
        drawRectOutline(frame, pics1Pictures, planet->mapX - 2, planet->mapY - 2, 5, 5, 15);

    if (cursors.searchActive) {
        text(10, 8, cursors.searchText, 12, 112);
        // The caret shows for 300 ms and hides for 300 ms, starting visible when the screen is
        // entered, not when the search begins.
        if ((systemTickCount() - screenEnteredAt) / kCaretPeriodMs % 2 == 0)
            drawSearchCaret(*this, 10 + 6 * static_cast<std::int32_t>(cursors.searchText.size()));
    } else {
        text(10, 8, widenBytes(selected.name), 15, 112);
    }
    std::int32_t climateX = 0;
    const WideStringView climate = climateWord(selected, climateX);
    text(climateX, 8, climate, 15, 60);
    // A negative population counts as 0, since the cast to unsigned would make it a huge number.
    const WideString population =
        u"POP:" +
        formatGroupedNumber(static_cast<std::uint64_t>(std::max<std::int64_t>(selected.population, 0)));
    text(centredIn(204, 108, population), 8, population, 15, 108);
    text(10, 23, widenBytes(selected.description), 15, 300);

    // Days and cost are worked out on each draw, so the figure follows the selected planet.
    const std::uint16_t days = travelDays(mainImage, here, selected);
    text(240, 105,
         formatGroupedNumber(travelCost(days, campaign.mechs.size(), engagedCrewCount(campaign.pilots))), 15,
         70);
    text(240, 129, formatGroupedNumber(campaign.wealth), 15, 70);
    for (std::size_t b = 0; b < kButtonLabels.size(); ++b) {
        const bool highlighted = cursors.starmapButtonCursor == static_cast<std::int32_t>(b);
        text(kButtonX[b], kButtonY[b], kButtonLabels[b], highlighted ? 14 : 15, 52);
    }
    // The lists come last because they cover part of the map.
    if (cursors.starmapMode == 1) {
        drawHousesList(*this);
    } else if (cursors.starmapMode == 2) {
        drawHousePlanetList(*this);
    }
}

void App::drawTravelAnimation() {
    drawCenteredPicture(frame, travelBackdrop, 63);
    const std::uint32_t elapsed = systemTickCount() - screenEnteredAt;
    // Besides holding back the frames for the first second, this test keeps the unsigned
    // subtraction below from wrapping.
    if (pics2Pictures.pictures.empty() || elapsed < kTravelFramesFromMs)
        return;
    // At 1600 ms, 600 / 120 gives index 5, which is picture 2.
    const std::size_t k =
        std::min<std::size_t>((elapsed - kTravelFramesFromMs) / kTravelFrameMs, kTravelFrames.size() - 1);
    if (const PicsImage* picture = findPicture(pics2Pictures, kTravelFrames[k]))
        drawPicture(frame, *picture, pics2Pictures, 53, 141, false);
}

// The planets of the house chosen in the houses list (DONE counts as the last house), by name in
// byte order; a name that begins another comes first.
std::vector<std::int32_t> App::housePlanetIndices() const {
    const auto house = static_cast<std::uint8_t>(std::min<std::uint32_t>(cursors.travelOptionCursor, 4));
    std::vector<std::int32_t> indices;
    for (std::size_t i = 0; i < planets.size(); ++i) {
        if (planets[i].house == house)
            indices.push_back(static_cast<std::int32_t>(i));
    }
    // The stable sort leaves planets of the same name in their order in the planet table.
    std::stable_sort(indices.begin(), indices.end(), [this](std::int32_t a, std::int32_t b) {
        return planets[static_cast<std::size_t>(a)].name < planets[static_cast<std::size_t>(b)].name;
    });
    return indices;
}

void App::selectHousePlanet() {
    // The list must be built before the cursors are reset below, as it depends on
    // travelOptionCursor.
    const std::vector<std::int32_t> indices = housePlanetIndices();
    if (cursors.destinationCursor < indices.size()) {
        cursors.starmapPlanetCursor = indices[cursors.destinationCursor];
        cursors.starmapMode = 0;
    } else {
        // Any position past the last planet is CANCEL and goes back to the list of houses, not to
        // the map.
        cursors.starmapMode = 1;
    }
    cursors.travelOptionCursor = 0;
    cursors.destinationCursor = 0;
}
