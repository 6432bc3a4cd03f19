#pragma once
// Hand-built battle snapshots for the render scene and its interpolation: a light player walker
// with a laser and two machine guns, an opposing heavy walker, four terrain tiles and the eye.
#include <cstdint>
#include <string>

#include "battle/battle_snapshot.h"

namespace scenetest {

inline constexpr std::int32_t kPlayerId = 1;
inline constexpr std::int32_t kEnemyId = 2;
inline constexpr std::uint64_t kTick = 20;

// Weapon ids of the player: 1 the centre laser, 2 the right machine gun, 3 the left one.
inline constexpr std::uint32_t kPlayerLaser = 1;
inline constexpr std::uint32_t kPlayerRightGun = 2;
inline constexpr std::uint32_t kPlayerLeftGun = 3;
// Of the enemy: 1 a large laser on the left arm, 2 a machine gun on the right arm.
inline constexpr std::uint32_t kEnemyLaser = 1;
inline constexpr std::uint32_t kEnemyGun = 2;

qz::battle::CombatantWeapon weapon(std::int32_t id, const std::string& key, const std::string& location);

qz::battle::CombatantSnapshot combatant(std::int32_t id, const std::string& chassis, std::uint8_t team,
                                        const std::string& entityKey);

// Tick 20; the player "kestrin" at (43500, 0, 23500) facing +z, the enemy "castovane" at
// (43500, 0, 33500); the layout of tiles A1, A2, B1, B2; the player's eye.
qz::battle::BattleSnapshot baseSnapshot();

qz::battle::CombatantSnapshot& player(qz::battle::BattleSnapshot& snapshot);
qz::battle::CombatantSnapshot& enemy(qz::battle::BattleSnapshot& snapshot);

// A discharge of that shooter's weapon at the given tick, from (x, 180, z) along +z.
qz::battle::FireEvent discharge(std::uint64_t eventId, std::uint64_t tick, std::int32_t shooter,
                                std::uint32_t weaponId);

}  // namespace scenetest
