/*
 * Checks an audit that asks how far battle damage can be carried back to campaign mechs, and that
 * finds no exact mapping in the cases here. A persistence binding with its bound walkers goes into
 * auditDamageTranslation, which gives each walker a ledger of twelve roles and counts every unit
 * as ambiguous or missing. The walkers' counts add up to the report's totals, and the state of the
 * binding together with the walkers' own statuses decides the verdict. The last test rebuilds the
 * report's fingerprint value by value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "launch/damage_translation_audit.h"
#include "tests/launch/reference_fingerprint.h"

namespace {

// A bound walker whose report has all five status groups (kind k with status k - 1).
BoundParticipant walkerWithGroups(const std::string& entityId, std::int32_t mechIndex,
                                  std::int32_t crewSlot) {
    BoundParticipant p;
    p.entityId = entityId;
    p.ownedMechIndex = mechIndex;
    p.crewSlot = crewSlot;
    // Offset by 10, so that a combatant id cannot be confused with a mech index or crew slot.
    p.combatantId = static_cast<std::uint32_t>(mechIndex + 10);
    p.componentReportPresent = true;
    const char* names[] = {"core", "cockpit", "mobility", "weapons", "jump_jets"};
    for (std::uint8_t kind = 1; kind <= 5; ++kind)
        p.componentGroups.push_back({names[kind - 1], kind, static_cast<std::uint8_t>(kind - 1), 0, 3});
    return p;
}

// A complete and ready binding of three walkers.
PersistenceBinding readyBinding() {
    PersistenceBinding b;
    b.valid = b.complete = b.ready = true;
    // Must be nonzero: a fingerprint of 0 makes the audit treat the binding as invalid.
    b.fingerprint = 0xABCDEF;
    b.boundParticipants = {walkerWithGroups("player:0", 0, 0), walkerWithGroups("player:1", 1, 1),
                           walkerWithGroups("player:2", 2, 2)};
    b.participantCount = b.boundCount = b.lanceCount = 3;
    return b;
}

struct AuditCase {
    const char* name;
    std::function<void(PersistenceBinding&)> change;
    bool valid;
    const char* status;
    // One walker's ledger holds 29 units: ten roles of 1, one of 10 and one of 9. With all five
    // groups 19 are ambiguous and 10 missing, so three walkers give 87, 57 and 30.
    std::uint64_t reports;
    std::uint64_t total;
    std::uint64_t ambiguous;
    std::uint64_t missing;
    std::vector<std::string> participantStatuses;
};

TEST(DamageTranslationAudit, VerdictsAndCounts) {
    // Rows keep raw pointers from c_str(), so this string has to outlive the table and stay
    // unchanged.
    const std::string audited = "campaign_damage_translation_audited_no_exact_mapping";
    // Where several conditions hold, an invalid binding is reported before an incomplete one, and
    // an incomplete one before one that is merely not ready. Only the last of these still counts
    // as valid. The walkers are audited in all three cases, so their counts remain in the report.
    const AuditCase cases[] = {
        {"three walkers with every group",
         [](PersistenceBinding&) {},
         true,
         audited.c_str(),
         3,
         87,
         57,
         30,
         {audited, audited, audited}},
        {"a walker without a component report",
         [](PersistenceBinding& b) {
             // Without a report all 29 units of this walker are missing, which gives 19 + 0 + 19 =
             // 38 ambiguous and 10 + 29 + 10 = 49 missing.
             b.boundParticipants[1].componentReportPresent = false;
             b.boundParticipants[1].componentGroups.clear();
         },
         false,
         "campaign_damage_translation_ambiguous_battle_system_report",
         3,
         87,
         38,
         49,
         {audited, "campaign_damage_translation_invalid_combatant_report", audited}},
        {"a walker with two weapons groups",
         [](PersistenceBinding& b) {
             // A second group of kind 4 leaves the counts as they were but makes this walker's
             // status a duplicate, and that alone makes the whole report invalid.
             b.boundParticipants[2].componentGroups.push_back({"extra", 4, 3, 0, 0});
         },
         false,
         "campaign_damage_translation_ambiguous_battle_system_report",
         3,
         87,
         57,
         30,
         {audited, audited, "campaign_damage_translation_duplicate_battle_system_role"}},
        {"complete but not ready",
         [](PersistenceBinding& b) {
             b.ready = false;
             b.unlaunchedCount = 1;
         },
         true,
         "campaign_damage_translation_audited_unlaunched_participants_deferred",
         3,
         87,
         57,
         30,
         {audited, audited, audited}},
        {"not complete",
         [](PersistenceBinding& b) { b.complete = b.ready = false; },
         false,
         "campaign_damage_translation_incomplete_persistence_binding",
         3,
         87,
         57,
         30,
         {audited, audited, audited}},
        {"not valid",
         [](PersistenceBinding& b) { b.valid = b.complete = b.ready = false; },
         false,
         "campaign_damage_translation_invalid_persistence_report",
         3,
         87,
         57,
         30,
         {audited, audited, audited}},
        {"no fingerprint",
         [](PersistenceBinding& b) { b.fingerprint = 0; },
         false,
         "campaign_damage_translation_invalid_persistence_report",
         3,
         87,
         57,
         30,
         {audited, audited, audited}},
        {"an empty binding, complete and ready",
         [](PersistenceBinding& b) { b.boundParticipants.clear(); },
         true,
         audited.c_str(),
         0,
         0,
         0,
         0,
         {}},
        {"a group of an unknown kind counts for nothing",
         [](PersistenceBinding& b) {
             // Kind 9 belongs to no role, so it is neither counted nor taken for a duplicate.
             b.boundParticipants[0].componentGroups.push_back({"odd", 9, 1, 0, 0});
         },
         true,
         audited.c_str(),
         3,
         87,
         57,
         30,
         {audited, audited, audited}},
    };
    for (const AuditCase& c : cases) {
        PersistenceBinding binding = readyBinding();
        c.change(binding);
        const DamageTranslationReport r = auditDamageTranslation(binding);
        EXPECT_EQ(r.valid, c.valid) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
        // Follows the list of bound walkers and not the binding's own counters: the empty row
        // expects 0 although boundCount still says 3.
        EXPECT_EQ(r.reportCount, c.reports) << c.name;
        EXPECT_EQ(r.total, c.total) << c.name;
        EXPECT_EQ(r.exact, 0u) << c.name;
        EXPECT_EQ(r.ambiguous, c.ambiguous) << c.name;
        EXPECT_EQ(r.missing, c.missing) << c.name;
        EXPECT_FALSE(r.mutatesCampaign) << c.name;
        EXPECT_EQ(r.bindingFingerprint, binding.fingerprint) << c.name;
        EXPECT_EQ(r.bindingComplete, binding.complete) << c.name;
        EXPECT_EQ(r.bindingReady, binding.ready) << c.name;
        EXPECT_EQ(r.unlaunchedCount, binding.unlaunchedCount) << c.name;
        // Has to stop the test on a wrong size, because the loop below indexes both lists.
        ASSERT_EQ(r.participantReports.size(), c.participantStatuses.size()) << c.name;
        for (std::size_t i = 0; i < c.participantStatuses.size(); ++i) {
            EXPECT_EQ(r.participantReports[i].status, c.participantStatuses[i]) << c.name << " " << i;
            // The ledger keeps its full length and its 29 units even for a walker without a
            // report; what cannot be found is entered as missing and not left out.
            EXPECT_EQ(r.participantReports[i].ledger.size(), 12u) << c.name << " " << i;
            EXPECT_EQ(r.participantReports[i].total, 29u) << c.name << " " << i;
        }
    }
}

TEST(DamageTranslationAudit, LedgerFollowsTheRoleTable) {
    PersistenceBinding binding = readyBinding();
    // Gives the second weapons group status 1 against 3 in the first, so the ledger reveals which
    // of the two was used.
    binding.boundParticipants[0].componentGroups.push_back({"spare_weapons", 4, 1, 0, 0});
    // The group added above went to the end, so index 4 is still the jump-jet group.
    binding.boundParticipants[0].componentGroups.erase(binding.boundParticipants[0].componentGroups.begin() +
                                                       4);
    const DamageTranslationReport r = auditDamageTranslation(binding);
    const ParticipantDamageReport& p = r.participantReports[0];
    struct Row {
        std::uint64_t count;
        std::uint8_t kind;
        std::uint8_t status;
        bool present;
        const char* reason;
    };
    // Rows are in role order. A role without any matching battle group has kind 0, while the
    // jump-jet role keeps kind 5 even when the group is absent, so groupPresent has to be read
    // along with the kind.
    const Row rows[] = {
        {1, 1, 0, true, "battle_core_aggregates_engine_gyros_and_structure"},
        {1, 1, 0, true, "battle_core_aggregates_engine_gyros_and_structure"},
        {1, 2, 1, true, "battle_cockpit_aggregates_sensors_life_support_and_pilot_space"},
        {1, 2, 1, true, "battle_cockpit_aggregates_sensors_life_support_and_pilot_space"},
        {1, 0, 0, false, "battle_snapshot_has_no_heat_sink_state"},
        // The first weapons group stands for the kind.
        {1, 4, 3, true, "battle_weapons_aggregates_both_arms_and_weapon_mounts"},
        {1, 4, 3, true, "battle_weapons_aggregates_both_arms_and_weapon_mounts"},
        {1, 3, 2, true, "battle_mobility_aggregates_both_legs_and_movement_state"},
        {1, 3, 2, true, "battle_mobility_aggregates_both_legs_and_movement_state"},
        {1, 5, 0, false, "battle_jump_jet_damage_has_no_proven_missing_count_scale"},
        {10, 4, 3, true, "battle_weapons_has_no_per_weapon_slot_damage"},
        {9, 0, 0, false, "battle_snapshot_has_no_nine_section_armor_state"},
    };
    ASSERT_EQ(p.ledger.size(), 12u);
    for (std::size_t role = 0; role < 12; ++role) {
        const DamageLedgerEntry& e = p.ledger[role];
        EXPECT_EQ(e.role, role);
        EXPECT_EQ(e.count, rows[role].count) << role;
        EXPECT_EQ(e.groupKind, rows[role].kind) << role;
        EXPECT_EQ(e.groupStatus, rows[role].status) << role;
        EXPECT_EQ(e.groupPresent, rows[role].present) << role;
        EXPECT_FALSE(e.exact) << role;
        EXPECT_EQ(e.reason, rows[role].reason) << role;
    }
    // Without its jump-jet group the walker's twelve entries have 18 ambiguous and 11 missing.
    EXPECT_EQ(p.ambiguous, 18u);
    // Losing the jump-jet group moves one unit from ambiguous to missing: 19 and 10 become 18 and
    // 11, and the sum stays 29.
    EXPECT_EQ(p.missing, 11u);
    EXPECT_EQ(p.status, "campaign_damage_translation_duplicate_battle_system_role");
    EXPECT_EQ(p.entityId, "player:0");
    EXPECT_EQ(p.combatantId, 10u);
}

// Writes out the mixing order: first the binding's fingerprint and the report's flags, totals and
// status, then the walker's identity and state, then its ledger. Any reordering changes the stored
// value.
TEST(DamageTranslationAudit, FingerprintMixesItsValuesInOrder) {
    PersistenceBinding binding = readyBinding();
    // Leaves participantCount and its companions at 3. No 3 is mixed in below, so these counters
    // do not enter the fingerprint.
    binding.boundParticipants.resize(1);
    // Set away from the defaults so that the combatant status and the destroyed flag show up as 1
    // in the sequence.
    binding.boundParticipants[0].combatantStatus = 1;
    binding.boundParticipants[0].destroyed = true;
    const DamageTranslationReport report = auditDamageTranslation(binding);
    testsupport::ReferenceFingerprint r;
    r.value(0xABCDEF);
    r.value(1);  // valid
    r.value(1);  // binding complete
    r.value(1);  // binding ready
    // Starts with the total of 29, then 0 exact, 19 ambiguous and 10 missing for the single walker
    // left.
    for (const std::uint64_t n : {29, 0, 19, 10, 0})
        r.value(n);
    r.text("campaign_damage_translation_audited_no_exact_mapping");
    r.text("player:0");
    r.signedValue(0);
    r.signedValue(0);
    r.value(10);
    r.signedValue(1);
    r.value(1);
    // The entries are read from the report under test, so this loop fixes which fields are mixed
    // and in what order; their values are checked by the ledger test.
    for (const DamageLedgerEntry& e : report.participantReports[0].ledger) {
        r.value(e.role);
        r.value(e.count);
        r.value(e.groupKind);
        r.value(e.groupStatus);
        r.value(e.groupPresent ? 1 : 0);
        r.value(0);
        r.text(e.reason);
    }
    EXPECT_EQ(report.fingerprint, r.state);
}

}  // namespace
