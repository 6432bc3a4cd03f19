#pragma once
// What the campaign takes back of the walkers that fought: each walker's exact damage state at the
// end of a battle or a stage, from the combatant of a snapshot, and the checked list of those
// states for the campaign walkers and pilots the participants were bound to.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle_snapshot.h"
#include "campaign/pilot_record.h"
#include "launch/persistence_binding.h"
#include "mechs/exact_mech_state.h"

// The combatant's entry state with the detailed damage record, its destroyed flag (destroyed or
// status 2), its disabled flag (status 1) and its three component lists taken from the combatant,
// and the summary derived again. Throws "unknown mech preset: <id>" for a combatant of no known
// chassis with a valid damage record.
ExactMechState exactStateFromCombatant(const qz::battle::CombatantSnapshot& combatant);

struct ExactMechStateReturnEntry {
    std::int32_t mechIndex = 0;  // position in the owned walker list
    std::string chassisId;
    ExactMechState state;
    bool ammunitionTracked = false;
    std::array<std::uint32_t, qz::battle::kAmmunitionCounts> ammunition{};
    std::int32_t crewSlot = 0;
    bool casualty = false;  // the pilot was lost
    bool operator==(const ExactMechStateReturnEntry&) const = default;
};

struct ExactMechStateReturn {
    bool ready = false;  // every entry is valid and may be applied
    std::string status;
    std::uint64_t bindingDigest = 0;
    std::vector<ExactMechStateReturnEntry> entries;   // in binding order
    std::array<bool, kCrewSlotCount> crewCasualty{};  // slot 0 the commander
    // The death debrief's case: nothing of the battle is handed over.
    bool commanderFell() const { return ready && crewCasualty[0]; }
    bool operator==(const ExactMechStateReturn&) const = default;
};

// Status words: "damage_return_roster_incomplete" (the binding not valid, complete and ready, empty,
// or its counts disagreeing), "damage_return_identity_or_state_invalid" (a participant names no
// walker or a walker twice, a crew slot outside 0..3 or twice, the commander's slot on a lance
// mate's walker, another chassis than the walker's, a state the chassis refuses, or more than 255
// rounds of a kind; the entries are then dropped), "exact_campaign_mech_state_return_ready". A pilot
// is lost when the life support is destroyed or the cockpit hit, or, for a lance mate, when the
// engine is destroyed. Never throws for bad data.
ExactMechStateReturn collectMechStateReturns(const PersistenceBinding& binding,
                                             const std::vector<std::string>& ownedChassisIds);
