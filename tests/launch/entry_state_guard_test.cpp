/*
 * Builds a four-walker battle, alters its launch or end snapshot in one way per case, and checks
 * what guardEntryMechStates reports. The guard pairs walkers by team and entity id and compares
 * their entry states, which yields four flags, a status, six counters, two snapshot digests and a
 * fingerprint. The helpers give both snapshots the same walkers, so a changed verdict comes from
 * the case's own edit. The second test rebuilds the fingerprint with a reference implementation
 * fed in the same order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/snapshot_digest.h"
#include "launch/entry_state_guard.h"
#include "tests/launch/reference_fingerprint.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

// The valid flag decides whether a state is there at all: the last case clears it alone and the
// guard counts that walker as missing.
ExactMechState pristineState() {
    ExactMechState s;
    s.valid = true;
    s.sourceTag = "entry";
    return s;
}

// Equal arguments give equal entry states, so launch and end match unless a case edits one of
// them.
CombatantSnapshot walker(const std::string& entityId, std::uint8_t team) {
    CombatantSnapshot c;
    c.identity.team = team;
    c.identity.entityId = entityId;
    c.entryState = pristineState();
    return c;
}

// The commander and a lance mate against two opposing walkers; the battle ends with the same four.
BattleSnapshot launchSnapshot() {
    BattleSnapshot s;
    s.combatants = {walker("player:0", 0), walker("player:1", 0), walker("opposing:0", 1),
                    walker("opposing:1", 1)};
    // Only the commander carries this flag, yet the cases expect two players: the count covers the
    // lance mate on team 0 too.
    s.combatants[0].isPlayer = true;
    s.combatants[0].entryState.armorLevels[2] = 1;  // the campaign's own damage: fine for the player
    return s;
}

// Rows are aggregate-initialized, so their values must follow the field order. Two swapped
// counters have the same type and would still compile.
struct GuardCase {
    const char* name;
    std::function<void(BattleSnapshot& launch, BattleSnapshot& end)> change;
    bool valid;
    bool playerPreserved;
    bool oppositionPristine;
    bool allPreserved;
    const char* status;
    std::uint64_t players;
    std::uint64_t opposing;
    std::uint64_t preserved;
    std::uint64_t unmatched;
    std::uint64_t missing;
    std::uint64_t nonPristine;
};

TEST(EntryStateGuard, VerdictsAndCounters) {
    // An unusable comparison outranks the other verdicts: with a duplicate id the player flag is
    // false as well, but the status is the invalid one. A duplicate id at the end counts as one
    // unmatched launch walker, not as two matches, which gives 3 preserved and 1 unmatched out of
    // 4.
    const GuardCase cases[] = {
        {"every entry state unchanged", [](BattleSnapshot&, BattleSnapshot&) {}, true, true, true, true,
         "campaign_entry_mech_states_preserved_opposition_pristine", 2, 2, 4, 0, 0, 0},
        {"no opposing walkers",
         [](BattleSnapshot& l, BattleSnapshot& e) {
             // Both sides shrink together, so the two players still match. The opposition counts
             // as pristine because nobody is left to break that, and only the valid flag shows
             // that there was nothing to judge.
             l.combatants.resize(2);
             e.combatants.resize(2);
         },
         false, true, true, true, "campaign_entry_mech_state_guard_invalid", 2, 0, 2, 0, 0, 0},
        {"opposition entered damaged",
         [](BattleSnapshot& l, BattleSnapshot& e) {
             // The same damage on both sides keeps all 4 states preserved and isolates the other
             // question, whether the opposition entered intact.
             l.combatants[3].entryState.armorLevels[0] = 2;
             e.combatants[3].entryState.armorLevels[0] = 2;
         },
         true, true, false, true, "campaign_opposition_entry_state_not_pristine", 2, 2, 4, 0, 0, 1},
        {"player entry state changed in the battle",
         [](BattleSnapshot&, BattleSnapshot& e) { e.combatants[1].entryState.engineLevel = 1; }, true, false,
         true, false, "campaign_entry_mech_state_changed_in_runtime", 2, 2, 3, 0, 0, 0},
        {"an id twice at the end",
         [](BattleSnapshot&, BattleSnapshot& e) { e.combatants.push_back(walker("player:1", 0)); }, false,
         false, true, false, "campaign_entry_mech_state_guard_invalid", 2, 2, 3, 1, 0, 0},
        {"a walker gone at the end", [](BattleSnapshot&, BattleSnapshot& e) { e.combatants.pop_back(); },
         false, true, true, false, "campaign_entry_mech_state_guard_invalid", 2, 2, 3, 1, 0, 0},
        {"same id on another team does not match",
         [](BattleSnapshot&, BattleSnapshot& e) { e.combatants[1].identity.team = 2; }, false, false, true,
         false, "campaign_entry_mech_state_guard_invalid", 2, 2, 3, 1, 0, 0},
        {"no final combatants", [](BattleSnapshot&, BattleSnapshot& e) { e.combatants.clear(); }, false,
         false, true, false, "campaign_entry_mech_state_guard_invalid", 2, 2, 0, 4, 0, 0},
        {"third-team walker changed",
         [](BattleSnapshot& l, BattleSnapshot& e) {
             // Team 2 belongs to neither side: the counts stay at 2 and 2 and the player flag
             // stays true. Its change still clears the flag for all entry states, and that alone
             // picks the changed-in-runtime status.
             l.combatants.push_back(walker("neutral:0", 2));
             CombatantSnapshot changed = walker("neutral:0", 2);
             changed.entryState.gyrosLevel = 1;
             e.combatants.push_back(changed);
         },
         true, true, true, false, "campaign_entry_mech_state_changed_in_runtime", 2, 2, 4, 0, 0, 0},
        {"a walker without an entry state",
         [](BattleSnapshot& l, BattleSnapshot& e) {
             // A missing state raises the missing counter and not the non-pristine one, although
             // the opposition flag still turns false.
             l.combatants[2].entryState = ExactMechState{};
             e.combatants[2].entryState = ExactMechState{};
         },
         false, true, false, false, "campaign_entry_mech_state_guard_invalid", 2, 2, 3, 0, 1, 0},
        {"a lance mate without an entry state",
         [](BattleSnapshot& l, BattleSnapshot&) { l.combatants[1].entryState.valid = false; }, false, false,
         true, false, "campaign_entry_mech_state_guard_invalid", 2, 2, 3, 0, 1, 0},
    };
    for (const GuardCase& c : cases) {
        BattleSnapshot launch = launchSnapshot();
        BattleSnapshot end = launchSnapshot();
        // Only the end snapshot gets this tick, so the unchanged case shows that walkers are
        // compared and not whole snapshots.
        end.tick = 90;
        c.change(launch, end);
        const EntryStateGuard g = guardEntryMechStates(launch, end);
        EXPECT_EQ(g.valid, c.valid) << c.name;
        EXPECT_EQ(g.playerEntryStatesPreserved, c.playerPreserved) << c.name;
        EXPECT_EQ(g.oppositionPristine, c.oppositionPristine) << c.name;
        EXPECT_EQ(g.allEntryStatesPreserved, c.allPreserved) << c.name;
        EXPECT_EQ(g.status, c.status) << c.name;
        EXPECT_EQ(g.playerCount, c.players) << c.name;
        EXPECT_EQ(g.opposingCount, c.opposing) << c.name;
        EXPECT_EQ(g.preservedCount, c.preserved) << c.name;
        EXPECT_EQ(g.unmatchedCount, c.unmatched) << c.name;
        EXPECT_EQ(g.missingCount, c.missing) << c.name;
        EXPECT_EQ(g.nonPristineCount, c.nonPristine) << c.name;
        // The digests are taken after the case's edit, from the very snapshots the guard was
        // given.
        EXPECT_EQ(g.launchDigest, qz::battle::snapshotDigest(launch)) << c.name;
        EXPECT_EQ(g.finalDigest, qz::battle::snapshotDigest(end)) << c.name;
    }
}

TEST(EntryStateGuard, FingerprintMixesItsValuesInOrder) {
    BattleSnapshot launch = launchSnapshot();
    BattleSnapshot end = launchSnapshot();
    // One changed player state makes the flags differ among themselves and gives the counts 2, 2,
    // 3, 0, 0, 0 listed below, the same as in the table's case for this change.
    end.combatants[1].entryState.engineLevel = 1;
    const EntryStateGuard g = guardEntryMechStates(launch, end);
    testsupport::ReferenceFingerprint r;
    r.value(g.launchDigest);
    r.value(g.finalDigest);
    for (const bool flag :
         {g.valid, g.playerEntryStatesPreserved, g.oppositionPristine, g.allEntryStatesPreserved})
        r.value(flag ? 1 : 0);
    for (const std::uint64_t n : {2, 2, 3, 0, 0, 0})
        r.value(n);
    EXPECT_EQ(g.fingerprint, r.state);
    // Launch compared with itself has another final digest and other flags, so its fingerprint has
    // to differ.
    EXPECT_NE(guardEntryMechStates(launch, launch).fingerprint, g.fingerprint);
}

}  // namespace
