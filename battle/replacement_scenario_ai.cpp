// The replacement scenario AI: roles, goals, targets and fire plans for each kind of scenario.
#include "battle/battle_runtime.h"

namespace qz::battle {

// Not built yet: the walkers of this mode keep whatever plan they were given.
void runReplacementScenarioAi(BattleRuntime&) {}

}  // namespace qz::battle
