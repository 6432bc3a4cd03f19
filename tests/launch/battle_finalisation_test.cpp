/*
 * Checks the decisions and texts that follow the end of a battle: whether a won stage leads to the
 * next one, whether its result is applied to the walkers, what the debrief shows and how the log
 * lines read. Each test fills plain values by hand, passes them to the functions under test and
 * compares what comes back, so no battle runs and the tests share no state. The two builders at
 * the top only shorten the tables of cases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "launch/battle_finalisation.h"

namespace {

// The stage index counts from 0, so the last stage of a sequence of 3 has index 2.
MissionSequenceState sequenceOf(std::uint8_t kind, std::uint64_t stage, std::uint64_t count) {
    MissionSequenceState sequence;
    sequence.kind = kind;
    sequence.stageIndex = stage;
    sequence.stageCount = count;
    return sequence;
}

// The raw code is passed apart from the result because a victory can carry a code other than 0,
// and such a victory does not advance the stage.
CampaignBattleOutcome outcomeOf(CampaignBattleResult result, std::int32_t rawCode, bool terminal = true) {
    CampaignBattleOutcome outcome;
    outcome.valid = true;
    outcome.terminal = terminal;
    outcome.result = result;
    outcome.rawCode = rawCode;
    return outcome;
}

TEST(BattleFinalisation, OnlyACleanVictoryOfAStageWithANextOneAdvances) {
    struct Case {
        const char* name;
        MissionSequenceState sequence;
        CampaignBattleOutcome outcome;
        bool commanderLost;
        bool advances;
    };
    const CampaignBattleOutcome won = outcomeOf(kCampaignVictory, 0);
    // The first row meets the conditions: index 0 of 3, victory, raw code 0, terminal, commander
    // alive. The rows for a lost commander, raw code 1, defeat and a battle that is not terminal
    // each change one of these, so a failing row points at the condition that broke.
    const Case cases[] = {
        {"contract stage 1 of 3", sequenceOf(kSequenceContract, 0, 3), won, false, true},
        {"contract stage 2 of 3", sequenceOf(kSequenceContract, 1, 3), won, false, true},
        {"contract stage 3 of 3", sequenceOf(kSequenceContract, 2, 3), won, false, false},
        {"final stage 1 of 2", sequenceOf(kSequenceFinalBattle, 0, 2), won, false, true},
        {"final stage 2 of 2", sequenceOf(kSequenceFinalBattle, 1, 2), won, false, false},
        {"no sequence", sequenceOf(kSequenceNone, 0, 0), won, false, false},
        {"commander lost", sequenceOf(kSequenceContract, 0, 3), won, true, false},
        {"raw code 1", sequenceOf(kSequenceContract, 0, 3), outcomeOf(kCampaignVictory, 1), false, false},
        {"defeat", sequenceOf(kSequenceContract, 0, 3), outcomeOf(kCampaignDefeat, 0), false, false},
        {"not terminal", sequenceOf(kSequenceContract, 0, 3), outcomeOf(kCampaignVictory, 0, false), false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(advancesMissionStage(c.sequence, c.outcome, c.commanderLost), c.advances);
    }

    // The walkers are mended for a next stage after stages 1 and 2 whatever the sequence.
    qz::battle::BattleOutcome ended;
    ended.valid = true;
    ended.code = 0;
    EXPECT_TRUE(appliesStageResult(sequenceOf(kSequenceFinalBattle, 1, 2), ended));
    // Index 2 of 3 has no stage after it, so nothing is applied although the outcome itself is a
    // clean victory.
    EXPECT_FALSE(appliesStageResult(sequenceOf(kSequenceContract, 2, 3), ended));
    EXPECT_FALSE(appliesStageResult(sequenceOf(kSequenceContract, 0, 3), std::nullopt));
    // The outcome stays valid and only its code changes, so the refusal comes from the code 2.
    ended.code = 2;
    EXPECT_FALSE(appliesStageResult(sequenceOf(kSequenceContract, 0, 3), ended));
}

TEST(BattleFinalisation, DebriefValuesByTheSettlementAndTheCommandersFate) {
    CampaignConsequencePlan plan;
    plan.payment = 180000;
    plan.salvage = 4500;
    ExactMechStateReturn returned;
    // The first argument is the settlement: 1 lets the plan's sums through, while 2 shows zeros
    // although the plan still holds 180000 and 4500.
    DebriefValues won = debriefValuesFor(1, returned, plan);
    EXPECT_EQ(won.kind, DebriefKind::Victory);
    EXPECT_EQ(won.payment, 180000u);
    EXPECT_EQ(won.salvage, 4500u);
    const DebriefValues lost = debriefValuesFor(2, returned, plan);
    EXPECT_EQ(lost.kind, DebriefKind::DefeatOrWithdraw);
    EXPECT_EQ(lost.payment, 0u);
    EXPECT_EQ(lost.salvage, 0u);

    // The commander's fall counts only with a ready return.
    returned.crewCasualty[0] = true;
    EXPECT_EQ(debriefValuesFor(1, returned, plan).kind, DebriefKind::Victory);
    returned.ready = true;
    won = debriefValuesFor(1, returned, plan);
    EXPECT_EQ(won.kind, DebriefKind::CommanderDied);
    // The commander's death changes the kind of the debrief, not the payment it shows.
    EXPECT_EQ(won.payment, 180000u);
}

TEST(BattleFinalisation, TheReducedPaymentMessageEndsInThePercent) {
    const std::vector<WideString> lines = reducedPaymentLines(85);
    ASSERT_EQ(lines.size(), 2u);
    // Only the last four characters are compared, which leaves the wording before the percentage
    // free.
    EXPECT_EQ(lines[1].substr(lines[1].size() - 4), u"85%.");
}

TEST(BattleFinalisation, LogLines) {
    // The index 1 counts from 0 and is printed as stage 2; the count 3 is printed as it is.
    EXPECT_EQ(stageAdvanceLogLine(1, 3), "Original mission sequence advancing to stage 2/3");
    CampaignBattleOutcome outcome = outcomeOf(kCampaignWithdraw, 2);
    outcome.source = kBattleSourceContract;
    outcome.outcomeTick = 412;
    outcome.reason = "player_confirmed_retreat";
    EXPECT_EQ(outcomeLogLine(outcome),
              "Phase 11 live battle adapter outcome: withdraw, source=accepted_contract, raw=2, tick=412, "
              "reason=player_confirmed_retreat");
    PersistentStateGuard guard;
    guard.unchanged = true;
    guard.launchFingerprint.reputation = 7;
    guard.finalisationFingerprint.reputation = 7;
    EXPECT_EQ(stateGuardLogLine(guard),
              "Phase 11 campaign persistent state guard: unchanged, reputation=7->7");
    CampaignConsequencePlan plan;
    plan.payment = 250000;
    plan.salvage = 3000;
    plan.dateTicks = 28;
    plan.survivorExperience = 1;
    // A survivor experience of 1 prints as yes, and the beta check, which this plan leaves at its
    // default, prints as no.
    EXPECT_EQ(planLogLine(plan),
              "Phase 11 consequence plan: payment=250000, salvage=3000, date_ticks=28, survivor_xp=yes, "
              "salvage_beta_check=no");
    EXPECT_EQ(contractVisitLogLine(4, false), "Phase 11 contract visit receipt: slot=4, completed=already");
}

}  // namespace
