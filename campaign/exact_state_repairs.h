#pragma once
// The repairs of a walker's exact damage state, beside the old rules' repair of its 29-byte record
// (campaign/repair_rules.h): a whole armour section, system or weapon at once, or one unit of a
// system or weapon.
#include <cstdint>
#include <string_view>

#include "mechs/exact_mech_state.h"

// Kinds of an exact-state repair.
inline constexpr std::int32_t kRepairKindArmor = 0;
inline constexpr std::int32_t kRepairKindSystem = 1;
inline constexpr std::int32_t kRepairKindWeapon = 2;
inline constexpr std::int32_t kRepairKindEverything = 3;

// A full repair of one armour section (0..8), critical system (0..9) or weapon (0..9), or of
// everything (kind 3, which drops the detailed record). Nothing happens without a detailed record.
// Throws std::runtime_error "cannot repair invalid exact mech state" and std::out_of_range for a
// position past its kind's range; any kind above 3 repairs a weapon.
void repairExactStateFull(ExactMechState& state, std::string_view chassisId, std::int32_t kind,
                          std::uint64_t position);
// One unit of repair of a system (kind 1; heat sinks 4 and jump jets 9 gain one) or a weapon (kind
// 2). Throws std::invalid_argument "invalid single-step repair kind", std::out_of_range
// "single-step repair field" and "cannot repair invalid exact mech state".
void repairExactStateStep(ExactMechState& state, std::string_view chassisId, std::int32_t kind,
                          std::uint64_t field);
