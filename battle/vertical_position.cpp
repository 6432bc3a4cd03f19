// Terrain height and pitch under the player's walker from the old game's scene catalog.
#include "battle/battle_runtime.h"

namespace qz::battle {

// The scene-catalog query that lifts the walker onto the terrain arrives with the jump and
// terrain-following rules; until then every walker stays at the height it was placed at.
void BattleRuntime::updateVerticalPosition(Combatant&, bool) {}

}  // namespace qz::battle
