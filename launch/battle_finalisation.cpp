/*
 * Judges a finished battle stage for the mission and the debrief, and words the log line of each
 * closing step. The functions keep no state of their own: they read the snapshots, sequence,
 * outcome and reports handed to them and return a value, except updateLanceFromReturn, which
 * writes into the caller's lance. advancesMissionStage takes the commander's loss as a flag, the
 * kind of answer commanderLostIn gives for a final snapshot.
 */
#include "launch/battle_finalisation.h"

#include "campaign/chassis_table.h"
#include "campaign/gam_mech_record.h"
#include "campaign/mech_lab_rules.h"
#include "campaign/mission_sequence_tests.h"
#include "gamedata/byte_strings.h"

namespace {

constexpr std::uint8_t kLifeSupportLost = 2;  // the critical level of a destroyed life support

const char* yesNo(bool value) {
    return value ? "yes" : "no";
}

}  // namespace

bool commanderLostIn(const qz::battle::BattleSnapshot& finalSnapshot) {
    const qz::battle::CombatantSnapshot* player = finalSnapshot.findPlayerCombatant();
    // No player or no valid damage record counts as not lost, so false can also mean that nothing
    // is known.
    if (player == nullptr || !player->damageState.valid)
        return false;
    const DetailedMechState& d = player->damageState;
    // The life support level is compared for equality: level 1 does not count as lost, while a
    // cockpit hit is enough by itself.
    return d.cockpitHit || d.criticals[kCriticalLifeSupport].level == kLifeSupportLost;
}

bool appliesStageResult(const MissionSequenceState& sequence,
                        const std::optional<qz::battle::BattleOutcome>& runtimeOutcome) {
    // The optional must be tested before its code is read below, so the order of these conditions
    // matters. The code is the runtime's raw one, not the campaign's mapped result.
    return missionSequenceInProgress(sequence) && runtimeOutcome.has_value() &&
           stageResultAllowsContinuation(static_cast<std::uint32_t>(sequence.stageIndex),
                                         runtimeOutcome->code);
}

bool advancesMissionStage(const MissionSequenceState& sequence, const CampaignBattleOutcome& outcome,
                          bool commanderLost) {
    // Raw code and mapped result must both agree to the advance. A battle the runtime never ended
    // has terminal false and stays at its stage, whatever its raw code holds.
    return missionSequenceHasNextStage(sequence.kind, sequence.stageIndex, sequence.stageCount) &&
           canAdvanceMissionSequence(static_cast<std::int32_t>(sequence.stageIndex),
                                     sequence.kind == kSequenceFinalBattle, outcome.rawCode) &&
           !commanderLost && outcome.terminal && outcome.result == kCampaignVictory;
}

void updateLanceFromReturn(std::vector<LanceEntry>& lance, const ExactMechStateReturn& returned,
                           const std::vector<MechRecord>& mechs,
                           const std::array<std::uint8_t, 30>& chassisBytes) {
    // Entries are applied in order, so if two name the same walker the later one wins.
    for (const ExactMechStateReturnEntry& entry : returned.entries) {
        // The sign is tested before the cast to an unsigned index. An entry outside the owned
        // walkers is skipped and leaves the lance as it was.
        if (entry.mechIndex < 0 || static_cast<std::size_t>(entry.mechIndex) >= mechs.size())
            continue;
        // The condition is summed from a whole record, so the returned state has to be applied to
        // this copy before the sums are taken.
        MechRecord working = mechs[static_cast<std::size_t>(entry.mechIndex)];
        applyExactMechState(working, entry.state);
        const std::int32_t condition = conditionPercentFromSums(
            chassisBytes, normaliseChassisType(working.chassisType), gamMechRecordOf(working));
        // The loop does not stop at the first match, because several lance entries may name one
        // walker.
        for (LanceEntry& member : lance) {
            if (member.mechIndex != entry.mechIndex)
                continue;
            // The stored byte comes from the return and the percentage from the sums, so the two
            // may differ.
            member.storedCondition = entry.state.conditionPercent;
            member.conditionPercent = condition;
            member.destroyed = entry.casualty;
        }
    }
}

