#pragma once
// The crew after a contract and between contracts: dismissing a hired pilot (by the player or as a
// battle casualty), advancing the skills of the pilots who fought, and the houses' standing after
// a contract's result.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "campaign/campaign.h"

// Removes the pilot of slot 1..3 and closes the gap: the crew mirror's rows and the walkers' pilot
// slots follow, slot 3 becomes empty, and the pilot's candidate gets the hired flag `hiredFlag`
// (false when the player lets the pilot go, so that the candidate can be offered again; true for a
// pilot killed in battle). The caller reloads the mirror from its template first. False, changing
// nothing, for slot 0 (the commander), a slot above 3 or a slot that is not engaged.
bool dismissCrewMember(Campaign& campaign, std::uint64_t slot, bool hiredFlag);

// One entry of the lance that fought, as the skill rule reads it.
struct CrewBattleEntry {
    std::int32_t crewSlot = 0;
    bool destroyed = false;
};

// Per crew slot 0..3: whether the slot's pilot fought, and whether the pilot was killed.
struct CrewParticipation {
    std::array<bool, kCrewSlotCount> participated{};
    std::array<bool, kCrewSlotCount> casualty{};
    bool operator==(const CrewParticipation&) const = default;
};

// The casualties are the exact-state return's per-slot bytes when the return is ready, and a lance
// entry's destroyed flag. The participants are the crew slots of the persistence binding's bound
// records when the binding is ready, else every lance entry's slot. Slots outside 0..3 count for
// nothing.
CrewParticipation crewParticipation(const std::vector<CrewBattleEntry>& lance,
                                    const std::optional<std::array<std::uint8_t, kCrewSlotCount>>& casualties,
                                    const std::optional<std::vector<std::int32_t>>& boundCrewSlots);

// Every engaged slot that fought and survived counts one battle (slot 0 by the commander's rule): on
// a rise both skill words take the new level and the pilot's candidate gets the level as both
// classes and its fee (the pilot's own wage stays); the candidate keeps the pilot's experience.
void advancePilotSkills(std::array<PilotRecord, kCrewSlotCount>& pilots,
                        std::vector<PilotCandidate>& candidates, const CrewParticipation& participation);

// After a contract's result (0 victory, 1 defeat, any other value no employer change): a house
// target's negative count grows by 2, the employer's positive count by 2 on a victory and its
// negative count by 1 on a defeat (houses above 4 count as 4). A count whose sum is not positive,
// overflow included, becomes 0. The attitudes are not recomputed here.
void recordEmployerStatistics(HouseStanding& standing, const ContractOffer& contract, std::int32_t result);
