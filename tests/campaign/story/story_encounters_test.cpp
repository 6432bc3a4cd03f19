/*
 * Checks the story encounters: app methods that look at the story flags and the current planet and
 * either open a message, setting flags and charging money where the story asks for it, or return
 * false and leave flags, money and screen alone. A table of situations drives one shared test,
 * which calls each method through a member pointer and compares the outcome. Flags tie the
 * encounters together, as what one sets another may wait for. Further tests cover names joined
 * into pages, a charge larger than the balance, and story values that are not known.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/campaign/story/story_fixture.h"

namespace {

using Encounter = bool (App::*)();

// Fixed story planets 1..6 of the synthetic values are PLANET 3, 17, 29, 47, 88 and 133.
struct EncounterRow {
    std::string name;
    Encounter encounter;
    std::vector<int> flags;  // set before
    std::int32_t planet;     // the current planet's id
    std::vector<int> sets;   // the flags it sets; none when it does not fire
    // An empty list means that the encounter must not fire; the test derives the expected return
    // value and screen from it.
    std::vector<std::string> pages;
    std::vector<StoryActionId> choices;  // of the last page
    std::int32_t backdrop = 0;
    ScreenId back = ScreenId::MainMenu;
    StoryActionId followUp = 0;
    std::uint64_t charge = 0;
};

const std::vector<EncounterRow>& encounterTable() {
    const Encounter bar = &App::tryBarStory;
    const Encounter office = &App::tryArrivalStoryMessage;
    const Encounter menu = &App::tryMainMenuStoryPrompt;
    const Encounter lab = &App::tryMechLabStory;
    const Encounter drink = &App::tryPlanetStory;
    const Encounter arrival = &App::runArrivalEncounters;
    const ScreenId inBar = ScreenId::BarMenu;
    // Many rows follow from one another: drinks set 6, 10 and 11; with 11 the bar sets 12; with 12
    // the arrival at planet 21 offers actions 4 and 5; action 4 sets 14, which brings the arrival
    // at planet 47 and flag 23. Back at planet 21, flag 23 brings a different arrival. Locations 1
    // to 5 are planets 21, 31, 41, 51 and 61. The mech lab's rumour fires with flag 6 or with 10,
    // and if the story step is due too, both share one message, rumour first, for a single charge
    // of 10.
    static const std::vector<EncounterRow> rows = {
        {"bar rumour of location 1", bar, {11}, 90, {12}, {"RUMOR 013232"}, {}, 1, inBar},
        {"bar rumour only once", bar, {11, 12}, 90, {}, {}, {}},
        {"bar story at location 4", bar, {54}, 51, {55}, {"NEWS 019a0c"}, {29, 30}, 1, inBar},
        {"bar story not after its answer", bar, {54, 57}, 51, {}, {}, {}},
        {"bar story not elsewhere", bar, {54}, 52, {}, {}, {}},
        {"contract office at fixed planet 1",
         office,
         {},
         3,
         {8},
         {"STORY 013b22"},
         {},
         2,
         ScreenId::ContractMenu},
        {"contract office only once", office, {8}, 3, {}, {}, {}},
        {"main menu prompt at location 5", menu, {67}, 61, {}, {"ENDGAME 020ae5"}, {35, 36}},
        {"main menu prompt not after the win", menu, {67, 114}, 61, {}, {}, {}},
        {"main menu prompt not elsewhere", menu, {67}, 62, {}, {}, {}},
        {"mech lab rumour", lab, {10}, 90, {7}, {"RUMOR 0133f2"}, {}, 3, ScreenId::MechLabMenu, 0, 10},
        {"mech lab story at location 2",
         lab,
         {37},
         31,
         {38},
         {"STORY 014be5", "STORY 014d52"},
         {},
         3,
         ScreenId::MechLabMenu},
        {"mech lab both steps in one message",
         lab,
         {6, 37},
         31,
         {7, 38},
         {"RUMOR 0133f2", "STORY 014be5", "STORY 014d52"},
         {},
         3,
         ScreenId::MechLabMenu,
         0,
         10},
        {"mech lab nothing", lab, {7, 37}, 32, {}, {}, {}},
        {"drink at the start planet", drink, {}, 12, {6}, {"RUMOR 012f40"}, {}, 1, inBar, 0, 5},
        {"drink after the first rumour, anywhere",
         drink,
         {6},
         90,
         {10},
         {"RUMOR 013055"},
         {},
         1,
         inBar,
         0,
         5},
        {"drink at fixed planet 3", drink, {6, 10}, 29, {11}, {"RUMOR 013134"}, {}, 1, inBar, 0, 15},
        {"drink at fixed planet 4", drink, {6, 10, 11, 23}, 47, {36}, {"STORY 014944"}, {}, 1, inBar, 0, 25},
        {"drink naming location 2", drink, {6, 10, 11, 36}, 90, {37}, {"STORY 014a11"}, {}, 1, inBar, 0, 75},
        {"drink at location 3",
         drink,
         {6, 10, 11, 36, 37, 58},
         41,
         {45, 46},
         {"STORY 01574c", "STORY 0157ef"},
         {},
         1,
         inBar},
        {"drink with nothing to tell", drink, {6, 10, 11, 36, 37, 58}, 42, {}, {}, {}},
        {"arrival at fixed planet 5 repeats",
         arrival,
         {},
         88,
         {},
         {"ENDGAME 020d25"},
         {},
         0,
         ScreenId::MainMenu,
         1},
        {"arrival at location 1", arrival, {12}, 21, {100}, {"RUMOR 01360c", "STORY 013842"}, {4, 5}},
        {"arrival at fixed planet 4", arrival, {14}, 47, {23}, {"STORY 013c3b", "STORY 013d5e"}, {15, 16}},
        {"arrival at location 1 after the fight", arrival, {23}, 21, {69}, {"STORY 01d81c"}, {6, 7}},
        {"arrival at fixed planet 6",
         arrival,
         {59},
         133,
         {64},
         {"STORY 01663f", "STORY 01686f", "STORY 016bbf", "STORY 016eae"},
         {31, 32}},
        {"arrival elsewhere ends in the main menu prompt",
         arrival,
         {67},
         61,
         {},
         {"ENDGAME 020ae5"},
         {35, 36}},
        {"arrival with nothing to show", arrival, {}, 90, {}, {}, {}},
    };
    return rows;
}

class StoryEncounterTest : public StoryTest {
  protected:
    // A row that must not fire has to leave in place the StatusMenu set just before the call.
    ScreenId screenAfter(const EncounterRow& row) const {
        return row.pages.empty() ? ScreenId::StatusMenu : ScreenId::CampaignMessage;
    }
};

TEST_F(StoryEncounterTest, EachEncounterFiresOnItsTriggerWithItsPages) {
    for (const EncounterRow& row : encounterTable()) {
        SCOPED_TRACE(row.name);
        // One app serves all rows, so flags, planet, money and screen are set anew; otherwise a
        // flag set by one row could trigger or block the next.
        app->campaign.storyFlags.fill(0);
        setFlags(row.flags);
        goTo(row.planet);
        app->campaign.wealth = 1000;
        app->setScreen(ScreenId::StatusMenu, true);
        // Copied once the row's own flags are set; comparing whole arrays then also catches a flag
        // that should have stayed as it was.
        auto expectedFlags = app->campaign.storyFlags;
        for (const int flag : row.sets)
            expectedFlags[static_cast<std::size_t>(flag)] = 1;

        // The inner parentheses are needed because a call binds tighter than the .* operator.
        EXPECT_EQ(((*app).*row.encounter)(), !row.pages.empty());
        EXPECT_EQ(app->campaign.storyFlags, expectedFlags);
        EXPECT_EQ(app->campaign.wealth, 1000 - row.charge);
        EXPECT_EQ(app->screen, screenAfter(row));
        // Without a new message the pages, backdrop and return screen may still hold an earlier
        // row's values.
        if (row.pages.empty())
            continue;
        ASSERT_EQ(app->campaign.messagePages.size(), row.pages.size());
        for (std::size_t i = 0; i < row.pages.size(); ++i)
            EXPECT_TRUE(pageOf(app->campaign.messagePages[i], row.pages[i])) << i;
        EXPECT_EQ(choiceActions(app->campaign.messagePages.back()), row.choices);
        EXPECT_EQ(app->backdropKind, row.backdrop);
        EXPECT_EQ(app->returnScreen, row.back);
        EXPECT_EQ(app->followUpAction, row.followUp);
    }
}

TEST_F(StoryEncounterTest, PagesCarryTheNamesOfTheLocations) {
    setFlags({11});
    ASSERT_TRUE(app->tryBarStory());
    EXPECT_TRUE(app->campaign.messagePages[0].lines.back().ends_with(u" PLANET 21.\""));

    setFlags({6, 10, 11, 36});
    ASSERT_TRUE(app->tryPlanetStory());
    EXPECT_TRUE(app->campaign.messagePages[0].lines.back().ends_with(u" PLANET 31."));

    // The mech lab's second step: the first page without its leading comma and blanks, the second
    // with location 3's name joined to the short block's first line.
    const TextBlockRef first = mainTextBlock("qz_main.story.014be5");
    const std::string bytes = ",\t  ";  // over "STOR" of "STORY 014be5 LINE 1"
    std::copy(bytes.begin(), bytes.end(), app->mainImage.begin() + static_cast<std::ptrdiff_t>(first.offset));
    const TextBlockRef tail = mainTextBlock("qz_main.story.014eff");
    app->mainImage[tail.offset] = ' ';
    goTo(31);
    // Flag 6 or 10, set above, would bring the mech lab's rumour as well, and its page would come
    // first and shift the indexes used below.
    app->campaign.storyFlags.fill(0);
    setFlags({37});
    ASSERT_TRUE(app->tryMechLabStory());
    const std::vector<CampaignMessagePage>& pages = app->campaign.messagePages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].lines[0].starts_with(u"Y 014be5 LINE 1")) << toAsciiString(pages[0].lines[0]);
    const std::vector<WideString> block =
        splitTextBlockLines(app->mainImage, mainTextBlock("qz_main.story.014d52"));
    ASSERT_EQ(pages[1].lines.size(), block.size() + 2);  // the short block has two lines
    EXPECT_TRUE(pages[1].lines[block.size()].starts_with(u"PLANET 41 TORY 014eff LINE 1"))
        << toAsciiString(pages[1].lines[block.size()]);
    EXPECT_TRUE(pages[1].lines.back().starts_with(u"STORY 014eff LINE 2"));
}

TEST_F(StoryEncounterTest, AChargeNeverTakesTheMoneyBelowZero) {
    setFlags({6, 10, 11, 36});
    // This drink costs 75, and 40 - 75 in an unsigned type would wrap to a huge balance, so the
    // charge has to stop at zero. The encounter takes place all the same.
    app->campaign.wealth = 40;
    ASSERT_TRUE(app->tryPlanetStory());
    EXPECT_EQ(app->campaign.wealth, 0u);
}

TEST_F(StoryEncounterTest, WithoutTheOldDataTheirEncountersStayInactiveAndAreReported) {
    app->storyValues = StoryValues{};
    struct Case {
        std::string name;
        Encounter encounter;
        std::vector<int> flags;
        std::int32_t planet;
    };
    // The same flags and planets do fire in the table above, so each refusal here comes from the
    // missing story values.
    const Case cases[] = {
        {"a fixed planet", &App::tryArrivalStoryMessage, {}, 3},
        {"the bar story's choices", &App::tryBarStory, {54}, 51},
        {"action 11's choices", &App::runArrivalEncounters, {23}, 21},
        {"the persons and the arrival's choices", &App::runArrivalEncounters, {59}, 133},
    };
    for (const Case& c : cases) {
        app->campaign.storyFlags.fill(0);
        setFlags(c.flags);
        goTo(c.planet);
        EXPECT_FALSE(((*app).*c.encounter)()) << c.name;
    }
    EXPECT_TRUE(logHas(u"Story values not known, what needs them stays inactive: fixed story planet 1,"));
    // A start planet that is not known falls back to fixed planet 2, unknown too: nothing.
    app->campaign.startPlanetName.clear();
    app->campaign.storyFlags.fill(0);
    goTo(12);
    // Planet 12 is where the first drink fires in the table; with both names blank there is
    // nothing left for it to match.
    EXPECT_FALSE(app->tryPlanetStory());
}

TEST_F(StoryEncounterTest, TheStartPlanetFallsBackToFixedPlanetTwo) {
    app->campaign.startPlanetName.clear();
    // Planet 17 is fixed planet 2, so the first drink fires here and sets flag 6, as it otherwise
    // does at the start planet.
    goTo(17);
    EXPECT_TRUE(app->tryPlanetStory());
    EXPECT_EQ(app->campaign.storyFlags[6], 1);
}

}  // namespace
