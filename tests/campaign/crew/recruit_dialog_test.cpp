/*
 * Drives the bar's recruit dialog, crew dismissal and skill advancement through the App and checks
 * the campaign state, cursors and log lines they leave. A board entry is a candidate's index plus
 * one, with 0 for an empty entry. openRecruitDialog looks for an offer and answerRecruitOffer then
 * acts on it, so the dialog tests call them in that order. Between the two, cursors.recruitDialog
 * holds the state: 0 closed, 1 an offer, 2 nobody around, 3 a full crew.
 */
#include <gtest/gtest.h>

#include "campaign/calendar.h"
#include "tests/campaign/flows/campaign_flow_fixture.h"

namespace {

using testsupport::loggedLine;

class RecruitDialogTest : public CampaignFlowTest {
  protected:
    void SetUp() override {
        // Loading comes first because it fills the candidate table that engage and nameOf index.
        loadData();
        app->campaign.currentPlanet = 4;
        app->campaign.date = CampaignDate{};
        // With the board emptied here, a test sees only the entries it writes itself.
        app->campaign.recruitBoard = {};
        app->setScreen(ScreenId::BarMenu, true);
    }
    // Sets both sides of a hire by hand, the pilot's slot and the candidate's hired flag. The
    // candidate is the zero-based index, not the id a board entry holds.
    void engage(std::size_t slot, std::int32_t candidate) {
        PilotRecord& pilot = app->campaign.pilots[slot];
        pilot.engaged = true;
        pilot.name = u"CREW";
        pilot.recruitIndex = candidate;
        app->campaign.pilotCandidates[static_cast<std::size_t>(candidate)].hired = 1;
    }
    const WideString& nameOf(std::size_t candidate) const {
        return app->campaign.pilotCandidates[candidate].name;
    }
};

TEST_F(RecruitDialogTest, AnOfferSpendsHalfADayAndYesHiresIntoTheFirstFreeSlot) {
    // Entry 0 is empty, so the search passes it and stops at position 1, where id 5 means
    // candidate 4.
    app->campaign.recruitBoard = {0, 5, 9, 0, 0, 0, 0, 0};
    app->cursors.barCursor = 2;
    app->openRecruitDialog();
    EXPECT_EQ(app->cursors.recruitDialog, 1u);
    EXPECT_EQ(app->cursors.recruitCandidate, 4);
    EXPECT_EQ(app->cursors.recruitBoardPosition, 1u);  // the position stays on the offer
    EXPECT_EQ(app->cursors.recruitOfferPosition, 1u);
    EXPECT_EQ(app->cursors.barCursor, 1u);
    EXPECT_EQ(app->campaign.date.halfDay, CampaignDate{}.halfDay + 1);
    EXPECT_TRUE(loggedLine(*app, u"Recruit offer: " + nameOf(4) + u" on " + app->currentPlanetName()));

    app->answerRecruitOffer();
    EXPECT_TRUE(app->campaign.pilots[1].engaged);
    EXPECT_EQ(app->campaign.pilots[1].recruitIndex, 4);
    EXPECT_EQ(app->campaign.pilots[1].wage, app->campaign.pilotCandidates[4].fee);
    EXPECT_EQ(app->campaign.pilotCandidates[4].hired, 1);
    // The used entry is zeroed, which leaves id 9 at position 2 as the next offer.
    EXPECT_EQ(app->campaign.recruitBoard[1], 0);
    EXPECT_TRUE(loggedLine(*app, u"Recruit hired: " + nameOf(4)));
    EXPECT_EQ(app->cursors.recruitDialog, 0u);
    EXPECT_EQ(app->cursors.recruitCandidate, -1);
    EXPECT_EQ(app->cursors.barCursor, 1u);

    // The next offer goes on from the position: candidate 8 (id 9), another half-day.
    app->openRecruitDialog();
    EXPECT_EQ(app->cursors.recruitCandidate, 8);
    EXPECT_EQ(app->campaign.date.halfDay, CampaignDate{}.halfDay + 2);
}

TEST_F(RecruitDialogTest, NobodyAroundSpendsNoTimeAndAnyAnswerCloses) {
    engage(2, 6);
    // Id 7 is candidate 6, already hired; id 8 is candidate 7, not hired but passed over as well.
    // The position ends at 8, one past the last entry.
    app->campaign.recruitBoard = {7, 8, 0, 0, 0, 0, 0, 0};  // candidate 6 and its pair
    app->openRecruitDialog();
    EXPECT_EQ(app->cursors.recruitDialog, 2u);
    EXPECT_EQ(app->cursors.recruitCandidate, -1);
    EXPECT_EQ(app->cursors.recruitBoardPosition, 8u);
    EXPECT_EQ(app->campaign.recruitBoard, (std::array<std::uint16_t, 8>{}));
    EXPECT_EQ(app->campaign.date, CampaignDate{});
    EXPECT_TRUE(
        loggedLine(*app, u"Recruit dialog opened. No candidates on " + app->currentPlanetName() + u"."));

    app->answerRecruitOffer();
    EXPECT_EQ(app->cursors.recruitDialog, 0u);
    EXPECT_EQ(app->cursors.barCursor, 1u);
}

TEST_F(RecruitDialogTest, YesWithAFullCrewFailsButUsesTheBoardEntry) {
    // With the commander in slot 0, these three fill slots 1 to 3 and leave none free.
    engage(1, 20);
    engage(2, 22);
    engage(3, 24);
    app->campaign.recruitBoard = {3, 0, 0, 0, 0, 0, 0, 0};
    app->openRecruitDialog();
    ASSERT_EQ(app->cursors.recruitDialog, 1u);
    app->answerRecruitOffer();
    EXPECT_EQ(app->cursors.recruitDialog, 3u);
    EXPECT_EQ(app->cursors.recruitCandidate, -1);
    EXPECT_EQ(app->campaign.recruitBoard[0], 0);
    EXPECT_EQ(app->campaign.pilotCandidates[2].hired, 0);
    EXPECT_TRUE(loggedLine(*app, u"Recruit hire failed. Crew is full."));
    // The notice closes on the next answer.
    app->answerRecruitOffer();
    EXPECT_EQ(app->cursors.recruitDialog, 0u);
}

TEST_F(RecruitDialogTest, NoDeclinesAndUsesTheBoardEntry) {
    app->campaign.recruitBoard = {0, 0, 0, 0, 0, 0, 0, 12};
    app->openRecruitDialog();
    // An answer of 1 is No; the tests that hire leave it at 0, which is Yes. It must be back at 0
    // after the answer, or the next offer would start on No.
    app->cursors.recruitAnswer = 1;
    app->answerRecruitOffer();
    EXPECT_FALSE(app->campaign.pilots[1].engaged);
    EXPECT_EQ(app->campaign.pilotCandidates[11].hired, 0);
    EXPECT_EQ(app->campaign.recruitBoard[7], 0);
    EXPECT_TRUE(loggedLine(*app, u"Recruit declined: " + nameOf(11)));
    EXPECT_EQ(app->cursors.recruitDialog, 0u);
    EXPECT_EQ(app->cursors.recruitAnswer, 0u);
}

TEST_F(RecruitDialogTest, DismissalReloadsTheMirrorAndMovesTheCrewCursorOffAnEmptySlot) {
    engage(1, 20);
    engage(2, 22);
    app->campaign.crewSaveMirror.rows[0] = {9, 9, 9, 9};  // replaced by the template's rows
    // The cursor starts on slot 2, which empties when its pilot moves down into slot 1. It then
    // goes to 4, past crew slots 0 to 3.
    app->cursors.crewSlotCursor = 2;
    app->dismissCrewMember(1, false);
    EXPECT_EQ(app->campaign.pilots[1].recruitIndex, 22);
    EXPECT_FALSE(app->campaign.pilots[2].engaged);
    EXPECT_EQ(app->campaign.pilotCandidates[20].hired, 0);
    EXPECT_EQ(app->cursors.crewSlotCursor, 4u);
    EXPECT_NE(app->campaign.crewSaveMirror.rows[0], (std::array<std::uint16_t, 4>{9, 9, 9, 9}));
    // 0xFFFF is -1 in 16 bits, the mark of a slot without a pilot.
    EXPECT_EQ(app->campaign.crewSaveMirror.rows[5][3], 0xFFFF);

    // The commander stays.
    app->dismissCrewMember(0, false);
    EXPECT_TRUE(app->campaign.pilots[0].engaged);
}

TEST_F(RecruitDialogTest, AdvancementCountsTheLanceThatFought) {
    engage(1, 7);  // gunnery class 3 in the synthetic catalog; the pilot starts POOR
    app->campaign.pilots[1].gunneryWord = u"POOR";
    app->campaign.pilots[1].experience = 2;
    app->campaign.pilots[0].experience = 5;
    app->battle.lance.assign(1, LanceEntry{});
    // The lance entry names its pilot by crew slot, and this is what decides who gains from the
    // battle.
    app->battle.lance[0].crewSlot = 1;
    app->advancePilotSkills();
    EXPECT_EQ(app->campaign.pilots[1].gunneryWord, u"AVERAGE");
    // The candidate's record changes along with the pilot's: gunnery 1 goes with the word AVERAGE.
    EXPECT_EQ(app->campaign.pilotCandidates[7].gunnery, 1);
    EXPECT_EQ(app->campaign.pilotCandidates[7].fee, 600);
    EXPECT_EQ(app->campaign.pilots[0].experience, 5);  // the commander did not fight
}

}  // namespace
