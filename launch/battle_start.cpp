/*
 * Settles who takes part in a battle and which rules its AI follows. launchParticipants filters
 * the lance with isUsableLanceEntry and matches the names through hasLaunchRosterName;
 * chooseBehaviourMode writes its choice into the launch record and returns the line to log.
 * Nothing is remembered between calls.
 */
#include "launch/battle_start.h"

#include <algorithm>
#include <cmath>

#include "battle/campaign_command_policy.h"

using qz::battle::BattleLaunchConfig;

bool hasLaunchRosterName(const BattleLaunchConfig& config, std::string_view name) {
    if (config.commanderEntry && name == config.playerEntityId)
        return true;
    return std::any_of(config.alliedRoster.begin(), config.alliedRoster.end(),
                       [name](const qz::battle::LaunchRosterEntry& entry) { return entry.entityId == name; });
}

bool hasOpposingRoster(const BattleLaunchConfig& config) {
    return std::any_of(config.opposingRoster.begin(), config.opposingRoster.end(),
                       [](const qz::battle::LaunchRosterEntry& entry) { return entry.team == 1; });
}

bool isUsableLanceEntry(const LanceEntry& entry, std::size_t ownedMechCount) {
    return entry.crewSlot >= 0 && entry.mechIndex >= 0 &&
           static_cast<std::size_t>(entry.mechIndex) < ownedMechCount;
}

LaunchParticipants launchParticipants(const std::vector<LanceEntry>& lance, std::size_t ownedMechCount,
                                      const BattleLaunchConfig& config) {
    LaunchParticipants result;
    for (std::size_t i = 0; i < lance.size(); ++i) {
        const LanceEntry& entry = lance[i];
        if (!isUsableLanceEntry(entry, ownedMechCount))
            continue;
        // The number is the place in the whole lance, skipped entries included: if entry 0 is
        // unusable, entry 1 is still "player:1".
        std::string name = "player:" + std::to_string(i);
        if (hasLaunchRosterName(config, name))
            result.participants.push_back(
                MissionParticipant{std::move(name), entry.mechIndex, entry.crewSlot});
        // Added even when the launch record lacks the name, so this list can be longer than the
        // participants and must not be paired with them by index.
        result.lanceMechIndices.push_back(entry.mechIndex);
    }
    return result;
}

std::uint32_t stepIntervalMs(double tickSeconds) {
    const double ms = tickSeconds * 1000.0;
    // A tick that is no positive finite length is refused by the runtime before this is asked.
    if (!std::isfinite(ms) || ms < 1.0)
        return 1;
    // Held at the 32-bit maximum, since the cast below would wrap a larger value. In range, 0.0166
    // s is 16.6 ms and becomes 17.
    if (ms >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(std::llround(ms));
}

std::string chooseBehaviourMode(BattleLaunchConfig& config) {
    const auto& mission = config.missionParameters;
    const bool scenarioMission = mission.valid && mission.extended == 0 && mission.kind != 5;
    const bool combatRules = config.deterministicCombat != 0 && config.individualWeapons != 0 &&
                             config.featureSwitch3 != 0 && config.originalHeat != 0 &&
                             config.criticalEffects != 0;
    // This case returns before the policy is asked, so the replacement rules take precedence over
    // it.
    if (scenarioMission && combatRules && config.collisionReady != 0) {
        config.behaviourMode = qz::battle::kBehaviourReplacement;
        config.replacementRetreat = 1;
        return kReplacementAiLogLine;
    }
    const qz::battle::CampaignCommandPolicy policy = qz::battle::campaignCommandPolicy(config);
    // The record has not been touched on this path, so the mode it came with remains.
    if (!policy.applied)
        return {};
    config.behaviourMode = policy.mode;
    return std::string(qz::battle::kPolicyAppliedLogPrefix) + policy.tag;
}
