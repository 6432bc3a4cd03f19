#pragma once
// The old game's critical-hit rules: how many systems a breach hits, which item of the section each
// hit takes by a weighted die, the transfer inward when a section holds nothing to hit, and the
// 2d6 hit-location table of the replacement gunnery. Every die comes from the battle's generator.
#include <cstdint>

namespace qz::battle {

// What a critical selection did.
inline constexpr std::uint8_t kCriticalApplied = 0;
inline constexpr std::uint8_t kCriticalNothingToHit = 1;
inline constexpr std::uint8_t kCriticalRollAgain = 2;

// Kinds written into a fire event's `criticalKind`.
inline constexpr std::uint8_t kCriticalKindEngine = 1;
inline constexpr std::uint8_t kCriticalKindGyros = 2;
inline constexpr std::uint8_t kCriticalKindSensors = 3;
inline constexpr std::uint8_t kCriticalKindLifeSupport = 4;
inline constexpr std::uint8_t kCriticalKindCockpit = 5;
inline constexpr std::uint8_t kCriticalKindActuator = 6;
inline constexpr std::uint8_t kCriticalKindWeapon = 7;
inline constexpr std::uint8_t kCriticalKindAmmunition = 8;
inline constexpr std::uint8_t kCriticalKindJumpJet = 9;

// Selections that keep falling between items give up after this many calls.
inline constexpr int kCriticalRerollGuard = 4096;

// The armour section that a location roll 0..10 (2d6 - 2; larger counts as 10) hits from an arc:
// 0 front, 1 rear, 2 and 3 the sides. Throws std::out_of_range "hit location arc" for an arc
// above 3.
std::uint8_t hitLocationTable(std::uint8_t arc, std::uint8_t roll);

// The old critical location code (LA, RA, LL, RL, CT, LT, RT, HD) of an internal section; the
// centre torso and any index outside the eight sections give the centre torso.
std::int32_t criticalSectionIndex(std::uint8_t internalIndex);

// The section a critical moves to when the current one holds nothing that can be hit; none (-1)
// from the centre torso or an index outside the sections.
std::int32_t criticalTransferSection(std::uint8_t internalIndex);

}  // namespace qz::battle
