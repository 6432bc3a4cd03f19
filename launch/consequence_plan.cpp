/*
 * Turns a battle outcome and its settlement terms into a plan of campaign changes, then decides
 * whether that plan may be applied. buildConsequencePlan copies the outcome's identity, hands the
 * plan to the final-battle or contract rules, and computes the plan id last. Both rule sets return
 * early with a status when the outcome does not qualify, before they write any consequence.
 * evaluateCommitGate later checks the finished plan against the campaign hashes and the last
 * committed id; it changes nothing itself.
 */
#include "launch/consequence_plan.h"

#include <algorithm>

#include "launch/outcome_fingerprint.h"

namespace {

// Caps both the reported count and the reputation gained from it.
constexpr std::uint8_t kMaxDefeatedOpponents = 4;
// House numbers above this are counted as house 4, which keeps them usable as indexes into the
// delta arrays.
constexpr std::uint8_t kLastHouse = 4;
// In half-days, so 14 days.
constexpr std::uint32_t kFinalFailureDateTicks = 28;

void settleFinalBattle(CampaignConsequencePlan& plan, const CampaignBattleOutcome& outcome,
                       const SettlementTerms& terms) {
    // The result and the raw code must agree. A victory with a nonzero code, or a defeat with code
    // 0, is deferred: the plan stays ineligible and its pending flags stay set.
    const bool won = outcome.result == kCampaignVictory && outcome.rawCode == 0;
    const bool failed = isDefeatOrWithdraw(outcome.result) && outcome.rawCode != 0;
    if (!outcome.terminal || !(won || failed)) {
        plan.status = "oskel_varn_final_consequences_deferred";
        return;
    }
    plan.commitEligible = true;
    // Nothing is left to wait for in the final battle, so the three flags are cleared even though
    // no salvage is paid.
    plan.salvagePending = false;
    plan.datePending = false;
    plan.experiencePending = false;
    // A won final battle carries no payment, reputation, date or experience; those fields keep
    // their zeros.
    if (won) {
        plan.status = "oskel_varn_victory_original_ending_ready";
        return;
    }
    plan.dateTicks = kFinalFailureDateTicks;
    plan.survivorExperience = 1;
    plan.reputationGain = std::min(terms.defeatedOpponents, kMaxDefeatedOpponents);
    plan.status = "oskel_varn_failure_original_consequences_ready";
}

void settleContract(CampaignConsequencePlan& plan, const CampaignBattleOutcome& outcome,
                    const qz::battle::CampaignLaunchSettings& settings, const SettlementTerms& terms) {
    // Both the launch settings and the final snapshot must carry a campaign kind; either one being
    // 0 stops the plan.
    if (settings.kind == 0 || outcome.finalCampaignKind == 0) {
        plan.status = "accepted_contract_metadata_missing";
        return;
    }
    if (!outcome.terminal || outcome.result == kCampaignUnsupported) {
        plan.status = "accepted_contract_outcome_not_terminal";
        return;
    }
    // Unsupported itself was caught by the test before, so only values above 3 arrive here.
    if (outcome.result > kCampaignUnsupported) {
        plan.status = "accepted_contract_outcome_not_supported";
        return;
    }
    const bool victory = outcome.result == kCampaignVictory;
    plan.commitEligible = true;
    // Given for defeats and withdrawals as well as victories.
    plan.reputationGain = std::min(terms.defeatedOpponents, kMaxDefeatedOpponents);
    // Each group of terms is optional. A group that was not supplied leaves its pending flag true
    // but does not take back the eligibility set above.
    if (terms.salvageSupplied) {
        plan.salvagePending = false;
        plan.salvageBetaCheck = terms.salvageBetaCheck;
        if (victory)
            plan.salvage = terms.salvagePayment;
    }
    if (terms.durationSupplied) {
        // A negative duration would move the calendar by billions of half-days.
        plan.dateTicks = static_cast<std::uint32_t>(std::max(terms.durationHalfDays, 0));
        plan.datePending = false;
    }
    if (terms.survivorExperienceSupplied) {
        plan.survivorExperience = terms.survivorExperience;
        plan.experiencePending = false;
    }
    const std::size_t employer = std::min(settings.employerHouse, kLastHouse);
    const std::size_t target = std::min(settings.targetHouse, kLastHouse);
    // The target house's negative counter rises by 2 whatever the result, provided the target is
    // known.
    if (settings.targetKnown)
        plan.negativeHouseDeltas[target] += 2;
    if (victory) {
        // The settings keep the contract's signed pay in their unsigned field, bit for bit.
        const std::int32_t contractPay = static_cast<std::int32_t>(settings.pay);
        // A supplied balance takes the place of the contract pay, even when it is 0. Without one,
        // a negative pay counts as 0, since the unsigned conversion would otherwise make it
        // enormous.
        const std::uint64_t payK = terms.balanceK ? std::uint64_t{*terms.balanceK}
                                                  : static_cast<std::uint64_t>(std::max(contractPay, 0));
        // The division comes before the factor of 1000, so the payment is a whole number of
        // thousands: 75 percent of 333 is 24975, which gives 249 and then 249000.
        plan.payment = std::uint64_t{terms.payoutPercent} * payK / 100 * 1000;
        plan.positiveHouseDeltas[employer] += 2;
    } else if (outcome.rawCode == 2) {
        // The player's confirmed retreat.
        plan.negativeHouseDeltas[employer] += 1;
    }
    plan.status = "accepted_contract_proven_consequences_ready";
}

}  // namespace

