// The old rules' companion and opposing pipelines.
#include "battle/battle_runtime.h"

namespace qz::battle {

// Not built yet: the walkers of these modes stand where they were placed.
void runOriginalCompanionAi(BattleRuntime&) {}

}  // namespace qz::battle
