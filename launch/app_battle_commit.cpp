// The hand-over of a closed battle to the campaign: the plan committed, the battle's and the
// contract's records cleared, the receipt recorded, and the campaign resumed on the main menu or the
// ending. A refused or rolled-back commit changes nothing but the status line, so the player can try
// again; only a refusal that no retry can mend hands the battle over without its consequences
// instead of leaving the debrief without a way out.
#include <string>

#include "gamedata/byte_strings.h"
#include "launch/consequence_commit.h"
#include "launch/post_result_receipt.h"
#include "shell/app.h"

namespace {

constexpr const char* kFinalVictoryEndingStarted = "oskel_varn_victory_ending_started";
constexpr const char16_t* kChangedDuringTheBattleLog =
    u"Phase 11 battle consequences dropped: the campaign changed during the battle.";
constexpr const char16_t* kChangedOnTheDebriefLog =
    u"Phase 11 campaign changed on the debrief: the battle's consequences were applied to it as it stands.";
// The frame draws a status line only when it holds "failed", and 39 characters of it.
constexpr const char16_t* kConsequencesDroppedStatus = u"Hand-over failed: consequences dropped";

// The plan is fixed when the battle closes and applying it reads the campaign as it stands, so a
// campaign changed after the battle (a console command on the debrief) may take it: the transfer
// anchors the commit to the campaign as it is now instead of leaving the gate to refuse it on
// every try.
bool changedOnTheDebrief(const PersistentStateGuard& guard, const CampaignFingerprint& now) {
    return guard.bothValid && guard.unchanged && now.valid && now.hash != guard.finalisationFingerprint.hash;
}

// Refusals that no retry can mend: a campaign that changed during the battle (no expected
// fingerprint), walkers whose return never became ready, and a crew that lost a fallen pilot's
// binding on the debrief (a crew that left for want of pay). A failed round trip or any other
// rolled-back commit may succeed on another try.
bool refusedOnEveryTry(const ConsequenceCommitResult& commit, const PersistentStateGuard& guard) {
    if (!commit.handled || commit.consequencesCommitted || commit.duplicate)
        return false;
    if (commit.status == "campaign_consequence_precondition_mismatch")
        return expectedCommitHash(guard) == 0;
    return commit.status.starts_with("damage_return_") ||
           commit.status == "campaign_mech_commit_failed: pilot casualty binding changed";
}

WideString droppedLogLine(const ConsequenceCommitResult& commit, const PersistentStateGuard& guard) {
    if (commit.status == "campaign_consequence_precondition_mismatch" && guard.bothValid && !guard.unchanged)
        return kChangedDuringTheBattleLog;
    return u"Phase 11 battle consequences dropped: no try of the commit can succeed (" +
           widenBytes(commit.status) + u").";
}

// Everything that belonged to the battle and its contract back to its default.
void clearBattleRecords(App& app) {
    BattleSession& battle = app.battle;
    app.campaign.contractAccepted = false;
    app.campaign.contractBalance.reset();
    app.campaign.readinessRefusals = 0;
    app.campaign.activeContract = ContractOffer{};
    battle.launchSettings = qz::battle::CampaignLaunchSettings{};
    battle.pendingLaunch.reset();
    battle.pending = false;
    battle.resetOutcomeRecords();
    battle.context = BattleContext{};
    app.speaker.stopAll();
    battle.debugBattleTest = false;
    battle.missionSequence.reset();
    battle.lance.clear();
    app.clearCampaignMessage();
    app.returnScreen = ScreenId::MainMenu;
}

std::string extendedEndingWord(const PostResultReceipt& receipt) {
    if (receipt.extendedEndingExecuted)
        return "executed";
    return receipt.extendedEndingDeferred ? "deferred" : "not_requested";
}

}  // namespace

void App::transferBattleStateToCampaign() {
    // The death debrief does not hand the battle over.
    if (battle.mechStateReturn.commanderFell())
        return;
    const CampaignBattleOutcome outcome = battle.outcome;
    const CampaignFingerprint before = campaignFingerprint();
    const PersistentStateGuard guard = battle.stateGuard;
    const bool reanchored = changedOnTheDebrief(guard, before);
    if (reanchored)
        battle.stateGuard.finalisationFingerprint = before;
    const ConsequenceCommitResult commit = commitBattleConsequences();
    const bool dropped = refusedOnEveryTry(commit, guard);
    if (commit.handled && !commit.consequencesCommitted && !commit.duplicate && !dropped) {
        battle.stateGuard = guard;
        statusLine = u"Battle state transfer failed: " + widenBytes(commit.status);
        log(statusLine);
        return;
    }
    clearBattleRecords(*this);
    const CampaignFingerprint after = campaignFingerprint();
    // A dropped hand-over never counts the campaign as unchanged: it changed under the battle.
    const bool unchanged = !dropped && before.valid && after.valid && before.hash == after.hash;
    battle.receipt = buildPostResultReceipt(outcome, unchanged, commit);
    const PostResultReceipt& receipt = battle.receipt;
    if (!receipt.combinedFlag)
        log(u"Phase 11 campaign consequence commit/state guard failed.");
    log(widenBytes(std::string("Phase 11 post-result receipt: source=") + battleSourceName(receipt.source) +
                   ", destination=" + returnDestinationName(receipt.destination) + ", settlement=" +
                   (receipt.settlement ? "yes" : "no") + ", extended_ending=" + extendedEndingWord(receipt)));
    if (reanchored && commit.consequencesCommitted)
        log(kChangedOnTheDebriefLog);
    if (dropped) {
        log(droppedLogLine(commit, guard));
        statusLine = kConsequencesDroppedStatus;
    }
    battle.stateGuard = PersistentStateGuard{};
    cursors.mainMenuCursor = 0;

    if (outcome.isFinalVictory() && campaign.finalBattleWon != 0 &&
        (commit.consequencesCommitted || commit.duplicate)) {
        statusLine.clear();
        endingPage = 0;
        battle.receipt.extendedEndingDeferred = 0;
        battle.receipt.status = kFinalVictoryEndingStarted;
        setScreen(ScreenId::CampaignEnding, true);
    } else if (receipt.destination == 0 || receipt.destination == kReturnToCampaignMainMenu) {
        setScreen(ScreenId::MainMenu, true);
    }
}
