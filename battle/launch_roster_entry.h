#pragma once
// One walker a launch asks the battle to create: chassis, start pose, side, skills, the state it
// enters with and its ammunition.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/roster_identity.h"
#include "mechs/exact_mech_state.h"

namespace qz::battle {

inline constexpr std::size_t kAmmunitionCounts = 6;

struct LaunchRosterEntry {
    std::string chassisId = "kestrin";
    double x = 43500.0;
    double y = 0.0;
    double z = 23500.0;
    double heading = 0.0;
    std::uint8_t team = kTeamOpposing;
    std::optional<std::uint8_t> house;
    std::string teamName;
    std::string sourceTag = "explicit_launch_roster";
    std::string entityId;  // empty: the runtime names it by its place in the roster
    std::optional<std::uint8_t> originalSlot;
    std::uint8_t gunnery = 1;
    std::uint8_t piloting = 1;
    std::int32_t initialStatus = 0;
    std::uint8_t carriedFlagA = 0;  // keeps the walker active whatever its status
    std::uint8_t carriedFlagB = 0;
    std::vector<std::int32_t> carriedList;  // component ids that enter destroyed
    ExactMechState entryState;
    std::optional<std::array<std::int32_t, kAmmunitionCounts>> ammunition;
    bool operator==(const LaunchRosterEntry&) const = default;
};

// The identity block of an entry as the combatant carries it.
inline RosterIdentity rosterIdentityOf(const LaunchRosterEntry& entry) {
    RosterIdentity identity;
    identity.team = entry.team;
    identity.houseKnown = entry.house.has_value();
    identity.houseIndex = entry.house.value_or(0);
    identity.houseName = entry.teamName;
    identity.sourceTag = entry.sourceTag;
    identity.entityId = entry.entityId;
    identity.originalSlotKnown = entry.originalSlot.has_value();
    identity.originalSlot = entry.originalSlot.value_or(0);
    identity.gunnery = entry.gunnery;
    identity.piloting = entry.piloting;
    return identity;
}

}  // namespace qz::battle
