/*
 * Checks how the final walker states of a battle are handed back to the campaign.
 * collectMechStateReturns takes the battle's binding and the chassis ids of the owned walkers,
 * tests the binding as a whole, then each participant, and returns one entry per participant plus
 * casualty flags by crew slot. One bad participant refuses the whole return. The tests start from
 * a ready binding and spoil or damage one thing at a time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "launch/mech_state_return.h"
#include "tests/support/companion_writer.h"

namespace {

// The detailed record is put in first because the summary fields are then derived from it; the two
// have to agree for the state to be accepted.
ExactMechState intactState(const std::string& chassisId) {
    ExactMechState state;
    state.valid = true;
    state.sourceTag = "battle_final";
    state.detailed = testsupport::intactDetailedState(chassisId);
    summaryFromDetailedState(state, chassisId, true);
    return state;
}

// The player flag follows from slot 0, a pairing the collector insists on in both directions. The
// bound flag keeps its default.
BoundParticipant participant(const std::string& entityId, std::int32_t mech, std::int32_t slot,
                             const std::string& chassisId) {
    BoundParticipant p;
    p.entityId = entityId;
    p.ownedMechIndex = mech;
    p.crewSlot = slot;
    p.presetId = chassisId;
    p.player = slot == 0;
    p.finalState = intactState(chassisId);
    p.ammunitionPresent = true;
    p.ammunition = {0, 0, 0, 12, 0, 0};
    return p;
}

// The commander in owned walker 0 and a lance mate of crew slot 2 in owned walker 2.
PersistenceBinding readyBinding() {
    PersistenceBinding b;
    b.valid = b.complete = b.ready = true;
    b.fingerprint = 0x1234abcd;
    b.boundParticipants = {participant("player:0", 0, 0, "talvek"), participant("player:1", 2, 2, "kestrin")};
    b.participantCount = b.boundCount = 2;
    return b;
}

// The position is the owned walker index, so the mate in walker 2 has to be a kestrin, and 4 is
// the first index past the end.
const std::vector<std::string> kOwned = {"talvek", "talvek", "kestrin", ""};

TEST(MechStateReturn, ABoundLanceReturnsItsStatesInBindingOrder) {
    const ExactMechStateReturn r = collectMechStateReturns(readyBinding(), kOwned);
    EXPECT_TRUE(r.ready);
    EXPECT_EQ(r.status, "exact_campaign_mech_state_return_ready");
    EXPECT_EQ(r.bindingDigest, 0x1234abcdu);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[1].mechIndex, 2);
    EXPECT_EQ(r.entries[1].chassisId, "kestrin");
    // Entry 1 belongs to crew slot 2: entries follow the binding, while the casualty flags below
    // are indexed by slot.
    EXPECT_EQ(r.entries[1].crewSlot, 2);
    EXPECT_EQ(r.entries[1].state, intactState("kestrin"));
    EXPECT_TRUE(r.entries[0].ammunitionTracked);
    EXPECT_EQ(r.entries[0].ammunition[3], 12u);
    EXPECT_EQ(r.crewCasualty, (std::array<bool, 4>{false, false, false, false}));
}

TEST(MechStateReturn, RefusalsOfTheBindingAndOfEachParticipant) {
    struct Case {
        const char* name;
        std::function<void(PersistenceBinding&)> change;
        const char* status;
    };
    // The first status is for faults of the binding itself, the second for a fault found in one of
    // its participants.
    const char* incomplete = "damage_return_roster_incomplete";
    const char* invalid = "damage_return_identity_or_state_invalid";
    const Case cases[] = {
        {"binding not valid", [](PersistenceBinding& b) { b.valid = false; }, incomplete},
        {"binding not complete", [](PersistenceBinding& b) { b.complete = false; }, incomplete},
        {"binding not ready", [](PersistenceBinding& b) { b.ready = false; }, incomplete},
        {"no participants",
         [](PersistenceBinding& b) {
             // The counts go to zero with the list, so they still agree and the empty list itself
             // is what gets refused.
             b.boundParticipants.clear();
             b.boundCount = b.participantCount = 0;
         },
         incomplete},
        {"bound count off the list", [](PersistenceBinding& b) { b.boundCount = 3; }, incomplete},
        {"expected count off the list", [](PersistenceBinding& b) { b.participantCount = 3; }, incomplete},
        {"a participant not bound", [](PersistenceBinding& b) { b.boundParticipants[1].bound = false; },
         invalid},
        {"a walker index past the list",
         [](PersistenceBinding& b) { b.boundParticipants[1].ownedMechIndex = 4; }, invalid},
        {"a negative walker index", [](PersistenceBinding& b) { b.boundParticipants[1].ownedMechIndex = -1; },
         invalid},
        {"one walker twice",
         [](PersistenceBinding& b) {
             // Chassis and state are switched along with the index, which leaves the shared walker
             // as the only fault. Otherwise the chassis check would refuse the case and hide a
             // lost duplicate check.
             b.boundParticipants[1].ownedMechIndex = 0;
             b.boundParticipants[1].presetId = "talvek";
             b.boundParticipants[1].finalState = intactState("talvek");
         },
         invalid},
        {"a crew slot past 3", [](PersistenceBinding& b) { b.boundParticipants[1].crewSlot = 4; }, invalid},
        {"one crew slot twice",
         [](PersistenceBinding& b) {
             // The player flag comes along so that slot 0 and the flag agree, and only the
             // repeated slot is wrong.
             b.boundParticipants[1].crewSlot = 0;
             b.boundParticipants[1].player = true;
         },
         invalid},
        {"the commander's slot on a lance mate",
         [](PersistenceBinding& b) { b.boundParticipants[0].player = false; }, invalid},
        {"the player in a lance mate's slot",
         [](PersistenceBinding& b) { b.boundParticipants[1].player = true; }, invalid},
        {"another chassis than the walker's",
         [](PersistenceBinding& b) {
             // The state fits the new chassis, so the refusal rests on walker 2 being a kestrin in
             // the owned list.
             b.boundParticipants[1].presetId = "talvek";
             b.boundParticipants[1].finalState = intactState("talvek");
         },
         invalid},
        {"a final state without its detailed record",
         [](PersistenceBinding& b) { b.boundParticipants[0].finalState.detailed.reset(); }, invalid},
        {"a state the chassis refuses",
         [](PersistenceBinding& b) { b.boundParticipants[0].finalState.detailed->armor[4].maximum += 5; },
         invalid},
        {"256 rounds of a kind", [](PersistenceBinding& b) { b.boundParticipants[1].ammunition[5] = 256; },
         invalid},
        {"a negative count", [](PersistenceBinding& b) { b.boundParticipants[1].ammunition[0] = -1; },
         invalid},
    };
    for (const Case& c : cases) {
        PersistenceBinding binding = readyBinding();
        c.change(binding);
        const ExactMechStateReturn r = collectMechStateReturns(binding, kOwned);
        EXPECT_FALSE(r.ready) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
        // Participant 0 is sound in many of these cases, yet no entry is returned: the campaign
        // never gets half a lance.
        EXPECT_TRUE(r.entries.empty()) << c.name;
        // The digest of the binding is reported with a refusal too, so the result can still be
        // traced to its battle.
        EXPECT_EQ(r.bindingDigest, 0x1234abcdu) << c.name;
    }
    // 255 is the highest count accepted, next to the refused 256 above.
    PersistenceBinding full = readyBinding();
    full.boundParticipants[1].ammunition[5] = 255;
    EXPECT_TRUE(collectMechStateReturns(full, kOwned).ready);
}

TEST(MechStateReturn, WhoseLossTheCampaignCounts) {
    struct Case {
        const char* name;
        std::size_t participant;
        std::function<void(DetailedMechState&)> damage;
        bool casualty;
    };
    // Destroyed life support at level 2 or a hit cockpit costs a lance mate, but level 1 does not.
    // A destroyed engine at level 3 counts for a mate and not for the player, whose hit cockpit
    // does count.
    const Case cases[] = {
        {"a lance mate's life support destroyed", 1,
         [](DetailedMechState& d) { d.criticals[kCriticalLifeSupport].level = 2; }, true},
        {"a lance mate's cockpit hit", 1, [](DetailedMechState& d) { d.cockpitHit = true; }, true},
        {"a lance mate's engine destroyed", 1,
         [](DetailedMechState& d) { d.criticals[kCriticalEngine].level = 3; }, true},
        {"the player's engine destroyed", 0,
         [](DetailedMechState& d) { d.criticals[kCriticalEngine].level = 3; }, false},
        {"the player's cockpit hit", 0, [](DetailedMechState& d) { d.cockpitHit = true; }, true},
        {"a lance mate's life support damaged", 1,
         [](DetailedMechState& d) { d.criticals[kCriticalLifeSupport].level = 1; }, false},
    };
    for (const Case& c : cases) {
        PersistenceBinding binding = readyBinding();
        // Only the detailed record is damaged and the summary stays intact, so the casualty must
        // be read from the detail.
        c.damage(*binding.boundParticipants[c.participant].finalState.detailed);
        const ExactMechStateReturn r = collectMechStateReturns(binding, kOwned);
        ASSERT_TRUE(r.ready) << c.name;
        EXPECT_EQ(r.entries[c.participant].casualty, c.casualty) << c.name;
        // Participant 1 sits in crew slot 2, so its loss is looked up there and not at index 1.
        const std::size_t slot = c.participant == 0 ? 0 : 2;
        EXPECT_EQ(r.crewCasualty[slot], c.casualty) << c.name;
    }
}

}  // namespace
