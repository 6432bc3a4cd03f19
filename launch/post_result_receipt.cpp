/*
 * Condenses a battle outcome and the verdict of the consequence commit into one flat receipt. The
 * facts of the battle are copied first, then the flags are derived, and the status word is chosen
 * last from those flags. The inputs are only read, so the caller must pass the outcome while it
 * still holds the battle.
 */
#include "launch/post_result_receipt.h"

PostResultReceipt buildPostResultReceipt(const CampaignBattleOutcome& outcome, bool campaignUnchanged,
                                         const ConsequenceCommitResult& commit) {
    PostResultReceipt receipt;
    if (!outcome.valid) {
        receipt.status = "campaign_battle_outcome_missing";
        return receipt;
    }
    receipt.valid = 1;
    receipt.source = outcome.source;
    receipt.result = outcome.result;
    receipt.reason = outcome.reason;
    receipt.terminal = outcome.terminal ? 1 : 0;
    receipt.rawCode = outcome.rawCode;
    receipt.finalDigest = outcome.finalDigest;
    receipt.outcomeTick = outcome.outcomeTick;
    receipt.outcomeElapsedMs = outcome.outcomeElapsedMs;
    receipt.driverTickCount = outcome.driverTickCount;
    receipt.destination = kReturnToCampaignMainMenu;
    receipt.acknowledged = 1;
    receipt.campaignUnchanged = campaignUnchanged ? 1 : 0;

    // All four are required: a commit that ran but was not verified, or left the mech state out,
    // does not count as a settlement.
    const bool settlement =
        commit.planPresent && commit.consequencesCommitted && commit.mechStateCommitted && commit.verified;
    receipt.settlement = settlement ? 1 : 0;
    receipt.persistenceDeferred = commit.planPresent && commit.persistenceDeferred ? 1 : 0;
    receipt.commitId = commit.commitId;
    receipt.verified = commit.verified ? 1 : 0;
    // Either one is enough; only when both are missing does the status report a failure.
    const bool combined = campaignUnchanged || settlement;
    receipt.combinedFlag = combined ? 1 : 0;
    receipt.extendedEndingExecuted = 0;
    // Holds for a final battle that was neither lost nor withdrawn from.
    const bool endingDeferred = outcome.source == kBattleSourceFinal && !isDefeatOrWithdraw(outcome.result);
    receipt.extendedEndingDeferred = endingDeferred ? 1 : 0;

    // The order sets the priority. Failures come first, with the commit's own word preferred when
    // it handled the case and gave one. A settlement outranks the ending word, so a final battle
    // with a settlement shows the deferred ending only in its flag.
    if (!combined && commit.handled && !commit.status.empty())
        receipt.status = commit.status;
    else if (!combined)
        receipt.status = "campaign_state_changed_while_acknowledging_battle_result";
    else if (settlement && receipt.persistenceDeferred)
        receipt.status = "accepted_contract_proven_consequences_committed_deferred_persistence";
    else if (settlement)
        receipt.status = "accepted_contract_consequences_committed";
    else if (endingDeferred)
        receipt.status = "oskel_varn_final_safe_return_extended_ending_deferred";
    else if (outcome.source == kBattleSourceContract)
        receipt.status = "accepted_contract_safe_return_settlement_deferred";
    else
        receipt.status = "campaign_battle_safe_return_no_settlement";
    return receipt;
}

const char* returnDestinationName(std::uint8_t destination) {
    return destination == kReturnToCampaignMainMenu ? "campaign_main_menu" : "unsupported";
}
