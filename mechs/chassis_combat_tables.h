#pragma once
// The per-chassis numbers of the battle rules and the campaign: mobility, factory loadout with each
// weapon's statistics, default ammunition, where ammunition and jump jets sit for critical hits,
// and armour and internal structure. Old-game integer units; every lookup returns a copy and
// throws "<phrase><id>" for an identifier outside its table.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mech3d {

struct MechMobilityPreset {
    std::int32_t originalMaxSpeed = 0;
    std::int32_t jumpRange = 0;
    std::int32_t jumpRating = 0;
    std::int32_t speedRating = 0;
    std::int32_t originalHeight = 0;
    std::int32_t originalJumpAcceleration = 0;
    std::int32_t jumpCapacity = 0;
    std::int32_t jumpJetCount = 0;
};

struct MechWeaponStats {
    std::uint16_t damage = 0;
    std::uint16_t heat = 0;
    std::uint16_t criticalSlots = 0;
    std::uint16_t minimumRange = 0;
    std::uint16_t shortRange = 0;
    std::uint16_t mediumRange = 0;
    std::uint16_t longRange = 0;  // in range steps of 480 world units
    bool operator==(const MechWeaponStats&) const = default;
};

struct MechWeaponMount {
    std::uint8_t slot = 0;
    std::string weaponId;
    std::string label;
    std::string location;
    std::uint8_t rangeClass = 0;      // 'L', 'M' or 'S'
    std::int8_t ammunitionKind = -1;  // 0 yw5 .. 4 qen6, 5 machine gun, -1 none
    std::uint16_t cooldownTenths = 0;
    MechWeaponStats stats;
    std::int8_t projectileKind = -1;                  // 0 yw5 .. 4 qen6, -1 no projectile
    std::array<std::uint16_t, 4> projectileValues{};  // speed, lifetime, damage code, profile record
};

// Ammunition kinds, in the order of every six-count list.
inline constexpr std::size_t kAmmunitionKindCount = 6;

struct MechAmmunitionProfile {
    std::array<std::uint16_t, kAmmunitionKindCount> rounds{};  // yw5, tav5, qen2, qen4, qen6, machine gun
};

struct JumpJetCritical {
    std::int8_t location = -1;  // internal-structure location code, -1 empty
    std::uint16_t slots = 0;
    bool operator==(const JumpJetCritical&) const = default;
};

struct MechCriticalProfile {
    std::array<std::int8_t, kAmmunitionKindCount> ammunitionLocation{};  // -1 none
    std::array<JumpJetCritical, 3> jumpJets{};
};

// The old game's location order: armour LA, RA, LL, RL, CT, CT rear, LT, RT, HD; internal LA, RA,
// LL, RL, CT, LT, RT, HD. Entries 2 and 3 of each are the legs.
struct MechDamageProfile {
    std::array<std::uint16_t, 9> armour{};
    std::array<std::uint16_t, 8> internal{};
};

// "unknown mech mobility preset: "; also knows the market-only brenlet and grathmoor.
MechMobilityPreset mechMobilityPreset(std::string_view chassisId);
// "unknown mech weapon preset: "
std::vector<MechWeaponMount> mechWeaponLoadout(std::string_view chassisId);
// Seven zeros for an identifier outside the weapon table; never fails.
MechWeaponStats mechWeaponStats(std::string_view weaponId);
// "unknown mech ammunition profile: "
MechAmmunitionProfile mechAmmunitionProfile(std::string_view chassisId);
// "unknown mech critical profile: "
MechCriticalProfile mechCriticalProfile(std::string_view chassisId);
// "unknown mech damage profile: ". With legBonus each leg value gains a quarter of itself (rounded
// down), in both groups.
MechDamageProfile mechDamageProfile(std::string_view chassisId, bool legBonus);

}  // namespace mech3d
