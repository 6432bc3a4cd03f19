// The finished battle stage: the next stage of a won multi-stage mission relaunched in place, or
// the battle closed into its outcome, binding, damage return, audit, plan and debrief. Nothing is
// committed here; leaving the debrief does that (launch/app_battle_commit.cpp).
#include <optional>
#include <string>
#include <vector>

#include "campaign/chassis_table.h"
#include "campaign/salvage_tables.h"
#include "gamedata/byte_strings.h"
#include "launch/battle_finalisation.h"
#include "launch/entry_state_guard.h"
#include "launch/lance_roster.h"
#include "launch/salvage_candidates.h"
#include "launch/stage_repair.h"
#include "platform/automation.h"
#include "shell/app.h"

namespace {

using qz::battle::BattleSnapshot;

void logBytes(App& app, const std::string& line) {
    app.log(widenBytes(line));
}

// Relaunch in place: the next stage's record from the final snapshot's walkers, the battle's records
// back to their defaults, and the next battle started on the battle screen at once.
void advanceMissionStage(App& app, const BattleSnapshot& finalSnapshot) {
    BattleSession& battle = app.battle;
    app.rebuildExplicitLaunchRoster(finalSnapshot);
    MissionSequenceState& sequence = battle.missionSequence;
    sequence.stageIndex += 1;
    battle.pendingLaunch = sequence.kind == kSequenceFinalBattle ? app.buildFinalBattleLaunchConfig()
                                                                 : app.buildContractLaunchConfig();
    battle.context = BattleContext{};
    app.speaker.stopAll();
    battle.resetOutcomeRecords();
    logBytes(app, stageAdvanceLogLine(sequence.stageIndex, sequence.stageCount));
    app.startBattleRuntime();
}

// The generator reseeded and the employer's payment rolled, each once a mission.
void settleMissionRolls(App& app) {
    BattleSession& battle = app.battle;
    MissionSequenceState& sequence = battle.missionSequence;
    const BattleSourceKind source = battle.outcome.source;
    if (!sequence.rngReseeded && (source == kBattleSourceContract || source == kBattleSourceFinal)) {
        // A scripted run fixes this seed as it fixes the start's.
        app.seedCampaignRng(platform::automationCampaignSeed().value_or(app.biosTicksSinceMidnight()));
        sequence.rngReseeded = true;
    }
    if (source == kBattleSourceContract && !sequence.payoutPercent) {
        const std::uint16_t roll = app.campaignRng.next(100);
        sequence.payoutPercent =
            rollEmployerPayment(app.salvageTables, app.campaign.activeContract.employerHouse, roll, false);
    }
}

void closeBattle(App& app, const BattleSnapshot& finalSnapshot, const EntryStateGuard& entryGuard,
                 bool commanderLost) {
    BattleSession& battle = app.battle;
    Campaign& campaign = app.campaign;
    BattleContext& context = battle.context;
    battle.binding =
        bindPersistentParticipants(finalSnapshot, context.missionParticipants, context.lanceEntryCount);
    std::vector<std::string> ownedChassis;
    ownedChassis.reserve(campaign.mechs.size());
    for (const MechRecord& mech : campaign.mechs)
        ownedChassis.push_back(chassisIdFromIndex(mech.chassisType).value_or(std::string()));
    battle.mechStateReturn = collectMechStateReturns(battle.binding, ownedChassis);
    updateLanceFromReturn(battle.lance, battle.mechStateReturn, campaign.mechs,
                          lanceChassisBytes(app.mainImage));
    battle.damageReport = auditDamageTranslation(battle.binding);

    const CampaignBattleOutcome& outcome = battle.outcome;
    if (outcome.terminal)
        settleMissionRolls(app);
    SettlementTerms terms = app.contractSettlementTerms();
    terms.defeatedOpponents = countSalvageableOpponents(finalSnapshot);
    battle.plan = buildConsequencePlan(outcome, battle.launchSettings, terms);

    const std::uint16_t payout = battle.missionSequence.payoutPercent.value_or(100);
    if (!commanderLost && outcome.source == kBattleSourceContract && outcome.result == kCampaignVictory &&
        payout < 100) {
        for (WideString& line : reducedPaymentLines(payout))
            app.debriefLines.push_back(std::move(line));
    }
    battle.stateGuard = guardPersistentState(context.launchFingerprint, app.campaignFingerprint());
    battle.finalPending = false;

    logBytes(app, outcomeLogLine(outcome));
    logBytes(app, stateGuardLogLine(battle.stateGuard));
    logBytes(app, bindingLogLine(battle.binding));
    logBytes(app, entryGuardLogLine(entryGuard));
    logBytes(app, damageAuditLogLine(battle.damageReport));
    logBytes(app, planLogLine(battle.plan));
    const ContractOffer& contract = campaign.activeContract;
    if (outcome.source == kBattleSourceContract && outcome.terminal &&
        outcome.result != kCampaignUnsupported && contract.offerIndex != ~std::uint64_t{0}) {
        const bool recorded = campaign.contractVisits.record(app.visitKey, contract.offerIndex);
        logBytes(app, contractVisitLogLine(contract.offerIndex, recorded));
    }
    const std::uint8_t settlementKind = outcome.contractSettlementKind();
    battle.context = BattleContext{};
    app.speaker.stopAll();

    if (!commanderLost && outcome.isFinalVictory()) {
        battle.debriefKind = DebriefKind::Victory;
        battle.debriefSalvage = 0;
        battle.debriefPayment = 0;
        app.transferBattleStateToCampaign();
        // Still valid: the commit was refused, and the debrief offers the hand-over again.
        if (battle.outcome.valid)
            app.setScreen(ScreenId::MissionDebrief, true);
    } else if (settlementKind != 0) {
        const DebriefValues values = debriefValuesFor(settlementKind, battle.mechStateReturn, battle.plan);
        battle.debriefKind = values.kind;
        battle.debriefSalvage = values.salvage;
        battle.debriefPayment = values.payment;
        app.cursors.debriefQuitSelected = false;
        app.setScreen(ScreenId::MissionDebrief, true);
    }
    // Otherwise the battle screen shows the result until the player hands the battle over.
}

}  // namespace

