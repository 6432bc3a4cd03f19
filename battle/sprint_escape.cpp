// The sprint scenario's loss: an opponent on its escape run reaches its destination.
#include <algorithm>

#include "battle/battle_runtime.h"

namespace qz::battle {

namespace {

constexpr std::uint8_t kRoleSprint = 6;
constexpr double kEscapeArrival = 125.0;

}  // namespace

void BattleRuntime::checkSprintEscape() {
    const MissionLaunchParameters& mission = config.missionParameters;
    if (!mission.valid || mission.extended != 0 || mission.kind != kMissionSprint)
        return;
    for (const Combatant& c : combatants) {
        const ReplacementAiState& ai = c.replacementAi;
        // The escape run is the sprint role of an opposing walker, its destination its goal.
        if (c.identity.team != kTeamOpposing || c.status != kStatusActive || isDestroyedOrDying(c) ||
            !ai.aiActive || ai.aiRole != kRoleSprint)
            continue;
        const bool arrived = horizontalDistance(c.position.x, c.position.z, ai.goal.x, ai.goal.z) <=
                             std::max(c.collisionRadius, kEscapeArrival);
        if (!c.clampedThisTick && !arrived)
            continue;
        BattleOutcome loss;
        loss.valid = true;
        loss.result = kResultDefeat;
        loss.reason = "sprint_opponent_escaped";
        loss.code = 1;
        loss.tick = tick + 1;
        loss.elapsedMs = clockMs + tickMilliseconds();
        loss.entityId = c.id;
        beginMissionEnding(loss, false);
        return;
    }
}

}  // namespace qz::battle
