#pragma once
// The old rules' choice of an enemy: a table of at most eight candidates, one per live-object slot
// of the other side, scored in the old game's 16-bit arithmetic by how close the candidate's
// strength is to the walker's own, how near it is compared with the farthest, and how many walkers
// of the same side already chose it this tick. Pure; nothing throws.
#include <array>
#include <cstdint>
#include <vector>

namespace qz::battle {

inline constexpr std::size_t kTargetCandidateRows = 8;
inline constexpr std::uint8_t kNoTargetRow = 255;

struct TargetCandidate {
    std::int32_t id = 0;
    bool present = false;
    std::int16_t side = 0;  // counts only when it differs from the scorer's side
    std::int16_t lane = 0;  // 0 no clear line of travel, 2 a clear line, 1 halves the score
    std::int16_t candidateScore = 0;
    std::int16_t timesChosen = 0;  // walkers that already chose this slot in the current pass
    std::int32_t x = 0;            // old-game units
    std::int32_t y = 0;
    std::int32_t z = 0;
    bool positionKnown = false;
    std::int32_t distance = 0;  // octagonal, from the scoring walker
    bool operator==(const TargetCandidate&) const = default;
};

struct TargetRowScore {
    bool qualifies = false;
    std::uint8_t row = kNoTargetRow;
    std::int32_t distance = 0;
    std::int16_t distance16 = 0;  // the distance's low 16 bits
    std::int16_t scoreDiff = 0;
    std::int16_t scoreGap = 0;
    std::int16_t timesChosen = 0;
    std::int16_t closeness = 0;
    std::int16_t repeatPenalty = 0;
    std::int16_t nearness = 0;
    std::int16_t rawScore = 0;
    bool halved = false;
    std::int16_t score = 0;
    bool excluded = false;
    bool becameBest = false;
    bool operator==(const TargetRowScore&) const = default;
};

struct TargetScoring {
    bool valid = false;
    bool countOk = false;  // at most eight rows
    std::uint16_t side = 0;
    std::int16_t ownScore = 0;
    std::uint8_t qualifyingCount = 0;
    std::int16_t maxDistance = 0;
    std::int16_t maxScoreGap = 0;
    std::array<TargetRowScore, kTargetCandidateRows> rows{};
    bool found = false;
    std::uint8_t winnerRow = kNoTargetRow;
    std::int32_t winnerId = 0;
    std::int32_t winnerX = 0;
    std::int32_t winnerY = 0;
    std::int32_t winnerZ = 0;
    std::int16_t bestScore = 0;
    std::int16_t winnerTimesChosen = 0;
    std::int16_t nextTimesChosen = 0;
    std::uint8_t hasNext = 1;
    bool noWinner = false;
    bool winnerCounted = false;
    bool operator==(const TargetScoring&) const = default;
};

struct SameWinner {
    bool found = false;
    std::uint8_t row = kNoTargetRow;
    std::int32_t id = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int16_t nextTimesChosen = 0;
    bool operator==(const SameWinner&) const = default;
};

struct DualScoring {
    bool valid = false;
    bool rowInRange = false;
    std::uint8_t row = 0;
    std::int16_t laneValue = 0;
    TargetScoring without;  // the given row's lane set to 0
    TargetScoring with;     // the given row's lane set to laneValue
    SameWinner sameWinner;
    bool operator==(const DualScoring&) const = default;
};

// Not valid for more than eight rows, or when a qualifying row's position is unknown. A row wins
// only with a score of at least 1; equal scores keep the earlier row.
TargetScoring scoreTargetCandidates(std::uint16_t side, std::int16_t ownScore,
                                    const std::vector<TargetCandidate>& rows);

// Scores the table without and with the given row's lane, so that this row's presence never
// decides the winner: `sameWinner` holds only when both runs pick the same other row. Empty (not
// valid) for more than eight rows, a row outside the table or a lane value of 0.
DualScoring scoreTargetsWithAndWithout(std::uint16_t side, std::int16_t ownScore,
                                       const std::vector<TargetCandidate>& rows, std::uint8_t row,
                                       std::int16_t laneValue);

}  // namespace qz::battle
