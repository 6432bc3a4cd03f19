#pragma once
// A walker's damage at two grains: the coarse summary that maps one to one onto the save's walker
// record, and optionally the detailed record of the battle's damage model that the companion file
// keeps beside the save. Campaign walkers carry it; battles take it in and give it back.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One byte: 0 FUNCTIONAL, 1 LIGHT DAMAGE, 2 HEAVY DAMAGE, 3 NONFUNCTIONAL; readers clamp larger
// values to 3.
using DamageLevel = std::uint8_t;
inline constexpr DamageLevel kDamageFunctional = 0;
inline constexpr DamageLevel kDamageLight = 1;
inline constexpr DamageLevel kDamageHeavy = 2;
inline constexpr DamageLevel kDamageNonfunctional = 3;

inline constexpr std::size_t kArmorSectionCount = 9;
inline constexpr std::size_t kInternalSectionCount = 8;
inline constexpr std::size_t kCriticalSystemCount = 10;
inline constexpr std::size_t kWeaponSlotCount = 10;

// Internal sections: 0 right arm, 1 left arm, 2 right leg, 3 left leg, 4 head, 5 centre torso,
// 6 right torso, 7 left torso. Front and rear centre torso share one.
inline constexpr std::array<std::size_t, kArmorSectionCount> kInternalOfArmorSection = {0, 1, 2, 3, 4,
                                                                                        5, 5, 6, 7};

// Critical systems: 0 engine, 1 gyros, 2 sensors, 3 life support, 4 heat sinks, 5..8 left-arm,
// right-arm, left-leg, right-leg actuators, 9 jump jets.
inline constexpr std::size_t kCriticalEngine = 0;
inline constexpr std::size_t kCriticalGyros = 1;
inline constexpr std::size_t kCriticalLifeSupport = 3;
inline constexpr std::size_t kCriticalHeatSinks = 4;
inline constexpr std::size_t kCriticalJumpJets = 9;

struct ArmorSectionState {
    std::uint8_t id = 0;
    DamageLevel level = 0;
    std::uint16_t maximum = 0;
    std::uint16_t current = 0;
    std::int32_t damageTaken = 0;
    bool operator==(const ArmorSectionState&) const = default;
};

struct InternalSectionState {
    std::uint8_t id = 0;
    std::uint16_t maximum = 0;
    std::uint16_t current = 0;
    std::int32_t damageTaken = 0;
    bool operator==(const InternalSectionState&) const = default;
};

struct CriticalSystemState {
    std::uint8_t id = 0;
    DamageLevel level = 0;
    bool functional = true;
    std::uint8_t current = 1;
    std::uint8_t maximum = 1;
    std::int32_t hits = 0;
    bool operator==(const CriticalSystemState&) const = default;
};

struct WeaponDamageState {
    std::uint8_t slot = 0;
    DamageLevel level = 0;
    bool functional = true;
    std::int32_t hits = 0;
    bool operator==(const WeaponDamageState&) const = default;
};

struct DetailedMechState {
    bool valid = false;
    std::string modelTag;
    std::array<ArmorSectionState, kArmorSectionCount> armor{};
    std::array<InternalSectionState, kInternalSectionCount> internal{};
    std::array<CriticalSystemState, kCriticalSystemCount> criticals{};
    std::array<WeaponDamageState, kWeaponSlotCount> weapons{};
    bool cockpitHit = false;
    std::uint8_t jumpJetDamageMask = 0;
    std::array<std::uint64_t, 6> ammunitionCriticalHits{};
    // Kept by the battle runtime; the campaign carries them unchanged.
    std::uint64_t criticalChecks = 0;
    std::uint64_t criticalsApplied = 0;
    std::uint64_t spareCounter = 0;
    bool postHitFlag = false;
    std::uint32_t postHitValue = 0;
    bool destroyed = false;
    bool disabled = false;
    std::vector<std::uint32_t> destroyedComponents;
    std::vector<std::uint32_t> hiddenComponents;
    std::vector<std::uint32_t> removedComponents;
    bool operator==(const DetailedMechState&) const = default;
};

struct ExactMechState {
    bool valid = false;
    std::string sourceTag;
    DamageLevel engineLevel = 0;
    DamageLevel gyrosLevel = 0;
    DamageLevel sensorsLevel = 0;
    DamageLevel lifeSupportLevel = 0;
    std::uint8_t heatSinksCurrent = 0;
    std::uint8_t heatSinksMaximum = 0;
    DamageLevel leftArmActuatorsLevel = 0;
    DamageLevel rightArmActuatorsLevel = 0;
    DamageLevel leftLegActuatorsLevel = 0;
    DamageLevel rightLegActuatorsLevel = 0;
    std::uint8_t jumpJetsCurrent = 0;
    std::uint8_t jumpJetsMaximum = 0;
    std::uint8_t conditionPercent = 100;
    std::array<DamageLevel, kWeaponSlotCount> weaponLevels{};
    std::array<DamageLevel, kArmorSectionCount> armorLevels{};
    std::optional<DetailedMechState> detailed;
    bool operator==(const ExactMechState&) const = default;
};

// Working actuators of an actuator level: 4, 3, 1, 0 for 0, 1, 2, 3 (larger as 3).
std::uint8_t damageLevelWeight(std::uint8_t level);
// Clamped to 3; gyros, sensors and life support (1..3) have three states: 0, 1, 1, 2.
std::uint8_t adjustedDamageLevel(std::size_t system, std::uint8_t level);
bool isSystemDisabled(bool exempt, std::uint8_t lifeSupportLevel, bool cockpitHit, std::uint8_t engineLevel);

// The level of armour section s from its armour and the internal structure behind it.
std::uint8_t armorSectionLevel(const DetailedMechState& detailed, std::size_t section);

// Derives the summary from the detailed record (no effect without one). With `full` every summary
// byte is derived (the loadout comes from the chassis, whose unknown identifier throws); without it
// only the condition and the head rule.
void summaryFromDetailedState(ExactMechState& state, std::string_view chassisId, bool full);
// Armour levels 7 and 8 from the detailed record; no effect without one.
void derivedArmorLevels(ExactMechState& state);
// The destroyed and disabled flags after a repair, then the condition and the head rule.
void recomputeAfterRepair(ExactMechState& state, std::string_view chassisId);

// Never throws: any failure inside, an unknown chassis included, gives false.
bool validateExactMechState(const ExactMechState& state, std::string_view chassisId);
bool isPristineExactMechState(const ExactMechState& state);
