/*
 * Checks how a battle that cannot start is recorded and how the App recovers.
 * recordBattleLaunchFailure turns a reason and a source into an unsupported outcome and a plan
 * that cannot be committed, and clears what an earlier battle left behind. runLaunchRoadStep wraps
 * a launch step: on a standard exception it restores the state from before the step, records the
 * failure, and moves to the stub screen if asked.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "launch/launch_failure.h"
#include "tests/support/app_fixture.h"

namespace {

using LaunchFailureTest = AppTest;

TEST_F(LaunchFailureTest, AFailedContractLaunchLeavesAnUnsupportedBattleToHandOver) {
    app->campaign.contractAccepted = true;
    // These three are marked as filled so that the comparisons with default records below prove
    // they were cleared.
    app->battle.mechStateReturn.ready = true;
    app->battle.binding.ready = true;
    app->battle.damageReport.valid = true;
    ASSERT_EQ(app->battleLaunchSource(), kBattleSourceContract);
    app->recordBattleLaunchFailure("campaign_battle_no_opposing_roster", kBattleSourceContract);

    const CampaignBattleOutcome& outcome = app->battle.outcome;
    EXPECT_TRUE(outcome.valid);
    // The outcome is valid but not terminal: there is a record to hand over, though no battle was
    // decided.
    EXPECT_FALSE(outcome.terminal);
    EXPECT_EQ(outcome.source, kBattleSourceContract);
    EXPECT_EQ(outcome.result, kCampaignUnsupported);
    EXPECT_EQ(outcome.reason, "campaign_battle_no_opposing_roster");
    EXPECT_EQ(outcome.rawCode, -1);
    EXPECT_EQ(app->battle.binding, PersistenceBinding{});
    EXPECT_EQ(app->battle.mechStateReturn, ExactMechStateReturn{});
    EXPECT_EQ(app->battle.damageReport, DamageTranslationReport{});
    const CampaignConsequencePlan& plan = app->battle.plan;
    EXPECT_TRUE(plan.valid);
    EXPECT_FALSE(plan.commitEligible);
    // Only the accepted flag was set, with no contract details. The plan is still built, with an
    // id of its own, but it pays nothing and cannot be committed.
    EXPECT_EQ(plan.status, "accepted_contract_metadata_missing");
    EXPECT_NE(plan.planId, 0u);
    EXPECT_EQ(plan.payment, 0u);
    EXPECT_EQ(plan.salvage, 0u);
}

TEST_F(LaunchFailureTest, TheSourceDecidesThePlansWord) {
    // With neither a final battle pending nor a contract accepted the source is unknown, and the
    // plan's status says so while the outcome keeps the given reason.
    app->recordBattleLaunchFailure("campaign_contract_not_accepted", app->battleLaunchSource());
    EXPECT_EQ(app->battle.outcome.source, kBattleSourceUnknown);
    EXPECT_EQ(app->battle.plan.status, "campaign_battle_source_has_no_consequence_plan");

    // Both conditions hold now, and the final battle wins over the accepted contract.
    app->battle.finalPending = true;
    app->campaign.contractAccepted = true;
    ASSERT_EQ(app->battleLaunchSource(), kBattleSourceFinal);
    app->recordBattleLaunchFailure(launchExceptionReason("no terrain"), kBattleSourceFinal);
    // The failure uses up the pending final battle, so the next source query no longer answers
    // with it.
    EXPECT_FALSE(app->battle.finalPending);
    EXPECT_EQ(app->battle.outcome.source, kBattleSourceFinal);
    EXPECT_EQ(app->battle.plan.status, "oskel_varn_final_consequences_deferred");
    EXPECT_FALSE(app->battle.plan.commitEligible);
}

TEST(LaunchFailure, ReasonsAndTheirText) {
    EXPECT_EQ(launchExceptionReason("campaign battle collision WLD resource is unavailable: a.wld"),
              "battle_launch_exception:campaign battle collision WLD resource is unavailable: a.wld");
    // Only the exception prefix is cut off. A reason without it comes back whole, and the prefix
    // alone gives an empty text.
    EXPECT_EQ(battleReasonText("battle_launch_exception:bad terrain"), "bad terrain");
    EXPECT_EQ(battleReasonText("battle_launch_exception:"), "");
    EXPECT_EQ(battleReasonText("campaign_contract_not_accepted"), "campaign_contract_not_accepted");
    EXPECT_EQ(battleLaunchSource(false, false), kBattleSourceUnknown);
    EXPECT_EQ(battleLaunchSource(false, true), kBattleSourceContract);
    EXPECT_EQ(battleLaunchSource(true, false), kBattleSourceFinal);
}

// Starts on the travel screen with a launch pending, one lance entry and the stub cursor at 2,
// values a rollback or a screen change would visibly alter.
class LaunchRoadTest : public AppTest {
  protected:
    LaunchRoadTest() {
        openLog();
        app->campaign.contractAccepted = true;
        app->battle.pending = true;
        app->battle.pendingLaunch = qz::battle::BattleLaunchConfig{};
        app->battle.lance.push_back(LanceEntry{});
        app->setScreen(ScreenId::TravelAnimation, false);
        app->cursors.stubCursor = 2;
    }

    // A step that changes everything it may and then fails.
    void failingStep() {
        app->campaign.wealth += 5000;
        app->campaign.mechs.clear();
        app->campaign.contractProgress.pending = 0;
        // Both random generators move on here; without their rollback a repeated launch would draw
        // other numbers than the first attempt.
        app->campaignRng.next(100);
        app->campaignDrosk.draw(10);
        app->battle.pending = false;
        app->battle.pendingLaunch.reset();
        app->battle.lance.clear();
        app->battle.missionSequence.stageIndex = 2;
        app->battle.context.live = true;
        app->battle.context.tickCount = 40;
        throw std::runtime_error("campaign battle terrain is unavailable");
    }
};

TEST_F(LaunchRoadTest, AFailedStepPutsTheCampaignBackAndShowsTheFailure) {
    // Copies taken before the step, for comparing whole records after the failure instead of
    // single fields.
    const Campaign campaign = app->campaign;
    const CampaignRng rng = app->campaignRng;
    const DroskRng drosk = app->campaignDrosk;
    const std::uint64_t stops = app->speaker.stopCount();

    EXPECT_FALSE(
        app->runLaunchRoadStep([&] { failingStep(); }, u"Phase 11 live battle runtime failed: ", true));

    EXPECT_EQ(app->campaign, campaign);
    EXPECT_EQ(app->campaignRng, rng);
    EXPECT_EQ(app->campaignDrosk, drosk);
    // The launch is pending again after the rollback, while the outcome and plan checked below
    // stay in place.
    EXPECT_TRUE(app->battle.pending);
    EXPECT_TRUE(app->battle.pendingLaunch);
    EXPECT_EQ(app->battle.lance.size(), 1u);
    EXPECT_EQ(app->battle.missionSequence.stageIndex, 0u);
    EXPECT_FALSE(app->battle.context.live);
    EXPECT_EQ(app->battle.context.tickCount, 0u);
    // A failed step also stops the speaker, so sound begun during the launch does not play on over
    // the stub screen.
    EXPECT_GT(app->speaker.stopCount(), stops);

    EXPECT_TRUE(app->battle.outcome.valid);
    EXPECT_EQ(app->battle.outcome.source, kBattleSourceContract);
    EXPECT_EQ(app->battle.outcome.result, kCampaignUnsupported);
    EXPECT_EQ(app->battle.outcome.reason, "battle_launch_exception:campaign battle terrain is unavailable");
    EXPECT_EQ(battleReasonText(app->battle.outcome.reason), "campaign battle terrain is unavailable");
    EXPECT_TRUE(app->battle.plan.valid);
    // The log line joins the caller's prefix with the bare exception text; the
    // battle_launch_exception prefix appears only in the stored reason.
    EXPECT_TRUE(logHas(u"Phase 11 live battle runtime failed: campaign battle terrain is unavailable"));
    EXPECT_EQ(app->screen, ScreenId::MissionBattleStub);
    EXPECT_EQ(app->cursors.stubCursor, 0u);
}

TEST_F(LaunchRoadTest, AStepThatCompletesKeepsItsChangesAndTheScreen) {
    EXPECT_TRUE(app->runLaunchRoadStep([&] { app->campaign.wealth = 12; }, u"failed: ", true));
    EXPECT_EQ(app->campaign.wealth, 12u);
    EXPECT_FALSE(app->battle.outcome.valid);
    EXPECT_EQ(app->screen, ScreenId::TravelAnimation);

    // Asked to stay, a failure leaves the screen to the caller.
    EXPECT_FALSE(app->runLaunchRoadStep([] { throw std::out_of_range("stage"); }, u"failed: ", false));
    EXPECT_EQ(app->screen, ScreenId::TravelAnimation);
    EXPECT_EQ(app->battle.outcome.reason, "battle_launch_exception:stage");
    // The rollback goes back to the start of the failed step, not of the test: the 12 written by
    // the earlier successful step stays.
    EXPECT_EQ(app->campaign.wealth, 12u);
}

// An exception not derived from std::exception passes through to the caller, here a plain int.
TEST_F(LaunchRoadTest, OnlyStandardExceptionsAreCaught) {
    EXPECT_THROW(app->runLaunchRoadStep([] { throw 7; }, u"failed: ", true), int);
}

}  // namespace
