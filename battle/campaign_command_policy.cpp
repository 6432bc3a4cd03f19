/*
 * Judges a launch record in two stages. First it computes the conditions from the placement,
 * objective, rosters, switches and collision grid, storing most of them in the result; then it
 * tries three rules in order, and the first that holds sets the mode and tag. The rules differ in
 * the mode words they ask for but share the unset behaviour mode and one block of readiness
 * checks. When none holds, the result keeps the record's own mode and the default tag, with the
 * conditions still filled in to show what failed.
 */
#include "battle/campaign_command_policy.h"

#include <vector>

namespace qz::battle {

namespace {

// An index past the end counts as unusable, so callers can pass computed slot numbers without a
// range check of their own.
bool isUsableSlot(const std::vector<PlacementSlot>& slots, std::uint64_t index) {
    return index < slots.size() && slots[index].valid != 0 && slots[index].rawValid != 0;
}

bool isLiveEntry(const LaunchRosterEntry& entry, std::uint8_t team) {
    return entry.team == team && entry.initialStatus == 0;
}

bool anyLive(const std::vector<LaunchRosterEntry>& roster, std::uint8_t team) {
    for (const LaunchRosterEntry& entry : roster)
        if (isLiveEntry(entry, team))
            return true;
    return false;
}

// Every live entry has its placement slot: an allied entry the player-side slot after its place in
// the roster (slot 0 is the player's own), an opposing entry the slot at its place.
bool everyLiveEntryPlaced(const std::vector<LaunchRosterEntry>& roster, std::uint8_t team,
                          const std::vector<PlacementSlot>& slots, std::uint64_t firstSlot) {
    // Entries that are not live are skipped but still use up their slot number: with the first
    // ally out and the second live, i is 1 and player slot 2 is the one tested. A roster without
    // live entries passes, which is why anyLive is checked separately.
    for (std::size_t i = 0; i < roster.size(); ++i)
        if (isLiveEntry(roster[i], team) && !isUsableSlot(slots, firstSlot + i))
            return false;
    return true;
}

// Takes the whole word, so 65538 fails here although its low 16 bits are 2.
bool isActOnOwnWord(std::int32_t word) {
    return word == 0 || word == 2;
}

}  // namespace

CampaignCommandPolicy campaignCommandPolicy(const BattleLaunchConfig& config) {
    CampaignCommandPolicy p;
    p.mode = config.behaviourMode;
    const PlacementDiagnostic& placement = config.placement;
    const MissionObjective& objective = config.objective;
    // The command comes from the word's low 16 bits; the word tests compare the whole value.
    const std::int32_t playerWord = placement.playerMode;
    const std::int32_t opposingWord = placement.opposingMode;
    p.player = decodeModeWord(static_cast<std::int16_t>(static_cast<std::uint16_t>(playerWord & 0xFFFF)));
    p.opposing = decodeModeWord(static_cast<std::int16_t>(static_cast<std::uint16_t>(opposingWord & 0xFFFF)));

    // A record that already names a behaviour mode fails all three rules and so keeps it.
    p.modeUnset = config.behaviourMode == kBehaviourNone;
    p.placementReady =
        placement.valid != 0 && !placement.playerSlots.empty() && !placement.opposingSlots.empty();
    p.bothActOnOwn = p.placementReady && p.player.valid && p.opposing.valid &&
                     p.player.command == kModeCommandActOnOwn && p.opposing.command == kModeCommandActOnOwn &&
                     isActOnOwnWord(playerWord) && isActOnOwnWord(opposingWord);
    p.playerActOnOwn = p.placementReady && p.player.valid && p.player.command == kModeCommandActOnOwn &&
                       isActOnOwnWord(playerWord);
    p.bothObjective = p.placementReady && p.player.valid && p.opposing.valid &&
                      p.player.command == kModeCommandObjective &&
                      p.opposing.command == kModeCommandObjective && playerWord == 3 && opposingWord == 3;
    p.objectiveUnproven = !objective.activeObjectProven;
    p.rulesOn = config.deterministicCombat != 0 && config.individualWeapons != 0 &&
                config.featureSwitch3 != 0 && config.originalHeat != 0 && config.criticalEffects != 0;
    const CollisionGrid& grid = config.collisionGrid;
    // The cell count is tested apart from the width and height because the vector's size does not
    // depend on those fields.
    p.terrainReady = grid.valid && grid.width == kCollisionGridColumns && grid.height == kCollisionGridRows &&
                     grid.cells.size() == kCollisionGridCells && config.sceneCatalog.valid;
    p.alliesReady = anyLive(config.alliedRoster, kTeamPlayer);
    p.opposingReady = anyLive(config.opposingRoster, kTeamOpposing);
    p.slotsReady = p.placementReady &&
                   everyLiveEntryPlaced(config.alliedRoster, kTeamPlayer, placement.playerSlots, 1) &&
                   everyLiveEntryPlaced(config.opposingRoster, kTeamOpposing, placement.opposingSlots, 0);
    const AiCommandEntry actOnOwn = aiCommandEntry(kAiCommandActOnOwn);
    p.actOnOwnEntryOk =
        actOnOwn.valid && actOnOwn.known != 0 && actOnOwn.indexByte == 0 && actOnOwn.parameter == 0;
    const bool common =
        p.rulesOn && p.terrainReady && p.alliesReady && p.opposingReady && p.slotsReady && p.actOnOwnEntryOk;

    const auto apply = [&p](std::uint8_t mode, const char* tag) {
        p.applied = true;
        p.mode = mode;
        p.tag = tag;
    };
    if (p.modeUnset && p.bothActOnOwn && p.objectiveUnproven && common) {
        apply(kBehaviourActOnOwnBothSides, kPolicyBothActOnOwnTag);
        return p;
    }
    // Unlike the other two rules, this one does not ask for objectiveUnproven, so a proven active
    // object does not block it.
    if (p.modeUnset && p.playerActOnOwn && p.opposing.valid && p.opposing.command == kModeCommandFlee &&
        opposingWord == 4 && common) {
        apply(kBehaviourCompanionsOnly, kPolicyCompanionsOnlyTag);
        return p;
    }
    const std::uint8_t intent = objective.semanticKind;
    // Used by the last rule alone: the objective needs a proven position, one of three intents,
    // and a usable opposing slot whose recorded owner is the same entity the objective is bound
    // to.
    const bool objectiveTarget = objective.active && objective.transformProven && objective.semanticFlag &&
                                 (intent == kObjectiveIntentDestroy || intent == kObjectiveIntentDisable ||
                                  intent == kObjectiveIntentRetrieve) &&
                                 placement.objectiveOwner == objective.boundEntity &&
                                 isUsableSlot(placement.opposingSlots, placement.objectiveSlot);
    if (p.modeUnset && p.bothObjective && p.objectiveUnproven && common && objectiveTarget) {
        apply(kBehaviourObjectiveBothSides, kPolicyObjectiveTag);
        return p;
    }
    return p;
}

}  // namespace qz::battle
