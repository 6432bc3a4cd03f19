/*
 * Turns what a battle left of each walker into states the campaign can take over.
 * exactStateFromCombatant lays a combatant's damage over the state it entered with, and
 * collectMechStateReturns later reads such states from the bound participants. The collector
 * checks the binding as a whole first, then each participant against the owned walkers and the
 * entries already accepted. The result is all or nothing: one refused participant empties the list
 * and leaves it not ready.
 */
#include "launch/mech_state_return.h"

#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint32_t> componentList(const std::vector<std::int32_t>& ids) {
    std::vector<std::uint32_t> list;
    list.reserve(ids.size());
    for (const std::int32_t id : ids)
        list.push_back(static_cast<std::uint32_t>(id));
    return list;
}

}  // namespace

ExactMechState exactStateFromCombatant(const qz::battle::CombatantSnapshot& combatant) {
    ExactMechState state = combatant.entryState;
    // Without a valid damage record the entry state goes back untouched, so the combatant's status
    // and component lists are ignored too.
    if (!combatant.damageState.valid)
        return state;
    state.valid = true;
    DetailedMechState detailed = combatant.damageState;
    // The combatant's own destroyed flag and status decide, not the record's flag from before.
    detailed.destroyed = combatant.dying || combatant.status == 2;
    detailed.disabled = combatant.status == 1;
    detailed.destroyedComponents = componentList(combatant.destroyedComponentIds);
    detailed.hiddenComponents = componentList(combatant.hiddenComponentIds);
    detailed.removedComponents = componentList(combatant.removedComponentIds);
    state.detailed = std::move(detailed);
    // Must come after the new detailed record is stored, since the summary is derived from it.
    summaryFromDetailedState(state, combatant.presetId, true);
    return state;
}

namespace {

constexpr std::uint32_t kMaxReturnedRounds = 255;

bool participantValid(const BoundParticipant& participant, const std::vector<std::string>& ownedChassisIds,
                      const std::vector<ExactMechStateReturnEntry>& earlier) {
    // The index has to be proven within the list here, because the chassis comparison further down
    // uses it as a subscript.
    if (!participant.bound || participant.ownedMechIndex < 0 ||
        static_cast<std::size_t>(participant.ownedMechIndex) >= ownedChassisIds.size())
        return false;
    // Slot 0 and the player flag must agree both ways: slot 0 without the flag is refused, and so
    // is slot 2 with it.
    if (participant.crewSlot < 0 || participant.crewSlot >= static_cast<std::int32_t>(kCrewSlotCount) ||
        (participant.crewSlot == 0) != participant.player)
        return false;
    for (const ExactMechStateReturnEntry& entry : earlier) {
        if (entry.mechIndex == participant.ownedMechIndex || entry.crewSlot == participant.crewSlot)
            return false;
    }
    if (participant.presetId != ownedChassisIds[static_cast<std::size_t>(participant.ownedMechIndex)])
        return false;
    // returnEntryOf dereferences the detailed record without a test, so its presence is a
    // condition of acceptance.
    if (!participant.finalState.detailed ||
        !validateExactMechState(participant.finalState, participant.presetId))
        return false;
    for (const std::int32_t rounds : participant.ammunition) {
        // The cast lets one comparison catch both ends: -1 becomes 4294967295 and is refused just
        // as 256 is, while 0 and 255 pass.
        if (static_cast<std::uint32_t>(rounds) > kMaxReturnedRounds)
            return false;
    }
    return true;
}

// Call only for a participant that participantValid accepted; the dereference and the unsigned
// ammunition casts depend on it.
ExactMechStateReturnEntry returnEntryOf(const BoundParticipant& participant) {
    ExactMechStateReturnEntry entry;
    entry.mechIndex = participant.ownedMechIndex;
    entry.chassisId = participant.presetId;
    entry.state = participant.finalState;
    entry.ammunitionTracked = participant.ammunitionPresent;
    for (std::size_t kind = 0; kind < entry.ammunition.size(); ++kind)
        entry.ammunition[kind] = static_cast<std::uint32_t>(participant.ammunition[kind]);
    entry.crewSlot = participant.crewSlot;
    const DetailedMechState& detailed = *participant.finalState.detailed;
    entry.casualty = isSystemDisabled(participant.player, detailed.criticals[kCriticalLifeSupport].level,
                                      detailed.cockpitHit, detailed.criticals[kCriticalEngine].level);
    return entry;
}

}  // namespace

ExactMechStateReturn collectMechStateReturns(const PersistenceBinding& binding,
                                             const std::vector<std::string>& ownedChassisIds) {
    ExactMechStateReturn result;
    result.bindingDigest = binding.fingerprint;
    const std::uint64_t listed = binding.boundParticipants.size();
    if (!binding.valid || !binding.complete || !binding.ready || listed == 0 ||
        binding.boundCount != listed || binding.boundCount != binding.participantCount) {
        result.status = "damage_return_roster_incomplete";
        return result;
    }
    for (const BoundParticipant& participant : binding.boundParticipants) {
        if (!participantValid(participant, ownedChassisIds, result.entries)) {
            // Entries accepted before the bad one go as well. As ready stays false, commanderFell
            // also answers false, whatever casualties were noted so far.
            result.entries.clear();
            result.status = "damage_return_identity_or_state_invalid";
            return result;
        }
        result.entries.push_back(returnEntryOf(participant));
        result.crewCasualty[static_cast<std::size_t>(participant.crewSlot)] = result.entries.back().casualty;
    }
    result.ready = true;
    result.status = "exact_campaign_mech_state_return_ready";
    return result;
}
