#include "launch/battle_participation.h"

std::optional<std::vector<std::int32_t>> boundCrewSlots(const BattleSession& session) {
    if (!session.binding.ready)
        return std::nullopt;
    std::vector<std::int32_t> slots;
    for (const BoundParticipant& participant : session.binding.boundParticipants) {
        if (participant.bound)
            slots.push_back(participant.crewSlot);
    }
    return slots;
}

std::optional<std::array<std::uint8_t, kCrewSlotCount>> returnedCasualties(const BattleSession&) {
    return std::nullopt;
}
