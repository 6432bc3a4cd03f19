/*
 * Puts the enemy walkers of a contract or of the final battle into a launch config. Both public
 * adders get a plan, check it against the four placement slots, let spawnEntries build the roster
 * entries, and swap the results in at the end. Everything that can refuse runs on local values
 * first, which is what keeps the config unchanged after a throw. The final battle uses a fixed
 * plan and accepts two mission rows only, while a contract builds its plan from the lance it is
 * given.
 */
#include "launch/opposition_placement.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void fail(const char* message) {
    throw std::runtime_error(message);
}

inline constexpr std::uint64_t kOpposingPlacementSlots = 4;

// The roster entries of every spawn slot, or the message of the first slot beyond the four.
std::vector<qz::battle::LaunchRosterEntry> spawnEntries(const OppositionRoster& plan,
                                                        const OriginalBattleSetup& setup,
                                                        std::optional<std::uint8_t> house,
                                                        const std::string& teamName,
                                                        const char* unavailableSlot) {
    std::vector<qz::battle::LaunchRosterEntry> entries;
    entries.reserve(plan.slots.size());
    for (const OppositionRosterSlot& slot : plan.slots) {
        // The ordinal names a placement slot and need not match the entry's position in the plan.
        // It is tested before the coordinate lookup so that the caller's own message is thrown;
        // ordinals 0 to 3 pass and 4 is refused.
        if (slot.ordinal >= kOpposingPlacementSlots)
            fail(unavailableSlot);
        entries.push_back(
            oppositionRosterEntry(setup, slot.ordinal, slot.presetId, house, teamName, plan.sourceTag));
    }
    return entries;
}

}  // namespace

qz::battle::LaunchRosterEntry oppositionRosterEntry(const OriginalBattleSetup& setup, std::uint8_t slot,
                                                    const std::string& chassisId,
                                                    std::optional<std::uint8_t> house,
                                                    const std::string& teamName,
                                                    const std::string& sourceTag) {
    const PlacementCoordinate& at = setup.placement.opposing.coordinates.at(slot);
    qz::battle::LaunchRosterEntry entry;
    entry.chassisId = chassisId;
    entry.x = at.worldX;
    entry.y = at.worldY;
    entry.z = at.worldZ;
    entry.heading = at.facing;
    entry.team = qz::battle::kTeamOpposing;
    entry.house = house;
    entry.teamName = teamName;
    entry.sourceTag = sourceTag;
    // The id carries the placement slot, so slot 1 gives "opposing:1", the same id that the battle
    // set-up binds the objective to when there is no dedicated object.
    entry.entityId = "opposing:" + std::to_string(slot);
    return entry;
}

void addContractOpposition(qz::battle::BattleLaunchConfig& config, const OriginalBattleSetup& setup,
                           std::optional<std::uint8_t> house, const std::string& teamName,
                           const OpposingLance& lance) {
    // An opposing roster already present is refused rather than extended, which also stops a
    // second call on the same config once the first has succeeded.
    if (!config.opposingRoster.empty())
        fail("contract opposition cannot be mixed with existing non-player launch states");
    OppositionRoster plan = buildOpposingSpawnPlan(lance, kContractSpawnPlanTag);
    if (!plan.present || plan.slots.empty())
        fail("contract opposition requires a resolved DROSK spawn plan");
    // Limits the number of entries; spawnEntries separately limits which slot each one names,
    // since a short plan can still hold a high ordinal.
    if (plan.slots.size() > kOpposingPlacementSlots)
        fail("contract opposition exceeds available opposing placement slots");
    std::vector<qz::battle::LaunchRosterEntry> entries = spawnEntries(
        plan, setup, house, teamName, "contract opposition references an unavailable placement slot");
    // The caller's lance is const, so the spawned mark goes on a copy, and only that copy enters
    // the config.
    OpposingLance spawned = lance;
    spawned.spawned = true;
    plan.spawned = true;

    // Nothing below throws: the record changes only once every entry is made.
    config.opposingRoster.swap(entries);
    // The swaps leave the config's former values in the locals, which are released on return.
    std::swap(config.campaignSettings.spawnContext, spawned);
    std::swap(config.oppositionRoster, plan);
}

void addFinalOpposition(qz::battle::BattleLaunchConfig& config, const OriginalBattleSetup& setup,
                        std::optional<std::uint8_t> house, const std::string& teamName) {
    OppositionRoster plan = finalOpposingRoster();
    if (setup.missionRow != 16 && setup.missionRow != 12)
        fail("Oskel Varn final opposition requires the proven DROSK mission selector");
    plan.missionSelector = setup.missionRow;
    if (!config.opposingRoster.empty())
        fail("Oskel Varn final opposition cannot be mixed with existing non-player launch states");
    // The fixed roster must fill the four slots exactly, where a contract may bring fewer.
    if (plan.slots.size() != kOpposingPlacementSlots)
        fail("Oskel Varn final opposition does not match the proven opposing placement slots");
    std::vector<qz::battle::LaunchRosterEntry> entries = spawnEntries(
        plan, setup, house, teamName, "Oskel Varn final opposition references an unavailable placement slot");
    plan.spawned = true;

    // Unlike a contract, the final battle leaves the campaign settings' spawn context as it was.
    config.opposingRoster.swap(entries);
    std::swap(config.oppositionRoster, plan);
}
