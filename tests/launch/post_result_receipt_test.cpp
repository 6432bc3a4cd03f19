/*
 * Checks how a finished battle, a flag for an unchanged campaign and a consequence commit are
 * turned into one receipt. Small builders supply a complete outcome and a committed or refused
 * commit, which the tests pass to buildPostResultReceipt before comparing the copied fields, the
 * status word and the deferred-ending flag. The status table matters most, because several
 * conditions can hold at once and their order decides the word.
 */
#include <gtest/gtest.h>

#include <string>

#include "launch/post_result_receipt.h"

namespace {

// Digest, tick, elapsed time and driver count all differ, so a receipt field filled from the wrong
// outcome field shows up. The tick is 640 and the driver count 641, which keeps even those two
// apart.
CampaignBattleOutcome finishedBattle(BattleSourceKind source, CampaignBattleResult result) {
    CampaignBattleOutcome outcome;
    outcome.valid = true;
    outcome.terminal = true;
    outcome.source = source;
    outcome.result = result;
    outcome.reason = "battle_objective_complete";
    outcome.rawCode = 0;
    outcome.finalDigest = 0xabc;
    outcome.outcomeTick = 640;
    outcome.outcomeElapsedMs = 32000;
    outcome.driverTickCount = 641;
    return outcome;
}

// Every step is marked done, so a test can clear one flag of the result and see whether the status
// word depends on it.
ConsequenceCommitResult committed(bool deferred) {
    ConsequenceCommitResult commit;
    commit.planPresent = true;
    commit.handled = true;
    commit.consequencesCommitted = true;
    commit.mechStateCommitted = true;
    commit.verified = true;
    commit.persistenceDeferred = deferred;
    commit.status = "campaign_consequences_and_mech_state_committed";
    commit.commitId = 0x1234;
    return commit;
}

// The committed and verified flags keep their defaults. What varies is whether the commit was
// handled and which word it brought, the two things that decide if a changed campaign reports that
// word.
ConsequenceCommitResult refused(bool handled, const std::string& status) {
    ConsequenceCommitResult commit;
    commit.planPresent = true;
    commit.handled = handled;
    commit.status = status;
    return commit;
}

TEST(PostResultReceipt, AHandOverCopiesTheOutcomeAndTheCommit) {
    const CampaignBattleOutcome outcome = finishedBattle(kBattleSourceContract, kCampaignVictory);
    const PostResultReceipt r = buildPostResultReceipt(outcome, false, committed(false));
    EXPECT_EQ(r.valid, 1);
    EXPECT_EQ(r.source, kBattleSourceContract);
    EXPECT_EQ(r.result, kCampaignVictory);
    EXPECT_EQ(r.reason, "battle_objective_complete");
    EXPECT_EQ(r.terminal, 1);
    EXPECT_EQ(r.rawCode, 0);
    EXPECT_EQ(r.finalDigest, 0xabcu);
    EXPECT_EQ(r.outcomeTick, 640u);
    EXPECT_EQ(r.outcomeElapsedMs, 32000u);
    EXPECT_EQ(r.driverTickCount, 641u);
    EXPECT_EQ(r.destination, kReturnToCampaignMainMenu);
    EXPECT_EQ(r.acknowledged, 1);
    EXPECT_EQ(r.campaignUnchanged, 0);
    EXPECT_EQ(r.settlement, 1);
    EXPECT_EQ(r.combinedFlag, 1);
    EXPECT_EQ(r.persistenceDeferred, 0);
    EXPECT_EQ(r.commitId, 0x1234u);
    EXPECT_EQ(r.verified, 1);
    EXPECT_EQ(r.extendedEndingExecuted, 0);
    EXPECT_EQ(r.extendedEndingDeferred, 0);
    EXPECT_EQ(r.status, "accepted_contract_consequences_committed");
}

TEST(PostResultReceipt, TheStatusWordTakesTheFirstRowThatMatches) {
    struct Case {
        const char* name;
        BattleSourceKind source;
        CampaignBattleResult result;
        bool unchanged;
        ConsequenceCommitResult commit;
        const char* status;
        std::uint8_t endingDeferred;
    };
    // Each of these two lacks one flag of a full commit and falls back to the commit's own word:
    // the plain committed status needs `verified`, and the deferred one needs `planPresent`.
    ConsequenceCommitResult unverified = committed(false);
    unverified.verified = false;
    ConsequenceCommitResult deferredWithoutPlan = committed(true);
    deferredWithoutPlan.planPresent = false;
    // With the campaign changed, an incomplete commit gives its own word if it was handled and the
    // word is not empty, otherwise the general state-changed word. A won final battle that did
    // commit still reads as committed, so that rule comes before the final-battle one, yet its
    // ending flag is 1.
    const Case cases[] = {
        {"changed, the commit's own word", kBattleSourceContract, kCampaignVictory, false,
         refused(true, "campaign_consequence_precondition_mismatch"),
         "campaign_consequence_precondition_mismatch", 0},
        {"changed, the commit unhandled", kBattleSourceContract, kCampaignVictory, false,
         refused(false, "accepted_contract_outcome_not_terminal"),
         "campaign_state_changed_while_acknowledging_battle_result", 0},
        {"changed, the commit's word empty", kBattleSourceContract, kCampaignVictory, false,
         refused(true, ""), "campaign_state_changed_while_acknowledging_battle_result", 0},
        {"changed, committed but not verified", kBattleSourceContract, kCampaignVictory, false, unverified,
         "campaign_consequences_and_mech_state_committed", 0},
        {"committed with deferred persistence", kBattleSourceContract, kCampaignVictory, false,
         committed(true), "accepted_contract_proven_consequences_committed_deferred_persistence", 0},
        {"deferred persistence without a plan", kBattleSourceContract, kCampaignVictory, false,
         deferredWithoutPlan, "campaign_consequences_and_mech_state_committed", 0},
        {"a won final battle committed", kBattleSourceFinal, kCampaignVictory, false, committed(false),
         "accepted_contract_consequences_committed", 1},
        {"a won final battle not committed", kBattleSourceFinal, kCampaignVictory, true,
         refused(true, "campaign_consequence_precondition_mismatch"),
         "oskel_varn_final_safe_return_extended_ending_deferred", 1},
        {"an unsupported final battle", kBattleSourceFinal, kCampaignUnsupported, true,
         refused(false, "oskel_varn_final_consequences_deferred"),
         "oskel_varn_final_safe_return_extended_ending_deferred", 1},
        {"a final battle lost", kBattleSourceFinal, kCampaignDefeat, true, refused(false, "x"),
         "campaign_battle_safe_return_no_settlement", 0},
        {"a final battle left", kBattleSourceFinal, kCampaignWithdraw, true, refused(false, "x"),
         "campaign_battle_safe_return_no_settlement", 0},
        {"a contract without a commit", kBattleSourceContract, kCampaignVictory, true,
         refused(false, "accepted_contract_metadata_missing"),
         "accepted_contract_safe_return_settlement_deferred", 0},
        {"no source", kBattleSourceUnknown, kCampaignVictory, true, refused(false, "x"),
         "campaign_battle_safe_return_no_settlement", 0},
    };
    for (const Case& c : cases) {
        // An unchanged campaign does not report the commit's word: the won final battle not
        // committed passes a handled refusal with a word and still gets the safe-return status.
        const PostResultReceipt r =
            buildPostResultReceipt(finishedBattle(c.source, c.result), c.unchanged, c.commit);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.extendedEndingDeferred, c.endingDeferred) << c.name;
        EXPECT_EQ(r.campaignUnchanged, c.unchanged ? 1 : 0) << c.name;
    }
}

TEST(PostResultReceipt, AMissingOutcomeGivesTheDefaults) {
    PostResultReceipt expected;
    expected.status = "campaign_battle_outcome_missing";
    // A full commit goes in with the empty outcome, so the comparison fails if anything such as
    // its commit id is copied before the outcome is found missing.
    EXPECT_EQ(buildPostResultReceipt(CampaignBattleOutcome{}, true, committed(true)), expected);
}

TEST(PostResultReceipt, DestinationNames) {
    // Both neighbours of the named value 1 are tried, to pin each edge of the fallback.
    EXPECT_STREQ(returnDestinationName(1), "campaign_main_menu");
    EXPECT_STREQ(returnDestinationName(0), "unsupported");
    EXPECT_STREQ(returnDestinationName(2), "unsupported");
}

}  // namespace
