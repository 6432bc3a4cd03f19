#pragma once
// The story's actions: what each choice of a story message does (flags, pages, a one-time money
// grant, ending, restarting or quitting the game, the final battle), the attack/delay prompt that
// offers the final battle, the final battle's saved contract bytes, and the ending's closing choice
// and picture pages. The pages are the main image's text blocks; none of their texts is built in.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/campaign_game_data.h"
#include "campaign/campaign_message.h"
#include "gamedata/text_block.h"

inline constexpr StoryActionId kFirstStoryAction = 1;
inline constexpr StoryActionId kLastStoryAction = 36;
inline constexpr std::size_t kFinalBattleGrantFlag = 67;  // the location of the final battle is known
inline constexpr std::size_t kFinalBattleWonFlag = 114;
inline constexpr std::size_t kEndingChoiceFlag = 118;

enum class StoryEffect : std::uint8_t {
    ReturnScreen,  // back to the stored return screen: ids outside 1..36, 0 included
    Message,
    PlayAgain,    // the game data read again and a new campaign
    Quit,         // the main window destroyed
    FinalBattle,  // the final story battle launched
    MainMenu,
};

struct StoryPagePlan {
    TextBlockRef text;
    std::vector<MessageChoice> choices;
    bool appendLocation5Name = false;  // story location 5's name and a full stop end its last line
};

struct StoryActionPlan {
    StoryEffect effect = StoryEffect::ReturnScreen;
    std::optional<std::size_t> setsFlag;
    // Money granted while the guard flag is clear (so at most once a campaign).
    std::optional<std::size_t> grantGuardFlag;
    std::uint64_t grant = 0;
    std::vector<StoryPagePlan> pages;
    bool attackDelayAtLocation5 = false;           // the attack/delay prompt follows at story location 5
    std::optional<std::int32_t> backdropKind = 0;  // none: the backdrop kind shown stays
    StoryScreen returnScreen = StoryScreen::MainMenu;
    StoryActionId followUpAction = 0;
};

// The row of the story action table. Choices whose labels the old data gives are left out while
// those labels are unknown (the page then leads back to its return screen).
StoryActionPlan storyActionPlan(StoryActionId id, const StoryValues& values);

// The campaign's side of a message action: the grant while its guard flag is clear (money capped as
// contract pay is), then the flag.
void applyStoryActionEffects(Campaign& campaign, const StoryActionPlan& plan);
// The action's pages in order, the attack/delay prompt last when the plan asks for it and the
// campaign is at story location 5.
std::vector<CampaignMessagePage> storyActionPages(Campaign& campaign, const CampaignGameData& data,
                                                  const StoryActionPlan& plan);

// The page that offers the final battle: "ATTACK" runs action 35, "DELAY" action 36.
CampaignMessagePage attackDelayPrompt(ByteSpan image);
// The final battle may be offered: not won yet, flag 114 clear, flag 67 set and the campaign at
// story location 5.
bool finalBattleOffered(Campaign& campaign, const CampaignGameData& data);

// The saved contract record of the final battle: a record of zeros when there is none; employer 3,
// kind (planet class - 1) mod 3 taken non-negative (class 0 gives 2), target planet the low byte of
// the planet's id, mission code 99 and the save's byte 1805; the enemy counts stay.
SavedContractRecord finalBattleContractRecord(const std::optional<SavedContractRecord>& saved,
                                              std::uint8_t planetClass, std::uint16_t planetId,
                                              std::int32_t gamByte1805);

// The ending presentation: its pages advance to 45 (finished), when the closing choice is offered
// from the text block made on the spot below ("CONTINUE" runs action 0, "QUIT" action 3).
inline constexpr std::uint32_t kEndingFinishedPage = 45;
inline constexpr TextBlockRef kEndingChoiceText{"qz_main.ending.choice", 0x20EA3, 52, 4};
CampaignMessagePage endingChoicePage(ByteSpan image);

struct EndingPlacement {
    std::int32_t picture = 0;  // of the ending's picture set
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const EndingPlacement&) const = default;
};

struct EndingPageLayout {
    std::array<EndingPlacement, 3> placements{};
    std::uint32_t count = 0;
    bool operator==(const EndingPageLayout&) const = default;
};

// The pictures of one page of the ending presentation; none from page 45 on.
EndingPageLayout endingPageLayout(std::uint32_t page);
