/*
 * Checks how a finished campaign battle is turned into a consequence plan and whether that plan
 * may then be applied. The first test feeds an outcome, launch settings and settlement terms to
 * buildConsequencePlan and compares the result row by row, each row altering a shared baseline.
 * Later tests cover an outcome that is not valid, the beta check, and the plan id, which is
 * rebuilt by mixing the same values in the same order into a reference fingerprint. The last test
 * hands built plans to evaluateCommitGate with an expected hash, a current hash and the last
 * committed id, and fixes which refusal wins when several apply.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "launch/consequence_plan.h"
#include "tests/launch/reference_fingerprint.h"

namespace {

using Deltas = std::array<std::int32_t, 5>;

// Builds a valid, terminal outcome, so a row that needs an open ending clears terminal on its own
// copy. finalCampaignKind follows the source, and a contract outcome with 0 there is refused for
// missing metadata.
CampaignBattleOutcome outcomeOf(BattleSourceKind source, CampaignBattleResult result, std::int32_t rawCode) {
    CampaignBattleOutcome o;
    o.valid = true;
    o.terminal = true;
    o.source = source;
    o.result = result;
    o.rawCode = rawCode;
    o.finalCampaignKind = source == kBattleSourceContract ? 1 : 0;
    o.finalDigest = 0x5151;
    return o;
}

// A contract for house 1 against house 3, pay 120 thousand.
qz::battle::CampaignLaunchSettings contractSettings() {
    qz::battle::CampaignLaunchSettings s;
    s.kind = 1;
    s.employerHouse = 1;
    s.targetHouse = 3;
    s.targetKnown = 1;
    s.pay = 120;
    return s;
}

// Leaves the supplied flags at their defaults, which count as supplied: the unaltered victory row
// gets its salvage, date and experience with nothing pending.
SettlementTerms contractTerms() {
    SettlementTerms t;
    t.defeatedOpponents = 3;
    t.salvagePayment = 12000;
    t.payoutPercent = 85;
    // A balance in thousands that takes precedence over the contract's pay. The victory payment is
    // 37 * 85 / 100 = 31 whole thousands, then 31 * 1000 = 31000.
    t.balanceK = 37;
    t.durationHalfDays = 24;
    t.valid = true;
    return t;
}

// Rows are filled by position, so a field added in the middle shifts the values behind it in every
// row of the table.
struct PlanCase {
    const char* name;
    CampaignBattleOutcome outcome;
    std::function<void(qz::battle::CampaignLaunchSettings&, SettlementTerms&)> change;
    bool eligible;
    const char* status;
    // In single units, not thousands. Payment and salvage are expected only for a won contract; a
    // lost or withdrawn one settles at 0 without being pending.
    std::uint64_t payment;
    std::uint64_t salvage;
    // Equals the defeated opponents, capped at 4, for a settled contract whether won or lost, and
    // for a final battle lost or withdrawn. Refused plans and the won final battle expect 0
    // although their defeated count is still 3.
    std::int32_t reputation;
    std::uint8_t defeated;
    // Indexed by house. Victory gives the employer 2, so house 1 yields {0, 2, 0, 0, 0}. An empty
    // {} zeroes all five elements.
    Deltas positive;
    // A known target house gets 2 in every settled contract, whatever the result, and a retreat
    // with raw code 2 adds 1 for the employer. With employer 1 and target 3 that makes {0, 1, 0,
    // 2, 0}.
    Deltas negative;
    // A contract takes its 24 from the terms. A final battle lost or withdrawn expects 28 while
    // the terms still say 24, so that span does not come from them.
    std::uint32_t dateTicks;
    std::uint8_t survivorExperience;
    // The three pending flags are true when the terms do not supply the value or the plan is
    // refused. The won final battle expects 0 with nothing pending, so a value of 0 does not by
    // itself mean that it is still open.
    bool salvagePending;
    bool datePending;
    bool experiencePending;
};

using Settings = qz::battle::CampaignLaunchSettings;

TEST(ConsequencePlan, PlansOfEachSourceAndResult) {
    const char* ready = "accepted_contract_proven_consequences_ready";
    // The table copies these outcomes by value, so terminal and finalCampaignKind have to be
    // changed before the table is built.
    CampaignBattleOutcome tickLimit = outcomeOf(kBattleSourceContract, kCampaignUnsupported, -1);
    tickLimit.terminal = false;
    CampaignBattleOutcome finalOpen = outcomeOf(kBattleSourceFinal, kCampaignVictory, 0);
    finalOpen.terminal = false;
    CampaignBattleOutcome noFinalKind = outcomeOf(kBattleSourceContract, kCampaignVictory, 0);
    noFinalKind.finalCampaignKind = 0;
    const auto same = [](Settings&, SettlementTerms&) {};
    // The raw code can decide within one result. A final victory is ready with 0 but deferred with
    // 3, a final defeat is ready with 1 but deferred with 0, and a contract withdrawal with 5
    // spares the employer's house the 1 that code 2 adds. Result 3 is reported as not terminal
    // even with terminal set, while 5 gets a status of its own.
    const PlanCase cases[] = {
        {"contract victory",
         outcomeOf(1, 0, 0),
         same,
         true,
         ready,
         31000,
         12000,
         3,
         3,
         {0, 2, 0, 0, 0},
         {0, 0, 0, 2, 0},
         24,
         1,
         false,
         false,
         false},
        {"victory without a balance: the contract pay",
         outcomeOf(1, 0, 0),
         [](Settings&, SettlementTerms& t) {
             // The pay of 120 at 100 percent comes to 120 thousand, hence 120000.
             t.balanceK.reset();
             t.payoutPercent = 100;
         },
         true,
         ready,
         120000,
         12000,
         3,
         3,
         {0, 2, 0, 0, 0},
         {0, 0, 0, 2, 0},
         24,
         1,
         false,
         false,
         false},
        {"victory with a negative contract pay",
         outcomeOf(1, 0, 0),
         [](Settings& s, SettlementTerms& t) {
             // The field is unsigned, so -5 is stored as 4294967291. The plan has to read it back
             // as signed and stop at 0; read as unsigned it would become a huge payment.
             s.pay = static_cast<std::uint32_t>(std::int32_t{-5});
             t.balanceK.reset();
         },
         true,
         ready,
         0,
         12000,
         3,
         3,
         {0, 2, 0, 0, 0},
         {0, 0, 0, 2, 0},
         24,
         1,
         false,
         false,
         false},
        {"payment truncates before the thousands",
         outcomeOf(1, 0, 0),
         [](Settings&, SettlementTerms& t) {
             // 1 * 99 / 100 is 0 whole thousands, so nothing is paid. Multiplying by 1000 before
             // dividing would give 990.
             t.balanceK = 1;
             t.payoutPercent = 99;
         },
         true,
         ready,
         0,
         12000,
         3,
         3,
         {0, 2, 0, 0, 0},
         {0, 0, 0, 2, 0},
         24,
         1,
         false,
         false,
         false},
        {"contract defeat",
         outcomeOf(1, 1, 1),
         same,
         true,
         ready,
         0,
         0,
         3,
         3,
         {},
         {0, 0, 0, 2, 0},
         24,
         1,
         false,
         false,
         false},
        {"withdraw by the player's retreat",
         outcomeOf(1, 2, 2),
         same,
         true,
         ready,
         0,
         0,
         3,
         3,
         {},
         {0, 1, 0, 2, 0},
         24,
         1,
         false,
         false,
         false},
        {"withdraw over a boundary",
         outcomeOf(1, 2, 5),
         same,
         true,
         ready,
         0,
         0,
         3,
         3,
         {},
         {0, 0, 0, 2, 0},
         24,
         1,
         false,
         false,
         false},
        {"houses above 4 land on house 4",
         outcomeOf(1, 2, 2),
         [](Settings& s, SettlementTerms&) {
             // Both houses fold onto index 4 and their amounts add up there: 1 for the employer's
             // retreat plus 2 for the target gives 3.
             s.employerHouse = 7;
             s.targetHouse = 9;
         },
         true,
         ready,
         0,
         0,
         3,
         3,
         {},
         {0, 0, 0, 0, 3},
         24,
         1,
         false,
         false,
         false},
        {"target not known",
         outcomeOf(1, 0, 0),
         [](Settings& s, SettlementTerms&) { s.targetKnown = 0; },
         true,
         ready,
         31000,
         12000,
         3,
         3,
         {0, 2, 0, 0, 0},
         {},
         24,
         1,
         false,
         false,
         false},
        {"nothing supplied stays pending",
         outcomeOf(1, 0, 0),
         [](Settings&, SettlementTerms& t) {
             // The 12000 and the 24 stay in the terms, which shows that the flags decide and not
             // the values. The plan remains committable with these parts pending.
             t.salvageSupplied = t.durationSupplied = t.survivorExperienceSupplied = 0;
         },
         true,
         ready,
         31000,
         0,
         3,
         3,
         {0, 2, 0, 0, 0},
         {0, 0, 0, 2, 0},
         0,
         0,
         true,
         true,
         true},
        {"opponents counted at most 4",
         outcomeOf(1, 0, 0),
         [](Settings&, SettlementTerms& t) { t.defeatedOpponents = 6; },
         true,
         ready,
         31000,
         12000,
         4,
         4,
         {0, 2, 0, 0, 0},
         {0, 0, 0, 2, 0},
         24,
         1,
         false,
         false,
         false},
        {"tick-limit ending",
         tickLimit,
         same,
         false,
         "accepted_contract_outcome_not_terminal",
         0,
         0,
         0,
         3,
         {},
         {},
         0,
         0,
         true,
         true,
         true},
        {"terminal but unsupported",
         outcomeOf(1, 3, 4),
         same,
         false,
         "accepted_contract_outcome_not_terminal",
         0,
         0,
         0,
         3,
         {},
         {},
         0,
         0,
         true,
         true,
         true},
        {"a result beyond the table",
         outcomeOf(1, 5, 0),
         same,
         false,
         "accepted_contract_outcome_not_supported",
         0,
         0,
         0,
         3,
         {},
         {},
         0,
         0,
         true,
         true,
         true},
        {"no launch settings",
         outcomeOf(1, 0, 0),
         [](Settings& s, SettlementTerms&) { s.kind = 0; },
         false,
         "accepted_contract_metadata_missing",
         0,
         0,
         0,
         3,
         {},
         {},
         0,
         0,
         true,
         true,
         true},
        {"final snapshot without a contract",
         noFinalKind,
         same,
         false,
         "accepted_contract_metadata_missing",
         0,
         0,
         0,
         3,
         {},
         {},
         0,
         0,
         true,
         true,
         true},
        {"final battle won",
         outcomeOf(2, 0, 0),
         same,
         true,
         "oskel_varn_victory_original_ending_ready",
         0,
         0,
         0,
         3,
         {},
         {},
         0,
         0,
         false,
         false,
         false},
        {"final battle won over a boundary",
         outcomeOf(2, 0, 3),
         same,
         false,
         "oskel_varn_final_consequences_deferred",
         0,
         0,
         0,
         3,
         {},
         {},
         0,
         0,
         true,
         true,
         true},
        {"final battle lost",
         outcomeOf(2, 1, 1),
         same,
         true,
         "oskel_varn_failure_original_consequences_ready",
         0,
         0,
         3,
         3,
         {},
         {},
         28,
         1,
         false,
         false,
         false},
        {"final battle withdrawn",
         outcomeOf(2, 2, 2),
         [](Settings&, SettlementTerms& t) { t.defeatedOpponents = 9; },
         true,
         "oskel_varn_failure_original_consequences_ready",
         0,
         0,
         4,
         4,
         {},
         {},
         28,
         1,
         false,
         false,
         false},
        {"final battle lost with code 0",
         outcomeOf(2, 1, 0),
         same,
         false,
         "oskel_varn_final_consequences_deferred",
         0,
         0,
         0,
         3,
         {},
         {},
         0,
         0,
         true,
         true,
         true},
        {"final battle without an ending",
         finalOpen,
         same,
         false,
         "oskel_varn_final_consequences_deferred",
         0,
         0,
         0,
         3,
         {},
         {},
         0,
         0,
         true,
         true,
         true},
        {"no known source",
         outcomeOf(0, 0, 0),
         same,
         false,
         "campaign_battle_source_has_no_consequence_plan",
         0,
         0,
         0,
         3,
         {},
         {},
         0,
         0,
         true,
         true,
         true},
    };
    for (const PlanCase& c : cases) {
        Settings settings = contractSettings();
        SettlementTerms terms = contractTerms();
        // Works on copies made afresh for this row, so a change cannot leak into the next one.
        c.change(settings, terms);
        const CampaignConsequencePlan p = buildConsequencePlan(c.outcome, settings, terms);
        // Refused plans are valid too: valid goes with a valid outcome, while commitEligible
        // carries the verdict.
        EXPECT_TRUE(p.valid) << c.name;
        EXPECT_EQ(p.commitEligible, c.eligible) << c.name;
        EXPECT_EQ(p.status, c.status) << c.name;
        EXPECT_EQ(p.source, c.outcome.source) << c.name;
        EXPECT_EQ(p.result, c.outcome.result) << c.name;
        EXPECT_EQ(p.payment, c.payment) << c.name;
        EXPECT_EQ(p.salvage, c.salvage) << c.name;
        EXPECT_EQ(p.reputationGain, c.reputation) << c.name;
        EXPECT_EQ(p.defeatedOpponents, c.defeated) << c.name;
        EXPECT_EQ(p.positiveHouseDeltas, c.positive) << c.name;
        EXPECT_EQ(p.negativeHouseDeltas, c.negative) << c.name;
        EXPECT_EQ(p.dateTicks, c.dateTicks) << c.name;
        EXPECT_EQ(p.survivorExperience, c.survivorExperience) << c.name;
        EXPECT_EQ(p.salvageBetaCheck, 0) << c.name;
        EXPECT_EQ(p.salvagePending, c.salvagePending) << c.name;
        EXPECT_EQ(p.datePending, c.datePending) << c.name;
        EXPECT_EQ(p.experiencePending, c.experiencePending) << c.name;
        EXPECT_EQ(p.returnPending, (std::array<bool, 3>{true, true, true})) << c.name;
        EXPECT_EQ(p.finalDigest, 0x5151u) << c.name;
        EXPECT_NE(p.planId, 0u) << c.name;
        // planId stores what fingerprint() gave when the plan was built. A plan edited afterwards
        // keeps its old id until a new one is assigned.
        EXPECT_EQ(p.planId, p.fingerprint()) << c.name;
    }
}

// A default outcome is not valid, and planning then stops early: no id is assigned and the three
// opponents in the terms are not counted, but the digest is still carried over.
TEST(ConsequencePlan, MissingOutcomeAndTheBetaCheck) {
    CampaignBattleOutcome none;
    none.finalDigest = 9;
    const CampaignConsequencePlan missing = buildConsequencePlan(none, contractSettings(), contractTerms());
    EXPECT_FALSE(missing.valid);
    EXPECT_FALSE(missing.commitEligible);
    EXPECT_EQ(missing.status, "campaign_battle_outcome_missing");
    EXPECT_EQ(missing.planId, 0u);
    // The same number as in the unsupported row of the table, so a missing outcome cannot pass for
    // a victory, which is 0.
    EXPECT_EQ(missing.result, 3);
    EXPECT_EQ(missing.finalDigest, 9u);
    EXPECT_EQ(missing.defeatedOpponents, 0);

    SettlementTerms terms = contractTerms();
    // The beta check is passed on even for a defeat without salvage, but only while salvage counts
    // as supplied; with salvageSupplied at 0 the same 1 comes out as 0.
    terms.salvageBetaCheck = 1;
    EXPECT_EQ(buildConsequencePlan(outcomeOf(1, 1, 1), contractSettings(), terms).salvageBetaCheck, 1);
    terms.salvageSupplied = 0;
    EXPECT_EQ(buildConsequencePlan(outcomeOf(1, 1, 1), contractSettings(), terms).salvageBetaCheck, 0);
}

// Pins the order and the signedness of the mixed values. Reordering them or adding one changes the
// ids, and a plan committed under its old id would no longer be recognised as a repeat.
TEST(ConsequencePlan, PlanIdMixesItsValuesInOrder) {
    CampaignConsequencePlan p = buildConsequencePlan(outcomeOf(1, 0, 0), contractSettings(), contractTerms());
    testsupport::ReferenceFingerprint r;
    r.value(1);      // source
    r.value(0);      // result
    r.value(1);      // commit eligible
    r.value(31000);  // payment
    r.value(12000);  // salvage
    r.signedValue(3);
    r.value(3);
    // The five positive deltas come first, then the five negative ones: 2 at house 1, then 2 at
    // house 3.
    for (const std::int32_t d : {0, 2, 0, 0, 0, 0, 0, 0, 2, 0})
        r.signedValue(d);
    r.value(24);
    // The leading 1 is the survivor experience and the last three are the returnPending entries.
    for (const int flag : {1, 0, 0, 0, 0, 1, 1, 1})
        r.value(static_cast<std::uint64_t>(flag));
    r.value(0x5151);
    EXPECT_EQ(p.planId, r.state);

    // Neither the valid flag nor the status is part of it; the status word's own flags are.
    CampaignConsequencePlan relabelled = p;
    relabelled.status = "other";
    relabelled.valid = false;
    EXPECT_EQ(relabelled.fingerprint(), p.planId);
    relabelled.survivorExperience = 2;  // mixed as a flag: still 1
    EXPECT_EQ(relabelled.fingerprint(), p.planId);
    relabelled.returnPending[2] = false;
    EXPECT_NE(relabelled.fingerprint(), p.planId);
}

// The gate asks in turn whether the plan is valid, is committable, matches the campaign hash and
// is no repeat. A row that fails more than one check expects the first failure.
TEST(CommitGate, VerdictsInOrder) {
    CampaignConsequencePlan eligible =
        buildConsequencePlan(outcomeOf(1, 0, 0), contractSettings(), contractTerms());
    CampaignConsequencePlan notEligible =
        buildConsequencePlan(outcomeOf(2, 1, 0), contractSettings(), contractTerms());
    // Loses only its number. That it is still allowed shows that the gate does not compare planId
    // with fingerprint().
    CampaignConsequencePlan unnumbered = eligible;
    unnumbered.planId = 0;
    const std::uint64_t id = eligible.planId;
    struct Case {
        const char* name;
        CampaignConsequencePlan plan;
        // Equality with the current hash is not enough: 0 against 0 is still a mismatch.
        std::uint64_t expected;
        std::uint64_t current;
        std::uint64_t lastCommitted;
        // The flags stand in order for a valid plan, permission to apply, matching hashes and a
        // repeat. The row that is not eligible has 7 and 7 but expects false for the hashes,
        // because that check is not reached.
        CommitGateResult result;
    };
    const Case cases[] = {
        {"no plan",
         CampaignConsequencePlan{},
         7,
         7,
         0,
         {false, false, false, false, "campaign_consequence_plan_missing"}},
        {"not eligible",
         notEligible,
         7,
         7,
         0,
         {true, false, false, false, "campaign_consequence_plan_not_commit_eligible"}},
        {"expected hash 0, current 0",
         eligible,
         0,
         0,
         0,
         {true, false, false, false, "campaign_consequence_precondition_mismatch"}},
        {"campaign changed since finalisation",
         eligible,
         7,
         8,
         0,
         {true, false, false, false, "campaign_consequence_precondition_mismatch"}},
        {"changed and a repeat: the mismatch comes first",
         eligible,
         7,
         8,
         id,
         {true, false, false, false, "campaign_consequence_precondition_mismatch"}},
        {"the plan committed last",
         eligible,
         7,
         7,
         id,
         {true, false, true, true, "campaign_consequence_duplicate_plan"}},
        {"plan id 0 is never a repeat",
         unnumbered,
         7,
         7,
         0,
         {true, true, true, false, "campaign_consequence_apply_allowed"}},
        {"allowed", eligible, 7, 7, id + 1, {true, true, true, false, "campaign_consequence_apply_allowed"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evaluateCommitGate(c.plan, c.expected, c.current, c.lastCommitted), c.result) << c.name;
}

}  // namespace
