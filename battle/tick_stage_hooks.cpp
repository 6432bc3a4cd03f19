// The stages of the tick that belong to the movement, combat and AI rules. The step calls each at
// its fixed place; until those rules arrive a stage leaves the battle as it is, so the order of
// every later draw and hit is already settled.
#include "battle/battle_runtime.h"

namespace qz::battle {

// Falls from lost legs and the opposition's stand-up rolls.
void BattleRuntime::rollStatuses() {}

// The AI of every walker that is not the player's.
void BattleRuntime::dispatchAi() {}

// Posture, jump, speed, heading and position of one walker; the player's walker then checks the
// battlefield edges.
void BattleRuntime::moveCombatant(Combatant& combatant) {
    if (combatant.id == playerId)
        evaluateBoundaryExit();
}

void BattleRuntime::resolveCollisions(const std::vector<Pose4>&) {}

void BattleRuntime::fireControl() {}

void BattleRuntime::recordImpactEffects() {}

// The player's next target in the scanner's order.
void BattleRuntime::cycleTarget() {}

// The player's stand-up attempt with its roll.
void BattleRuntime::standUp(Combatant&) {}

void BattleRuntime::checkSprintEscape() {}

}  // namespace qz::battle
