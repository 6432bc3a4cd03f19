/*
 * Carries the player's side from the end of one mission stage into the launch of the next. A
 * snapshot's combatants are sorted and copied into roster entries, and applyExplicitLaunchRoster
 * later spreads such a roster over a launch config. The order links the two: the entry sorted
 * first becomes the commander, and the place of each other entry picks its placement slot. The
 * stage's mission parameters are set separately, from the catalog id kept in the sequence state.
 */
#include "launch/mission_sequence_stages.h"

#include <algorithm>
#include <optional>

#include "campaign/mission_catalog.h"
#include "launch/mech_state_return.h"

namespace {

using qz::battle::CombatantSnapshot;
using qz::battle::LaunchRosterEntry;

// Comparing as unsigned char keeps the order the same whether plain char is signed or not. The
// order is textual, not numeric: "player:10" comes before "player:2".
bool entityIdBefore(const CombatantSnapshot* a, const CombatantSnapshot* b) {
    const std::string& x = a->identity.entityId;
    const std::string& y = b->identity.entityId;
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char l, char r) {
        return static_cast<unsigned char>(l) < static_cast<unsigned char>(r);
    });
}

LaunchRosterEntry entryOf(const CombatantSnapshot& c) {
    LaunchRosterEntry entry;
    entry.chassisId = c.presetId;
    entry.team = c.identity.team;
    entry.house = c.identity.houseKnown ? std::optional<std::uint8_t>(c.identity.houseIndex) : std::nullopt;
    entry.teamName = c.identity.houseName;
    entry.sourceTag = c.identity.sourceTag;
    entry.entityId = c.identity.entityId;
    entry.originalSlot =
        c.identity.originalSlotKnown ? std::optional<std::uint8_t>(c.identity.originalSlot) : std::nullopt;
    entry.gunnery = c.identity.gunnery;
    entry.piloting = c.identity.piloting;
    // The damage taken so far becomes the entry state of the next stage, so wear adds up from
    // stage to stage.
    entry.entryState = exactStateFromCombatant(c);
    entry.carriedList = c.destroyedComponentIds;
    entry.initialStatus = c.status;
    // Untracked ammunition leaves the field at its default instead of passing on counts that
    // nobody kept.
    if (c.ammunitionTracked)
        entry.ammunition = c.ammunition;
    return entry;
}

// Searches by the slot's own index field, not its position in the list. A null result sends the
// caller to the spacing along z.
const qz::battle::PlacementSlot* playerSlotWithIndex(const qz::battle::PlacementDiagnostic& placement,
                                                     std::uint64_t index) {
    for (const qz::battle::PlacementSlot& slot : placement.playerSlots) {
        if (slot.index == index)
            return &slot;
    }
    return nullptr;
}

}  // namespace

std::vector<LaunchRosterEntry> explicitLaunchRosterFromSnapshot(const qz::battle::BattleSnapshot& snapshot) {
    // Pointers keep the sort from moving whole combatants; they point into the snapshot and are
    // used only within this call.
    std::vector<const CombatantSnapshot*> side;
    for (const CombatantSnapshot& c : snapshot.combatants) {
        if (c.identity.team == qz::battle::kTeamPlayer)
            side.push_back(&c);
    }
    std::sort(side.begin(), side.end(), entityIdBefore);
    std::vector<LaunchRosterEntry> roster;
    roster.reserve(side.size());
    for (const CombatantSnapshot* c : side)
        roster.push_back(entryOf(*c));
    return roster;
}

void applySequenceStageCatalogEntry(const MissionSequenceState& sequence, const ContractTitleTable& titles,
                                    qz::battle::BattleLaunchConfig& config) {
    if (sequence.kind == kSequenceNone || sequence.stageCount == 0 ||
        sequence.stageIndex >= sequence.stageCount)
        return;
    // The stage count is data and may exceed the array of three ids. With a count of 5 and stage
    // 3, the test above passes and this one stops the read.
    if (sequence.stageIndex >= sequence.stageCatalogIds.size())
        return;
    const std::optional<MissionCatalogEntry> entry =
        missionCatalogEntry(sequence.stageCatalogIds[static_cast<std::size_t>(sequence.stageIndex)], titles);
    if (!entry)
        return;
    config.missionParameters = missionLaunchParameters(*entry);
}

void applyExplicitLaunchRoster(const std::vector<LaunchRosterEntry>& roster,
                               qz::battle::BattleLaunchConfig& config) {
    if (roster.empty())
        return;
    std::optional<LaunchRosterEntry> commander;
    std::vector<LaunchRosterEntry> allies;
    for (std::size_t i = 0; i < roster.size(); ++i) {
        LaunchRosterEntry copy = roster[i];
        // Works on a copy, since the caller's roster is const and keeps its slots.
        copy.originalSlot.reset();
        if (i == 0) {
            copy.x = config.playerX;
            copy.y = config.playerY;
            copy.z = config.playerZ;
            copy.heading = config.playerHeading;
            commander = std::move(copy);
            continue;
        }
        // The roster position serves as the slot index, so the first ally asks for slot 1; slot 0
        // is left to the commander, who takes the player pose.
        const qz::battle::PlacementSlot* slot =
            config.placement.valid != 0 ? playerSlotWithIndex(config.placement, i) : nullptr;
        if (slot) {
            copy.x = slot->pose.x;
            copy.y = slot->pose.y;
            copy.z = slot->pose.z;
            copy.heading = slot->pose.w;
        } else {
            copy.x = config.playerX;
            copy.y = config.playerY;
            // Entry 1 stands 700 beyond the player and entry 2 stands 1400 beyond, so no two
            // allies share a spot.
            copy.z = config.playerZ + kLanceMateSpacing * static_cast<double>(i);
            copy.heading = config.playerHeading;
        }
        allies.push_back(std::move(copy));
    }
    // The roster is not empty, so the pass for entry 0 has filled the commander. The single fields
    // are copied out before the entry is moved into the config, because a moved-from entry no
    // longer reliably holds its strings.
    config.playerChassisId = commander->chassisId;
    config.playerTeam = commander->team;
    config.playerHouse = commander->house;
    config.playerTeamName = commander->teamName;
    config.sourceTag = commander->sourceTag;
    config.playerEntityId = commander->entityId;
    config.playerOriginalSlot.reset();
    config.playerGunnery = commander->gunnery;
    config.playerPiloting = commander->piloting;
    config.commanderEntry = std::move(commander);
    // Replaces the whole allied list, so a roster of one entry leaves the commander without
    // allies.
    config.alliedRoster = std::move(allies);
}
