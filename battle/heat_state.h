#pragma once
// The two per-walker limits that damage and activity put on a walker: the old rules' heat, and the
// effects of damaged sensors, gyros, engine and life support.
#include <array>
#include <cstdint>

#include "mechs/exact_mech_state.h"

namespace qz::battle {

inline constexpr std::int32_t kHeatMaximum = 2400;
inline constexpr std::int32_t kOverheatThreshold = 1600;

struct HeatState {
    bool heatEnabled = false;
    std::int32_t heat = 0;  // 0..2400
    double heatSubstepCarry = 0.0;
    std::uint64_t heatSubsteps = 0;
    bool overheated = false;  // heat above 1600
    std::uint64_t overheatChangeTick = 0;
    std::int32_t weaponHeatThisTick = 0;
    std::int32_t jumpHeatThisTick = 0;
    std::uint64_t jumpHeatTick = 0;
    std::int32_t movementHeatThisTick = 0;
    std::uint64_t movementHeatTick = 0;
    std::int32_t engineHeatThisTick = 0;
    std::uint64_t engineHeatTick = 0;
    std::int32_t dissipatedThisTick = 0;
    std::uint64_t dissipatedTick = 0;
    std::uint8_t dissipationMultiplier = 1;
    // Fixed at creation and carried unchanged.
    std::array<std::uint8_t, 13> fixedFlags = {0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0};
    bool operator==(const HeatState&) const = default;
};

struct CriticalSystemEffects {
    bool valid = false;
    std::uint8_t sensorsLevel = 0;  // 0..3, rising as the system worsens
    std::uint8_t gyrosLevel = 0;
    std::uint8_t engineLevel = 0;
    std::uint8_t lifeSupportLevel = 0;
    bool displayVisibleA = true;  // the cockpit display is drawn this moment
    bool displayVisibleB = true;
    bool sensorsWorkingA = true;
    bool sensorsWorkingB = true;
    double speedFactor = 1.0;
    bool immobilised = false;
    bool engineDestroyed = false;
    bool lifeSupportDestroyed = false;
    std::int32_t engineHeat = 0;  // heat a damaged engine adds per sub-step
    std::uint16_t fixedWord = 0;
    std::uint8_t fixedByte = 1;
    bool operator==(const CriticalSystemEffects&) const = default;
};

// The last rise of a critical system's level.
struct WorseningRecord {
    bool worsening = false;
    std::uint64_t countCopy = 0;
    std::uint64_t lastWorseningTick = 0;
    std::uint8_t systemIndex = 0;
    std::uint8_t oldLevel = 0;
    std::uint8_t newLevel = 0;
    bool operator==(const WorseningRecord&) const = default;
};

// The effects of a damage state at a battle clock; invalid when the switch is off or the state is.
CriticalSystemEffects criticalSystemEffects(const DetailedMechState& damage, std::uint64_t clockMs,
                                            bool criticalEffects);

// The overheat lamp: lit while overheated, blinking with a period of eight heat steps (0.8 s).
bool overheatWarningLit(const HeatState& heat);

// The level of critical system 0..3 (engine, gyros, sensors, life support) for the effects.
std::uint8_t criticalSystemLevel(const CriticalSystemState& system);

}  // namespace qz::battle
