/*
 * Picks the planets on which the story takes place and gives their names to the text code. Entry 0
 * of the planet ids is the start planet and the later entries are drawn with the campaign's
 * generator, so the current planet must be set and the catalog loaded before the choice is made.
 */
#include <stdexcept>

#include "campaign/story_location_names.h"
#include "campaign/story_locations.h"
#include "gamedata/byte_strings.h"
#include "shell/app.h"

void App::chooseStoryLocations() {
    if (campaign.currentPlanet < 0 || static_cast<std::size_t>(campaign.currentPlanet) >= planets.size())
        throw std::out_of_range("story start planet is out of range");
    campaign.storyPlanetIds[0] = planets[static_cast<std::size_t>(campaign.currentPlanet)].id;
    for (std::size_t location = 1; location <= kStoryLocationCount; ++location) {
        // Each location makes one call to the generator, in ascending order; an added or reordered
        // call would give other planets from the same generator state. The bounds table starts at
        // 0, so location 1 uses entry 0.
        const std::uint16_t draw = campaignRng.next(kStoryLocationDrawBounds[location - 1]);
        const std::uint8_t id = storyLocationCandidate(mainImage, location, draw);
        campaign.storyPlanetIds[location] = id;
        const std::int32_t index = planetIndexById(id);
        if (index < 0)
            throw std::out_of_range("story location planet is not in the catalog");
        campaign.storyLocationNames[location] = widenBytes(planets[static_cast<std::size_t>(index)].name);
    }
}

WideString App::storyLocationName() {
    // The leading :: selects the free function; without it the name would find this member, which
    // takes no arguments.
    return ::storyLocationName(campaign, gameData(), 1);
}
WideString App::storyLocation2Name() {
    return ::storyLocationName(campaign, gameData(), 2);
}
WideString App::storyLocation3Name() {
    return ::storyLocationName(campaign, gameData(), 3);
}
WideString App::storyLocation4Name() {
    return ::storyLocationName(campaign, gameData(), 4);
}
WideString App::storyLocation5Name() {
    return ::storyLocationName(campaign, gameData(), 5);
}
