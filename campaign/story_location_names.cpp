/*
 * Resolves the story's places to planet names and tests whether the current planet is one of them.
 * A story location's name comes from the campaign's cache; while that is empty, the current planet
 * and date choose a position in the location's candidate list, and the name found there is written
 * to the cache. The first successful lookup therefore fixes the name, and later changes of planet
 * or date no longer move it.
 */
#include "campaign/story_location_names.h"

#include <algorithm>
#include <stdexcept>

#include "campaign/planets.h"
#include "campaign/story_locations.h"
#include "gamedata/byte_strings.h"

namespace {

// Shared by locations 2 and 4, which keep only the low two bits of their result. With half-day 0,
// month 0 and year 3025 this gives 1 ^ 1 ^ 3025 = 3025, whose low bits are 1; for planet index 5,
// location 2 then takes 3 ^ 1 = 2 and location 4 takes 0 ^ 1 = 1.
std::uint32_t dateTerms(const CampaignDate& date) {
    return (static_cast<std::uint32_t>(date.halfDay) + 1) ^ (static_cast<std::uint32_t>(date.month) + 1) ^
           static_cast<std::uint32_t>(date.year);
}

std::string planetNameOfId(const std::vector<PlanetRecord>& planets, std::int32_t id) {
    const std::int32_t index = planetIndexById(planets, id);
    return index < 0 ? std::string() : planets[static_cast<std::size_t>(index)].name;
}

}  // namespace

std::vector<std::string> storyLocationCandidateNames(ByteSpan image, const std::vector<PlanetRecord>& planets,
                                                     std::size_t location) {
    if (location < 1 || location > kStoryLocationCount)
        throw std::out_of_range("story location number");
    std::vector<std::string> names;
    // The bound is inclusive: 2 reads three entries.
    for (std::uint16_t d = 0; d <= kStoryLocationDrawBounds[location - 1]; ++d) {
        const std::uint64_t offset = dataSegmentOffset(kStoryLocationListOffsets[location - 1]) + d;
        // An entry past the image still adds an empty name, so that positions keep matching the
        // fallback index.
        names.push_back(offset < image.size()
                            ? planetNameOfId(planets, image[static_cast<std::size_t>(offset)])
                            : std::string());
    }
    return names;
}

std::optional<std::size_t> storyLocationFallbackIndex(std::size_t location, std::int32_t planetIndex,
                                                      const CampaignDate& date, const StoryValues& values) {
    const auto p = static_cast<std::uint32_t>(std::max(planetIndex, 0));
    switch (location) {
        case 1:
        case 3:
        case 5: {
            // Halving maps locations 1, 3 and 5 to slots 0, 1 and 2.
            const std::optional<std::uint32_t> constant = values.fallbackConstants[location / 2];
            if (!constant)
                return std::nullopt;
            const std::uint32_t v = (p * 0x85EBCA77u) ^
                                    ((static_cast<std::uint32_t>(date.halfDay) + 1) * 0x9E3779B1u) ^
                                    ((static_cast<std::uint32_t>(date.month) + 1) * 12345u) ^
                                    (static_cast<std::uint32_t>(date.year) * 1103515245u) ^ *constant;
            return v % 3;
        }
        case 2:
            return ((0u - p) ^ dateTerms(date)) & 3u;
        case 4:
            // With p = 0, p - 1 is all ones.
            return ((p - 1u) ^ dateTerms(date)) & 3u;
        default:
            throw std::out_of_range("story location number");
    }
}

WideString storyLocationName(Campaign& campaign, const CampaignGameData& data, std::size_t location) {
    if (location < 1 || location > kStoryLocationCount)
        throw std::out_of_range("story location number");
    // A reference into the campaign, so the assignment below fills the cache. The array is indexed
    // by the location number itself, without subtracting 1.
    WideString& cached = campaign.storyLocationNames[location];
    if (!cached.empty())
        return cached;
    const std::optional<std::size_t> index =
        storyLocationFallbackIndex(location, campaign.currentPlanet, campaign.date, data.storyValues);
    if (!index)
        return {};
    const std::vector<std::string> names =
        storyLocationCandidateNames(data.mainImage, data.planets, location);
    // If the name found is empty, the cache stays empty and the next call works it out again.
    if (*index < names.size())
        cached = widenBytes(names[*index]);
    return cached;
}

WideString storyLocation0Name(const Campaign& campaign, const CampaignGameData& data) {
    if (!campaign.startPlanetName.empty())
        return widenBytes(campaign.startPlanetName);
    return fixedStoryPlanetName(data, 2);
}

WideString fixedStoryPlanetName(const CampaignGameData& data, std::size_t planet) {
    if (planet < 1 || planet > kFixedStoryPlanetCount)
        throw std::out_of_range("fixed story planet number");
    const std::uint16_t id = data.storyValues.fixedPlanetIds[planet - 1];
    return id == 0 ? WideString() : widenBytes(planetNameOfId(data.planets, id));
}

WideString currentPlanetName(const Campaign& campaign, const CampaignGameData& data) {
    return widenBytes(planetNameBytesAt(data.planets, campaign.currentPlanet));
}

bool isAtPlace(const Campaign& campaign, const CampaignGameData& data, WideStringView place) {
    // Without the first test, an unknown place would match a planet whose name is empty.
    return !place.empty() && currentPlanetName(campaign, data) == place;
}
