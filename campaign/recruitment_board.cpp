/*
 * Fills the board by rejection sampling: pool indexes are drawn one at a time, and a draw is kept
 * only if it passes the hired, gunnery and pair tests. The inputs are checked before the first
 * draw, so a refused call leaves the generator where it was. A board cut short by the guard
 * counter returns with the exhausted flag still false.
 */
#include "campaign/recruitment_board.h"

#include <algorithm>
#include <stdexcept>

namespace {

void validate(const RecruitPool& pool, std::int32_t tier, std::uint32_t rating,
              const std::vector<std::uint16_t>& crewIds) {
    for (const RecruitEntry& entry : pool.entries) {
        if (entry.gunnery > 3 || entry.piloting > 3)
            throw std::runtime_error("invalid recruit skills");
    }
    for (const std::uint16_t id : pool.board) {
        if (id > kRecruitCount)
            throw std::runtime_error("invalid recruit board ID");
    }
    if (tier < 1 || tier > 4 || rating > 3 || crewIds.size() > 3)
        throw std::runtime_error("invalid recruitment generation context");
    for (const std::uint16_t id : crewIds) {
        if (id == 0 || id > kRecruitCount)
            throw std::runtime_error("invalid companion ID");
    }
}

// Takes zero-based indexes, so callers pass id - 1u: ids 5 and 6 are indexes 4 and 5, which both
// shift to 2.
bool samePair(std::uint32_t a, std::uint32_t b) {
    return (a >> 1) == (b >> 1);
}

}  // namespace

RecruitBoard generateRecruitBoard(const RecruitPool& pool, std::int32_t tier, std::uint32_t rating,
                                  const std::vector<std::uint16_t>& crewIds, CampaignRng& rng,
                                  bool& exhausted) {
    exhausted = false;
    validate(pool, tier, rating, crewIds);
    RecruitBoard board{};
    // Tier 1 asks for 1 to 8 recruits and tier 4 for 1 or 2, so placed stays within the eight
    // places.
    const std::uint32_t wanted = rng.next(static_cast<std::uint32_t>(9 - 2 * tier)) + 1u;
    std::size_t placed = 0;
    std::uint32_t guard = 0;
    for (std::uint32_t attempt = 0; attempt < kRecruitDrawBudget; ++attempt) {
        const std::uint32_t o = rng.next(kRecruitCount - 1);
        const RecruitEntry& entry = pool.entries[o];
        const bool qualifies = entry.hired == 0 && (entry.gunnery == rating || entry.gunnery + 1u == rating);
        const bool free = std::none_of(board.begin(), board.end(),
                                       [&](std::uint16_t id) { return id != 0 && samePair(id - 1u, o); });
        if (qualifies && free) {
            const auto crewMate = std::find_if(crewIds.begin(), crewIds.end(),
                                               [&](std::uint16_t id) { return samePair(id - 1u, o); });
            if (crewMate != crewIds.end()) {
                // A crew pair places nobody but still resets the counter, to 1 for the last crew
                // member and up to 3 for the first of three.
                guard = static_cast<std::uint32_t>(crewIds.end() - crewMate);
            } else {
                board[placed++] = static_cast<std::uint16_t>(o + 1);
                guard = crewIds.empty() ? 1 : 0;
            }
            if (placed == wanted)
                return board;
        }
        // This also counts the draw that has just reset the counter.
        if (++guard >= kRecruitGuardLimit)
            return board;
    }
    exhausted = true;
    return board;
}
