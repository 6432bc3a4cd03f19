/*
 * Decides which story message, if any, a visit to the bar, the mech lab, a planet or an arrival
 * brings up. Each function tests story flags and the campaign's place, marks the step as reached,
 * charges money where the step costs some, and returns the pages with their backdrop, return
 * screen and follow-up. Nothing is returned when no step applies. The flags link the functions: a
 * step taken in one opens a step in another, and the choices on the pages run story actions that
 * set further flags. The calls therefore change the campaign and are not mere queries.
 */
#include "campaign/story_encounters.h"

#include <string_view>
#include <utility>

#include "campaign/story_actions.h"
#include "campaign/story_location_names.h"
#include "gamedata/byte_strings.h"
#include "gamedata/text_block_table.h"

namespace {

using Flags = std::array<std::uint8_t, kStoryFlagCount>;

CampaignMessagePage textPage(const CampaignGameData& data, std::string_view key,
                             std::vector<MessageChoice> choices = {}) {
    return messagePageOf(data.mainImage, mainTextBlock(key), std::move(choices));
}

StoryMessage storyMessage(std::vector<CampaignMessagePage> pages, std::int32_t backdropKind,
                          StoryScreen returnScreen, StoryActionId followUp = 0) {
    return StoryMessage{std::move(pages), backdropKind, returnScreen, followUp};
}

StoryMessage barMessage(CampaignMessagePage page) {
    return storyMessage({std::move(page)}, 1, StoryScreen::BarMenu);
}

bool atLocation(Campaign& campaign, const CampaignGameData& data, std::size_t location) {
    return isAtPlace(campaign, data, storyLocationName(campaign, data, location));
}

// Unlike atLocation, this takes the name from the game data alone, so the place does not depend on
// the campaign.
bool atFixedPlanet(const Campaign& campaign, const CampaignGameData& data, std::size_t planet) {
    return isAtPlace(campaign, data, fixedStoryPlanetName(data, planet));
}

// The mech lab's second page: the block's lines without its trailing empty lines, then story
// location 3's name joined to the first line of the short block, then that block's other lines.
CampaignMessagePage locationThreePage(Campaign& campaign, const CampaignGameData& data) {
    CampaignMessagePage page = textPage(data, "qz_main.story.014d52");
    // Trailing empty lines would otherwise separate the text from the location name that continues
    // it.
    while (!page.lines.empty() && page.lines.back().empty())
        page.lines.pop_back();
    WideString joined = storyLocationName(campaign, data, 3);
    std::vector<WideString> tail = splitTextBlockLines(data.mainImage, mainTextBlock("qz_main.story.014eff"));
    if (!tail.empty()) {
        const WideStringView first = withoutLeadingBlanks(tail.front());
        // A blank goes in only between two alphanumeric characters, so a name followed by a word
        // is spaced while a name followed by a comma or full stop stays attached.
        if (!joined.empty() && !first.empty() && areBothAlphanumeric(joined.back(), first.front()))
            joined += u' ';
        joined += first;
    }
    page.lines.push_back(std::move(joined));
    for (std::size_t i = 1; i < tail.size(); ++i)
        page.lines.push_back(std::move(tail[i]));
    return page;
}

// The mech lab's first page of its second step: the first line without a leading comma, then
// without its leading blanks and tabs.
CampaignMessagePage locationTwoPage(const CampaignGameData& data) {
    CampaignMessagePage page = textPage(data, "qz_main.story.014be5");
    if (!page.lines.empty()) {
        WideString& first = page.lines.front();
        if (!first.empty() && first.front() == u',')
            first.erase(0, 1);
        // On a line of blanks only, the search returns npos; min turns that into the line's
        // length, so the whole line is erased. A line ", \tABC" has lost its comma by now and ends
        // as "ABC".
        first.erase(0, std::min(first.find_first_not_of(u" \t"), first.size()));
    }
    return page;
}

}  // namespace

// The subtraction is unsigned, so a charge above the balance has to stop at 0 instead of wrapping
// to a huge sum: wealth 7 charged 10 leaves 0.
void chargeWealth(std::uint64_t& wealth, std::uint64_t amount) {
    wealth = wealth > amount ? wealth - amount : 0;
}

