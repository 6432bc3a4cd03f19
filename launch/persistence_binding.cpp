/*
 * Matches the campaign's mission participants to the player-side combatants of the final snapshot
 * by entity id and sums up how well that went. A first pass counts the ids, a second binds each
 * usable participant to its single match, and a third looks for player-side combatants that no
 * accepted participant names. The counts from these passes decide valid, complete and ready, each
 * of which requires the one before. The status word and the fingerprint are formed last because
 * they read those results.
 */
#include "launch/persistence_binding.h"

#include <functional>
#include <map>
#include <set>

#include "battle/snapshot_digest.h"
#include "launch/mech_state_return.h"
#include "launch/outcome_fingerprint.h"
#include "mechs/mech_state_digest.h"

namespace {

using qz::battle::CombatantSnapshot;

bool isPlayerSide(const CombatantSnapshot& combatant) {
    return combatant.identity.team == qz::battle::kTeamPlayer || combatant.isPlayer;
}

// Called only once a single match is known, so the two arguments describe the same entity id.
// Identity and crew fields come from the participant, everything else from the combatant.
BoundParticipant bindParticipant(const MissionParticipant& participant, const CombatantSnapshot& combatant) {
    BoundParticipant bound;
    bound.entityId = participant.entityId;
    bound.ownedMechIndex = participant.ownedMechIndex;
    bound.crewSlot = participant.crewSlot;
    bound.combatantId = static_cast<std::uint32_t>(combatant.id);
    bound.presetId = combatant.presetId;
    bound.combatantStatus = combatant.status;
    // A walker that is still dying counts as destroyed whatever its status says.
    bound.destroyed = combatant.dying || combatant.status == 2;
    bound.player = combatant.isPlayer;
    const qz::battle::CatalogComponentProjection& report = combatant.components;
    bound.componentReportPresent = report.valid;
    // Without a valid report the tag, the flags and the groups keep their empty defaults.
    if (report.valid) {
        bound.componentReportTag = report.tag;
        bound.componentReportFlags = {report.destroyed, report.mobilityOk, report.cockpitOk, report.weaponsOk,
                                      report.jumpJetsOk};
        for (const qz::battle::ComponentStatusGroup& group : report.groups)
            bound.componentGroups.push_back(
                {group.key, group.kind, group.status, group.hitCount, group.hitThreshold});
    }
    bound.entryState = combatant.entryState;
    bound.finalState = exactStateFromCombatant(combatant);
    bound.ammunitionPresent = combatant.ammunitionTracked;
    bound.ammunition = combatant.ammunition;
    bound.destroyedComponentIds = combatant.destroyedComponentIds;
    bound.removedComponentIds = combatant.removedComponentIds;
    return bound;
}

// Tested from the strongest flag down: ready implies complete and complete implies valid, so
// testing valid first would hide the other two words.
const char* bindingStatus(const PersistenceBinding& binding) {
    if (binding.ready)
        return "campaign_persistence_binding_ready_translation_deferred";
    if (binding.complete)
        return "campaign_mission_participants_not_launched";
    if (binding.valid)
        return "campaign_persistence_binding_incomplete";
    return "campaign_persistence_binding_ambiguous";
}

// The mixing order is part of the value: reordering or adding a field gives another fingerprint
// for the same binding.
std::uint64_t bindingFingerprint(const PersistenceBinding& binding) {
    OutcomeFingerprint fp;
    for (const std::uint64_t value : {binding.finalDigest, binding.participantCount, binding.boundCount,
                                      binding.unboundCount, binding.duplicateCount, binding.ambiguousCount,
                                      binding.unclaimedCount, binding.lanceCount, binding.unlaunchedCount})
        fp.mix(value);
    for (const BoundParticipant& bound : binding.boundParticipants) {
        fp.mixString(bound.entityId);
        fp.mix(bound.ownedMechIndex);
        fp.mix(bound.crewSlot);
        fp.mix(bound.combatantId);
        fp.mix(bound.combatantStatus);
        fp.mix(bound.destroyed);
        fp.mix(bound.player);
        fp.mix(bound.componentReportPresent);
        fp.mix(exactMechStateDigest(bound.entryState));
        fp.mix(exactMechStateDigest(bound.finalState));
        fp.mix(bound.ammunitionPresent);
        fp.mixEach(bound.ammunition);
        for (const BoundComponentGroup& group : bound.componentGroups) {
            fp.mixString(group.name);
            fp.mix(group.status);
            fp.mix(group.hitCount);
            fp.mix(group.hitThreshold);
        }
    }
    return fp.value();
}

}  // namespace