void App::finalizeCampaignBattleRuntimeOutcome() {
    if (!battle.context.runtime)
        return;
    // A failure anywhere puts back what the finaliser wrote and records it as a failed launch.
    runLaunchRoadStep(
        [this] {
            debriefLines.clear();
            BattleContext& context = battle.context;
            const qz::battle::BattleRuntime& runtime = *context.runtime;
            BattleSnapshot finalSnapshot =
                context.active ? context.currentSnapshot : runtime.exportSnapshot();
            campaignDrosk = finalSnapshot.rng;
            const std::optional<qz::battle::BattleOutcome> runtimeOutcome = runtime.finalOutcome();
            MissionSequenceState& sequence = battle.missionSequence;
            // Asked before the walkers are mended for a next stage: the mending would give a fallen
            // commander his cockpit back, relaunch his stage and hide his death from the debrief
            // and the commit. His walkers are not mended at all.
            const bool commanderLost = commanderLostIn(finalSnapshot);
            if (!commanderLost && appliesStageResult(sequence, runtimeOutcome)) {
                if (!sequence.ammunitionSnapshot)
                    sequence.ammunitionSnapshot = campaign.ammoInHold;
                applyBattleResultToSlots(finalSnapshot, *sequence.ammunitionSnapshot,
                                         [this] { return std::uint32_t{campaignDrosk.draw(10)}; });
                finalSnapshot.rng = campaignDrosk;
            }
            const EntryStateGuard entryGuard = guardEntryMechStates(context.launchSnapshot, finalSnapshot);
            battle.outcome = buildCampaignBattleOutcome(context.launchSnapshot, finalSnapshot, runtimeOutcome,
                                                        context.tickCount);
            collectSalvageCandidates(sequence.salvageSlots, finalSnapshot,
                                     battle.outcome.terminal && battle.outcome.result == kCampaignVictory);
            if (advancesMissionStage(sequence, battle.outcome, commanderLost))
                advanceMissionStage(*this, finalSnapshot);
            else
                closeBattle(*this, finalSnapshot, entryGuard, commanderLost);
        },
        u"Battle finalisation failed: ", true);
}
