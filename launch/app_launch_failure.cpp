/*
 * Runs one step towards a battle so that an exception leaves the campaign and the session records
 * as they were before it. runLaunchRoadStep hands the step to runUndoableLaunchStep, which copies
 * the state, runs the step and moves the copy back on failure. The message then becomes a failed
 * outcome with its consequence plan, a log line and, on request, the battle stub screen. The state
 * must be restored before the failure is recorded, because restoring also puts back the old
 * outcome, binding and plan.
 */
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/byte_strings.h"
#include "launch/launch_failure.h"
#include "shell/app.h"

namespace {

// What a step of the road to a battle may change: the campaign with its generators and the battle
// session's records. The running battle is not kept: after a failure there is none, as after a
// failed start; the viewport and the cockpit caches belong to the presentation.
struct LaunchRoadCheckpoint {
    // takeCheckpoint fills these members by position, so a new one needs the same place in both
    // lists and a line in restoreCheckpoint too. Neighbours of one type, such as debriefSalvage
    // and debriefPayment, would swap silently if their order differed.
    Campaign campaign;
    // Both generators are saved so that the draws of a failed step are undone with it, and another
    // try starts from the same state.
    CampaignRng campaignRng;
    DroskRng campaignDrosk;
    std::uint8_t unpaidCrewNotice = 0;
    bool pending = false;
    bool finalPending = false;
    CampaignBattleOutcome outcome;
    PersistentStateGuard stateGuard;
    PersistenceBinding binding;
    ExactMechStateReturn mechStateReturn;
    DamageTranslationReport damageReport;
    CampaignConsequencePlan plan;
    std::uint64_t lastCommittedPlanId = 0;
    std::optional<qz::battle::BattleLaunchConfig> pendingLaunch;
    qz::battle::CampaignLaunchSettings launchSettings;
    std::vector<LanceEntry> lance;
    MissionSequenceState missionSequence;
    DebriefKind debriefKind = DebriefKind::Victory;
    std::uint64_t debriefSalvage = 0;
    std::uint64_t debriefPayment = 0;
    PostResultReceipt receipt;
    // The debrief lines and the quit selection live on the App and its cursors rather than in the
    // battle session, but a launch step clears the lines, so they are kept as well.
    std::vector<WideString> debriefLines;
    bool debriefQuitSelected = false;
};

LaunchRoadCheckpoint takeCheckpoint(const App& app) {
    const BattleSession& b = app.battle;
    return LaunchRoadCheckpoint{app.campaign,
                                app.campaignRng,
                                app.campaignDrosk,
                                app.unpaidCrewNotice,
                                b.pending,
                                b.finalPending,
                                b.outcome,
                                b.stateGuard,
                                b.binding,
                                b.mechStateReturn,
                                b.damageReport,
                                b.plan,
                                b.lastCommittedPlanId,
                                b.pendingLaunch,
                                b.launchSettings,
                                b.lance,
                                b.missionSequence,
                                b.debriefKind,
                                b.debriefSalvage,
                                b.debriefPayment,
                                b.receipt,
                                app.debriefLines,
                                app.cursors.debriefQuitSelected};
}

// The saved state is moved out piece by piece, so a checkpoint can be restored only once.
void restoreCheckpoint(App& app, LaunchRoadCheckpoint&& saved) {
    app.campaign = std::move(saved.campaign);
    app.campaignRng = saved.campaignRng;
    app.campaignDrosk = saved.campaignDrosk;
    app.unpaidCrewNotice = saved.unpaidCrewNotice;
    BattleSession& b = app.battle;
    b.pending = saved.pending;
    b.finalPending = saved.finalPending;
    b.outcome = std::move(saved.outcome);
    b.stateGuard = std::move(saved.stateGuard);
    b.binding = std::move(saved.binding);
    b.mechStateReturn = std::move(saved.mechStateReturn);
    b.damageReport = std::move(saved.damageReport);
    b.plan = std::move(saved.plan);
    b.lastCommittedPlanId = saved.lastCommittedPlanId;
    b.pendingLaunch = std::move(saved.pendingLaunch);
    b.launchSettings = std::move(saved.launchSettings);
    b.lance = std::move(saved.lance);
    b.missionSequence = std::move(saved.missionSequence);
    b.debriefKind = saved.debriefKind;
    b.debriefSalvage = saved.debriefSalvage;
    b.debriefPayment = saved.debriefPayment;
    b.receipt = std::move(saved.receipt);
    app.debriefLines = std::move(saved.debriefLines);
    app.cursors.debriefQuitSelected = saved.debriefQuitSelected;
    // The context is not part of the checkpoint. A fresh one drops whatever runtime the step may
    // have started, together with its snapshots and pending requests.
    b.context = BattleContext{};
}

}  // namespace

