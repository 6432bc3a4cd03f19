#pragma once
// Which opposing walkers a contract battle leaves to be salvaged, and in what condition: read from
// the final snapshot into the contract's four salvage entries, which the salvage payment prices.
#include <cstdint>
#include <optional>
#include <string_view>

#include "battle/battle_snapshot.h"
#include "campaign/salvage_tables.h"

// The campaign chassis type of the eight modelled chassis; none for any other identifier.
std::optional<std::uint16_t> salvageChassisType(std::string_view chassisId);

// An opposing walker of old-game slot 4..7 (team 1) that did not escape and has a damage record,
// with its engine destroyed, its life support at level 2 or worse, its cockpit hit, a leg without
// structure, or down with a leg's actuators out.
bool isSalvageableOpponent(const qz::battle::CombatantSnapshot& combatant);
// How many of the opposing slots 4..7 hold at least one salvageable walker (0..4).
std::uint8_t countSalvageableOpponents(const qz::battle::BattleSnapshot& snapshot);

// 70 - 10 engine - 30 cockpit - 5 gyros + 5 x working mounts / mounts + 5 x (2 - sensors) / 2
// + 20 x points left / points, in integers, the levels held to 3, 2 and 2 (0..100). Throws
// "invalid original salvage condition domain" unless the chassis has 1..10 mounts and its points
// sum to 1..1638 with the points left within them; the chassis tables throw their own errors.
std::uint16_t salvageCondition(const qz::battle::CombatantSnapshot& combatant);

// When enabled and the snapshot carries its placement record: the last salvageable walker of a
// modelled chassis on each opposing slot 4..7 becomes that slot's candidate, and, unless the
// placement's setup value is 1, the candidates (slot 4 first) fill the empty entries from the
// first empty one on.
void collectSalvageCandidates(SalvageList& entries, const qz::battle::BattleSnapshot& snapshot, bool enabled);
