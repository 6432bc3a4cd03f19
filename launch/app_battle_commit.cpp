// The hand-over of a closed battle to the campaign: the plan committed, the battle's and the
// contract's records cleared, the receipt recorded, and the campaign resumed on the main menu or the
// ending. A refused or rolled-back commit changes nothing but the status line, so the player can try
// again.
#include <string>

#include "gamedata/byte_strings.h"
#include "launch/consequence_commit.h"
#include "launch/post_result_receipt.h"
#include "shell/app.h"

namespace {

constexpr const char* kFinalVictoryEndingStarted = "oskel_varn_victory_ending_started";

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
    if (battle.mechStateReturn.ready && battle.mechStateReturn.crewCasualty[0])
        return;
    const CampaignBattleOutcome outcome = battle.outcome;
    const CampaignFingerprint before = campaignFingerprint();
    const ConsequenceCommitResult commit = commitBattleConsequences();
    if (commit.handled && !commit.consequencesCommitted && !commit.duplicate) {
        statusLine = u"Battle state transfer failed: " + widenBytes(commit.status);
        log(statusLine);
        return;
    }
    clearBattleRecords(*this);
    const CampaignFingerprint after = campaignFingerprint();
    const bool unchanged = before.valid && after.valid && before.hash == after.hash;
    battle.receipt = buildPostResultReceipt(outcome, unchanged, commit);
    const PostResultReceipt& receipt = battle.receipt;
    if (!receipt.combinedFlag)
        log(u"Phase 11 campaign consequence commit/state guard failed.");
    log(widenBytes(std::string("Phase 11 post-result receipt: source=") + battleSourceName(receipt.source) +
                   ", destination=" + returnDestinationName(receipt.destination) + ", settlement=" +
                   (receipt.settlement ? "yes" : "no") + ", extended_ending=" + extendedEndingWord(receipt)));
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
