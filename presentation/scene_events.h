#pragma once
// What the render scene reads of the snapshot's fire events and impact effects: the shooter's
// weapon, the discharge outcomes that draw, the impact effects' lifetimes and model records.
#include <cstdint>
#include <optional>

#include "battle/battle_snapshot.h"

// Impact effect kinds of the runtime: the terrain impact (drawn as the objective hit), the
// machine gun, and anything else a beam.
inline constexpr std::uint8_t kImpactMachineGun = 1;
inline constexpr std::uint8_t kImpactTerrain = 2;

// The shooter's weapon record with that id, or none when either is missing.
const qz::battle::CombatantWeapon* findShooterWeapon(const qz::battle::BattleSnapshot& snapshot,
                                                     std::uint32_t shooterId, std::uint32_t weaponId);

// Outcomes 1 to 4 and 6 are a discharge's.
bool isDischargeOutcome(std::uint8_t outcome);

// The effect model record of an impact `age` ticks old (at least 1): machine-gun impacts last 4
// ticks on records 8..9, terrain impacts 6 ticks on 5..7, beam impacts 12 ticks on 2..7; none once
// the effect has run out.
std::optional<std::int32_t> impactEffectModelRecord(std::uint8_t kind, std::uint64_t age);

// A hit on the player (direct or by projectile) 1 to 3 ticks before the snapshot.
bool isPlayerRecentlyHit(const qz::battle::BattleSnapshot& snapshot, std::int32_t playerId);
