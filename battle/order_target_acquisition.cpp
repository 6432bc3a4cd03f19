// The target and status that a command-map order gives a companion under the replacement AI.
#include "battle/battle_runtime.h"

namespace qz::battle {

// Not built yet: an order makes no target decision.
bool BattleRuntime::acquireAiTarget(Combatant&, Combatant*& target, bool& objectiveTarget) {
    target = nullptr;
    objectiveTarget = false;
    return false;
}

}  // namespace qz::battle
