#pragma once
// The damage model of a walker: the damage state built at creation, destruction, and the model
// parts grouped by what they carry.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/combatant.h"

namespace qz::battle {

inline constexpr const char* kRuntimeDamageStateTag =
    "DROSK_runtime_9armor_8internal_critical_installed_weapon_state_v2";

// The old game's location codes of armour (LA, RA, LL, RL, CT, CT rear, LT, RT, HD) and of
// internal structure (LA, RA, LL, RL, CT, LT, RT, HD) to the sections of the damage state.
inline constexpr std::array<std::size_t, 9> kArmourOfLocationCode = {1, 0, 3, 2, 5, 6, 8, 7, 4};
inline constexpr std::array<std::size_t, 8> kInternalOfLocationCode = {1, 0, 3, 2, 5, 7, 6, 4};

struct ModelPartGroups {
    std::vector<std::int32_t> torso;
    std::vector<std::int32_t> cockpit;
    std::vector<std::int32_t> legs;
    std::vector<std::int32_t> arms;
};

ModelPartGroups modelPartGroups(const Combatant& combatant);
// 1 torso, 2 cockpit, 3 legs, 4 arms; any other kind an empty list.
std::vector<std::int32_t> partGroupOfKind(const Combatant& combatant, std::uint8_t kind);

}  // namespace qz::battle
