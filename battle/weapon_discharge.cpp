// One trigger pull of one weapon: costs, target, hit or miss, and the delivery of the shot.
#include "battle/battle_runtime.h"

namespace qz::battle {

// The discharge itself is not built yet: a pulled trigger leaves the weapon and the battle as they
// are.
void BattleRuntime::fireWeapon(Combatant&, CombatantWeapon&) {}

}  // namespace qz::battle