std::uint64_t CampaignConsequencePlan::fingerprint() const {
    OutcomeFingerprint fp;
    fp.mix(source);
    fp.mix(result);
    fp.mix(commitEligible);
    fp.mix(payment);
    fp.mix(salvage);
    fp.mix(reputationGain);
    fp.mix(defeatedOpponents);
    fp.mixEach(positiveHouseDeltas);
    fp.mixEach(negativeHouseDeltas);
    fp.mix(dateTicks);
    // Experience and the beta check enter only as zero or nonzero, so plans that differ only in
    // experience 1 or 2 share an id.
    for (const bool flag : {survivorExperience != 0, salvageBetaCheck != 0, salvagePending, datePending,
                            experiencePending, returnPending[0], returnPending[1], returnPending[2]})
        fp.mix(flag);
    fp.mix(finalDigest);
    return fp.value();
}

CampaignConsequencePlan buildConsequencePlan(const CampaignBattleOutcome& outcome,
                                             const qz::battle::CampaignLaunchSettings& launchSettings,
                                             const SettlementTerms& terms) {
    CampaignConsequencePlan plan;
    plan.source = outcome.source;
    plan.result = outcome.result;
    plan.finalDigest = outcome.finalDigest;
    // Source, result and digest are already copied, so a refused plan still shows them, while its
    // id stays 0.
    if (!outcome.valid) {
        plan.status = "campaign_battle_outcome_missing";
        return plan;
    }
    plan.valid = true;
    plan.defeatedOpponents = std::min(terms.defeatedOpponents, kMaxDefeatedOpponents);
    if (outcome.source == kBattleSourceFinal)
        settleFinalBattle(plan, outcome, terms);
    else if (outcome.source == kBattleSourceContract)
        settleContract(plan, outcome, launchSettings, terms);
    else
        plan.status = "campaign_battle_source_has_no_consequence_plan";
    // Must follow every change to the mixed fields; a field altered afterwards would leave the id
    // out of step with fingerprint(). Deferred and ineligible plans receive an id too.
    plan.planId = plan.fingerprint();
    return plan;
}

// The tests run from the plan itself to the campaign and then to the last commit, and the first
// failure sets the status. The flags set on the way show how far it got: a duplicate still reports
// a matched precondition.
CommitGateResult evaluateCommitGate(const CampaignConsequencePlan& plan, std::uint64_t expectedCampaignHash,
                                    std::uint64_t currentCampaignHash, std::uint64_t lastCommittedPlanId) {
    CommitGateResult gate;
    if (!plan.valid) {
        gate.status = "campaign_consequence_plan_missing";
        return gate;
    }
    gate.planPresent = true;
    if (!plan.commitEligible) {
        gate.status = "campaign_consequence_plan_not_commit_eligible";
        return gate;
    }
    // This comes before the duplicate test, so repeating a plan after the campaign has changed
    // reports a mismatch, not a duplicate.
    if (expectedCampaignHash == 0 || expectedCampaignHash != currentCampaignHash) {
        gate.status = "campaign_consequence_precondition_mismatch";
        return gate;
    }
    gate.preconditionMatched = true;
    if (plan.planId != 0 && plan.planId == lastCommittedPlanId) {
        gate.duplicate = true;
        gate.status = "campaign_consequence_duplicate_plan";
        return gate;
    }
    gate.applyAllowed = true;
    gate.status = "campaign_consequence_apply_allowed";
    return gate;
}
