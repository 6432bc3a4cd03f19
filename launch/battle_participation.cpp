/*
 * Reads crew data for the skill rule out of two session records, changing neither. An empty
 * optional means that the record is not ready, which callers must tell apart from a ready record
 * with nothing in it.
 */
#include "launch/battle_participation.h"

std::optional<std::vector<std::int32_t>> boundCrewSlots(const BattleSession& session) {
    if (!session.binding.ready)
        return std::nullopt;
    std::vector<std::int32_t> slots;
    // A ready binding without bound participants gives an empty list.
    for (const BoundParticipant& participant : session.binding.boundParticipants) {
        if (participant.bound)
            slots.push_back(participant.crewSlot);
    }
    return slots;
}

std::optional<std::array<std::uint8_t, kCrewSlotCount>> returnedCasualties(const BattleSession& session) {
    if (!session.mechStateReturn.ready)
        return std::nullopt;
    std::array<std::uint8_t, kCrewSlotCount> casualties{};
    for (std::size_t slot = 0; slot < kCrewSlotCount; ++slot)
        casualties[slot] = session.mechStateReturn.crewCasualty[slot] ? 1 : 0;
    return casualties;
}
