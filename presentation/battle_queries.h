#pragma once
// What the command map and the unit status panel ask of a snapshot: which lance mates can take
// orders, which opponents the player's side has engaged, whether the objective is a target to point
// at, whether an order would be accepted, and the words of AI commands and statuses. The battle
// library does not answer these of its snapshots yet; until it does they are answered here, by the
// runtime's own rules, and each becomes a call of the snapshot's query then.
#include <cstdint>
#include <string_view>

#include "battle/battle_snapshot.h"
#include "battle/input_command.h"

namespace battle_queries {

// Player side, not the player, active and not dying.
bool isActiveCompanion(const qz::battle::CombatantSnapshot& combatant);

// An active, live opposing walker within 20000 world units (inclusive) of an active, live walker of
// the player's side whose sensors work; the player's own walker counts.
bool isEngagedByPlayerSide(const qz::battle::BattleSnapshot& snapshot, std::int32_t entityId);

// A live objective of a destroy-a-target mission that is not a structure to protect.
bool hasDedicatedObjectiveMarker(const qz::battle::BattleSnapshot& snapshot);

// An order passes only under the replacement rules while the battle runs, from the player to an
// active companion, to a place on the battlefield or to an engaged opponent or the dedicated
// objective.
bool isValidCommandOrder(const qz::battle::BattleSnapshot& snapshot, const qz::battle::InputCommand& command);

// "ACT ON OWN" (0) to "MOVE (AVOID)" (5); empty for any other index.
std::string_view aiCommandName(std::uint8_t command);

// By the order block's status byte: 0 and 6 "ACTING ON OWN", 1 "MOVING", 2 "WAITING",
// 3 "CHARGING", 4 "RETURNING", 5 "AT LOCATION", 7 "FLEEING", 8 "INACTIVE", 9 and above "UNENGAGED".
std::string_view aiStatusName(const qz::battle::OrderBlock& orders);

}  // namespace battle_queries
