/*
 * Reports, for a persistence binding, which campaign damage roles the battle's status groups
 * cover. Each bound participant is reduced to the first group of each kind, then run through a
 * fixed rule table that writes one ledger entry per role. The participant's totals grow as its
 * entries are appended and are then summed into the report. Validity, status and fingerprint come
 * last because they depend on those sums and on every participant's verdict. The binding is only
 * read, and no path raises an exact count, so that stays 0.
 */
#include "launch/damage_translation_audit.h"

#include <array>
#include <utility>

#include "launch/outcome_fingerprint.h"

namespace {

// groupKind is also used as an index into the per-kind group array of auditParticipant, so a rule
// may only hold 0 to kGroupKinds.
struct RoleRule {
    std::uint64_t count = 1;
    std::uint8_t groupKind = 0;  // 0: the battle reports nothing for it
    const char* reason = "";
};

constexpr const char* kCoreReason = "battle_core_aggregates_engine_gyros_and_structure";
constexpr const char* kCockpitReason = "battle_cockpit_aggregates_sensors_life_support_and_pilot_space";
constexpr const char* kArmsReason = "battle_weapons_aggregates_both_arms_and_weapon_mounts";
constexpr const char* kLegsReason = "battle_mobility_aggregates_both_legs_and_movement_state";

// The position in the table is the role number, so rows must keep the order of BattleSystemRole. A
// row left out at the end would still compile and leave its role with the defaults: count 1, no
// group, empty reason. The counts add up to 29 for each participant. With all five group kinds
// present, 19 of them are ambiguous and 10 missing, namely the heat sinks with 1 and the armour
// with 9.
constexpr std::array<RoleRule, kBattleSystemRoleCount> kRoleRules = {{
    {1, 1, kCoreReason},
    {1, 1, kCoreReason},
    {1, 2, kCockpitReason},
    {1, 2, kCockpitReason},
    {1, 0, "battle_snapshot_has_no_heat_sink_state"},
    {1, 4, kArmsReason},
    {1, 4, kArmsReason},
    {1, 3, kLegsReason},
    {1, 3, kLegsReason},
    {1, 5, "battle_jump_jet_damage_has_no_proven_missing_count_scale"},
    {10, 4, "battle_weapons_has_no_per_weapon_slot_damage"},
    {9, 0, "battle_snapshot_has_no_nine_section_armor_state"},
}};

constexpr std::size_t kGroupKinds = 5;

// Fills the ledger even for a participant that turns out invalid, so its counts still reach the
// report's totals.
ParticipantDamageReport auditParticipant(const BoundParticipant& bound) {
    ParticipantDamageReport report;
    report.entityId = bound.entityId;
    report.ownedMechIndex = bound.ownedMechIndex;
    report.crewSlot = bound.crewSlot;
    report.combatantId = bound.combatantId;
    report.combatantStatus = bound.combatantStatus;
    report.destroyed = bound.destroyed;

    // The first group of each kind stands for the kind; a second one makes the role doubtful.
    std::array<const BoundComponentGroup*, kGroupKinds + 1> firstOfKind{};
    bool duplicateRole = false;
    for (const BoundComponentGroup& group : bound.componentGroups) {
        // The range check has to come before the array is indexed. A group of an unknown kind is
        // passed over and does not make the participant invalid.
        if (group.kind < 1 || group.kind > kGroupKinds)
            continue;
        if (firstOfKind[group.kind])
            duplicateRole = true;
        else
            firstOfKind[group.kind] = &group;
    }
    for (std::size_t role = 0; role < kRoleRules.size(); ++role) {
        const RoleRule& rule = kRoleRules[role];
        // Kind 0 passes a null group and so counts as missing. A kind the participant did not
        // report also yields null and ends up missing, though its rule names a group.
        appendDamageLedgerEntry(report, static_cast<BattleSystemRole>(role), rule.count, rule.groupKind,
                                rule.groupKind != 0 ? firstOfKind[rule.groupKind] : nullptr, rule.reason);
    }
    // An absent group does not matter here; only an unbound participant, an absent component
    // report or a repeated kind does. When a repeated kind coincides with one of the others, the
    // status names the duplicate.
    report.valid = bound.bound && bound.componentReportPresent && !duplicateRole;
    if (report.valid)
        report.status = "campaign_damage_translation_audited_no_exact_mapping";
    else if (duplicateRole)
        report.status = "campaign_damage_translation_duplicate_battle_system_role";
    else
        report.status = "campaign_damage_translation_invalid_combatant_report";
    return report;
}

// The order of the tests decides which cause is named when several apply. The first three match
// the conditions that make the report invalid, so a binding that is merely not ready still gives a
// valid report, with the deferred status.
const char* reportStatus(const PersistenceBinding& binding, bool everyParticipantValid) {
    if (!binding.valid || binding.fingerprint == 0)
        return "campaign_damage_translation_invalid_persistence_report";
    if (!binding.complete)
        return "campaign_damage_translation_incomplete_persistence_binding";
    if (!everyParticipantValid)
        return "campaign_damage_translation_ambiguous_battle_system_report";
    if (binding.ready)
        return "campaign_damage_translation_audited_no_exact_mapping";
    return "campaign_damage_translation_audited_unlaunched_participants_deferred";
}

// Reads the finished report, so the status, the totals and the ledgers must be in place before the
// call.
std::uint64_t reportFingerprint(const DamageTranslationReport& report) {
    OutcomeFingerprint fp;
    fp.mix(report.bindingFingerprint);
    fp.mix(report.valid);
    fp.mix(report.bindingComplete);
    fp.mix(report.bindingReady);
    for (const std::uint64_t count :
         {report.total, report.exact, report.ambiguous, report.missing, report.unlaunchedCount})
        fp.mix(count);
    fp.mixString(report.status);
    for (const ParticipantDamageReport& participant : report.participantReports) {
        fp.mixString(participant.entityId);
        fp.mix(participant.ownedMechIndex);
        fp.mix(participant.crewSlot);
        fp.mix(participant.combatantId);
        fp.mix(participant.combatantStatus);
        fp.mix(participant.destroyed);
        for (const DamageLedgerEntry& entry : participant.ledger) {
            fp.mix(entry.role);
            fp.mix(entry.count);
            fp.mix(entry.groupKind);
            fp.mix(entry.groupStatus);
            fp.mix(entry.groupPresent);
            fp.mix(entry.exact);
            fp.mixString(entry.reason);
        }
    }
    return fp.value();
}

}  // namespace

