#pragma once
// What the repair page lists of a walker: each damaged system once, in the page's order.
#include <cstdint>
#include <vector>

#include "campaign/mech_record.h"

// Kinds: 0 engine, 1 gyros, 2 sensors, 3 life support, 4 heat sinks, 5..8 the left-arm, right-arm,
// left-leg and right-leg actuators, 9 jump jets, 10 armour, 11 a weapon.
struct DamagedSystem {
    std::int32_t kind = 0;
    std::uint64_t weaponSlot = 0;  // 0..9, kind 11 only
    friend bool operator==(const DamagedSystem&, const DamagedSystem&) = default;
};

inline constexpr std::int32_t kDamagedArmorKind = 10;
inline constexpr std::int32_t kDamagedWeaponKind = 11;

std::vector<DamagedSystem> damagedSystemList(const MechRecord& mech);

// The repair item (0..20) of an entry: its kind, or 11 + slot for a weapon.
std::uint32_t repairItemOf(const DamagedSystem& entry);

// The entry that a repair item stands for.
DamagedSystem damagedSystemOfItem(std::uint32_t item);