BattleSourceKind App::battleLaunchSource() const {
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments.
    return ::battleLaunchSource(battle.finalPending, campaign.contractAccepted);
}

// Writes an outcome that is valid but not terminal, with the result kCampaignUnsupported, and then
// builds the plan from it. The outcome has to be filled in first, as the plan reads it.
void App::recordBattleLaunchFailure(const std::string& reason, BattleSourceKind source) {
    CampaignBattleOutcome& outcome = battle.outcome;
    outcome.valid = true;
    outcome.source = source;
    outcome.terminal = false;
    outcome.result = kCampaignUnsupported;
    outcome.reason = reason;
    // These three records describe a battle that was fought, so they are emptied and nothing from
    // an earlier one stands beside this outcome.
    battle.binding = PersistenceBinding{};
    battle.mechStateReturn = ExactMechStateReturn{};
    battle.damageReport = DamageTranslationReport{};
    // A failed launch's outcome is never terminal, so the plan reads no term; a contract whose
    // terms cannot be formed still gets its plan.
    SettlementTerms terms;
    try {
        terms = contractSettlementTerms();
    } catch (const std::exception&) {
        terms = SettlementTerms{};
    }
    // Set after both ways out of the try block, since a battle that did not start has defeated
    // nobody.
    terms.defeatedOpponents = 0;
    battle.plan = buildConsequencePlan(outcome, battle.launchSettings, terms);
    // A failed final battle is no longer pending. A failed contract keeps its accepted state, as
    // this method does not touch it.
    if (source == kBattleSourceFinal)
        battle.finalPending = false;
}

// Gives back nothing on success and the exception's text on failure. A step that returns early
// without throwing counts as a success, and its changes stay.
std::optional<std::string> App::runUndoableLaunchStep(const std::function<void()>& step) {
    LaunchRoadCheckpoint saved = takeCheckpoint(*this);
    try {
        step();
        return std::nullopt;
    } catch (const std::exception& error) {
        std::string message = error.what();
        restoreCheckpoint(*this, std::move(saved));
        // Sounds are outside the checkpoint, so those the step may have started are stopped by
        // hand.
        speaker.stopAll();
        return message;
    }
}

bool App::runLaunchRoadStep(const std::function<void()>& step, WideStringView logPrefix,
                            bool showBattleScreen, std::optional<BattleSourceKind> source) {
    const std::optional<std::string> failure = runUndoableLaunchStep(step);
    if (!failure)
        return true;
    // Clears the restored records first; done after the next call, it would wipe the failure just
    // recorded.
    battle.resetOutcomeRecords();
    // Without a source from the caller, the source is read from the flags as they stand after the
    // restore, not as the failed step left them.
    recordBattleLaunchFailure(launchExceptionReason(*failure), source.value_or(battleLaunchSource()));
    log(WideString(logPrefix) + widenBytes(*failure));
    // When the stub screen is already showing, it is not entered again and its cursor stays where
    // it was.
    if (showBattleScreen && screen != ScreenId::MissionBattleStub) {
        cursors.stubCursor = 0;
        setScreen(ScreenId::MissionBattleStub, true);
    }
    return false;
}
