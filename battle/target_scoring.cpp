/*
 * Scores a table of candidates in wrapping 16-bit arithmetic and picks the row with the highest
 * score. The work takes two passes: the first finds the rows that qualify and gathers the largest
 * distance and strength gap among them, and the second measures each row against those two maxima,
 * so no score can be computed before the first pass has ended. The comparing function runs this
 * twice on its own copy of the table, changing one row's lane in between. Nothing is kept between
 * calls, and the winner's raised count is only returned, not written into the rows.
 */
#include "battle/target_scoring.h"

#include "battle/fixed_angles.h"

namespace qz::battle {

namespace {

constexpr std::int16_t kExcludedBelow = -100;  // a candidate stronger by 100 or more is left alone

// The old program's magnitude of a 16-bit value, where -32768 stays at 32767.
std::int16_t magnitude16(std::int16_t v) {
    // Negating -32768 gives 32768, which does not fit in 16 bits.
    if (v == -32768)
        return 32767;
    return static_cast<std::int16_t>(v < 0 ? -v : v);
}

// The old program divides by powers of two with arithmetic shifts: toward minus infinity.
std::int16_t floorDiv(std::int16_t value, std::int32_t divisor) {
    // C++ division drops the fraction toward zero, so a negative quotient with a remainder is
    // lowered by one: -65 / 64 gives -1 and becomes -2.
    std::int32_t q = value / divisor;
    if (value % divisor != 0 && value < 0)
        --q;
    return static_cast<std::int16_t>(q);
}

}  // namespace

TargetScoring scoreTargetCandidates(std::uint16_t side, std::int16_t ownScore,
                                    const std::vector<TargetCandidate>& rows) {
    TargetScoring s;
    s.side = side;
    s.ownScore = ownScore;
    if (rows.size() > kTargetCandidateRows)
        return s;
    s.countOk = true;

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TargetCandidate& c = rows[i];
        const bool qualifies =
            c.present && static_cast<std::uint16_t>(c.side) != side && c.lane != 0 && c.candidateScore >= 1;
        if (!qualifies)
            continue;
        // Only a qualifying row needs a known position. Leaving here keeps valid false and countOk
        // true, and the rows already passed stay filled in.
        if (!c.positionKnown)
            return s;
        TargetRowScore& r = s.rows[i];
        r.qualifies = true;
        r.row = static_cast<std::uint8_t>(i);
        r.distance = c.distance;
        r.distance16 = wrap16(c.distance);
        ++s.qualifyingCount;
        // The old comparison is of the whole distance against the kept low half: a distance above
        // 32767 is kept as its low 16 bits and later rows compare against that.
        if (c.distance >= static_cast<std::int32_t>(s.maxDistance))
            s.maxDistance = r.distance16;
        // This gap uses the candidate's real strength even if it was chosen before, while the
        // second pass compares such a row with 0. Its own gap can therefore exceed maxScoreGap and
        // make closeness negative.
        const std::int16_t gap = magnitude16(wrap16(static_cast<std::int32_t>(ownScore) - c.candidateScore));
        if (gap > s.maxScoreGap)
            s.maxScoreGap = gap;
    }
    s.valid = true;
    if (s.qualifyingCount == 0) {
        s.noWinner = true;
        return s;
    }

