/*
 * Turns the end of a battle into the campaign's own outcome record and answers what that record
 * settles. buildCampaignBattleOutcome takes the source from the launch snapshot and the result
 * from the runtime, and the two member tests then read those fields to tell a final victory from a
 * contract settlement. The name functions give fixed texts for logs, and the mixing helpers fold
 * values into a running digest.
 */
#include "launch/campaign_battle_outcome.h"

#include "battle/snapshot_digest.h"
#include "gamedata/fnv_digest.h"

namespace {

constexpr std::uint8_t kFinalBattleContext = 0x63;

bool isFinalBattleRoster(const OppositionRoster& roster) {
    // Each optional is tested before it is read. Only the low byte of the context is compared, so
    // 0x163 matches as well as 0x63.
    return roster.present && roster.specialContext &&
           (*roster.specialContext & 0xFF) == kFinalBattleContext && roster.missionSelector &&
           roster.proven && (*roster.missionSelector == 16 || *roster.missionSelector == 12);
}

CampaignBattleResult campaignResultOf(qz::battle::BattleResult result) {
    switch (result) {
        case qz::battle::kResultVictory:
            return kCampaignVictory;
        case qz::battle::kResultDefeat:
            return kCampaignDefeat;
        case qz::battle::kResultWithdraw:
            return kCampaignWithdraw;
        // A runtime result with no campaign counterpart lands here, and contractSettlementKind
        // then gives 0 for it.
        default:
            return kCampaignUnsupported;
    }
}

}  // namespace

bool CampaignBattleOutcome::isFinalVictory() const {
    return valid && terminal && source == kBattleSourceFinal && result == kCampaignVictory && rawCode == 0;
}

std::uint8_t CampaignBattleOutcome::contractSettlementKind() const {
    // Zero means that no contract is to be settled: the record is unfilled, the battle has not
    // ended or its source is not a contract.
    if (!valid || !terminal || source != kBattleSourceContract)
        return 0;
    if (result == kCampaignVictory)
        return 1;
    if (isDefeatOrWithdraw(result))
        return 2;
    return 0;
}

CampaignBattleOutcome buildCampaignBattleOutcome(
    const qz::battle::BattleSnapshot& launchSnapshot, const qz::battle::BattleSnapshot& finalSnapshot,
    const std::optional<qz::battle::BattleOutcome>& runtimeOutcome, std::uint64_t driverTickCount) {
    CampaignBattleOutcome outcome;
    // Set even without a runtime outcome: valid says that the record was filled, terminal that the
    // battle ended.
    outcome.valid = true;
    // The contract is tested first, so a launch with a campaign kind counts as one whatever its
    // opposition. If neither test holds, the source keeps its default.
    if (launchSnapshot.campaignSettings.kind != 0) {
        outcome.source = kBattleSourceContract;
    } else if (isFinalBattleRoster(launchSnapshot.opposition)) {
        outcome.source = kBattleSourceFinal;
    }
    outcome.terminal = runtimeOutcome.has_value();
    outcome.driverTickCount = driverTickCount;
    outcome.launchDigest = qz::battle::snapshotDigest(launchSnapshot);
    outcome.finalDigest = qz::battle::snapshotDigest(finalSnapshot);
    outcome.launchCombatantCount = launchSnapshot.combatants.size();
    outcome.finalCombatantCount = finalSnapshot.combatants.size();
    outcome.finalObjectiveFlag = finalSnapshot.objective.active ? 1 : 0;
    outcome.finalCampaignKind = finalSnapshot.campaignSettings.kind;
    if (runtimeOutcome) {
        outcome.result = campaignResultOf(runtimeOutcome->result);
        outcome.reason = runtimeOutcome->reason;
        outcome.rawCode = runtimeOutcome->code;
        outcome.outcomeTick = runtimeOutcome->tick;
        outcome.outcomeElapsedMs = runtimeOutcome->elapsedMs;
        // The runtime's own reason is kept when there is one; this text only fills an empty one.
        if (outcome.result == kCampaignUnsupported && outcome.reason.empty())
            outcome.reason = "battle_runtime_unsupported_result";
    } else {
        outcome.result = kCampaignUnsupported;
        outcome.reason = "battle_runtime_no_terminal_result";
    }
    return outcome;
}

const char* battleSourceName(BattleSourceKind source) {
    switch (source) {
        case kBattleSourceContract:
            return "accepted_contract";
        case kBattleSourceFinal:
            return "oskel_varn_final";
        default:
            return "unknown";
    }
}

const char* battleResultName(CampaignBattleResult result) {
    switch (result) {
        case kCampaignVictory:
            return "victory";
        case kCampaignDefeat:
            return "defeat";
        case kCampaignWithdraw:
            return "withdraw";
        default:
            return "unsupported";
    }
}

bool isDefeatOrWithdraw(CampaignBattleResult result) {
    return result == kCampaignDefeat || result == kCampaignWithdraw;
}

std::uint64_t fnvMix64(std::uint64_t state, std::uint64_t value) {
    // The digest starts from the given state, so a caller can chain values by passing each result
    // on as the next state.
    qz::FnvDigest digest(qz::FnvMixing{state});
    digest.mixWord(value);
    return digest.value();
}

std::uint64_t fnvMixString(std::uint64_t state, std::string_view text) {
    qz::FnvDigest digest(qz::FnvMixing{state});
    // The length goes in first, so that chained strings keep their boundaries: "ab" then "c" feeds
    // in different values from "a" then "bc".
    digest.mixValue(static_cast<std::uint64_t>(text.size()));
    // The cast to an unsigned byte keeps characters above 0x7F from being sign-extended where char
    // is signed, which would change the digest.
    for (const char c : text)
        digest.mixValue(static_cast<std::uint8_t>(c));
    return digest.value();
}
