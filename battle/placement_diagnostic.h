#pragma once
// What the scenario set-up produced for a launch: which mission briefing it resolved, the placement
// modes of both groups, the player's start, one slot per walker of each side and the dedicated
// objective transform when the scenario has one.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle_geometry.h"

namespace qz::battle {

struct PlacementSlot {
    std::uint8_t valid = 0;
    std::string label;  // "player", "player_allied", "opposing", "objective_diagnostic"
    std::uint64_t index = 0;
    Pose4 pose;
    double cellX = 0.0;
    double cellZ = 0.0;
    std::uint8_t rawValid = 0;  // the slot is usable: its old-game position follows
    std::int32_t rawX = 0;
    std::int32_t rawY = 0;
    bool operator==(const PlacementSlot&) const = default;
};

struct DedicatedTransform {
    std::uint8_t present = 0;
    std::string tag = "drosk_mode4_dedicated_transform";
    std::int32_t side = -1;
    std::int32_t mode = -1;
    std::uint8_t bank = 0;
    std::uint64_t fileOffset = 0;
    std::int32_t recordA = 8;
    std::int32_t recordB = 14;
    Pose4 pose;  // x, y, z, facing
    double cellX = 0.0;
    double cellZ = 0.0;
    bool operator==(const DedicatedTransform&) const = default;
};

struct PlacementDiagnostic {
    std::uint8_t valid = 0;
    std::string sourceTag;
    std::uint64_t scenarioIndex = 0;
    std::uint8_t catalogIdKnown = 0;   // the set-up holds a mission briefing
    std::uint8_t briefingIdKnown = 0;  // and knows its catalog id
    std::uint64_t catalogId = 0;
    std::uint8_t missionNumber = 0;    // mission row + 1 when the catalog id is known
    std::uint64_t missionRow = 0;      // the selector
    std::uint64_t directSelector = 0;  // the selector as taken directly
    std::uint8_t extendedRow = 0;      // the selector was resolved through the catalog
    std::uint8_t directRow = 0;        // the direct selector was used
    std::string selectorKindText;
    std::uint64_t variantByte = 0;
    std::vector<std::string> tileStems;
    std::int32_t playerMode = 0;    // placement mode word of the player's group
    std::int32_t opposingMode = 0;  // and of the opposing group
    std::uint8_t playerBank = 0;
    std::uint8_t opposingBank = 0;
    std::uint64_t objectiveSlotKnown = 0;
    std::uint64_t objectiveSlot = 0;  // opposing slot that carries the objective
    std::string objectiveOwner = "opposing:1";
    Pose4 playerStart;
    std::vector<PlacementSlot> playerSlots;    // 0 the player, 1..3 the lance mates
    std::vector<PlacementSlot> opposingSlots;  // one per opposing walker
    DedicatedTransform dedicatedTransform;
    // The old battle set-up's word that, at 1, keeps the salvage rules from adding any candidate.
    // Nothing fills it yet; the digest does not mix it.
    std::uint32_t setupValue = 0;
    bool operator==(const PlacementDiagnostic&) const = default;
};

}  // namespace qz::battle