    for (std::size_t i = 0; i < rows.size(); ++i) {
        TargetRowScore& r = s.rows[i];
        if (!r.qualifies)
            continue;
        const TargetCandidate& c = rows[i];
        r.timesChosen = c.timesChosen;
        // With an own strength of 300, a candidate of 250 gives a difference of 50 when not yet
        // chosen and 300 once chosen.
        const std::int16_t compared = c.timesChosen == 0 ? c.candidateScore : static_cast<std::int16_t>(0);
        r.scoreDiff = wrap16(static_cast<std::int32_t>(ownScore) - compared);
        r.scoreGap = magnitude16(r.scoreDiff);
        if (r.scoreDiff == -32768 || r.scoreDiff <= kExcludedBelow) {
            // An excluded row keeps its difference and gap in the result, and it has already
            // counted toward both maxima.
            r.excluded = true;
            continue;
        }
        // A gap to a stronger candidate weighs twice as much. With own strength 300, candidate 250
        // at distance 1000, maxima of 200 for the gap and 3000 for the distance, and no earlier
        // choice, closeness is 150 / 64 = 2 and nearness 2000 / 128 = 15. The score is 2 + 15 +
        // 128 = 145, or 72 in lane 1.
        const std::int32_t divisor = r.scoreDiff >= 0 ? 64 : 32;
        r.closeness = floorDiv(wrap16(static_cast<std::int32_t>(s.maxScoreGap) - r.scoreGap), divisor);
        r.repeatPenalty = wrap16(static_cast<std::int32_t>(c.timesChosen) * 128);
        r.nearness = floorDiv(wrap16(static_cast<std::int32_t>(s.maxDistance) - r.distance16), 128);
        std::int16_t raw = wrap16(static_cast<std::int32_t>(r.closeness) - r.repeatPenalty);
        raw = wrap16(static_cast<std::int32_t>(raw) + r.nearness);
        r.rawScore = wrap16(static_cast<std::int32_t>(raw) + 128);
        if (c.lane == 1) {
            r.halved = true;
            r.score = floorDiv(r.rawScore, 2);
        } else {
            r.score = r.rawScore;
        }
        if (r.score > s.bestScore) {
            s.bestScore = r.score;
            s.found = true;
            s.winnerRow = r.row;
            s.winnerId = c.id;
            s.winnerX = c.x;
            s.winnerY = c.y;
            s.winnerZ = c.z;
            s.winnerTimesChosen = c.timesChosen;
            // Marks each row that took the lead during the pass, so several rows can carry it and
            // the last of them is the winner.
            r.becameBest = true;
        }
    }
    if (s.found && s.bestScore >= 1) {
        s.nextTimesChosen = wrap16(static_cast<std::int32_t>(s.winnerTimesChosen) + 1);
        s.winnerCounted = true;
    } else {
        // Reached when the qualifying rows were all excluded or scored below 1; the result is
        // still valid.
        s.found = false;
        s.winnerRow = kNoTargetRow;
        s.winnerId = 0;
        s.noWinner = true;
    }
    return s;
}

DualScoring scoreTargetsWithAndWithout(std::uint16_t side, std::int16_t ownScore,
                                       const std::vector<TargetCandidate>& rows, std::uint8_t row,
                                       std::int16_t laneValue) {
    DualScoring d;
    if (rows.size() > kTargetCandidateRows || row >= rows.size() || laneValue == 0)
        return d;
    d.rowInRange = true;
    d.row = row;
    d.laneValue = laneValue;
    std::vector<TargetCandidate> table = rows;
    table[row].lane = 0;
    d.without = scoreTargetCandidates(side, ownScore, table);
    table[row].lane = laneValue;
    d.with = scoreTargetCandidates(side, ownScore, table);
    d.valid = d.without.valid && d.with.valid;
    const TargetScoring& a = d.without;
    const TargetScoring& b = d.with;
    // The row can raise the maxima and so shift the other scores without winning, which is why
    // both results are compared. If its position is unknown, the second run finds no winner and
    // sameWinner stays empty.
    if (a.found && b.found && a.winnerRow != row && b.winnerRow != row && a.winnerRow == b.winnerRow &&
        a.winnerId == b.winnerId && a.winnerX == b.winnerX && a.winnerY == b.winnerY &&
        a.winnerZ == b.winnerZ && a.nextTimesChosen == b.nextTimesChosen &&
        a.winnerCounted == b.winnerCounted) {
        d.sameWinner =
            SameWinner{true, a.winnerRow, a.winnerId, a.winnerX, a.winnerY, a.winnerZ, a.nextTimesChosen};
    }
    return d;
}

}  // namespace qz::battle