PersistenceBinding bindPersistentParticipants(const qz::battle::BattleSnapshot& finalSnapshot,
                                              const std::vector<MissionParticipant>& participants,
                                              std::uint64_t lanceCount) {
    PersistenceBinding binding;
    binding.finalDigest = qz::battle::snapshotDigest(finalSnapshot);
    binding.participantCount = participants.size();
    binding.lanceCount = lanceCount;

    std::map<std::string, std::uint64_t, std::less<>> idCounts;
    for (const MissionParticipant& participant : participants) {
        // The old count is read before the increment, so the first use of an id is not a
        // duplicate. The ids "a", "a" and "" give a duplicateCount of 2: the second "a" and the
        // empty one.
        const std::uint64_t seen = idCounts[participant.entityId]++;
        if (participant.entityId.empty() || seen > 0)
            ++binding.duplicateCount;
    }

    std::set<std::string, std::less<>> accepted;
    for (const MissionParticipant& participant : participants) {
        // An id that occurs twice rejects both of its participants here, including the first,
        // which the count above did not call a duplicate.
        if (participant.entityId.empty() || participant.ownedMechIndex < 0 || participant.crewSlot < 0 ||
            idCounts[participant.entityId] != 1) {
            ++binding.unboundCount;
            continue;
        }
        // Recorded before the search, so a combatant whose participant has several matches is
        // reported as ambiguous and not as unclaimed too.
        accepted.insert(participant.entityId);
        const CombatantSnapshot* match = nullptr;
        std::uint64_t matches = 0;
        for (const CombatantSnapshot& combatant : finalSnapshot.combatants) {
            if (isPlayerSide(combatant) && combatant.identity.entityId == participant.entityId) {
                match = matches == 0 ? &combatant : match;
                ++matches;
            }
        }
        if (matches == 1) {
            binding.boundParticipants.push_back(bindParticipant(participant, *match));
            ++binding.boundCount;
        } else {
            ++binding.unboundCount;
            // Three matches add 1 to unboundCount and 2 to ambiguousCount. No match adds only to
            // unboundCount, which leaves the binding valid but incomplete.
            binding.ambiguousCount += matches > 1 ? matches - 1 : 0;
        }
    }

    for (const CombatantSnapshot& combatant : finalSnapshot.combatants) {
        if (isPlayerSide(combatant) && !accepted.contains(combatant.identity.entityId))
            ++binding.unclaimedCount;
    }
    // The comparison keeps the unsigned subtraction from wrapping: a lance of 4 with 3 bound gives
    // 1, a lance of 2 with 3 bound gives 0.
    binding.unlaunchedCount = lanceCount > binding.boundCount ? lanceCount - binding.boundCount : 0;
    binding.valid = binding.finalDigest != 0 && binding.duplicateCount == 0 && binding.ambiguousCount == 0;
    binding.complete = binding.valid && binding.boundCount == binding.participantCount &&
                       binding.unboundCount == 0 && binding.unclaimedCount == 0;
    binding.ready = binding.complete && binding.unlaunchedCount == 0;
    binding.status = bindingStatus(binding);
    binding.fingerprint = bindingFingerprint(binding);
    return binding;
}
