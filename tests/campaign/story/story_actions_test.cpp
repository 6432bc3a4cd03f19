/*
 * Checks story actions in two layers. storyActionPlan turns an action number and the story values
 * into a plan: an effect, a flag to set, message pages with choices, a backdrop, a return screen
 * and perhaps a money grant. runStoryAction carries such a plan out on the app, changing flags,
 * wealth, pages and screen. Choices hold the numbers of further actions, so the story moves from
 * one plan to the next. The final battle's contract bytes, the ending's page layouts and its
 * closing message are checked as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "campaign/contract_outcome.h"
#include "campaign/story_actions.h"
#include "gamedata/text_block_table.h"
#include "tests/campaign/story/story_fixture.h"

namespace {

using Choices = std::vector<std::pair<WideString, StoryActionId>>;

// One expected plan, in a shorter form that the test converts: -1 as flag or backdrop stands for
// an empty optional, and the keys lack their "qz_main." prefix.
struct ActionRow {
    StoryActionId id;
    StoryEffect effect;
    int flag;  // -1 none
    std::vector<std::string> keys;
    Choices choices;  // of the last page
    StoryActionId followUp = 0;
    int backdrop = 0;  // -1 the one shown stays
    StoryScreen back = StoryScreen::MainMenu;
};

const std::vector<ActionRow>& actionTable() {
    using E = StoryEffect;
    // The number beside each label is the action that choice runs, so rows chain: DEAL in 6 leads
    // to 8, WAIT there to 10, STRIKE NOW to 11 and TAKE THE MONEY to 14. Actions 25 and 27 share a
    // flag and a text but are reached from different menus, 22 and 24. The last two rows, 37 and
    // -5, lie outside the known numbers and must act like 0.
    static const std::vector<ActionRow> rows = {
        {0, E::ReturnScreen, -1, {}, {}},
        {1, E::Message, -1, {"story.014432"}, {{u"PLAY AGAIN", 2}, {u"QUIT", 3}}, 0, -1},
        {2, E::PlayAgain, -1, {}, {}},
        {3, E::Quit, -1, {}, {}},
        {4, E::Message, 14, {"story.013a3d"}, {}},
        {5, E::Message, 15, {"story.013a6d"}, {}},
        {6, E::Message, 70, {"story.01d9fc"}, {{u"DEAL", 8}, {u"NO DEAL", 7}}},
        {7, E::Message, 71, {"text.01dbd8"}, {}},
        {8, E::Message, 72, {"story.01d3ae", "story.01d5ec"}, {{u"FORGET IT", 9}, {u"WAIT", 10}}},
        {9, E::Message, 73, {"story.01d36c"}, {}},
        {10, E::Message, 74, {"story.01d240"}, {{u"STRIKE NOW", 11}, {u"WAIT", 12}}},
        {11, E::Message, 75, {"story.01cfc3"}, {{u"TAKE THE DEAL", 13}, {u"TAKE THE MONEY", 14}}},
        {12, E::Message, 76, {"story.01cf3b"}, {}},
        {13, E::Message, 77, {"story.01cd45", "story.01ced7"}, {}, 1},
        {14, E::Message, 78, {"story.01c9c7", "story.01cb37"}, {}},
        {15, E::Message, 24, {"story.013f7c"}, {{u"FIGHT", 17}, {u"RUN", 18}}},
        {16, E::Message, 25, {"story.01418b"}, {{u"FIGHT", 17}, {u"RUN", 19}}},
        {17, E::Message, 26, {"story.014302"}, {}, 1},
        {18, E::Message, 27, {"story.014750"}, {}},
        {19, E::Message, 28, {"story.014496"}, {}},
        {20, E::Message, 40, {"story.015256"}, {}, 1},
        {21, E::Message, 41, {"story.0153eb"}, {}},
        {22, E::Message, 48, {"story.015c1f"}, {{u"HIDE", 24}, {u"FIGHT", 25}, {u"TALK", 26}}},
        {23, E::Message, 49, {"story.015ed3"}, {}},
        {24, E::Message, 50, {"story.015f18"}, {{u"FIGHT", 27}, {u"RUN", 28}}},
        {25, E::Message, 51, {"story.016039"}, {}},
        {26, E::Message, 52, {"story.0162c6"}, {}, 1},
        {27, E::Message, 51, {"story.016039"}, {}},
        {28, E::Message, 53, {"story.0163e4"}, {}},
        {29, E::Message, 57, {"news.018f57"}, {}, 0, 1, StoryScreen::BarMenu},
        {30,
         E::Message,
         56,
         {"news.019003", "news.0192e6", "news.019520", "news.019854"},
         {},
         0,
         1,
         StoryScreen::BarMenu},
        {31,
         E::Message,
         62,
         {"story.017d85", "story.01804a"},
         {{u"TRUST VESSA ORLAN", 33}, {u"TRUST DUMAK TREVE", 34}}},
        {32, E::Message, 63, {"story.01710c"}, {}},
        {33, E::Message, 67, {"story.017614", "story.0178aa", "story.017b6c"}, {}},
        {34, E::Message, 68, {"story.0173d2"}, {}, 1},
        {35, E::FinalBattle, -1, {}, {}},
        {36, E::MainMenu, -1, {}, {}},
        {37, E::ReturnScreen, -1, {}, {}},
        {-5, E::ReturnScreen, -1, {}, {}},
    };
    return rows;
}

TEST(StoryActionTable, EveryActionSetsItsFlagAndBuildsItsPages) {
    const StoryValues values = testsupport::syntheticStoryValues();
    for (const ActionRow& row : actionTable()) {
        const StoryActionPlan plan = storyActionPlan(row.id, values);
        SCOPED_TRACE("action " + std::to_string(row.id));
        EXPECT_EQ(plan.effect, row.effect);
        EXPECT_EQ(plan.setsFlag, row.flag < 0 ? std::nullopt : std::optional<std::size_t>(row.flag));
        // A wrong page count ends the test here, before the loop reads pages by the row's index.
        ASSERT_EQ(plan.pages.size(), row.keys.size());
        for (std::size_t i = 0; i < row.keys.size(); ++i) {
            EXPECT_EQ(plan.pages[i].text.key, "qz_main." + row.keys[i]);
            // Choices belong on the last page alone, so a message has to be read to its end before
            // it can be answered.
            if (i + 1 < row.keys.size()) {
                EXPECT_TRUE(plan.pages[i].choices.empty());
            }
        }
        // Actions such as 0 and 35 have no pages, and back() on an empty vector is undefined.
        if (!plan.pages.empty()) {
            Choices choices;
            for (const MessageChoice& choice : plan.pages.back().choices)
                choices.emplace_back(choice.label, choice.action);
            EXPECT_EQ(choices, row.choices);
        }
        EXPECT_EQ(plan.followUpAction, row.followUp);
        EXPECT_EQ(plan.backdropKind,
                  row.backdrop < 0 ? std::nullopt : std::optional<std::int32_t>(row.backdrop));
        EXPECT_EQ(plan.returnScreen, row.back);
        EXPECT_EQ(plan.grantGuardFlag.has_value(), row.id == 14 || row.id == 33);
        EXPECT_EQ(plan.attackDelayAtLocation5, row.id == 33);
    }
    EXPECT_EQ(storyActionPlan(14, values).grant, 200000u);
    // The guard is the same flag the action itself sets, so it has to be read before that flag is
    // written: the other way round the first run would find 78 already set and pay nothing.
    EXPECT_EQ(storyActionPlan(14, values).grantGuardFlag, 78u);
    EXPECT_EQ(storyActionPlan(33, values).grant, 5000000u);
    EXPECT_EQ(storyActionPlan(33, values).grantGuardFlag, 67u);
    EXPECT_TRUE(storyActionPlan(33, values).pages.back().appendLocation5Name);
}

TEST(StoryActionTable, ChoicesOfUnknownDialogueAreLeftOut) {
    const StoryValues unknown;
    // The page still has to exist, as back() needs one; just its choices are missing.
    EXPECT_TRUE(storyActionPlan(11, unknown).pages.back().choices.empty());
    EXPECT_TRUE(storyActionPlan(31, unknown).pages.back().choices.empty());
    StoryValues onePerson = testsupport::syntheticStoryValues();
    // One missing name removes both choices, so the player is not offered one side alone.
    onePerson.personNames[1].clear();
    EXPECT_TRUE(storyActionPlan(31, onePerson).pages.back().choices.empty());
}

TEST(StoryActionTable, TheFinalBattlesContractBytesTakeANonNegativeKind) {
    struct Case {
        std::uint8_t planetClass;
        std::uint8_t kind;
    };
    // The kind is (planet class + 2) % 3, which steps like class - 1 without going negative for
    // class 0: 0 gives 2, 1 gives 0, 5 gives 1. Class 255 needs a sum wider than a byte: 257 % 3
    // is 2, whereas 257 cut to a byte is 1 and would give 1. The planet number keeps its low byte,
    // 0x1234 becoming 0x34.
    for (const Case& c : {Case{0, 2}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{5, 1}, Case{255, 2}}) {
        const SavedContractRecord record = finalBattleContractRecord(std::nullopt, c.planetClass, 0x1234, 2);
        EXPECT_EQ(record.gamBytes, (std::array<std::uint8_t, 8>{3, c.kind, 0, 0, 0, 0x34, 99, 2}))
            << int{c.planetClass};
    }
    SavedContractRecord saved;
    // Each saved byte outside 2 to 4 differs from what the call writes, which shows what survives:
    // bytes 2 to 4 and the pay are carried over, while 0, 1, 5, 6 and 7 are written anew. Without
    // a saved record bytes 2 to 4 are zero.
    saved.gamBytes = {1, 1, 4, 5, 6, 7, 8, 9};
    saved.payK = 300;
    const SavedContractRecord record = finalBattleContractRecord(saved, 4, 77, 1);
    EXPECT_EQ(record.gamBytes, (std::array<std::uint8_t, 8>{3, 0, 4, 5, 6, 77, 99, 1}));
    EXPECT_EQ(record.payK, 300);
}

TEST(StoryActionTable, EndingPages) {
    struct Case {
        std::uint32_t page;
        EndingPageLayout layout;
    };
    // The even pages below, up to 44, start with this placement, which moves the others one place
    // on: {6, 39, 62} is first on page 5 and second on page 6.
    const EndingPlacement ground{9, 0, 59};
    // The number after the placements is how many of them are in use. Page 43 repeats page 5 and
    // page 44 repeats page 6; at 45 nothing is placed any more.
    const Case cases[] = {
        {0, {{ground, {1, 124, 45}}, 2}},
        {1, {{EndingPlacement{2, 109, 38}}, 1}},
        {2, {{ground, {3, 94, 31}}, 2}},
        {3, {{EndingPlacement{4, 81, 25}}, 1}},
        {4, {{ground, {5, 58, 14}}, 2}},
        {5, {{EndingPlacement{6, 39, 62}, {7, 145, 8}}, 2}},
        {6, {{ground, {6, 39, 62}, {8, 145, 8}}, 3}},
        {43, {{EndingPlacement{6, 39, 62}, {7, 145, 8}}, 2}},
        {44, {{ground, {6, 39, 62}, {8, 145, 8}}, 3}},
        {45, {}},
        {1000, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(endingPageLayout(c.page), c.layout) << c.page;
}

class StoryActionTest : public StoryTest {};

TEST_F(StoryActionTest, AMessageActionSetsItsFlagAndShowsItsPages) {
    // Set to another screen first, so that the MainMenu expected below has to come from the
    // action.
    app->returnScreen = ScreenId::BarMenu;
    app->runStoryAction(8);
    EXPECT_EQ(app->campaign.storyFlags[72], 1);
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
    ASSERT_EQ(app->campaign.messagePages.size(), 2u);
    EXPECT_TRUE(pageOf(app->campaign.messagePages[0], "STORY 01d3ae"));
    EXPECT_TRUE(pageOf(app->campaign.messagePages[1], "STORY 01d5ec"));
    EXPECT_EQ(choiceActions(app->campaign.messagePages[1]), (std::vector<StoryActionId>{9, 10}));
    EXPECT_EQ(app->backdropKind, 0);
    EXPECT_EQ(app->returnScreen, ScreenId::MainMenu);
    EXPECT_EQ(app->followUpAction, 0);

    // Action 1 keeps the backdrop being shown.
    app->backdropKind = 3;
    // This plan holds no backdrop at all, which is not the same as backdrop 0: that would replace
    // the 3 set above.
    app->runStoryAction(1);
    EXPECT_EQ(app->backdropKind, 3);
    app->runStoryAction(30);
    EXPECT_EQ(app->backdropKind, 1);
    EXPECT_EQ(app->returnScreen, ScreenId::BarMenu);
    EXPECT_EQ(app->campaign.messagePages.size(), 4u);
}

TEST_F(StoryActionTest, IdsOutsideTheTableReturnAndThirtySixGoesToTheMainMenu) {
    for (const StoryActionId id : {0, 37, -1, 1000}) {
        app->setScreen(ScreenId::CampaignMessage, true);
        app->returnScreen = ScreenId::StatusMenu;
        // Copied after the screen is set up, so each id is compared with the state just before its
        // own run.
        const Campaign before = app->campaign;
        app->runStoryAction(id);
        EXPECT_EQ(app->screen, ScreenId::StatusMenu) << id;
        EXPECT_TRUE(app->campaign == before) << id;
    }
    // The loop last set returnScreen to StatusMenu, so reaching MainMenu shows that 36 does not go
    // by it.
    app->runStoryAction(36);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

TEST_F(StoryActionTest, EachMoneyGrantHappensOnce) {
    app->runStoryAction(14);
    app->runStoryAction(14);
    // 1000 to start with plus 200000 once; a second payment would give 401000.
    EXPECT_EQ(app->campaign.wealth, 201000u);
    EXPECT_EQ(app->campaign.messagePages.size(), 2u);  // the message shows every time
    app->runStoryAction(33);
    app->runStoryAction(33);
    // Action 33 has a guard flag of its own, so it still pays after 14 has: 201000 + 5000000.
    EXPECT_EQ(app->campaign.wealth, 5201000u);
    EXPECT_EQ(app->campaign.storyFlags[67], 1);
    // Capped as contract pay is.
    app->campaign.storyFlags[78] = 0;
    // Flag 78 is cleared above so that the grant is due again; 200000 on top of a balance 5 below
    // the cap must stop at the cap.
    app->campaign.wealth = kContractWealthCap - 5;
    app->runStoryAction(14);
    EXPECT_EQ(app->campaign.wealth, kContractWealthCap);
}

TEST_F(StoryActionTest, ActionThirtyThreeOffersTheAttackOnlyAtLocationFive) {
    app->runStoryAction(33);
    ASSERT_EQ(app->campaign.messagePages.size(), 3u);
    EXPECT_TRUE(app->campaign.messagePages[2].lines.back().ends_with(u" PLANET 61."));
    EXPECT_TRUE(app->campaign.messagePages[2].choices.empty());

    // Planet 61 is location 5. The prompt comes as a page of its own behind the usual three, and
    // its choices are action 35, the battle, and 36, the main menu.
    goTo(61);
    app->runStoryAction(33);
    ASSERT_EQ(app->campaign.messagePages.size(), 4u);
    EXPECT_TRUE(pageOf(app->campaign.messagePages[3], "ENDGAME 020ae5"));
    EXPECT_EQ(app->campaign.messagePages[3], app->buildAttackDelayPrompt());
    EXPECT_EQ(choiceActions(app->campaign.messagePages[3]), (std::vector<StoryActionId>{35, 36}));
    EXPECT_EQ(app->campaign.messagePages[3].choices[0].label, u"ATTACK");
    EXPECT_EQ(app->campaign.messagePages[3].choices[1].label, u"DELAY");
}

TEST_F(StoryActionTest, TheFinalBattleWaitsForAReadyLance) {
    app->campaign.mechs[0].pilotSlot = -1;  // the commander has no walker
    app->setScreen(ScreenId::CampaignMessage, true);
    const Campaign before = app->campaign;
    app->runStoryAction(35);
    // Only the warning page is new: a forced check never counts a refusal or cancels anything.
    ASSERT_EQ(app->campaign.messagePages.size(), 1u);
    EXPECT_EQ(app->campaign.messagePages[0].lines.size(), 2u);
    Campaign warned = app->campaign;
    // The pages and the two positions within them are put back to their old values, so the
    // comparison of the whole campaign covers what else the action could have changed.
    warned.messagePages = before.messagePages;
    warned.messagePageIndex = before.messagePageIndex;
    warned.messageChoiceIndex = before.messageChoiceIndex;
    EXPECT_TRUE(warned == before);
    EXPECT_FALSE(app->battle.finalPending);
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
}

TEST_F(StoryActionTest, TheFinalBattleLaunchesFromTheCurrentPlanet) {
    goTo(61);
    // Ends up as the last of the contract's eight bytes, while the planet number 61 becomes the
    // sixth.
    app->campaign.gamByte1805 = 2;
    // Leftovers of an earlier contract: kill flags and outcome must be zeroed for the new battle,
    // while contractProgress.pending keeps its 1. That field is separate from battle.pending,
    // which is cleared.
    app->campaign.contractProgress.killedFlags = {1, 1, 0, 0};
    app->campaign.contractProgress.outcome = {4, 5, 6};
    app->campaign.contractProgress.pending = 1;
    app->battle.pending = true;
    app->battle.outcome.valid = true;
    app->cursors.stubCursor = 2;
    app->runStoryAction(35);

    const PlanetRecord& planet = app->planets[static_cast<std::size_t>(app->campaign.currentPlanet)];
    ASSERT_TRUE(app->campaign.savedContract);
    EXPECT_EQ(app->campaign.savedContract->gamBytes,
              (std::array<std::uint8_t, 8>{3, static_cast<std::uint8_t>((planet.planetClass + 2) % 3), 0, 0,
                                           0, 61, 99, 2}));
    EXPECT_EQ(app->campaign.contractProgress.killedFlags, (std::array<std::uint8_t, 4>{}));
    EXPECT_EQ(app->campaign.contractProgress.lanceSlots, (std::array<std::uint32_t, 4>{}));
    EXPECT_EQ(app->campaign.contractProgress.outcome, (std::array<std::uint8_t, 3>{}));
    EXPECT_EQ(app->campaign.contractProgress.pending, 1);
    EXPECT_FALSE(app->battle.pending);
    EXPECT_EQ(app->cursors.stubCursor, 0u);
    ASSERT_EQ(app->battle.lance.size(), 1u);
    EXPECT_EQ(app->battle.lance[0].crewSlot, 0);
    EXPECT_EQ(app->battle.lance[0].pilotName, kCommanderName);
    // Without the scenario file the record has no opponents: the start refuses it, the earlier
    // outcome gives way to that refusal and the battle screen shows it.
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_TRUE(app->battle.outcome.valid);
    EXPECT_EQ(app->battle.outcome.reason, "campaign_battle_no_opposing_roster");
    EXPECT_EQ(app->battle.outcome.source, kBattleSourceFinal);
    EXPECT_FALSE(app->battle.finalPending);
    EXPECT_EQ(app->screen, ScreenId::MissionBattleStub);
}

TEST_F(StoryActionTest, TheEndingOffersItsChoiceOnceItsPagesAreDone) {
    app->setScreen(ScreenId::CampaignEnding, true);
    // The ending's pages run from 0 to 44, so at 44 the last one is still on show; 45 means they
    // are done and the choice may come.
    app->endingPage = 44;
    app->offerEndingChoice();
    EXPECT_EQ(app->screen, ScreenId::CampaignEnding);
    EXPECT_EQ(app->campaign.storyFlags[118], 0);
    EXPECT_EQ(app->endingPageParameters(44), app->endingPageParameters(std::min(app->endingPage, 44u)));

    app->endingPage = 45;
    app->offerEndingChoice();
    EXPECT_EQ(app->campaign.storyFlags[118], 1);
    EXPECT_EQ(app->battle.receipt.extendedEndingExecuted, 1);
    EXPECT_EQ(app->battle.receipt.status, "oskel_varn_victory_ending_presented");
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
    EXPECT_EQ(app->backdropKind, 4);
    ASSERT_EQ(app->campaign.messagePages.size(), 1u);
    // The block made on the spot: four lines at 0x20EA3 of the synthetic image.
    EXPECT_EQ(app->campaign.messagePages[0].lines.size(), 4u);
    EXPECT_TRUE(pageOf(app->campaign.messagePages[0], "END"));
    // Action 0 goes to the return screen, which is how CONTINUE below reaches the main menu;
    // action 3 quits.
    EXPECT_EQ(choiceActions(app->campaign.messagePages[0]), (std::vector<StoryActionId>{0, 3}));
    app->advanceCampaignMessage();  // CONTINUE
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

TEST_F(StoryActionTest, TheCurrentPlanetMatchesOnlyItsExactName) {
    goTo(5);
    EXPECT_TRUE(app->isCurrentPlanet(u"PLANET 5"));
    EXPECT_FALSE(app->isCurrentPlanet(u"planet 5"));
    EXPECT_FALSE(app->isCurrentPlanet(u"PLANET 5 "));
    // Begins with the current planet's name, so a prefix match would wrongly accept it.
    EXPECT_FALSE(app->isCurrentPlanet(u"PLANET 50"));
    // A story name that is not known can be blank, and a blank one must match no planet.
    EXPECT_FALSE(app->isCurrentPlanet(u""));
}

TEST_F(StoryActionTest, AMessageIsTheBlocksLinesWithItsChoices) {
    const CampaignMessagePage page =
        app->buildCampaignMessage(mainTextBlock("qz_main.story.013b22"), {{u"GO", 7}});
    EXPECT_EQ(page.lines.size(), 7u);
    EXPECT_TRUE(pageOf(page, "STORY 013b22"));
    EXPECT_EQ(choiceActions(page), (std::vector<StoryActionId>{7}));
}

}  // namespace
