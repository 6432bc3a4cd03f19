#pragma once
// How a replacement-AI walker moves once its goal, target and fire plan are fixed: the standoff
// from the target, circling it on the less damaged side, holding at a reached point, a waypoint
// around blocking terrain, and a swerve when it makes no progress. It writes the throttle, turn and
// torso demands the movement and weapon steps of the same tick use; it draws no random numbers.
#include <cstdint>

#include "battle/replacement_ai_state.h"

namespace qz::battle {

class BattleRuntime;
struct Combatant;

// What the scenario AI decided for one walker this tick.
struct ReplacementDecision {
    std::uint8_t role = 0;
    bool attacker = false;
    bool defender = false;
    bool guard = false;
    bool assaulter = false;
    bool retriever = false;
    bool escaper = false;
    bool pursuer = false;
    bool retreating = false;
    bool handled = false;  // a command-map order made the decision
    bool pointOrder = false;
    bool objectiveTarget = false;
    Combatant* target = nullptr;
    std::uint8_t planKind = 0;
    double arrivalRadius = 100.0;
};

// Starts the progress, evasion and path bookkeeping over; a new role, anchor or goal also drops
// the arrival at the goal.
void resetReplacementMovement(ReplacementAiState& state, std::uint64_t tick, bool goalChanged);

// One update of the walker's demands. Throws what the torso twist throws.
void steerReplacementWalker(BattleRuntime& runtime, Combatant& walker, const ReplacementDecision& decision);

}  // namespace qz::battle