void appendDamageLedgerEntry(ParticipantDamageReport& report, BattleSystemRole role, std::uint64_t count,
                             std::uint8_t groupKind, const BoundComponentGroup* group, std::string reason) {
    DamageLedgerEntry entry;
    entry.role = role;
    entry.count = count;
    entry.groupKind = groupKind;
    // Presence is kept apart from the status, since a status of 0 can come from a present group as
    // well as from none.
    entry.groupPresent = group != nullptr;
    entry.groupStatus = group ? group->status : 0;
    entry.reason = std::move(reason);
    report.total += count;
    if (entry.groupPresent)
        report.ambiguous += count;
    else
        report.missing += count;
    report.ledger.push_back(std::move(entry));
}

DamageTranslationReport auditDamageTranslation(const PersistenceBinding& binding) {
    DamageTranslationReport report;
    report.bindingFingerprint = binding.fingerprint;
    report.bindingComplete = binding.complete;
    report.bindingReady = binding.ready;
    report.unlaunchedCount = binding.unlaunchedCount;
    bool everyParticipantValid = true;
    for (const BoundParticipant& bound : binding.boundParticipants) {
        ParticipantDamageReport participant = auditParticipant(bound);
        // The flag starts true and can only fall, so a binding without participants passes this
        // test.
        everyParticipantValid = everyParticipantValid && participant.valid;
        report.total += participant.total;
        report.exact += participant.exact;
        report.ambiguous += participant.ambiguous;
        report.missing += participant.missing;
        report.participantReports.push_back(std::move(participant));
    }
    report.reportCount = report.participantReports.size();
    report.valid = binding.valid && binding.complete && binding.fingerprint != 0 && everyParticipantValid;
    report.status = reportStatus(binding, everyParticipantValid);
    report.fingerprint = reportFingerprint(report);
    return report;
}