// One story at a time: the flag 11 story comes first, and the second can only appear on a later
// call. Flag 11 is set by a rumour in planetStory.
std::optional<StoryMessage> barStory(Campaign& campaign, const CampaignGameData& data) {
    Flags& flags = campaign.storyFlags;
    if (flags[11] != 0 && flags[12] == 0) {
        flags[12] = 1;
        CampaignMessagePage page = textPage(data, "qz_main.rumor.013232");
        appendWrappedWord(page.lines, storyLocationName(campaign, data, 1) + u".\"");
        return barMessage(std::move(page));
    }
    if (flags[54] != 0 && flags[56] == 0 && flags[57] == 0 &&
        knownLabels(data.storyValues.barStoryChoiceLabels) && atLocation(campaign, data, 4)) {
        // Flag 55 is not part of the condition, so this page returns on later visits until a
        // choice closes it: action 29 sets flag 57 and action 30 sets flag 56.
        flags[55] = 1;
        const auto& labels = data.storyValues.barStoryChoiceLabels;
        return barMessage(textPage(data, "qz_main.news.019a0c", {{labels[0], 29}, {labels[1], 30}}));
    }
    return std::nullopt;
}

std::optional<StoryMessage> arrivalStoryMessage(Campaign& campaign, const CampaignGameData& data) {
    if (campaign.storyFlags[8] != 0 || !atFixedPlanet(campaign, data, 1))
        return std::nullopt;
    campaign.storyFlags[8] = 1;
    return storyMessage({textPage(data, "qz_main.story.013b22")}, 2, StoryScreen::ContractMenu);
}

std::optional<StoryMessage> mainMenuStoryPrompt(Campaign& campaign, const CampaignGameData& data) {
    if (!finalBattleOffered(campaign, data))
        return std::nullopt;
    return storyMessage({attackDelayPrompt(data.mainImage)}, 0, StoryScreen::MainMenu);
}

// The two steps are independent and may both apply in one visit; their pages then form one
// message, the flag 7 page first.
std::optional<StoryMessage> mechLabStory(Campaign& campaign, const CampaignGameData& data) {
    Flags& flags = campaign.storyFlags;
    std::vector<CampaignMessagePage> pages;
    if ((flags[6] != 0 || flags[10] != 0) && flags[7] == 0) {
        flags[7] = 1;
        // The charge is no condition: a campaign with less than 10 still gets the page and is left
        // with 0.
        chargeWealth(campaign.wealth, 10);
        pages.push_back(textPage(data, "qz_main.rumor.0133f2"));
    }
    if (flags[37] != 0 && flags[38] == 0 && atLocation(campaign, data, 2)) {
        flags[38] = 1;
        pages.push_back(locationTwoPage(data));
        pages.push_back(locationThreePage(campaign, data));
    }
    if (pages.empty())
        return std::nullopt;
    return storyMessage(std::move(pages), 3, StoryScreen::MechLabMenu);
}

// Returns the first step that applies, so the order of the tests is the order of the story. Flag 6
// opens 10; flag 23, set by an arrival encounter, opens 36, and 36 opens 37. The steps for 10 and
// 37 test no place, so they can come on the very next call.
std::optional<StoryMessage> planetStory(Campaign& campaign, const CampaignGameData& data) {
    Flags& flags = campaign.storyFlags;
    auto rumour = [&](std::size_t flag, std::uint64_t charge, std::string_view key) {
        flags[flag] = 1;
        chargeWealth(campaign.wealth, charge);
        return barMessage(textPage(data, key));
    };
    if (flags[6] == 0 && isAtPlace(campaign, data, storyLocation0Name(campaign, data)))
        return rumour(6, 5, "qz_main.rumor.012f40");
    if (flags[6] != 0 && flags[10] == 0)
        return rumour(10, 5, "qz_main.rumor.013055");
    if (flags[11] == 0 && atFixedPlanet(campaign, data, 3))
        return rumour(11, 15, "qz_main.rumor.013134");
    if (flags[23] != 0 && flags[36] == 0 && atFixedPlanet(campaign, data, 4))
        return rumour(36, 25, "qz_main.story.014944");
    if (flags[36] != 0 && flags[37] == 0) {
        // The added name tells the player where to go: flag 37 together with location 2 is what
        // mechLabStory waits for before it sets flag 38, which in turn opens the last step below.
        StoryMessage message = rumour(37, 75, "qz_main.story.014a11");
        appendWrappedWord(message.pages.front().lines, storyLocationName(campaign, data, 2) + u".");
        return message;
    }
    if ((flags[38] != 0 || flags[58] != 0) && flags[45] == 0 && atLocation(campaign, data, 3)) {
        flags[45] = 1;
        flags[46] = 1;
        return storyMessage({textPage(data, "qz_main.story.01574c"), textPage(data, "qz_main.story.0157ef")},
                            1, StoryScreen::BarMenu);
    }
    return std::nullopt;
}

