#pragma once
// The read-out of a running battle into its snapshot.
#include "battle/battle_snapshot.h"
#include "battle/combatant.h"
#include "mechs/visual_damage.h"

namespace qz::battle {

class BattleRuntime;

CombatantSnapshot buildCombatantSnapshot(const BattleRuntime& runtime, const Combatant& combatant);
// The cockpit eye of a walker; all zero and invalid without one.
EyePose eyePose(const BattleRuntime& runtime, const Combatant* combatant);
CatalogComponentProjection projectCatalogComponents(const BattleRuntime& runtime, const Combatant& combatant,
                                                    const mech3d::MechVisualDamageState& visual);

}  // namespace qz::battle
