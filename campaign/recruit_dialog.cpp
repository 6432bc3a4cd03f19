/*
 * The board, the position in it, the candidates and the crew all belong to the caller and are
 * changed in place. nextRecruitOffer finds a candidate, and hireRecruit applies the same
 * canBeOffered test again before it writes the hire to both the crew slot and the catalog. After a
 * hire the board entry fails that test, so the next search from the same position clears it and
 * moves on.
 */
#include "campaign/recruit_dialog.h"

#include <algorithm>

#include "campaign/skill_advance.h"

namespace {

bool isCandidate(const std::vector<PilotCandidate>& candidates, std::int32_t candidate) {
    return candidate >= 0 && static_cast<std::size_t>(candidate) < candidates.size();
}

bool canBeOffered(const std::vector<PilotCandidate>& candidates,
                  const std::array<PilotRecord, kCrewSlotCount>& pilots, std::int32_t candidate) {
    // isCandidate must come first, since it guards the index into candidates.
    return isCandidate(candidates, candidate) && candidates[static_cast<std::size_t>(candidate)].hired == 0 &&
           !crewHoldsPilot(pilots, candidate);
}

}  // namespace

bool isSamePilot(std::int32_t a, std::int32_t b) {
    // Masking out the lowest bit leaves only differences between pairs: 6 and 7 differ in that bit
    // alone and match, while 7 and 8 also differ in higher bits and do not.
    return ((static_cast<std::uint32_t>(a) ^ static_cast<std::uint32_t>(b)) & ~1u) == 0;
}

bool crewHoldsPilot(const std::array<PilotRecord, kCrewSlotCount>& pilots, std::int32_t candidate) {
    return std::any_of(pilots.begin(), pilots.end(), [candidate](const PilotRecord& pilot) {
        return pilot.engaged && pilot.recruitIndex >= 0 && isSamePilot(pilot.recruitIndex, candidate);
    });
}

std::optional<std::int32_t> nextRecruitOffer(std::array<std::uint16_t, kRecruitBoardSize>& board,
                                             std::uint32_t& position,
                                             const std::vector<PilotCandidate>& candidates,
                                             const std::array<PilotRecord, kCrewSlotCount>& pilots) {
    // The position is not moved past a candidate that is returned, so calling again with nothing
    // changed offers the same one; passing over it is up to the caller.
    for (; position < kRecruitBoardSize; ++position) {
        std::uint16_t& id = board[position];
        if (id == 0)
            continue;
        // Board entries are candidate index + 1, which leaves 0 free for empty.
        const std::int32_t candidate = std::int32_t{id} - 1;
        if (canBeOffered(candidates, pilots, candidate))
            return candidate;
        id = 0;
    }
    return std::nullopt;
}

std::optional<std::size_t> hireRecruit(std::array<PilotRecord, kCrewSlotCount>& pilots,
                                       std::vector<PilotCandidate>& candidates, std::int32_t candidate) {
    if (!canBeOffered(candidates, pilots, candidate))
        return std::nullopt;
    // The search starts after slot 0, the commander's, so the returned index is 1..3.
    const auto free = std::find_if(pilots.begin() + 1, pilots.end(),
                                   [](const PilotRecord& pilot) { return !pilot.engaged; });
    if (free == pilots.end())
        return std::nullopt;
    PilotCandidate& hired = candidates[static_cast<std::size_t>(candidate)];
    PilotRecord& pilot = *free;
    pilot.engaged = true;
    pilot.name = hired.name;
    pilot.gunneryWord = WideString(skillWordOfLevel(hired.gunnery));
    pilot.pilotingWord = WideString(skillWordOfLevel(hired.piloting));
    pilot.wage = hired.fee;
    pilot.portrait = hired.portrait;
    pilot.recruitIndex = candidate;
    pilot.experience = hired.experience;
    hired.hired = 1;
    return static_cast<std::size_t>(free - pilots.begin());
}
