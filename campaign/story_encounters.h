#pragma once
// The story's encounters: short messages that fire when the player enters a place (the bar, the
// mech lab, the contract office, the main menu, a planet on arrival) while the story flags allow.
// Each tests the flags and the current planet, sets flags so that it fires once, may take a small
// sum, and gives the message to show. An encounter whose place or choice labels the old data must
// give stays inactive while they are unknown (story_values.h).
#include <optional>

#include "campaign/campaign.h"
#include "campaign/campaign_game_data.h"
#include "campaign/campaign_message.h"

// The bar (its button on the main menu): a rumour naming story location 1, or at story location 4
// the page whose choices run actions 29 and 30.
std::optional<StoryMessage> barStory(Campaign& campaign, const CampaignGameData& data);
// The contract office at fixed story planet 1.
std::optional<StoryMessage> arrivalStoryMessage(Campaign& campaign, const CampaignGameData& data);
// The main menu: the attack/delay prompt while the final battle is offered (story_actions.h).
std::optional<StoryMessage> mainMenuStoryPrompt(Campaign& campaign, const CampaignGameData& data);
// The mech lab: its two steps are independent and may give three pages in one message.
std::optional<StoryMessage> mechLabStory(Campaign& campaign, const CampaignGameData& data);
// The bar's drink: the first of six planet stories that applies.
std::optional<StoryMessage> planetStory(Campaign& campaign, const CampaignGameData& data);
// The end of a journey: the first of five encounters that applies, else the main-menu prompt.
std::optional<StoryMessage> arrivalEncounters(Campaign& campaign, const CampaignGameData& data);

// Money taken by an encounter, never below 0.
void chargeWealth(std::uint64_t& wealth, std::uint64_t amount);
