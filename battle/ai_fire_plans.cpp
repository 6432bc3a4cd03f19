// The replacement AI's fire decisions: aim point, weapon, fire solution and friendly fire.
#include "battle/battle_runtime.h"

namespace qz::battle {

// Not built yet: no fire plan pulls a trigger.
void BattleRuntime::executeAiFirePlans() {}

}  // namespace qz::battle
