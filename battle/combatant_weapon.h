#pragma once
// One weapon of a combatant, built from a mount of its chassis's factory loadout; its status is
// recomputed from the damage state whenever something may have changed it.
#include <array>
#include <cstdint>
#include <string>

namespace qz::battle {

inline constexpr std::uint8_t kWeaponReady = 0;
inline constexpr std::uint8_t kWeaponRecycling = 1;
inline constexpr std::uint8_t kWeaponNoAmmunition = 2;
inline constexpr std::uint8_t kWeaponDestroyed = 3;
inline constexpr std::uint8_t kWeaponDisabled = 4;

inline constexpr double kRangeStepUnits = 480.0;

struct CombatantWeapon {
    std::int32_t id = 0;    // mount slot + 1
    std::uint8_t slot = 0;  // also the weapon slot of the damage state
    std::string weaponId;
    std::string label;
    std::string location;
    std::uint8_t rangeClass = 0;
    std::uint8_t damageLevel = 0;
    bool functional = true;
    bool usesAmmunition = false;
    std::int8_t ammunitionKind = -1;
    bool ammunitionAvailable = false;
    std::int32_t ammunitionCount = 0;
    std::uint64_t cooldownRemaining = 0;  // ticks
    std::uint64_t cooldownTicks = 0;
    std::uint16_t cooldownTenths = 0;
    bool hasCooldown = false;
    bool cooldownFlagB = false;
    std::uint16_t damage = 0;
    bool hasDamage = false;
    std::uint16_t heat = 0;
    bool hasHeat = true;
    std::uint16_t criticalSlots = 0;
    bool hasCriticalSlots = false;
    std::uint16_t minimumRange = 0;
    std::uint16_t shortRange = 0;
    std::uint16_t mediumRange = 0;
    std::uint16_t longRange = 0;
    bool hasLongRange = false;
    double maxRange = 0.0;  // world units
    bool hasProjectile = false;
    std::int8_t projectileKind = -1;
    std::array<std::uint16_t, 4> projectileValues{};  // speed, lifetime, damage code, profile record
    bool projectileEnabled = false;
    std::uint8_t status = kWeaponReady;
    bool selected = false;
    bool groupMember = false;
    std::uint64_t shotsFired = 0;
    bool operator==(const CombatantWeapon&) const = default;
};

}  // namespace qz::battle
