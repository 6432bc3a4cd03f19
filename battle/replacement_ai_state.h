#pragma once
// The replacement AI's record of a walker: its role and goal, the fire plan, the movement
// bookkeeping, strafing, the goal hold, the retaliation memory and the retreat.
#include <cstdint>

#include "battle/battle_geometry.h"

namespace qz::battle {

struct ReplacementAiState {
    bool aiActive = false;
    std::uint8_t aiRole = 0;
    std::uint64_t aiDecisionCount = 0;
    std::uint64_t aiLastUpdateTick = 0;
    std::uint8_t teamRank = 0;
    std::uint8_t teamSize = 0;
    Pose4 anchor;
    Pose4 goal;
    // The fire plan.
    std::uint8_t planKind = 0;  // 0 none, 1 a walker, 2 the objective
    std::int32_t planTargetId = 0;
    std::int32_t plannedWeaponId = 0;
    double engageDistance = 0.0;
    // Movement.
    std::uint8_t aiPhase = 0;
    std::uint8_t stuckCount = 0;
    std::uint8_t evadeTicks = 0;
    std::uint8_t evadeCount = 0;
    double bestDistance = 0.0;
    Pose4 waypoint;
    bool pathActive = false;
    std::uint32_t pathCount = 0;
    std::uint32_t pathFailures = 0;
    std::uint64_t nextPathTick = 0;
    bool collided = false;
    // The fire solution.
    bool planBlockedByFriendly = false;
    bool planLineBlocked = false;
    bool planInArc = false;
    double planBearingError = 0.0;
    std::uint64_t planNextFireTick = 0;
    std::uint64_t targetHoldUntil = 0;
    std::uint64_t nextTorsoStepTick = 0;
    bool opportunityTarget = false;
    bool turnToTarget = false;
    bool strafing = false;
    std::int8_t strafeSide = 0;
    std::uint64_t nextStrafeSideCheck = 0;
    Pose4 strafePoint;
    bool atGoal = false;
    std::uint64_t atGoalTick = 0;
    bool guardReleased = false;
    std::int32_t retaliationTargetId = 0;
    std::uint64_t retaliationUntilTick = 0;
    bool retreating = false;
    std::int32_t retreatThreatId = 0;
    Pose4 retreatPoint;
    bool operator==(const ReplacementAiState&) const = default;
};

}  // namespace qz::battle
