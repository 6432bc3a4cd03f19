#pragma once
// The rules of starting a battle from its launch record: which lance entries take part and under
// which names, the driver's step interval, and the rule set the battle's AI runs under.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_launch_config.h"
#include "launch/mission_records.h"

// The commander's entity id while the commander's entry is engaged, or an allied entry's id; plain
// byte-wise equality.
bool hasLaunchRosterName(const qz::battle::BattleLaunchConfig& config, std::string_view name);

// At least one opposing entry is on team 1.
bool hasOpposingRoster(const qz::battle::BattleLaunchConfig& config);

// A lance entry takes part when its crew slot and its walker index are both non-negative and the
// walker is one the campaign owns.
bool isUsableLanceEntry(const LanceEntry& entry, std::size_t ownedMechCount);

struct LaunchParticipants {
    std::vector<MissionParticipant> participants;  // usable entries the launch record names
    std::vector<std::int32_t> lanceMechIndices;    // every usable entry's walker, in lance order
};

// Each usable entry at lance index i is named "player:<i>"; it becomes a participant when the
// launch record has that name on the player's side.
LaunchParticipants launchParticipants(const std::vector<LanceEntry>& lance, std::size_t ownedMechCount,
                                      const qz::battle::BattleLaunchConfig& config);

// The tick length in milliseconds, rounded to the nearest, at least 1.
std::uint32_t stepIntervalMs(double tickSeconds);

// The replacement rules for a scenario mission (present, not extended, not kind 5) with all five
// combat switches and the collision on: behaviour mode 11 with the replacement retreat. Otherwise
// the campaign command policy may give one of the old rules' companion modes. Returns the log line
// (UTF-8 bytes) of the mode chosen, empty when the builder's mode stays.
std::string chooseBehaviourMode(qz::battle::BattleLaunchConfig& config);

inline constexpr const char* kReplacementAiLogLine = "Phase 14 Wiki scenario combat AI enabled";
