// The fixed tick of the battle and its critical-system stage.
#include <array>

#include "battle/battle_runtime.h"
#include "battle/damage_model.h"

namespace qz::battle {

namespace {

constexpr std::size_t kInternalRightLeg = 2;
constexpr std::size_t kInternalLeftLeg = 3;

std::array<std::uint8_t, 4> systemLevels(const CriticalSystemEffects& effects) {
    return {effects.sensorsLevel, effects.gyrosLevel, effects.engineLevel, effects.lifeSupportLevel};
}

}  // namespace

// The stages of the tick arrive with the movement, combat and AI rules; until then a step
// leaves the battle as it is.
void BattleRuntime::step() {}

void BattleRuntime::updateCriticalSystemStates() {
    for (Combatant& c : combatants) {
        const CriticalSystemEffects effects =
            criticalSystemEffects(c.damageState, clockMs, config.criticalEffects != 0);
        if (effects.valid && c.criticalEffects.valid) {
            const std::array<std::uint8_t, 4> before = systemLevels(c.criticalEffects);
            const std::array<std::uint8_t, 4> after = systemLevels(effects);
            for (std::size_t i = 0; i < before.size(); ++i) {
                if (after[i] <= before[i])
                    continue;
                ++c.worseningCount;
                c.worsening.worsening = true;
                c.worsening.countCopy = c.worseningCount;
                c.worsening.lastWorseningTick = tick;
                c.worsening.systemIndex = static_cast<std::uint8_t>(i);
                c.worsening.oldLevel = before[i];
                c.worsening.newLevel = after[i];
            }
        }
        c.criticalEffects = effects;
        if (effects.valid && effects.lifeSupportDestroyed)
            c.status = kStatusDestroyed;
        markDestroyed(c);

        const bool legLost = c.damageState.valid && (c.damageState.internal[kInternalLeftLeg].current == 0 ||
                                                     c.damageState.internal[kInternalRightLeg].current == 0);
        if (legLost || c.posture.state != kPostureStanding || c.status == kStatusDestroyed ||
            (c.heat.heatEnabled && c.heat.overheated) || (effects.valid && effects.immobilised)) {
            c.throttle = 0.0;
            c.turn = 0.0;
            c.targetSpeed = 0.0;
            c.speed = 0.0;
            c.thrusting = false;
            c.thrustHold = false;
            c.forwardThrust = false;
            c.jumpImpulseLeft = 0.0;
        }
        if (effects.valid) {
            if (c.isPlayer && effects.sensorsLevel == 3) {
                targetScan.mode = 0;
                targetScan.targetId = 0;
                targetScan.distance = 0.0;
            }
            refreshWeaponStatus(c);
        } else if (c.heat.heatEnabled) {
            refreshWeaponStatus(c);
        }
    }
}

}  // namespace qz::battle
