// The old rules' stand-and-shoot AI of the opposing walkers.
#include "battle/battle_runtime.h"

namespace qz::battle {

// Not built yet: the opposing walkers of this mode neither aim nor shoot.
void BattleRuntime::runStationaryAi() {}

}  // namespace qz::battle
