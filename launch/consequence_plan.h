#pragma once
// What a finished battle will change in the campaign (pay, salvage, house counters, reputation, the
// calendar, survivor experience), formed right after the battle and applied when the player leaves
// the debrief, and the gate that says whether it may be applied now. The plan id keeps one plan
// from being applied twice.
#include <array>
#include <cstdint>
#include <string>

#include "battle/campaign_launch_settings.h"
#include "campaign/contract_outcome.h"
#include "campaign/campaign_records.h"
#include "launch/campaign_battle_outcome.h"

struct CampaignConsequencePlan {
    bool valid = false;  // formed from a valid outcome
    bool commitEligible = false;
    BattleSourceKind source = kBattleSourceUnknown;
    CampaignBattleResult result = kCampaignUnsupported;
    std::string status;
    std::uint64_t payment = 0;  // S-QUELT
    std::uint64_t salvage = 0;  // S-QUELT
    std::int32_t reputationGain = 0;
    std::uint8_t defeatedOpponents = 0;  // at most 4
    std::array<std::int32_t, kHouseCount> positiveHouseDeltas{};
    std::array<std::int32_t, kHouseCount> negativeHouseDeltas{};
    std::uint32_t dateTicks = 0;  // half-days
    std::uint8_t survivorExperience = 0;
    std::uint8_t salvageBetaCheck = 0;
    bool salvagePending = true;
    bool datePending = true;
    bool experiencePending = true;
    // Settled only by the exact mech-state return, never by the planner.
    std::array<bool, 3> returnPending = {true, true, true};
    std::uint64_t finalDigest = 0;
    std::uint64_t planId = 0;

    // The plan id of this plan: neither the valid flag nor the status is part of it.
    std::uint64_t fingerprint() const;
    bool operator==(const CampaignConsequencePlan&) const = default;
};

// Status words: "campaign_battle_outcome_missing", "oskel_varn_victory_original_ending_ready",
// "oskel_varn_failure_original_consequences_ready", "oskel_varn_final_consequences_deferred",
// "campaign_battle_source_has_no_consequence_plan", "accepted_contract_metadata_missing",
// "accepted_contract_outcome_not_terminal", "accepted_contract_outcome_not_supported",
// "accepted_contract_proven_consequences_ready". The launch settings' pay is read as the signed
// 32-bit pay of the contract.
CampaignConsequencePlan buildConsequencePlan(const CampaignBattleOutcome& outcome,
                                             const qz::battle::CampaignLaunchSettings& launchSettings,
                                             const SettlementTerms& terms);

struct CommitGateResult {
    bool planPresent = false;
    bool applyAllowed = false;
    bool preconditionMatched = false;
    bool duplicate = false;
    std::string status;
    bool operator==(const CommitGateResult&) const = default;
};

// Status words, first match wins: "campaign_consequence_plan_missing",
// "campaign_consequence_plan_not_commit_eligible", "campaign_consequence_precondition_mismatch"
// (also for an expected hash of 0), "campaign_consequence_duplicate_plan" (never for plan id 0),
// "campaign_consequence_apply_allowed".
CommitGateResult evaluateCommitGate(const CampaignConsequencePlan& plan, std::uint64_t expectedCampaignHash,
                                    std::uint64_t currentCampaignHash, std::uint64_t lastCommittedPlanId);
