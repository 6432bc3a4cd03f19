#pragma once
// For every bound participant and each of twelve campaign-side roles (system fields, heat sinks,
// jump jets, weapon slots, armour sections), whether the battle's state translates into that role
// exactly. None does: a role stands either for a whole status group of the battle (ambiguous) or
// for nothing the battle reports (missing). The audit changes nothing; walker damage reaches the
// campaign through the exact mech-state return instead.
#include <cstdint>
#include <string>
#include <vector>

#include "launch/persistence_binding.h"

// 0, 1 core; 2, 3 cockpit; 4 heat sinks; 5, 6 arms; 7, 8 legs; 9 jump jets; 10 weapon slots;
// 11 armour sections.
using BattleSystemRole = std::uint8_t;
inline constexpr std::size_t kBattleSystemRoleCount = 12;

struct DamageLedgerEntry {
    BattleSystemRole role = 0;
    std::uint64_t count = 0;       // campaign fields the role stands for
    std::uint8_t groupKind = 0;    // 1..5, 0 none
    std::uint8_t groupStatus = 0;  // 0 when absent
    bool groupPresent = false;
    bool exact = false;  // always false
    std::string reason;
    bool operator==(const DamageLedgerEntry&) const = default;
};

struct ParticipantDamageReport {
    bool valid = false;
    std::string entityId;
    std::int32_t ownedMechIndex = -1;
    std::int32_t crewSlot = -1;
    std::uint32_t combatantId = 0;
    std::int32_t combatantStatus = 0;
    bool destroyed = false;
    std::uint64_t total = 0;
    std::uint64_t exact = 0;
    std::uint64_t ambiguous = 0;  // counts of entries whose group is present
    std::uint64_t missing = 0;    // counts of entries without a group
    std::string status;
    std::vector<DamageLedgerEntry> ledger;  // twelve entries in role order
    bool operator==(const ParticipantDamageReport&) const = default;
};

struct DamageTranslationReport {
    bool valid = false;
    bool bindingComplete = false;
    bool bindingReady = false;
    bool mutatesCampaign = false;  // always false
    std::string status;
    std::uint64_t bindingFingerprint = 0;
    std::uint64_t fingerprint = 0;
    std::uint64_t reportCount = 0;
    std::uint64_t total = 0;
    std::uint64_t exact = 0;
    std::uint64_t ambiguous = 0;
    std::uint64_t missing = 0;
    std::uint64_t unlaunchedCount = 0;
    std::vector<ParticipantDamageReport> participantReports;  // in bound-participant order
    bool operator==(const DamageTranslationReport&) const = default;
};

// One entry: the group's status and presence when there is a group; the report's total grows by
// the count, and its ambiguous count with a group, else its missing count.
void appendDamageLedgerEntry(ParticipantDamageReport& report, BattleSystemRole role, std::uint64_t count,
                             std::uint8_t groupKind, const BoundComponentGroup* group, std::string reason);

// Participant status words: "campaign_damage_translation_audited_no_exact_mapping",
// "campaign_damage_translation_duplicate_battle_system_role",
// "campaign_damage_translation_invalid_combatant_report". Report status words:
// "campaign_damage_translation_invalid_persistence_report",
// "campaign_damage_translation_incomplete_persistence_binding",
// "campaign_damage_translation_ambiguous_battle_system_report",
// "campaign_damage_translation_audited_no_exact_mapping",
// "campaign_damage_translation_audited_unlaunched_participants_deferred".
DamageTranslationReport auditDamageTranslation(const PersistenceBinding& binding);
