/*
 * Ties mission participants to the combatants of a battle snapshot and checks the verdict, the
 * counters, the copied data and the fingerprint. The helpers make a snapshot of three player-side
 * walkers and one opposing walker, with a matching lance list; each table case changes these and
 * binds again. A further test binds a snapshot exported by a real runtime. The last one takes the
 * step that gives a bound participant its final mech state and runs it alone, with and without a
 * damage record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "battle/snapshot_digest.h"
#include "launch/mech_state_return.h"
#include "launch/persistence_binding.h"
#include "mechs/mech_state_digest.h"
#include "tests/launch/reference_fingerprint.h"
#include "tests/support/battle_launch_builder.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

// Leaves the player flag off, the status at its default and the damage record not valid, so a test
// has to set these itself. The entry state is valid and tagged, which lets a test see when it
// comes through unchanged.
CombatantSnapshot walker(std::int32_t id, const std::string& entityId, std::uint8_t team) {
    CombatantSnapshot c;
    c.id = id;
    c.presetId = "talvek";
    c.identity.team = team;
    c.identity.entityId = entityId;
    c.entryState.valid = true;
    c.entryState.sourceTag = "entry";
    return c;
}

// The commander (player flag), two lance mates on team 0 without it, and one opposing walker.
BattleSnapshot finalSnapshot() {
    BattleSnapshot s;
    s.tick = 300;
    s.combatants = {walker(1, "player:0", 0), walker(2, "player:1", 0), walker(3, "player:2", 0),
                    walker(4, "opposing:0", 1)};
    s.combatants[0].isPlayer = true;
    return s;
}

// Each entry holds the entity id, the owned mech index and the crew slot. The numbers differ from
// the list positions for the two mates, so a binding that used the position in their place would
// be caught.
std::vector<MissionParticipant> lanceOfThree() {
    return {{"player:0", 0, 0}, {"player:1", 2, 1}, {"player:2", 1, 3}};
}

// One change to the standard battle and the result it must give. In each case participants are
// bound plus unbound, and unlaunched is the lance count less the bound ones. A duplicate or
// ambiguous id makes the binding invalid, an unbound participant or unclaimed walker makes it
// incomplete, and it is ready only if it is complete with nobody unlaunched.
struct BindingCase {
    const char* name;
    // Edits the snapshot, the participants and the lance count in place before they are bound.
    std::function<void(BattleSnapshot&, std::vector<MissionParticipant>&, std::uint64_t& lance)> change;
    bool valid;
    bool complete;
    bool ready;
    const char* status;
    std::uint64_t participants;
    std::uint64_t bound;
    std::uint64_t unbound;
    std::uint64_t duplicate;
    std::uint64_t ambiguous;
    std::uint64_t unclaimed;
    std::uint64_t unlaunched;
};

TEST(PersistenceBinding, VerdictsAndCounters) {
    using Participants = std::vector<MissionParticipant>;
    // The status names the first thing that stands in the way: ambiguity, then incompleteness,
    // then walkers not launched. With two participants called "player:1", neither is bound, so
    // walkers 2 and 3 stay unclaimed and the unlaunched count is 3 - 1 = 2, but the status speaks
    // of ambiguity alone.
    const BindingCase cases[] = {
        {"the whole lance, mates on team 0", [](BattleSnapshot&, Participants&, std::uint64_t&) {}, true,
         true, true, "campaign_persistence_binding_ready_translation_deferred", 3, 3, 0, 0, 0, 0, 0},
        {"two participants with one id",
         [](BattleSnapshot&, Participants& p, std::uint64_t&) { p[2].entityId = "player:1"; }, false, false,
         false, "campaign_persistence_binding_ambiguous", 3, 1, 2, 1, 0, 2, 2},
        {"an empty participant id",
         [](BattleSnapshot&, Participants& p, std::uint64_t&) { p[1].entityId.clear(); }, false, false, false,
         "campaign_persistence_binding_ambiguous", 3, 2, 1, 1, 0, 1, 1},
        {"one participant, two combatants",
         [](BattleSnapshot& s, Participants&, std::uint64_t&) {
             // Two walkers now answer to "player:2". The participant is bound to neither, and they
             // count as one ambiguity, not as unclaimed walkers.
             s.combatants.push_back(walker(5, "player:2", 0));
         },
         false, false, false, "campaign_persistence_binding_ambiguous", 3, 2, 1, 0, 1, 0, 1},
        {"an allied walker outside the lance",
         [](BattleSnapshot& s, Participants&, std::uint64_t&) {
             // All three participants are bound, but this walker on team 0 belongs to none of
             // them, which is enough to make the binding incomplete.
             s.combatants.push_back(walker(5, "ally:7", 0));
         },
         true, false, false, "campaign_persistence_binding_incomplete", 3, 3, 0, 0, 0, 1, 0},
        {"a walker that was not launched",
         [](BattleSnapshot& s, Participants& p, std::uint64_t& lance) {
             // The walker and its participant are both removed, so the remaining two match fully.
             // The gap shows only against the lance count: 4 - 2 = 2 unlaunched, which leaves the
             // binding complete but not ready.
             lance = 4;
             p.pop_back();
             s.combatants.erase(s.combatants.begin() + 2);
         },
         true, true, false, "campaign_mission_participants_not_launched", 2, 2, 0, 0, 0, 0, 2},
        {"a lance of four, one without a walker at launch",
         [](BattleSnapshot&, Participants&, std::uint64_t& lance) { lance = 4; }, true, true, false,
         "campaign_mission_participants_not_launched", 3, 3, 0, 0, 0, 0, 1},
        {"a participant whose walker left the battle",
         [](BattleSnapshot& s, Participants&, std::uint64_t&) {
             // Here the participant stays on the list while the walker is gone, so it counts as
             // unbound and the binding is incomplete.
             s.combatants.erase(s.combatants.begin() + 1);
         },
         true, false, false, "campaign_persistence_binding_incomplete", 3, 2, 1, 0, 0, 0, 1},
        {"an opposing walker with a participant's id",
         [](BattleSnapshot& s, Participants&, std::uint64_t&) {
             // Team 1 without the player flag is not player-side, so this walker is left out of
             // the search and the shared id causes no ambiguity.
             s.combatants.push_back(walker(5, "player:1", 1));
         },
         true, true, true, "campaign_persistence_binding_ready_translation_deferred", 3, 3, 0, 0, 0, 0, 0},
        {"a flagged player walker off team 0 is player-side",
         [](BattleSnapshot& s, Participants&, std::uint64_t&) { s.combatants[0].identity.team = 1; }, true,
         true, true, "campaign_persistence_binding_ready_translation_deferred", 3, 3, 0, 0, 0, 0, 0},
        {"a participant without a walker index",
         [](BattleSnapshot&, Participants& p, std::uint64_t&) { p[1].ownedMechIndex = -1; }, true, false,
         false, "campaign_persistence_binding_incomplete", 3, 2, 1, 0, 0, 1, 1},
        {"a participant without a crew slot",
         [](BattleSnapshot&, Participants& p, std::uint64_t&) { p[0].crewSlot = -1; }, true, false, false,
         "campaign_persistence_binding_incomplete", 3, 2, 1, 0, 0, 1, 1},
        {"no participants and no player side",
         [](BattleSnapshot& s, Participants& p, std::uint64_t& lance) {
             // Only the opposing walker is left. With nothing to bind and nobody expected, the
             // empty binding is valid, complete and ready.
             p.clear();
             lance = 0;
             s.combatants.erase(s.combatants.begin(), s.combatants.begin() + 3);
         },
         true, true, true, "campaign_persistence_binding_ready_translation_deferred", 0, 0, 0, 0, 0, 0, 0},
        {"no participants, lance of two",
         [](BattleSnapshot& s, Participants& p, std::uint64_t& lance) {
             p.clear();
             // The same empty battle, but two walkers were expected, so it is complete and still
             // not ready.
             lance = 2;
             s.combatants.erase(s.combatants.begin(), s.combatants.begin() + 3);
         },
         true, true, false, "campaign_mission_participants_not_launched", 0, 0, 0, 0, 0, 0, 2},
    };
    for (const BindingCase& c : cases) {
        // Built anew for each case, so a change made by one lambda does not reach the next.
        BattleSnapshot snapshot = finalSnapshot();
        std::vector<MissionParticipant> participants = lanceOfThree();
        std::uint64_t lance = 3;
        c.change(snapshot, participants, lance);
        const PersistenceBinding b = bindPersistentParticipants(snapshot, participants, lance);
        EXPECT_EQ(b.valid, c.valid) << c.name;
        EXPECT_EQ(b.complete, c.complete) << c.name;
        EXPECT_EQ(b.ready, c.ready) << c.name;
        EXPECT_EQ(b.status, c.status) << c.name;
        EXPECT_EQ(b.participantCount, c.participants) << c.name;
        EXPECT_EQ(b.boundCount, c.bound) << c.name;
        // The list holds bound participants only; those left unbound appear in the counters and
        // not as blank entries.
        EXPECT_EQ(b.boundParticipants.size(), c.bound) << c.name;
        EXPECT_EQ(b.unboundCount, c.unbound) << c.name;
        EXPECT_EQ(b.duplicateCount, c.duplicate) << c.name;
        EXPECT_EQ(b.ambiguousCount, c.ambiguous) << c.name;
        EXPECT_EQ(b.unclaimedCount, c.unclaimed) << c.name;
        EXPECT_EQ(b.lanceCount, lance) << c.name;
        EXPECT_EQ(b.unlaunchedCount, c.unlaunched) << c.name;
        // The digest is that of the changed snapshot, the one that was bound, and it is present
        // even when the binding is invalid.
        EXPECT_EQ(b.finalDigest, qz::battle::snapshotDigest(snapshot)) << c.name;
    }
}

TEST(PersistenceBinding, BoundParticipantCopiesTheCombatant) {
    BattleSnapshot snapshot = finalSnapshot();
    // The last mate is used because its mech index of 1 and crew slot of 3 differ from each other
    // and from its place in the list.
    CombatantSnapshot& mate = snapshot.combatants[2];
    // Status 2 means destroyed, which the bound copy also gives as a flag of its own.
    mate.status = 2;
    mate.ammunitionTracked = true;
    mate.ammunition = {4, 0, 0, 2, 0, 1};
    mate.destroyedComponentIds = {5, 6};
    mate.hiddenComponentIds = {8};
    mate.removedComponentIds = {9};
    mate.components.valid = true;
    mate.components.tag = "catalog_component_runtime_projection_v0";
    mate.components.destroyed = true;
    mate.components.weaponsOk = true;
    // The two groups differ in each number, so values taken from the wrong group or in the wrong
    // order would show.
    mate.components.groups = {{"core", "Torso/Core", 1, {3}, 3, 4, 3, true, true},
                              {"weapons", "Arms/Weapon Mounts", 4, {1, 2}, 2, 1, 3, false, true}};
    const PersistenceBinding b = bindPersistentParticipants(snapshot, lanceOfThree(), 3);
    ASSERT_EQ(b.boundParticipants.size(), 3u);
    const BoundParticipant& p = b.boundParticipants[2];
    EXPECT_TRUE(p.bound);
    EXPECT_EQ(p.entityId, "player:2");
    EXPECT_EQ(p.ownedMechIndex, 1);
    EXPECT_EQ(p.crewSlot, 3);
    EXPECT_EQ(p.combatantId, 3u);
    EXPECT_EQ(p.presetId, "talvek");
    EXPECT_EQ(p.combatantStatus, 2);
    EXPECT_TRUE(p.destroyed);
    EXPECT_FALSE(p.player);
    EXPECT_TRUE(p.componentReportPresent);
    EXPECT_EQ(p.componentReportTag, "catalog_component_runtime_projection_v0");
    // The first flag is the report's destroyed flag and the fourth is weaponsOk; the three that
    // were not set stay 0.
    EXPECT_EQ(p.componentReportFlags, (std::array<std::uint8_t, 5>{1, 0, 0, 1, 0}));
    ASSERT_EQ(p.componentGroups.size(), 2u);
    // The bound group keeps the name and four numbers. The display label, the list of component
    // ids and the two closing flags are not carried over.
    EXPECT_EQ(p.componentGroups[1], (BoundComponentGroup{"weapons", 4, 2, 1, 3}));
    EXPECT_EQ(p.entryState, mate.entryState);
    EXPECT_EQ(p.finalState, exactStateFromCombatant(mate));  // no damage record: the entry state
    EXPECT_TRUE(p.ammunitionPresent);
    EXPECT_EQ(p.ammunition, mate.ammunition);
    EXPECT_EQ(p.destroyedComponentIds, (std::vector<std::int32_t>{5, 6}));
    EXPECT_EQ(p.removedComponentIds, (std::vector<std::int32_t>{9}));
    EXPECT_TRUE(b.boundParticipants[0].player);
    // The commander's walker was given no component report, so the copy must say that there is
    // none.
    EXPECT_FALSE(b.boundParticipants[0].componentReportPresent);

    // The fingerprint: the counters, then each bound participant, in order.
    testsupport::ReferenceFingerprint r;
    // The snapshot digest comes first, then the participant and bound counts, four zeros for the
    // problem counters, the lance count and the unlaunched count. The order is part of the result:
    // a counter that moves in the binding has to move here too.
    for (const std::uint64_t n :
         {b.finalDigest, std::uint64_t{3}, std::uint64_t{3}, std::uint64_t{0}, std::uint64_t{0},
          std::uint64_t{0}, std::uint64_t{0}, std::uint64_t{3}, std::uint64_t{0}})
        r.value(n);
    for (const BoundParticipant& bp : b.boundParticipants) {
        r.text(bp.entityId);
        // The mech index and the crew slot are written as signed values, since -1 stands for a
        // participant that has none.
        r.signedValue(bp.ownedMechIndex);
        r.signedValue(bp.crewSlot);
        r.value(bp.combatantId);
        r.signedValue(bp.combatantStatus);
        r.value(bp.destroyed ? 1 : 0);
        r.value(bp.player ? 1 : 0);
        r.value(bp.componentReportPresent ? 1 : 0);
        // Mech states go in as their digests, so a change to exactMechStateDigest also changes
        // this fingerprint.
        r.value(exactMechStateDigest(bp.entryState));
        r.value(exactMechStateDigest(bp.finalState));
        r.value(bp.ammunitionPresent ? 1 : 0);
        for (const std::int32_t n : bp.ammunition)
            r.signedValue(n);
        // Only four values of each group are taken, and no group count is written before them. The
        // preset id, the report flags and the component id lists also stay out, so a difference in
        // those does not change the fingerprint.
        for (const BoundComponentGroup& g : bp.componentGroups) {
            r.text(g.name);
            r.value(g.status);
            r.signedValue(g.hitCount);
            r.signedValue(g.hitThreshold);
        }
    }
    EXPECT_EQ(b.fingerprint, r.state);
}

// A real battle's first snapshot: the runtime names the lance mates "player:1", "player:2" on
// team 0 without the player flag, and every walker carries a damage record.
TEST(PersistenceBinding, BindsTheLanceOfARuntimeSnapshot) {
    qz::battle::BattleLaunchConfig config;
    // Roster order decides the ids: this entry becomes "player:1" and the next one "player:2".
    // Swapping them would swap the mechs their participants are bound to.
    config.alliedRoster.push_back(testsupport::rosterEntry("talvek", 0, 43000.0, 23000.0));
    config.alliedRoster.push_back(testsupport::rosterEntry("ostrevan", 0, 44000.0, 23000.0));
    config.opposingRoster.push_back(testsupport::rosterEntry("dravelin", 1, 50000.0, 30000.0));
    const qz::battle::BattleRuntime runtime(config, qz::battle::battleRuntimeAbiTag());
    const BattleSnapshot snapshot = runtime.exportSnapshot();
    const PersistenceBinding b = bindPersistentParticipants(snapshot, lanceOfThree(), 3);
    EXPECT_EQ(b.status, "campaign_persistence_binding_ready_translation_deferred");
    ASSERT_EQ(b.boundCount, 3u);
    EXPECT_TRUE(b.boundParticipants[0].player);
    EXPECT_FALSE(b.boundParticipants[1].player);
    // The second allied entry, found through its id.
    EXPECT_EQ(b.boundParticipants[2].presetId, "ostrevan");
    for (const BoundParticipant& p : b.boundParticipants) {
        EXPECT_TRUE(p.finalState.valid) << p.entityId;
        // A detailed state needs a damage record, so its presence shows that the state came from
        // the battle and not from the entry state alone.
        EXPECT_TRUE(p.finalState.detailed.has_value()) << p.entityId;
    }
}

TEST(ExactStateFromCombatant, DamageRecordFlagsListsAndSummary) {
    CombatantSnapshot c = walker(2, "player:1", 0);
    c.presetId = "kestrin";
    // Without a damage record the entry state comes back as it was.
    EXPECT_EQ(exactStateFromCombatant(c), c.entryState);

    // With the entry state marked as not valid, a valid result further down can only come from the
    // damage record.
    c.entryState.valid = false;
    c.damageState.valid = true;
    c.damageState.destroyed = true;  // the record's own flag: the combatant's status decides
    c.damageState.armor[0] = {0, 0, 20, 5, 15};
    c.destroyedComponentIds = {4};
    c.hiddenComponentIds = {5, 6};
    c.removedComponentIds = {7};
    ExactMechState s = exactStateFromCombatant(c);
    EXPECT_TRUE(s.valid);
    // The damage record supplies the condition, but the source tag is still the one from the entry
    // state.
    EXPECT_EQ(s.sourceTag, "entry");
    ASSERT_TRUE(s.detailed.has_value());
    EXPECT_FALSE(s.detailed->destroyed);
    EXPECT_FALSE(s.detailed->disabled);
    EXPECT_EQ(s.detailed->armor[0].current, 5);
    // The id lists come from the combatant, not from the damage record, and turn from signed to
    // unsigned on the way.
    EXPECT_EQ(s.detailed->destroyedComponents, (std::vector<std::uint32_t>{4}));
    EXPECT_EQ(s.detailed->hiddenComponents, (std::vector<std::uint32_t>{5, 6}));
    EXPECT_EQ(s.detailed->removedComponents, (std::vector<std::uint32_t>{7}));
    EXPECT_LT(s.conditionPercent, 100);  // the summary follows the record

    struct StatusCase {
        std::int32_t status;
        bool dying;
        bool destroyed;
        bool disabled;
    };
    // Status 1 disables and status 2 destroys; 0 and 3 do neither. A dying walker counts as
    // destroyed even at status 0. The damage record says destroyed throughout, so the first,
    // second and fourth rows also show that its flag is overruled.
    for (const StatusCase& k : {StatusCase{0, false, false, false}, StatusCase{1, false, false, true},
                                StatusCase{2, false, true, false}, StatusCase{3, false, false, false},
                                StatusCase{0, true, true, false}}) {
        c.status = k.status;
        c.dying = k.dying;
        s = exactStateFromCombatant(c);
        // On failure the two values are printed side by side: "01" is status 0 and dying.
        EXPECT_EQ(s.detailed->destroyed, k.destroyed) << k.status << k.dying;
        EXPECT_EQ(s.detailed->disabled, k.disabled) << k.status << k.dying;
    }
    // The combatant still has its damage record, so its chassis must be known and an unknown name
    // throws. Nothing is returned in place of a summary that cannot be worked out.
    c.presetId = "no_such_chassis";
    EXPECT_THROW(exactStateFromCombatant(c), std::exception);
}

}  // namespace
