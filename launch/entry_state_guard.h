#pragma once
// The check, after a battle, that every walker left it with the entry state it came in with, and
// that the opposition came in pristine. The finaliser logs the verdict; nothing else depends on it.
#include <cstdint>
#include <string>

#include "battle/battle_snapshot.h"

struct EntryStateGuard {
    bool valid = false;  // the comparison could be made completely
    bool playerEntryStatesPreserved = true;
    bool oppositionPristine = true;
    bool allEntryStatesPreserved = true;
    std::string status;
    std::uint64_t launchDigest = 0;
    std::uint64_t finalDigest = 0;
    std::uint64_t fingerprint = 0;
    std::uint64_t playerCount = 0;    // launch combatants of team 0
    std::uint64_t opposingCount = 0;  // launch combatants of team 1
    std::uint64_t preservedCount = 0;
    std::uint64_t unmatchedCount = 0;  // without exactly one counterpart at the end
    std::uint64_t missingCount = 0;    // without an entry state
    std::uint64_t nonPristineCount = 0;
    bool operator==(const EntryStateGuard&) const = default;
};

// Combatants are matched by team byte and entity id ("0:player:0", "1:opposing:2"). Status words:
// "campaign_entry_mech_state_guard_invalid", "campaign_opposition_entry_state_not_pristine",
// "campaign_entry_mech_states_preserved_opposition_pristine",
// "campaign_entry_mech_state_changed_in_runtime".
EntryStateGuard guardEntryMechStates(const qz::battle::BattleSnapshot& launchSnapshot,
                                     const qz::battle::BattleSnapshot& finalSnapshot);
