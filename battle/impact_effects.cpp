// The short-lived marks that this tick's hits leave for the view: beam and machine-gun hits on a
// walker or the objective, shells striking the terrain, and missiles shot down in flight.
#include <algorithm>
#include <string_view>

#include "battle/battle_runtime.h"

namespace qz::battle {

namespace {

constexpr std::uint8_t kEffectTerrain = 2;
constexpr std::uint8_t kEffectMachineGun = 1;

// Compares exact weapon ids and is asked for direct deliveries alone; a direct hit by another
// weapon leaves no mark.
bool marksDirectHit(std::string_view weaponId) {
    return weaponId == "small_laser" || weaponId == "medium_laser" || weaponId == "large_laser" ||
           weaponId == "qor" || weaponId == "machine_gun";
}

// Outcome, target kind and delivery must agree. A hit counts on a walker or objective, whether
// direct or by projectile; misses and other outcomes are refused.
bool qualifies(const FireEvent& e) {
    if (e.outcome == kOutcomeHit)
        return (e.targetKind == 1 || e.targetKind == 2) &&
               (e.delivery == kDeliveryDirect || e.delivery == kDeliveryProjectileHit);
    if (e.outcome == kOutcomeTerrain)
        return e.targetKind == kTargetTerrain && e.delivery == kDeliveryTerrain;
    if (e.outcome == kOutcomeProjectileDestroyed)
        return e.targetKind == kTargetProjectile && e.delivery == kDeliveryShotDown;
    return false;
}

}  // namespace

void BattleRuntime::recordImpactEffects() {
    for (const FireEvent& e : fireEvents) {
        // The tick test marks an event on its arrival tick, so events still listed from earlier
        // ticks add nothing.
        if (!e.valid || !e.hit || e.deliveryTick != tick || !qualifies(e))
            continue;
        // Stays null when the shooter or its weapon is not found. A direct hit is then dropped,
        // while projectile, terrain and shot-down events still leave a mark.
        const CombatantWeapon* weapon = nullptr;
        if (const Combatant* shooter = findCombatant(static_cast<std::int32_t>(e.shooterId))) {
            const auto found = std::find_if(
                shooter->weapons.begin(), shooter->weapons.end(),
                [&](const CombatantWeapon& w) { return w.id == static_cast<std::int32_t>(e.weaponId); });
            if (found != shooter->weapons.end())
                weapon = &*found;
        }
        if (e.delivery == kDeliveryDirect && (weapon == nullptr || !marksDirectHit(weapon->weaponId)))
            continue;
        // Makes a repeated pass harmless: an event whose mark is already listed gets no second
        // one.
        if (std::any_of(impactEffects.begin(), impactEffects.end(),
                        [&](const ImpactEffect& effect) { return effect.eventId == e.eventId; }))
            continue;
        ImpactEffect effect;
        effect.valid = true;
        effect.eventId = e.eventId;
        effect.tick = e.deliveryTick;
        effect.shooterId = e.shooterId;
        effect.weaponId = e.weaponId;
        effect.targetKind = e.targetKind;
        effect.targetId = e.targetId;
        // For a shot-down projectile the mark belongs to the one destroyed, which the event stores
        // as its target.
        effect.projectileId = e.delivery == kDeliveryShotDown ? e.targetProjectileId : e.projectileId;
        effect.delivery = e.delivery;
        // Terrain is tested first, so a machine-gun shot into the ground gets kind 2, not 1.
        if (e.outcome == kOutcomeTerrain)
            effect.kind = kEffectTerrain;
        else if (weapon != nullptr && weapon->weaponId == "machine_gun")
            effect.kind = kEffectMachineGun;
        effect.point = e.impactPoint;
        impactEffects.push_back(effect);
    }
}

}  // namespace qz::battle
