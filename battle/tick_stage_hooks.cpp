// The stages of the tick that belong to rules still to come. The step calls each at its fixed
// place; until those rules arrive a stage leaves the battle as it is, so the order of every later
// draw and hit is already settled.
#include "battle/battle_runtime.h"

namespace qz::battle {

void BattleRuntime::checkSprintEscape() {}

}  // namespace qz::battle