DebriefValues debriefValuesFor(std::uint8_t settlementKind, const ExactMechStateReturn& returned,
                               const CampaignConsequencePlan& plan) {
    DebriefValues values;
    // The death is tested first and outranks a victory. With settlement kind 1 and the commander
    // fallen, the debrief is CommanderDied but still carries the plan's salvage and payment below.
    if (returned.commanderFell())
        values.kind = DebriefKind::CommanderDied;
    else
        values.kind = settlementKind == 1 ? DebriefKind::Victory : DebriefKind::DefeatOrWithdraw;
    if (settlementKind == 1) {
        values.salvage = plan.salvage;
        values.payment = plan.payment;
    }
    return values;
}

std::vector<WideString> reducedPaymentLines(std::uint16_t payoutPercent) {
    // The percentage is printed as given, with no range check: 75 yields "CONTRACT AND SALVAGE
    // PAID 75%."
    return {u"YOUR EMPLOYER CUT THE PAYMENT.",
            u"CONTRACT AND SALVAGE PAID " + widenBytes(std::to_string(payoutPercent)) + u"%."};
}

std::string stageAdvanceLogLine(std::uint64_t newStageIndex, std::uint64_t stageCount) {
    // The index counts from zero and the log from one: index 1 of 3 stages reads "2/3".
    return "Original mission sequence advancing to stage " + std::to_string(newStageIndex + 1) + "/" +
           std::to_string(stageCount);
}

std::string outcomeLogLine(const CampaignBattleOutcome& outcome) {
    // The first literal is made a std::string because the name after it is a plain character
    // pointer, and two pointers cannot be added.
    return std::string("Phase 11 live battle adapter outcome: ") + battleResultName(outcome.result) +
           ", source=" + battleSourceName(outcome.source) + ", raw=" + std::to_string(outcome.rawCode) +
           ", tick=" + std::to_string(outcome.outcomeTick) + ", reason=" + outcome.reason;
}

std::string stateGuardLogLine(const PersistentStateGuard& guard) {
    // The verdict is the guard's own flag and is not worked out from the two reputations printed
    // beside it.
    return std::string("Phase 11 campaign persistent state guard: ") +
           (guard.unchanged ? "unchanged" : "changed") +
           ", reputation=" + std::to_string(guard.launchFingerprint.reputation) + "->" +
           std::to_string(guard.finalisationFingerprint.reputation);
}

std::string bindingLogLine(const PersistenceBinding& binding) {
    return "Phase 11 persistence binding report: mapped=" + std::to_string(binding.boundCount) + "/" +
           std::to_string(binding.participantCount) +
           ", unlaunched=" + std::to_string(binding.unlaunchedCount) + ", reason=" + binding.status;
}

std::string entryGuardLogLine(const EntryStateGuard& guard) {
    return "Phase 11 entry mech state guard: player=" + std::to_string(guard.playerCount) +
           ", opposing=" + std::to_string(guard.opposingCount) +
           ", preserved=" + std::to_string(guard.preservedCount) +
           ", pristine_enemy=" + yesNo(guard.oppositionPristine) + ", reason=" + guard.status;
}

std::string damageAuditLogLine(const DamageTranslationReport& report) {
    return "Phase 11 persistent damage translation audit: exact=" + std::to_string(report.exact) + "/" +
           std::to_string(report.total) + ", ambiguous=" + std::to_string(report.ambiguous) +
           ", missing=" + std::to_string(report.missing) + ", mutate=" + yesNo(report.mutatesCampaign) +
           ", reason=" + report.status;
}

std::string planLogLine(const CampaignConsequencePlan& plan) {
    // Survivor experience and the salvage check are numbers in the plan; the line tells only
    // whether each is non-zero.
    return "Phase 11 consequence plan: payment=" + std::to_string(plan.payment) +
           ", salvage=" + std::to_string(plan.salvage) + ", date_ticks=" + std::to_string(plan.dateTicks) +
           ", survivor_xp=" + yesNo(plan.survivorExperience != 0) +
           ", salvage_beta_check=" + yesNo(plan.salvageBetaCheck != 0);
}

std::string contractVisitLogLine(std::uint64_t slot, bool newlyRecorded) {
    // A false flag reads "already", not "no": the visit stands in the record either way.
    return "Phase 11 contract visit receipt: slot=" + std::to_string(slot) +
           ", completed=" + (newlyRecorded ? "yes" : "already");
}
