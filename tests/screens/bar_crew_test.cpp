// The bar with its recruit dialog and the crew screen on an App that has loaded the synthetic
// folder: the bar's rows and the dialog's answers by key and by click, and the crew screen's
// walker assignment and dismissal.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/text_block_table.h"
#include "platform/keys.h"
#include "tests/screens/frames/loaded_app.h"

namespace {

namespace key = platform::key;

// Puts the app on the bar screen with all story flags at 0, so a test sets just the flags its
// story needs. press and click go through the app's own input handlers, while offerOnly and hire
// write campaign data directly.
class BarCrewTest : public LoadedApp {
  protected:
    BarCrewTest() {
        app->statusLine.clear();
        app->campaign.storyFlags = {};
        app->setScreen(ScreenId::BarMenu, true);
    }

    void press(std::uint32_t virtualKey) { app->handleKeyMessage(virtualKey, false); }
    void click(std::int32_t x, std::int32_t y) {
        // The coordinates in these tests are meant for a client area of 320 by 200, so the size is
        // set before the click is handled.
        host.client = {320, 200};
        app->handleMouseClick(x, y, false);
    }
    // Candidate c (0-based) as the board's only entry.
    void offerOnly(std::int32_t candidate) {
        app->campaign.recruitBoard = {};
        // The board stores the candidate's index plus 1, because 0 marks an empty entry: candidate
        // 4 is stored as 5.
        app->campaign.recruitBoard[0] = static_cast<std::uint16_t>(candidate + 1);
    }
    // Fills the slot without the recruit dialog, so the candidate's own hired mark is left alone.
    // The name takes a single digit, which limits slot to 0 to 9.
    void hire(std::size_t slot, std::int32_t candidate) {
        PilotRecord& pilot = app->campaign.pilots[slot];
        pilot.engaged = true;
        pilot.name = u"HIRED " + WideString(1, static_cast<char16_t>(u'0' + slot));
        pilot.wage = 600;
        pilot.recruitIndex = candidate;
    }
};

// --- The bar ---------------------------------------------------------------------------------

TEST_F(BarCrewTest, OrderDrinkSpendsHalfADayWithTheBarMessageOrAPlanetStory) {
    struct Case {
        const char* name;
        bool story;  // flag 10's rumour follows flag 6's wherever the player is
    };
    for (const Case& c : {Case{"bar message", false}, Case{"planet story", true}}) {
        // The previous case ended on the message screen, so the bar is entered again before the
        // flags are rebuilt.
        app->setScreen(ScreenId::BarMenu, true);
        app->campaign.storyFlags = {};
        app->campaign.storyFlags[6] = 1;
        // Flags 6 and 11 are the same in both cases, so flag 10 alone decides: at 0 its rumour is
        // still to be told, at 1 the bar message comes instead.
        app->campaign.storyFlags[10] = c.story ? 0 : 1;
        app->campaign.storyFlags[11] = 1;
        const CampaignDate before = app->campaign.date;
        app->selectBarMenuItem(0);
        // halfDay runs from 0 to 59 and wraps, so a drink at 59 leads to 0.
        EXPECT_EQ(app->campaign.date.halfDay, (before.halfDay + 1) % 60) << c.name;
        ASSERT_EQ(app->screen, ScreenId::CampaignMessage) << c.name;
        EXPECT_EQ(app->backdropKind, 1) << c.name;
        EXPECT_EQ(app->returnScreen, ScreenId::BarMenu) << c.name;
        // In the story case the drink itself has set the flag, so this rumour will not be told
        // again; in the other case it was 1 from the start.
        EXPECT_EQ(app->campaign.storyFlags[10], 1) << c.name;
        const std::string_view key = c.story ? "qz_main.rumor.013055" : "qz_main.endgame.020aab";
        // The expected page is built by the app from the text block, so the test fixes which text
        // is chosen, not its wording.
        const std::vector<CampaignMessagePage> pages = {app->buildCampaignMessage(mainTextBlock(key), {})};
        EXPECT_EQ(app->campaign.messagePages, pages) << c.name;
    }
}

TEST_F(BarCrewTest, LeavePromptShowsOnceWhenItsStoryIsUnderWay) {
    // The prompt needs three things: this label, flag 46 set, and flag 47 still 0, as the fixture
    // left it.
    app->storyValues.leavePromptChoiceLabel = u"GO WITH HIM";
    app->campaign.storyFlags[46] = 1;
    app->selectBarMenuItem(2);
    ASSERT_EQ(app->screen, ScreenId::CampaignMessage);
    // Flag 47 is set when the prompt is shown, not when it is answered, so leaving again goes
    // straight to the main menu.
    EXPECT_EQ(app->campaign.storyFlags[47], 1);
    EXPECT_EQ(app->returnScreen, ScreenId::MainMenu);
    EXPECT_EQ(app->backdropKind, 0);
    ASSERT_EQ(app->campaign.messagePages.size(), 1u);
    // Only the first label comes from the story values. The numbers are the choices' action codes
    // and must stay with their labels.
    const std::vector<MessageChoice> choices = {{u"GO WITH HIM", 22}, {u"FORGET IT", 23}};
    EXPECT_EQ(app->campaign.messagePages[0].choices, choices);

    app->setScreen(ScreenId::BarMenu, true);
    app->selectBarMenuItem(2);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

TEST_F(BarCrewTest, LeaveGoesToTheMainMenuOtherwise) {
    struct Case {
        const char* name;
        std::uint8_t flag46, flag47;
        const char16_t* label;
    };
    // Each case breaks one of the prompt's three conditions and keeps the other two.
    for (const Case& c : {Case{"story not begun", 0, 0, u"GO WITH HIM"},
                          Case{"prompt seen", 1, 1, u"GO WITH HIM"}, Case{"label unknown", 1, 0, u""}}) {
        app->setScreen(ScreenId::BarMenu, true);
        app->storyValues.leavePromptChoiceLabel = c.label;
        app->campaign.storyFlags[46] = c.flag46;
        app->campaign.storyFlags[47] = c.flag47;
        app->selectBarMenuItem(2);
        EXPECT_EQ(app->screen, ScreenId::MainMenu) << c.name;
        // Without a prompt the flag is not touched, so the prompt can still come later.
        EXPECT_EQ(app->campaign.storyFlags[47], c.flag47) << c.name;
    }
}

TEST_F(BarCrewTest, RecruitByKeysHiresOrDeclines) {
    struct Case {
        const char* name;
        std::uint32_t toggles;  // Tab presses on the open dialog
        bool hired;
    };
    for (const Case& c : {Case{"yes", 0, true}, Case{"no", 1, false}, Case{"yes again", 2, true}}) {
        // The earlier case may have hired candidate 4 into slot 1. The slots and the hired marks
        // are both cleared, so that each case starts with the commander alone.
        app->campaign.pilots = defaultPilotSlots(u"CMDR");
        for (PilotCandidate& candidate : app->campaign.pilotCandidates)
            candidate.hired = 0;
        offerOnly(4);
        app->setScreen(ScreenId::BarMenu, true);
        app->cursors.barCursor = 0;
        press(key::Down);  // RECRUIT CREW
        press(key::Return);
        ASSERT_EQ(app->cursors.recruitDialog, 1u) << c.name;
        EXPECT_EQ(app->cursors.recruitCandidate, 4) << c.name;
        // The dialog opens on yes and Tab switches between the two answers, so one press means no
        // and two mean yes again.
        for (std::uint32_t i = 0; i < c.toggles; ++i)
            press(key::Tab);
        press(key::Return);
        EXPECT_EQ(app->cursors.recruitDialog, 0u) << c.name;
        EXPECT_EQ(app->campaign.pilots[1].engaged, c.hired) << c.name;
        EXPECT_EQ(app->campaign.recruitBoard[0], 0) << c.name;  // used up either way
        EXPECT_EQ(app->screen, ScreenId::BarMenu) << c.name;
    }
}

TEST_F(BarCrewTest, RecruitByClicks) {
    struct Case {
        const char* name;
        std::int32_t x, y;
        bool hired;
    };
    for (const Case& c : {Case{"YES", 100, 105, true}, Case{"NO", 104, 115, false}}) {
        app->campaign.pilots = defaultPilotSlots(u"CMDR");
        app->campaign.pilotCandidates[4].hired = 0;
        offerOnly(4);
        app->setScreen(ScreenId::BarMenu, true);
        click(200, 163);  // the RECRUIT CREW row
        ASSERT_EQ(app->cursors.recruitDialog, 1u) << c.name;
        // A click on an answer both chooses and confirms it; no Return is needed.
        click(c.x, c.y);
        EXPECT_EQ(app->cursors.recruitDialog, 0u) << c.name;
        EXPECT_EQ(app->campaign.pilots[1].engaged, c.hired) << c.name;
    }
}

TEST_F(BarCrewTest, NoticesCloseByEnterSpaceEscapeOrClick) {
    struct Case {
        const char* name;
        std::uint32_t virtualKey;  // 0: a click
    };
    for (const Case& c : {Case{"enter", key::Return}, Case{"space", key::Space}, Case{"escape", key::Escape},
                          Case{"click", 0}}) {
        app->campaign.recruitBoard = {};
        app->setScreen(ScreenId::BarMenu, true);
        app->selectBarMenuItem(1);
        // recruitDialog is 0 when closed, 1 for an offer, 2 for nobody around and 3 for a full
        // crew.
        ASSERT_EQ(app->cursors.recruitDialog, 2u) << c.name;  // nobody around
        if (c.virtualKey == 0) {
            click(10, 10);
        } else {
            press(c.virtualKey);
        }
        EXPECT_EQ(app->cursors.recruitDialog, 0u) << c.name;
        EXPECT_EQ(app->screen, ScreenId::BarMenu) << c.name;
    }
    // Escape with the dialog closed leaves the bar.
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

// With the commander in slot 0 these three fill the crew. The offer still opens as usual, and the
// lack of room shows only when it is accepted.
TEST_F(BarCrewTest, AFullCrewGetsTheSorryNotice) {
    hire(1, 10);
    hire(2, 12);
    hire(3, 14);
    offerOnly(4);
    app->selectBarMenuItem(1);
    ASSERT_EQ(app->cursors.recruitDialog, 1u);
    app->answerRecruitOffer();
    EXPECT_EQ(app->cursors.recruitDialog, 3u);
}

// --- The crew screen -------------------------------------------------------------------------

class CrewScreenTest : public BarCrewTest {
  protected:
    CrewScreenTest() {
        // The commander drives walker 0; walkers 1 and 2 are free, walker 3 is slot 1's.
        auto& mechs = app->campaign.mechs;
        // The new walkers are copies of the first one, pilotSlot included, so every slot is
        // cleared before the two assignments. At least one walker must already exist.
        mechs.resize(4, mechs.front());
        for (std::size_t m = 0; m < mechs.size(); ++m)
            mechs[m].pilotSlot = -1;
        mechs[0].pilotSlot = 0;
        mechs[3].pilotSlot = 1;
        hire(1, 10);
        // Entered last, when crew and walkers are in place.
        app->setScreen(ScreenId::CrewMenu, true);
    }
    // The position is the walker and the value its pilot's slot, with -1 for a free walker.
    std::vector<std::int32_t> pilotSlots() const {
        std::vector<std::int32_t> slots;
        for (const MechRecord& mech : app->campaign.mechs)
            slots.push_back(mech.pilotSlot);
        return slots;
    }
};

TEST_F(CrewScreenTest, AssignmentByChoice) {
    // Slot 1's choices: dismiss, walker 1, walker 2, walker 3 (its own), none.
    struct Case {
        const char* name;
        std::uint32_t slot, choice;
        std::vector<std::int32_t> slotsAfter;
        bool engagedAfter;
    };
    // The list leaves out walkers of other pilots, and the commander has no dismiss entry. His
    // choices are therefore walkers 0, 1, 2 and none, which makes 2 walker 2 and 3 none, while
    // slot 1 has none at 4.
    const Case cases[] = {
        {"a free walker moves the old one back", 1, 1, {0, 1, -1, -1}, true},
        {"its own walker stays", 1, 3, {0, -1, -1, 1}, true},
        {"none unassigns", 1, 4, {0, -1, -1, -1}, true},
        {"out of range changes nothing", 1, 9, {0, -1, -1, 1}, true},
        {"dismiss", 1, 0, {0, -1, -1, -1}, false},
        {"the commander takes walker 2", 0, 2, {-1, -1, 0, 1}, true},
        {"the commander's none", 0, 3, {-1, -1, -1, 1}, true},
    };
    for (const Case& c : cases) {
        app->campaign.mechs[0].pilotSlot = 0;
        app->campaign.mechs[1].pilotSlot = -1;
        app->campaign.mechs[2].pilotSlot = -1;
        app->campaign.mechs[3].pilotSlot = 1;
        // Needed in each round because the dismiss case empties slot 1.
        hire(1, 10);
        app->cursors.crewSlotCursor = c.slot;
        app->cursors.crewMode = 1;
        app->cursors.crewMechChoice = c.choice;
        app->assignCrewMech();
        EXPECT_EQ(pilotSlots(), c.slotsAfter) << c.name;
        EXPECT_EQ(app->campaign.pilots[1].engaged, c.engagedAfter) << c.name;
        // The choice closes in every case, even when the number was out of range and no walker
        // moved.
        EXPECT_EQ(app->cursors.crewMode, 0u) << c.name;
        EXPECT_EQ(app->cursors.crewMechChoice, 0u) << c.name;
        // The slot cursor stays, unless its pilot is gone.
        EXPECT_EQ(app->cursors.crewSlotCursor, c.engagedAfter ? c.slot : 4u) << c.name;
    }
}

TEST_F(CrewScreenTest, KeysChooseASlotAndItsWalker) {
    EXPECT_EQ(app->cursors.crewSlotCursor, 4u);  // entered on DONE
    // From DONE the cursor wraps to slot 0 and then goes to slot 1; the empty slots 2 and 3 are
    // skipped.
    press(key::Down);                            // the engaged slots and DONE: 0, 1, DONE
    press(key::Down);
    ASSERT_EQ(app->cursors.crewSlotCursor, 1u);
    press(key::Return);
    ASSERT_EQ(app->cursors.crewMode, 1u);
    EXPECT_EQ(app->cursors.crewMechChoice, 0u);  // only the commander's choice is preset
    press(key::Up);                              // wraps to none
    press(key::Return);
    EXPECT_EQ(pilotSlots(), (std::vector<std::int32_t>{0, -1, -1, -1}));
    EXPECT_EQ(app->cursors.crewMode, 0u);

    press(key::Return);  // slot 1 again, then Escape leaves the choice untouched
    // Escape works in two steps: the first closes the walker choice, the second leaves the screen.
    press(key::Escape);
    EXPECT_EQ(app->cursors.crewMode, 0u);
    EXPECT_EQ(app->screen, ScreenId::CrewMenu);
    press(key::Escape);
    EXPECT_EQ(app->screen, ScreenId::StatusMenu);
}

TEST_F(CrewScreenTest, ClicksOnTheWalkerRow) {
    click(120, 112);  // slot 1's walker row: choose it
    ASSERT_EQ(app->cursors.crewMode, 1u);
    ASSERT_EQ(app->cursors.crewSlotCursor, 1u);
    // Set directly in place of key presses. Entry 0 is dismiss and walker 0 is the commander's, so
    // entry 2 is walker 2.
    app->cursors.crewMechChoice = 2;  // walker 2
    // The same spot now confirms the choice, because the choice is already open; walker 3 becomes
    // free.
    click(120, 112);
    EXPECT_EQ(pilotSlots(), (std::vector<std::int32_t>{0, -1, 1, -1}));
    click(10, 122);  // DONE
    EXPECT_EQ(app->screen, ScreenId::StatusMenu);
}

}  // namespace
