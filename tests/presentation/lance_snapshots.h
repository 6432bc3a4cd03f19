#pragma once
// A hand-built snapshot of a battle under the replacement rules in which the command map can give
// orders: the player in the middle of an active battle area, two lance mates (ids 5 and 3, listed
// out of order), two opponents within reach of the player's sensors (ids 9 and 4) and a dedicated
// objective to attack.
#include <cstdint>
#include <string>

#include "battle/battle_snapshot.h"

namespace lancetest {

inline constexpr std::int32_t kPlayer = 1;
inline constexpr std::int32_t kMateA = 5;  // "player:2", an ostrevan
inline constexpr std::int32_t kMateB = 3;  // "player:1", a kestrin
inline constexpr std::int32_t kEnemyA = 9;
inline constexpr std::int32_t kEnemyB = 4;
inline constexpr std::uint64_t kTick = 40;

// The battle area 0..98000 by 0..53000: the command map's centre is (49000, 26500), the cell of a
// position (lround((x - 49000) / 500) + 98, lround((z - 26500) / 500) + 53).
inline constexpr double kCentreX = 49000.0;
inline constexpr double kCentreZ = 26500.0;

qz::battle::CombatantSnapshot walker(std::int32_t id, const std::string& chassis, std::uint8_t team,
                                     const std::string& entityKey, double x, double z);

// A damage state with every armour and internal section at `current` of `maximum`.
DetailedMechState damageState(std::uint16_t current, std::uint16_t maximum);

qz::battle::BattleSnapshot orderSnapshot();

qz::battle::CombatantSnapshot& byId(qz::battle::BattleSnapshot& snapshot, std::int32_t id);

}  // namespace lancetest
