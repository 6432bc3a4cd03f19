// The old rules' heat model and the effects of damaged critical systems.
#include <algorithm>
#include <cmath>

#include "battle/battle_runtime.h"
#include "battle/heat_state.h"

namespace qz::battle {

namespace {

constexpr std::size_t kCriticalSensors = 2;
// The heat amounts from here to kEngineHeatPerLevel apply per 0.1 s sub-step, not per tick:
// forward thrust adds 200 a second before cooling.
constexpr std::int32_t kHeatRunning = 2;
constexpr std::int32_t kHeatWalking = 1;
constexpr std::int32_t kHeatForwardThrust = 20;
constexpr std::int32_t kHeatLiftThrust = 12;
constexpr std::int32_t kEngineHeatPerLevel = 5;
constexpr std::int32_t kColdTheme = 2;
constexpr std::uint64_t kWarningBlinkBit = 4;

// Takes a 64-bit sum so that adding or subtracting cannot overflow before the limits apply.
std::int32_t clampHeat(std::int64_t heat) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(heat, 0, kHeatMaximum));
}

// Adds heat from one source, counting it in that source's field of the tick.
void addHeat(HeatState& heat, std::int32_t amount, std::int32_t& thisTick, std::uint64_t& stamp,
             std::uint64_t tick) {
    heat.heat = clampHeat(static_cast<std::int64_t>(heat.heat) + amount);
    // Counts the full amount even when the clamp above cut the rise, so the tick's figure can
    // exceed the real change in heat.
    thisTick += amount;
    stamp = tick;
}

// Reads the raw level, capped at 3, so the result runs from 0 to 15.
std::int32_t rawEngineHeat(const DetailedMechState& damage) {
    return static_cast<std::int32_t>(std::min<std::uint8_t>(damage.criticals[kCriticalEngine].level, 3)) *
           kEngineHeatPerLevel;
}

// One 0.1 s step of the heat of one walker.
void heatSubstep(Combatant& c, std::uint64_t tick) {
    HeatState& heat = c.heat;
    heat.heatSubsteps += 1;
    heat.heatSubstepCarry -= 1.0;
    const double top = c.maxForwardSpeed;
    if (!c.airborne && top > 0.0) {
        const double pace = std::fabs(c.speed);
        // With a top speed of 90, a pace above 60 adds 2, one above 30 adds 1, and exactly 30 adds
        // nothing.
        const std::int32_t add =
            pace > 2.0 * top / 3.0 ? kHeatRunning : (pace > top / 3.0 ? kHeatWalking : 0);
        if (add > 0)
            addHeat(heat, add, heat.movementHeatThisTick, heat.movementHeatTick, tick);
    }
    // Walkers in AI flight are left out because updateHeat adds their flight heat once per tick.
    if (c.thrustHold && !c.aiFlight)
        addHeat(heat, c.forwardThrust ? kHeatForwardThrust : kHeatLiftThrust, heat.jumpHeatThisTick,
                heat.jumpHeatTick, tick);
    const std::int32_t engine =
        c.criticalEffects.valid ? c.criticalEffects.engineHeat : rawEngineHeat(c.damageState);
    if (engine > 0)
        addHeat(heat, engine, heat.engineHeatThisTick, heat.engineHeatTick, tick);
    const std::int64_t sinks = c.damageState.criticals[kCriticalHeatSinks].current;
    // Multiplies before the integer division to lose less: 10 sinks remove 13 per sub-step, or 26
    // with the doubled multiplier.
    const std::int64_t dissipation = 4 * sinks * heat.dissipationMultiplier / 3;
    const std::int32_t cooled = clampHeat(static_cast<std::int64_t>(heat.heat) - dissipation);
    // Records the drop that really happened, which is less than the capacity once heat reaches 0.
    heat.dissipatedThisTick += heat.heat - cooled;
    heat.dissipatedTick = tick;
    heat.heat = cooled;
    // Judged after heating and cooling, so heat that rises past the threshold and is cooled back
    // within one sub-step does not count. The change tick moves only when the state flips.
    const bool overheated = heat.heat > kOverheatThreshold;
    if (overheated != heat.overheated) {
        heat.overheated = overheated;
        heat.overheatChangeTick = tick;
    }
}

}  // namespace

// Follows the sub-step count: dark for counts 0 to 3 and lit for 4 to 7 of each eight.
bool overheatWarningLit(const HeatState& heat) {
    return heat.heatEnabled && heat.overheated && (heat.heatSubsteps & kWarningBlinkBit) != 0;
}

void BattleRuntime::updateHeat() {
    const bool coldTheme = terrainLayout.terrainTheme && *terrainLayout.terrainTheme == kColdTheme;
    for (Combatant& c : combatants) {
        HeatState& heat = c.heat;
        if (!heat.heatEnabled)
            continue;
        // The amounts restart each tick, but their tick stamps stay, so they still tell when each
        // source last acted.
        heat.jumpHeatThisTick = 0;
        heat.movementHeatThisTick = 0;
        heat.engineHeatThisTick = 0;
        heat.dissipatedThisTick = 0;
        heat.dissipationMultiplier = coldTheme ? 2 : 1;
        // Keeps heat independent of the tick length: a 0.25 s tick adds 2.5, runs two sub-steps
        // and carries 0.5 over.
        heat.heatSubstepCarry += config.tickSeconds / 0.1;
        while (heat.heatSubstepCarry + 1e-12 >= 1.0)
            heatSubstep(c, tick);
        // The loop's tolerance accepts a carry just under 1, which leaves a tiny negative rest; it
        // is reset so that it cannot build up.
        if (heat.heatSubstepCarry > -1e-9 && heat.heatSubstepCarry < 0.0)
            heat.heatSubstepCarry = 0.0;
        // Added after the sub-steps, so this heat is first cooled, and first counted for
        // overheating, in a later sub-step.
        if (c.aiFlight && c.flightFlagsSum > 0) {
            heat.jumpHeatThisTick = c.flightFlagsSum;
            heat.jumpHeatTick = tick;
            heat.heat = clampHeat(static_cast<std::int64_t>(heat.heat) + c.flightFlagsSum);
        }
    }
}

std::uint8_t criticalSystemLevel(const CriticalSystemState& system) {
    if (!system.functional || system.level >= 3)
        return 3;
    // Reached only by a working system below level 3. Further down, a hit that has not raised the
    // level still counts as level 1.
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
            // Lit for 400 ms, then dark for 400 ms, starting lit at clock 0.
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
    // criticalSystemLevel returns 0 to 3, which keeps this index within the table. Gyros at level
    // 3 give 0.0 and so immobilise the walker below.
    effects.speedFactor = kSpeedFactors[effects.gyrosLevel];
    effects.engineDestroyed = effects.engineLevel == 3;
    effects.lifeSupportDestroyed = effects.lifeSupportLevel == 3;
    effects.immobilised =
        effects.engineDestroyed || effects.speedFactor <= 0.0 || effects.lifeSupportDestroyed;
    // Uses the raw level, not engineLevel: an engine with a hit but level 0 shows effect level 1
    // and adds no heat.
    effects.engineHeat = rawEngineHeat(damage);
    return effects;
}

}  // namespace qz::battle
