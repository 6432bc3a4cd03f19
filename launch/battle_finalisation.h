#pragma once
// The rules of closing a finished battle that need no App: whether the commander was lost, whether
// the mission moves on to its next stage, the debrief's values and message, and the log lines that
// record each step (UTF-8 bytes; the App widens them).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_outcome.h"
#include "battle/battle_snapshot.h"
#include "campaign/mech_record.h"
#include "launch/battle_context.h"
#include "launch/campaign_battle_outcome.h"
#include "launch/campaign_fingerprint.h"
#include "launch/consequence_plan.h"
#include "launch/damage_translation_audit.h"
#include "launch/entry_state_guard.h"
#include "launch/mech_state_return.h"
#include "launch/mission_records.h"
#include "launch/persistence_binding.h"
#include "platform/wide_string.h"

// The first combatant with the player flag has a valid damage record with the cockpit hit or the
// life support lost, the runtime's own test of the commander's death.
bool commanderLostIn(const qz::battle::BattleSnapshot& finalSnapshot);

// The stage's final snapshot carries the next stage's walkers: the sequence is under way, the
// runtime ended, and the stage result lets the mission continue.
bool appliesStageResult(const MissionSequenceState& sequence,
                        const std::optional<qz::battle::BattleOutcome>& runtimeOutcome);

// A clean victory of a stage that has a next one moves the mission on to it.
bool advancesMissionStage(const MissionSequenceState& sequence, const CampaignBattleOutcome& outcome,
                          bool commanderLost);

// Every lance entry of a returned walker takes the returned condition byte as its stored condition,
// the condition recomputed from a working copy of the owned walker with the returned state applied
// (as the lance roster computes it; the owned walker is not changed), and the casualty flag as its
// destroyed flag.
void updateLanceFromReturn(std::vector<LanceEntry>& lance, const ExactMechStateReturn& returned,
                           const std::vector<MechRecord>& mechs,
                           const std::array<std::uint8_t, 30>& chassisBytes);

// What the debrief shows of a closed contract battle.
struct DebriefValues {
    DebriefKind kind = DebriefKind::Victory;
    std::uint64_t salvage = 0;
    std::uint64_t payment = 0;
};

// For settlement kind 1 (a contract won) or 2 (lost or withdrawn): the commander's death when the
// return is ready and crew slot 0 fell, else victory or defeat; salvage and payment of a victory's
// plan, else 0.
DebriefValues debriefValuesFor(std::uint8_t settlementKind, const ExactMechStateReturn& returned,
                               const CampaignConsequencePlan& plan);

// The two lines of a payment the employer cut to `payoutPercent`.
std::vector<WideString> reducedPaymentLines(std::uint16_t payoutPercent);

std::string stageAdvanceLogLine(std::uint64_t newStageIndex, std::uint64_t stageCount);
std::string outcomeLogLine(const CampaignBattleOutcome& outcome);
std::string stateGuardLogLine(const PersistentStateGuard& guard);
std::string bindingLogLine(const PersistenceBinding& binding);
std::string entryGuardLogLine(const EntryStateGuard& guard);
std::string damageAuditLogLine(const DamageTranslationReport& report);
std::string planLogLine(const CampaignConsequencePlan& plan);
std::string contractVisitLogLine(std::uint64_t slot, bool newlyRecorded);
