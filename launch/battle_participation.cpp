#include "launch/battle_participation.h"

// The binding and the return are not kept in the battle session yet: both read as not ready.
std::optional<std::vector<std::int32_t>> boundCrewSlots(const BattleSession&) {
    return std::nullopt;
}

std::optional<std::array<std::uint8_t, kCrewSlotCount>> returnedCasualties(const BattleSession&) {
    return std::nullopt;
}
