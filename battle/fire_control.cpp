// The combat stage of the tick: weapon status, the per-weapon combat with its cooldowns, fire
// requests and group fire, and the simple combat of hit counts.
#include <algorithm>
#include <stdexcept>

#include "battle/battle_runtime.h"
#include "battle/damage_model.h"
#include "battle/status_utilities.h"

namespace qz::battle {

namespace {

constexpr std::uint8_t kHitTorso = 1;

// After a group volley the selection moves on to the next ready member, so that the next pull
// fires something; with none ready it stays.
void advanceGroupSelection(Combatant& c) {
    const auto selected = std::find_if(c.weapons.begin(), c.weapons.end(),
                                       [&](const CombatantWeapon& w) { return w.id == c.selectedWeaponId; });
    if (selected == c.weapons.end() || selected->status == kWeaponReady)
        return;
    const std::size_t from = static_cast<std::size_t>(selected - c.weapons.begin());
    for (std::size_t step = 1; step < c.weapons.size(); ++step) {
        const CombatantWeapon& w = c.weapons[(from + step) % c.weapons.size()];
        if (w.groupMember && w.status == kWeaponReady) {
            c.selectedWeaponId = w.id;
            return;
        }
    }
}

bool isLiveTarget(const Combatant& c) {
    return c.status == kStatusActive && !isDestroyedOrDying(c);
}

double distanceBetween(const Combatant& a, const Point3& b) {
    return horizontalDistance(a.position.x, a.position.z, b.x, b.z);
}

// The player's shot of the simple combat: the nearest live opposing walker in range, the later one
// on equal distances.
Combatant* nearestOpponentInRange(BattleRuntime& runtime, const Combatant& player) {
    Combatant* best = nullptr;
    double bestDistance = 0.0;
    for (Combatant& c : runtime.combatants) {
        if (c.identity.team != kTeamOpposing || !isLiveTarget(c))
            continue;
        const double d = distanceBetween(player, c.position);
        if (d <= runtime.config.fireRange && (best == nullptr || d <= bestDistance)) {
            best = &c;
            bestDistance = d;
        }
    }
    return best;
}

// Hit counts instead of weapons: each walker that may act and has recycled hits its target once.
void runSimpleCombat(BattleRuntime& runtime) {
    const BattleLaunchConfig& config = runtime.config;
    for (Combatant& c : runtime.combatants)
        if (c.cooldownTicks > 0)
            c.cooldownTicks -= 1;
    for (Combatant& p : runtime.combatants) {
        if (runtime.canAct(p) && p.cooldownTicks == 0) {
            auto shoot = [&] {
                p.shotsFired += 1;
                p.cooldownTicks = config.fireCooldownTicks;
            };
            if (!p.isPlayer && p.aiState == kAiStateAttacking && p.aiTargetKind == 1 && p.aiTargetId != 0) {
                Combatant* target = runtime.findCombatant(p.aiTargetId);
                if (target != nullptr && isLiveTarget(*target) &&
                    distanceBetween(p, target->position) <= config.fireRange) {
                    shoot();
                    runtime.applyHitCountDamage(p, *target, kHitTorso);
                }
            } else if (!p.isPlayer && p.aiState == kAiStateAttacking && p.aiTargetKind == 2 &&
                       config.objectiveRuntime != 0) {
                MissionObjective& o = runtime.objective;
                const Point3 at{o.position.x, o.position.y, o.position.z};
                if (o.active && o.maxDamage > 0 && !o.depleted &&
                    distanceBetween(p, at) <= config.fireRange) {
                    shoot();
                    p.applyObjectiveDamage(o, config.hitDamage);
                }
            } else if (p.isPlayer && p.fireRequested) {
                if (Combatant* target = nearestOpponentInRange(runtime, p)) {
                    shoot();
                    runtime.applyHitCountDamage(p, *target, kHitTorso);
                }
            }
        }
        p.fireRequested = false;
    }
}

}  // namespace

void BattleRuntime::refreshWeaponStatus(Combatant& c) {
    constexpr std::uint8_t kArmsGroup = 4;
    bool disabled = true;
    const bool shutDown = c.heat.heatEnabled && c.heat.overheated;
    const bool fatal = c.criticalEffects.valid &&
                       (c.criticalEffects.engineDestroyed || c.criticalEffects.lifeSupportDestroyed);
    if (c.status == kStatusActive && !shutDown && !fatal) {
        disabled = projectedVisualState(c).killed ||
                   (config.simpleCombatValue > 0 &&
                    damageGroupValue(c.damageState, kArmsGroup) >= config.simpleCombatValue);
    }
    std::uint64_t selectedCooldown = 0;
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
            w.cooldownTicks = config.fireCooldownTicks;
        if (!w.usesAmmunition) {
            w.ammunitionAvailable = true;
            w.ammunitionCount = 0;
        } else {
            // Kept on purpose: untracked ammunition never fires, however many shots are loaded.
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
            selectedCooldown = w.cooldownRemaining;
    }
    // Without the per-weapon combat the walker's counter is the simple combat's own recycle time;
    // the weapons never fire there, and copying theirs would let every input command reset it.
    if (config.individualWeapons != 0)
        c.cooldownTicks = selectedCooldown;
}

void BattleRuntime::fireControl() {
    if (config.deterministicCombat == 0)
        return;
    if (config.fireRange < 0.0 || config.hitDamage <= 0 || config.fireCooldownTicks == 0 ||
        config.simpleCombatValue <= 0)
        throw std::runtime_error("battle deterministic combat parameters are invalid");
    if (config.objectiveRuntime != 0 && (objective.maxDamage <= 0 || config.objectiveMaxDamage <= 0))
        throw std::runtime_error("battle deterministic objective parameters are invalid");
    if (config.individualWeapons != 0) {
        updateWeapons();
        return;
    }
    runSimpleCombat(*this);
}

void BattleRuntime::updateWeapons() {
    for (Combatant& c : combatants) {
        c.heat.weaponHeatThisTick = 0;
        for (CombatantWeapon& w : c.weapons)
            if (w.cooldownRemaining > 0)
                w.cooldownRemaining -= 1;
        refreshWeaponStatus(c);
    }
    runStationaryAi();
    executeAiFirePlans();
    updateProjectiles();

    for (Combatant& c : combatants) {
        const bool group = c.isPlayer && c.groupFireMode && c.groupFireRequested;
        const bool single = c.fireRequested;
        c.fireRequested = false;
        c.groupFireRequested = false;
        for (CombatantWeapon& w : c.weapons)
            if ((single && w.id == c.selectedWeaponId) || (group && w.groupMember))
                fireWeapon(c, w);
        refreshWeaponStatus(c);
        if (c.isPlayer && c.groupFireMode) {
            advanceGroupSelection(c);
            refreshWeaponStatus(c);
        }
    }

    std::erase_if(projectiles, [](const Projectile& p) { return !p.active; });
    updateHeat();
}

}  // namespace qz::battle
