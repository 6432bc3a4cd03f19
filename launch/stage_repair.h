#pragma once
// Between the stages of a multi-stage mission the player's walkers are partly mended and their
// ammunition topped up from the mission's pool, in the final snapshot that the next stage's launch
// is built from.
#include <array>
#include <cstdint>
#include <functional>

#include "battle/battle_snapshot.h"

using StageAmmunitionPool = std::array<std::int32_t, qz::battle::kAmmunitionCounts>;
// A repair roll 0..9 (the finaliser draws it from the battle's generator with bound 10).
using StageRepairRoll = std::function<std::uint32_t()>;

// The player-side combatants "player:0" .. "player:3" of team 0 fill slots 0..3. Each kind of the
// pool is handed out one round a pass to the slots below their chassis' capacity, while rounds
// are left and a pass gave any. Then each slot with a valid damage record: the engine, gyros,
// sensors and life support three fifths of their level, the cockpit mended, three tenths of the
// lost heat sinks, actuators, armour and structure back (truncated), a roll of 6..9 mends each
// broken weapon mount, and the components of sections with structure again leave the visual damage
// lists; the record, the lists, the destroyed flag and (unless it escaped) the status are written
// back. Throws "duplicate stage player slot", "invalid DROSK weapon repair roll" for a roll above 9
// and the chassis tables' own errors.
void applyBattleResultToSlots(qz::battle::BattleSnapshot& snapshot, StageAmmunitionPool& pool,
                              const StageRepairRoll& roll);
