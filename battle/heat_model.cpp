#include <algorithm>

#include "battle/heat_state.h"

namespace qz::battle {

namespace {

constexpr std::size_t kCriticalSensors = 2;

}  // namespace

std::uint8_t criticalSystemLevel(const CriticalSystemState& system) {
    if (!system.functional || system.level >= 3)
        return 3;
    if (system.level == 2)
        return 2;
    if (system.level == 1 || system.hits > 0)
        return 1;
    return 0;
}

CriticalSystemEffects criticalSystemEffects(const DetailedMechState& damage, std::uint64_t clockMs,
                                            bool criticalEffects) {
    CriticalSystemEffects effects;
    if (!criticalEffects || !damage.valid)
        return effects;
    effects.valid = true;
    effects.sensorsLevel = criticalSystemLevel(damage.criticals[kCriticalSensors]);
    effects.gyrosLevel = criticalSystemLevel(damage.criticals[kCriticalGyros]);
    effects.engineLevel = criticalSystemLevel(damage.criticals[kCriticalEngine]);
    effects.lifeSupportLevel = criticalSystemLevel(damage.criticals[kCriticalLifeSupport]);

    switch (effects.sensorsLevel) {
        case 1:
            effects.displayVisibleA = (clockMs / 100) % 40 < 37;
            break;  // dark 300 ms in every 4 s
        case 2:
            effects.displayVisibleA = (clockMs / 400) % 2 == 0;
            break;
        case 3:
            effects.displayVisibleA = false;
            break;
        default:
            break;
    }
    effects.displayVisibleB = effects.displayVisibleA;
    effects.sensorsWorkingA = effects.sensorsLevel != 3;
    effects.sensorsWorkingB = effects.sensorsWorkingA;

    static constexpr double kSpeedFactors[4] = {1.0, 0.75, 0.5, 0.0};
    effects.speedFactor = kSpeedFactors[effects.gyrosLevel];
    effects.engineDestroyed = effects.engineLevel == 3;
    effects.lifeSupportDestroyed = effects.lifeSupportLevel == 3;
    effects.immobilised =
        effects.engineDestroyed || effects.speedFactor <= 0.0 || effects.lifeSupportDestroyed;
    effects.engineHeat =
        static_cast<std::int32_t>(std::min<std::uint8_t>(damage.criticals[kCriticalEngine].level, 3)) * 5;
    return effects;
}

}  // namespace qz::battle
