#include <gtest/gtest.h>

#include <optional>

#include "campaign/news_net.h"
#include "gamedata/byte_strings.h"
#include "tests/campaign/app_fixture.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/synthetic_story_values.h"

namespace {

// One campaign on the synthetic folder, through the App's own operations as the screens call them:
// the start-up load, a hire in the bar, a contract ended as the battle stub ends it, the skills
// advanced by it, the news read, a planet story in the bar and a new game from the death page.
class CampaignRunTest : public CampaignAppTest {
  protected:
    CampaignRunTest() {
        openLog();
        testsupport::writeNamedFiles(app->resourceRoot, testsupport::syntheticFolderFiles());
        app->storyValues = testsupport::syntheticStoryValues();
        app->seedCampaignRng(0x00424242);  // a start with contracts on the board
        app->loadGameResources();
    }
};

TEST_F(CampaignRunTest, HireFightAdvanceReadAndMeetTheStory) {
    ASSERT_TRUE(app->statusLine.starts_with(u"Loaded PICS: QZ_1=")) << toAsciiString(app->statusLine);
    ASSERT_EQ(app->campaign.newsArticles.size(), kNewsArticleCount);
    const std::int32_t startPlanet = app->campaign.currentPlanet;

    // The bar: the board's first eligible candidate is hired into slot 1.
    app->setScreen(ScreenId::BarMenu, true);
    app->openRecruitDialog();
    ASSERT_EQ(app->cursors.recruitDialog, 1u);
    const std::int32_t candidate = app->cursors.recruitCandidate;
    app->answerRecruitOffer();
    ASSERT_TRUE(app->campaign.pilots[1].engaged);
    EXPECT_EQ(app->campaign.pilots[1].recruitIndex, candidate);
    EXPECT_EQ(app->campaign.pilotCandidates[static_cast<std::size_t>(candidate)].hired, 1);
    EXPECT_TRUE(logHas(u"Recruit hired: " + app->campaign.pilots[1].name));

    // A contract, won: the lance is the commander's walker, who advances; the new pilot, without a
    // walker, did not fight.
    ASSERT_FALSE(app->campaign.contractOffers.empty());
    app->cursors.selectedOffer = 0;
    app->acceptContract();
    ASSERT_TRUE(app->campaign.contractAccepted);
    const std::uint16_t pilotExperience = app->campaign.pilots[1].experience;
    const std::uint64_t wealth = app->campaign.wealth;
    app->applyContractOutcome(0);
    EXPECT_EQ(app->screen, ScreenId::MissionDebrief);
    ASSERT_EQ(app->battle.lance.size(), 1u);
    EXPECT_EQ(app->battle.lance[0].crewSlot, 0);
    EXPECT_EQ(app->campaign.pilots[0].experience, 1);
    EXPECT_EQ(app->campaign.pilots[1].experience, pilotExperience);
    EXPECT_GT(app->campaign.wealth, wealth);
    app->leaveMissionDebrief();
    EXPECT_EQ(app->screen, ScreenId::MainMenu);

    // NewsNet: the articles of the date after the contract, the first one read.
    app->listAvailableNews();
    ASSERT_FALSE(app->campaign.availableNews.empty());
    const std::uint64_t article = app->campaign.availableNews.front();
    const std::optional<std::size_t> flag = newsFlagSetWhenRead(article);
    ASSERT_TRUE(flag);
    EXPECT_FALSE(app->campaign.newsArticles[article].empty());
    app->campaign.storyFlags[*flag] = 1;

    // The bar's drink on the start planet tells its first rumour, for 5 S-QUELT.
    ASSERT_EQ(app->campaign.currentPlanet, startPlanet);
    app->setScreen(ScreenId::BarMenu, true);
    const std::uint64_t before = app->campaign.wealth;
    ASSERT_TRUE(app->tryPlanetStory());
    EXPECT_EQ(app->campaign.storyFlags[6], 1);
    EXPECT_EQ(app->campaign.wealth, before - 5);
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
    EXPECT_EQ(app->backdropKind, 1);
    app->advanceCampaignMessage();
    EXPECT_EQ(app->screen, ScreenId::BarMenu);

    // PLAY AGAIN of the death page: the data read again and a new campaign.
    app->runStoryAction(2);
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
    EXPECT_TRUE(app->statusLine.starts_with(u"Loaded PICS: QZ_1="));
    EXPECT_FALSE(app->campaign.pilots[1].engaged);
    EXPECT_EQ(app->campaign.storyFlags[6], 0);
    EXPECT_EQ(app->campaign.newsArticles.size(), kNewsArticleCount);
}

TEST_F(CampaignAppTest, AFailedResourceLoadLeavesNoNews) {
    app->campaign.newsArticles.assign(3, {u"OLD"});
    app->campaign.availableNews = {0, 1};
    app->loadGameResources();  // nothing in the resource folder
    ASSERT_TRUE(app->statusLine.starts_with(u"Resource load failed: "));
    EXPECT_TRUE(app->campaign.newsArticles.empty());
    EXPECT_TRUE(app->campaign.availableNews.empty());
}

}  // namespace
