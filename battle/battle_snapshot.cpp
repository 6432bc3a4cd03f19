/*
 * Scans the combatants in order; the pointer returned aims into that vector and dies with it.
 */
#include "battle/battle_snapshot.h"

namespace qz::battle {

const CombatantSnapshot* BattleSnapshot::findPlayerCombatant() const {
    for (const CombatantSnapshot& combatant : combatants)
        if (combatant.isPlayer)
            return &combatant;
    return nullptr;
}

}  // namespace qz::battle
