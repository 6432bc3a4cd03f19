// The projectiles in flight: their motion, homing, hits and expiry.
#include "battle/battle_runtime.h"

namespace qz::battle {

// Nothing launches a projectile yet, so the pool stays as it is.
void BattleRuntime::updateProjectiles() {}

}  // namespace qz::battle
