// Weapon status of a walker, recomputed whenever its damage, heat or ammunition may have changed.
#include "battle/battle_runtime.h"
#include "battle/damage_model.h"
#include "battle/status_utilities.h"

namespace qz::battle {

void BattleRuntime::refreshWeaponStatus(Combatant& c) {
    constexpr std::uint8_t kArmsGroup = 4;
    bool disabled = true;
    const bool shutDown = c.heat.heatEnabled && c.heat.overheated;
    const bool fatal = c.criticalEffects.valid &&
                       (c.criticalEffects.engineDestroyed || c.criticalEffects.lifeSupportDestroyed);
    if (c.status == kStatusActive && !shutDown && !fatal) {
        disabled =
            projectedVisualState(c).killed ||
            (config.hitsToDestroy > 0 && damageGroupValue(c.damageState, kArmsGroup) >= config.hitsToDestroy);
    }
    c.cooldownTicks = 0;
    for (CombatantWeapon& w : c.weapons) {
        w.selected = w.id == c.selectedWeaponId;
        if (!w.hasLongRange)
            w.maxRange = config.fireRange;
        // A slot beyond the damage state keeps its previous level and flag.
        if (w.slot < c.damageState.weapons.size()) {
            w.damageLevel = c.damageState.weapons[w.slot].level;
            w.functional = c.damageState.weapons[w.slot].functional;
        }
        if (!w.hasCooldown)
            w.cooldownTicks = config.defaultCooldownTicks;
        if (!w.usesAmmunition) {
            w.ammunitionAvailable = true;
            w.ammunitionCount = 0;
        } else {
            w.ammunitionAvailable = c.ammunitionTracked;
            if (w.ammunitionKind >= 0 && static_cast<std::size_t>(w.ammunitionKind) < c.ammunition.size())
                w.ammunitionCount = c.ammunition[static_cast<std::size_t>(w.ammunitionKind)];
        }
        if (disabled) {
            w.status = kWeaponDisabled;
        } else if (!w.functional) {
            w.status = kWeaponDestroyed;
        } else if (w.cooldownRemaining > 0) {
            w.status = kWeaponRecycling;
        } else if (!w.usesAmmunition || (w.ammunitionAvailable && w.ammunitionCount > 0)) {
            w.status = kWeaponReady;
        } else {
            w.status = kWeaponNoAmmunition;
        }
        if (w.selected)
            c.cooldownTicks = w.cooldownRemaining;
    }
}

}  // namespace qz::battle
