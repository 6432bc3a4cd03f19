#pragma once
// The old rules' strength summary of a live object: the armour, structure and weapon damage it
// still has, whether it can fight, and where it stands against the field's edges. Pure; nothing
// throws.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/combatant_weapon.h"
#include "mechs/exact_mech_state.h"

namespace qz::battle {

struct LiveObjectWeaponInput {
    bool present = false;
    std::int16_t damage = 0;
};

struct LiveObjectStatusInput {
    std::uint8_t slot = 0;
    bool present = false;
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::int16_t lifeSupportLevel = 0;
    std::int16_t sensorsLevel = 0;
    std::int16_t engineLevel = 0;
    std::int16_t gyroLevel = 0;
    std::int16_t criticalAlarm = 0;
    std::int16_t leftLegActuatorWorks = 1;
    std::int16_t rightLegActuatorWorks = 1;
    std::int16_t legsRequired = 0;
    std::array<std::int16_t, 9> armour{};
    std::array<std::int16_t, 8> internal{};
    std::array<LiveObjectWeaponInput, 10> weapons{};
};

inline constexpr std::uint8_t kEdgeInside = 4;

struct LiveObjectStatus {
    bool valid = false;
    bool reported = true;
    bool accepted = false;
    std::uint8_t slot = 0;
    bool present = false;
    bool armourCounted = false;
    bool weaponsCounted = false;
    std::int16_t armourSum = 0;
    std::int16_t internalSum = 0;
    std::int16_t weaponSum = 0;
    std::uint8_t weaponCount = 0;
    std::int16_t total = 0;
    bool operational = false;
    bool notOperational = false;
    std::int16_t score = 0;
    bool positionKnown = false;
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::uint8_t edge = kEdgeInside;  // 0 +z, 1 -z, 2 -x, 3 +x, 4 inside
    bool inside = true;
    bool outsideFlag = false;
    bool outside = false;
    bool outsideFlagB = false;
    bool outsideFlagC = false;
    std::int16_t finalScore = 0;
    bool operator==(const LiveObjectStatus&) const = default;
};

LiveObjectStatus liveObjectStatusFromSummary(const LiveObjectStatusInput& in);

// The summary of a walker from its damage state and weapon list; the rejected record when the
// state's records are not in order or a weapon is listed twice, unknown, without a known damage or
// not installed on the chassis.
LiveObjectStatus originalLiveObjectStatus(std::uint8_t slot, std::int32_t x, std::int32_t z,
                                          std::int16_t legsRequired, const DetailedMechState& state,
                                          const std::vector<CombatantWeapon>& weapons);

}  // namespace qz::battle
