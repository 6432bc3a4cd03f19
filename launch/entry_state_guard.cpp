/*
 * Compares the combatants of the launch snapshot with those of the final one by the digest of
 * their entry states. It first counts how often each identity occurs at the end, then walks the
 * launch combatants, clearing flags and raising counters. The preserved and pristine flags start
 * true and are only ever cleared. Validity is settled after the walk, the status follows from the
 * flags, and the fingerprint is taken last.
 */
#include "launch/entry_state_guard.h"

#include <map>
#include <string_view>

#include "battle/snapshot_digest.h"
#include "launch/outcome_fingerprint.h"
#include "mechs/mech_state_digest.h"

namespace {

using qz::battle::CombatantSnapshot;

std::string identityKey(const CombatantSnapshot& combatant) {
    return std::to_string(combatant.identity.team) + ":" + combatant.identity.entityId;
}

// Returns the first match or null. The caller dereferences the result unchecked, which holds only
// because it has already found exactly one final combatant with this key; both must therefore
// compare the same two identity fields.
const CombatantSnapshot* counterpart(const qz::battle::BattleSnapshot& snapshot,
                                     const CombatantSnapshot& combatant) {
    for (const CombatantSnapshot& other : snapshot.combatants) {
        if (other.identity.team == combatant.identity.team &&
            other.identity.entityId == combatant.identity.entityId)
            return &other;
    }
    return nullptr;
}

// An invalid guard hides the other verdicts. Once valid, nothing is missing or unmatched, so the
// last status means that some digest differed.
const char* guardStatus(const EntryStateGuard& guard) {
    if (!guard.valid)
        return "campaign_entry_mech_state_guard_invalid";
    if (!guard.oppositionPristine)
        return "campaign_opposition_entry_state_not_pristine";
    if (guard.playerEntryStatesPreserved && guard.allEntryStatesPreserved)
        return "campaign_entry_mech_states_preserved_opposition_pristine";
    return "campaign_entry_mech_state_changed_in_runtime";
}

// The status is not mixed in, as it follows entirely from the four flags that are.
std::uint64_t guardFingerprint(const EntryStateGuard& guard) {
    OutcomeFingerprint fp;
    fp.mix(guard.launchDigest);
    fp.mix(guard.finalDigest);
    fp.mix(guard.valid);
    fp.mix(guard.playerEntryStatesPreserved);
    fp.mix(guard.oppositionPristine);
    fp.mix(guard.allEntryStatesPreserved);
    for (const std::uint64_t count : {guard.playerCount, guard.opposingCount, guard.preservedCount,
                                      guard.unmatchedCount, guard.missingCount, guard.nonPristineCount})
        fp.mix(count);
    return fp.value();
}

}  // namespace

EntryStateGuard guardEntryMechStates(const qz::battle::BattleSnapshot& launchSnapshot,
                                     const qz::battle::BattleSnapshot& finalSnapshot) {
    EntryStateGuard guard;
    guard.launchDigest = qz::battle::snapshotDigest(launchSnapshot);
    guard.finalDigest = qz::battle::snapshotDigest(finalSnapshot);
    std::map<std::string, std::uint64_t, std::less<>> finalKeys;
    for (const CombatantSnapshot& combatant : finalSnapshot.combatants)
        ++finalKeys[identityKey(combatant)];

    for (const CombatantSnapshot& combatant : launchSnapshot.combatants) {
        const std::uint8_t team = combatant.identity.team;
        const bool playerSide = team == qz::battle::kTeamPlayer;
        const bool opposing = team == qz::battle::kTeamOpposing;
        guard.playerCount += playerSide ? 1 : 0;
        guard.opposingCount += opposing ? 1 : 0;
        // Without an entry state there is nothing to compare, so the combatant is counted as
        // missing and not also as unmatched. One opposing walker without a state clears
        // oppositionPristine, yet the status reads invalid, because missingCount is then 1.
        if (!combatant.entryState.valid) {
            ++guard.missingCount;
            guard.allEntryStatesPreserved = false;
            if (playerSide)
                guard.playerEntryStatesPreserved = false;
            if (opposing)
                guard.oppositionPristine = false;
            continue;
        }
        // There is no continue here: a walker that came in worn can still leave unchanged, and
        // then counts as both non-pristine and preserved.
        if (opposing && !isPristineExactMechState(combatant.entryState)) {
            ++guard.nonPristineCount;
            guard.oppositionPristine = false;
        }
        const auto key = finalKeys.find(identityKey(combatant));
        // A key found twice at the end is as useless as none, since the walker to compare with
        // would be a guess.
        if (finalSnapshot.combatants.empty() || key == finalKeys.end() || key->second != 1) {
            ++guard.unmatchedCount;
            guard.allEntryStatesPreserved = false;
            if (playerSide)
                guard.playerEntryStatesPreserved = false;
            continue;
        }
        const CombatantSnapshot* atEnd = counterpart(finalSnapshot, combatant);
        if (exactMechStateDigest(atEnd->entryState) == exactMechStateDigest(combatant.entryState)) {
            ++guard.preservedCount;
        } else {
            guard.allEntryStatesPreserved = false;
            if (playerSide)
                guard.playerEntryStatesPreserved = false;
        }
    }

    guard.valid = guard.launchDigest != 0 && guard.finalDigest != 0 && guard.playerCount > 0 &&
                  guard.opposingCount > 0 && guard.missingCount == 0 && guard.unmatchedCount == 0;
    guard.status = guardStatus(guard);
    guard.fingerprint = guardFingerprint(guard);
    return guard;
}
