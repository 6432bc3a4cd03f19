#pragma once
// An App on the synthetic campaign image with the invented story values, placed in a campaign whose
// start planet and five story locations are known: PLANET 12, then PLANET 21, 31, 41, 51 and 61.
#include <string>
#include <vector>

#include "gamedata/text_block_table.h"
#include "tests/campaign/flows/campaign_flow_fixture.h"
#include "tests/support/synthetic_story_values.h"

class StoryTest : public CampaignFlowTest {
  protected:
    void SetUp() override {
        loadData();
        app->storyValues = testsupport::syntheticStoryValues();
        app->campaign.startPlanetName = "PLANET 12";
        app->campaign.storyLocationNames = {u"",          u"PLANET 21", u"PLANET 31",
                                            u"PLANET 41", u"PLANET 51", u"PLANET 61"};
        app->campaign.wealth = 1000;
        goTo(90);
    }
    // The current planet becomes the catalog's planet of this id ("PLANET id").
    void goTo(std::int32_t id) {
        const std::int32_t index = app->planetIndexById(id);
        ASSERT_GE(index, 0) << id;
        app->campaign.currentPlanet = index;
    }
    void setFlags(const std::vector<int>& flags) {
        for (const int flag : flags)
            app->campaign.storyFlags[static_cast<std::size_t>(flag)] = 1;
    }
};

// Whether the page is the synthetic text of the block with this label ("STORY 013b22" for the key
// "qz_main.story.013b22"): its first line begins with the label and a blank.
inline bool pageOf(const CampaignMessagePage& page, const std::string& label) {
    return !page.lines.empty() && page.lines.front().starts_with(widenBytes(label + " "));
}

inline std::vector<StoryActionId> choiceActions(const CampaignMessagePage& page) {
    std::vector<StoryActionId> actions;
    for (const MessageChoice& choice : page.choices)
        actions.push_back(choice.action);
    return actions;
}
