#pragma once
// Which walker of the final battle state belongs to which campaign walker and pilot: the mission
// participants recorded at battle start matched by entity id against the player-side combatants of
// the final snapshot, with what the campaign needs of each matched combatant.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle_snapshot.h"
#include "launch/mission_records.h"
#include "mechs/exact_mech_state.h"

// One status group of a combatant's component report: 1 core, 2 cockpit, 3 mobility, 4 weapons,
// 5 jump jets.
struct BoundComponentGroup {
    std::string name;
    std::uint8_t kind = 0;
    std::uint8_t status = 0;
    std::int32_t hitCount = 0;
    std::int32_t hitThreshold = 0;
    bool operator==(const BoundComponentGroup&) const = default;
};

struct BoundParticipant {
    bool bound = true;
    std::string entityId;  // "player:" and the lance position
    std::int32_t ownedMechIndex = -1;
    std::int32_t crewSlot = -1;
    // Copied from the matched combatant.
    std::uint32_t combatantId = 0;
    std::string presetId;
    std::int32_t combatantStatus = 0;  // 0 active, 1 disabled, 2 destroyed, 3 escaped
    bool destroyed = false;
    bool player = false;  // the player's own walker
    bool componentReportPresent = false;
    std::string componentReportTag;
    std::array<std::uint8_t, 5> componentReportFlags{};
    std::vector<BoundComponentGroup> componentGroups;
    ExactMechState entryState;
    ExactMechState finalState;
    bool ammunitionPresent = false;
    std::array<std::int32_t, qz::battle::kAmmunitionCounts> ammunition{};
    std::vector<std::int32_t> destroyedComponentIds;
    std::vector<std::int32_t> removedComponentIds;
    bool operator==(const BoundParticipant&) const = default;
};

struct PersistenceBinding {
    bool valid = false;     // final digest non-zero and no participant identity doubtful
    bool complete = false;  // valid, every participant and every player-side combatant bound
    bool ready = false;     // complete, and every lance entry of the launch bound
    std::string status;
    std::uint64_t finalDigest = 0;
    std::uint64_t fingerprint = 0;
    std::uint64_t participantCount = 0;
    std::uint64_t boundCount = 0;
    std::uint64_t unboundCount = 0;
    std::uint64_t duplicateCount = 0;  // repeated or empty participant ids
    std::uint64_t ambiguousCount = 0;  // surplus matches
    std::uint64_t unclaimedCount = 0;  // player-side combatants no accepted participant names
    std::uint64_t lanceCount = 0;
    std::uint64_t unlaunchedCount = 0;
    std::vector<BoundParticipant> boundParticipants;  // in participant order
    bool operator==(const PersistenceBinding&) const = default;
};

// A combatant is player-side when its team byte is 0 or its player flag is set: lance mates are
// on team 0 without the flag. Status words: "campaign_persistence_binding_ready_translation_deferred",
// "campaign_mission_participants_not_launched", "campaign_persistence_binding_incomplete",
// "campaign_persistence_binding_ambiguous". Throws "unknown mech preset: <id>" when a matched
// combatant with a valid damage record names no chassis (its final state cannot be formed).
PersistenceBinding bindPersistentParticipants(const qz::battle::BattleSnapshot& finalSnapshot,
                                              const std::vector<MissionParticipant>& participants,
                                              std::uint64_t lanceCount);
