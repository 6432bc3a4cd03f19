#pragma once
// The names of the places the story happens at: the five story locations (the cache that the new
// campaign or the load fills, else a fallback taken from the location's own candidate planets by
// the calendar and cached), the start planet as story location 0, and the six fixed story planets.
// "At a place" means that the current planet's name is that place's name, exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/campaign_game_data.h"

// The catalog names of location 1..5's candidate planets in list order (3, 4, 3, 4 and 3 ids); a
// candidate past the image's end or not in the catalog has an empty name.
std::vector<std::string> storyLocationCandidateNames(ByteSpan image, const std::vector<PlanetRecord>& planets,
                                                     std::size_t location);

// The fallback's position in the candidate list, from the current planet index p (negative as 0)
// and the date, all in 32-bit unsigned arithmetic that wraps:
// - locations 1, 3, 5: ((p x 0x85EBCA77) ^ ((h + 1) x 0x9E3779B1) ^ ((m + 1) x 12345) ^
//   (y x 1103515245) ^ S) mod 3, S the location's constant (none while it is unknown);
// - location 2: (-p ^ (h + 1) ^ (m + 1) ^ y) & 3;
// - location 4: ((p - 1) ^ (h + 1) ^ (m + 1) ^ y) & 3.
std::optional<std::size_t> storyLocationFallbackIndex(std::size_t location, std::int32_t planetIndex,
                                                      const CampaignDate& date, const StoryValues& values);

// Location 1..5: the cached name; else the fallback, widened and cached when it is known (an unknown
// fallback gives an empty name and caches nothing). std::out_of_range for another location.
WideString storyLocationName(Campaign& campaign, const CampaignGameData& data, std::size_t location);
// The start planet's name; while it is not known, fixed story planet 2's.
WideString storyLocation0Name(const Campaign& campaign, const CampaignGameData& data);
// Fixed story planet 1..6's catalog name; empty while its id is unknown or not in the catalog.
WideString fixedStoryPlanetName(const CampaignGameData& data, std::size_t planet);

WideString currentPlanetName(const Campaign& campaign, const CampaignGameData& data);
// A known place (not empty) whose name the current planet has.
bool isAtPlace(const Campaign& campaign, const CampaignGameData& data, WideStringView place);