// At most one encounter is returned per arrival, in the order tested. Those that set their own
// flag first do so before the page is answered, so they do not return whatever the player chooses.
std::optional<StoryMessage> arrivalEncounters(Campaign& campaign, const CampaignGameData& data) {
    Flags& flags = campaign.storyFlags;
    const StoryValues& values = data.storyValues;
    auto shown = [](std::vector<CampaignMessagePage> pages, StoryActionId followUp = 0) {
        return storyMessage(std::move(pages), 0, StoryScreen::MainMenu, followUp);
    };
    if (flags[111] == 0 && atFixedPlanet(campaign, data, 5)) {
        // Kept on purpose: nothing here sets flag 111, so the page comes back on every arrival until
        // the story sets it elsewhere.
        return shown({textPage(data, "qz_main.endgame.020d25")}, 1);
    }
    // Flag 12 comes from the bar story that names location 1. YES runs action 4, which sets flag
    // 14 and so opens the next encounter; NO runs action 5, which sets 15 instead.
    if (flags[12] != 0 && flags[100] == 0 && atLocation(campaign, data, 1)) {
        flags[100] = 1;
        return shown({textPage(data, "qz_main.rumor.01360c"),
                      textPage(data, "qz_main.story.013842", {{u"YES", 4}, {u"NO", 5}})});
    }
    if (flags[14] != 0 && flags[23] == 0 && atFixedPlanet(campaign, data, 4)) {
        flags[23] = 1;
        return shown({textPage(data, "qz_main.story.013c3b"),
                      textPage(data, "qz_main.story.013d5e", {{u"FIGHT", 15}, {u"RUN", 16}})});
    }
    // The chain this encounter opens leads to the choices of story action 11.
    if (flags[23] != 0 && flags[69] == 0 && knownLabels(values.strikeChoiceLabels) &&
        atLocation(campaign, data, 1)) {
        // Set only once the labels are known and the place matches; while the labels are unknown
        // the encounter stays pending rather than being used up. GO ON leads through actions 6, 8
        // and 10 to 11.
        flags[69] = 1;
        return shown({textPage(data, "qz_main.story.01d81c", {{u"GO ON", 6}, {u"NOT INTERESTED", 7}})});
    }
    // Its last choice leads to story action 31, whose choices name the two persons of the story.
    if ((flags[57] != 0 || flags[59] != 0) && flags[64] == 0 && knownLabels(values.arrivalChoiceLabels) &&
        knownLabels(values.personNames) && atFixedPlanet(campaign, data, 6)) {
        // Both label pairs are checked before this point, because the later choice between the two
        // persons could not be offered without their names.
        flags[64] = 1;
        const auto& labels = values.arrivalChoiceLabels;
        return shown({textPage(data, "qz_main.story.01663f"), textPage(data, "qz_main.story.01686f"),
                      textPage(data, "qz_main.story.016bbf"),
                      textPage(data, "qz_main.story.016eae", {{labels[0], 31}, {labels[1], 32}})});
    }
    // The final battle is offered last, so an encounter due on the same arrival takes precedence
    // over it.
    return mainMenuStoryPrompt(campaign, data);
}
