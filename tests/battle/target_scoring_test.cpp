/*
 * Checks how a table of candidates is scored for one scorer and how a winner is picked. Scoring
 * first needs the largest strength gap and the farthest distance among the rows that count, then
 * rates each row against those two maxima, so adding or removing one row can change the scores of
 * the others. The last test scores a table twice, with and without one given row, and accepts a
 * winner only if both passes choose it. Expected values depend on 16-bit wrapping and on division
 * that rounds down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/target_scoring.h"

namespace {

using qz::battle::TargetCandidate;
using qz::battle::TargetScoring;

// The scorer is side 0 with strength 500; candidates are of side 1 with a clear lane.
constexpr std::uint16_t kSide = 0;
constexpr std::int16_t kOwn = 500;

// Builds a row that counts unless a test changes it. The distance is passed separately and is not
// derived from x, y and z, so a test can vary nearness alone. The coordinates come from the id,
// which lets the winner checks tell one row's position from another's.
TargetCandidate candidate(std::int32_t id, std::int16_t score, std::int32_t distance,
                          std::int16_t chosen = 0) {
    TargetCandidate c;
    c.id = id;
    c.present = true;
    c.side = 1;
    c.lane = 2;
    c.candidateScore = score;
    c.timesChosen = chosen;
    c.x = id * 100;
    c.y = 300;
    c.z = -id * 100;
    c.positionKnown = true;
    c.distance = distance;
    return c;
}

TEST(TargetScoring, RowsScoreByStrengthNearnessAndRepeats) {
    struct Case {
        const char* name;
        std::vector<TargetCandidate> rows;
        bool found;
        std::uint8_t winnerRow;
        std::int16_t bestScore;
    };
    TargetCandidate halved = candidate(2, 450, 3000);
    halved.lane = 1;
    // The expected scores start at 128 and add closeness and nearness. At 1720 against a farthest
    // 3000, nearness is floor(1280 / 128) = 10, giving 138. A strength gap of 0 against a largest
    // gap of 400 gives floor(400 / 64) = 6, hence 134.
    const Case cases[] = {
        {"a single close match", {candidate(1, 450, 3000)}, true, 0, 128},
        {"chosen once compares against 0", {candidate(1, 450, 3000, 1)}, false, 255, 0},
        {"stronger by 99 is scored", {candidate(1, 599, 3000)}, true, 0, 128},
        {"stronger by 100 is excluded", {candidate(1, 600, 3000)}, false, 255, 0},
        {"equal scores keep the lower row", {candidate(1, 450, 3000), candidate(2, 450, 3000)}, true, 0, 128},
        {"the nearer of two", {candidate(1, 450, 3000), candidate(2, 450, 1720)}, true, 1, 138},
        {"the closer strength of two", {candidate(1, 500, 3000), candidate(2, 100, 3000)}, true, 0, 134},
        {"a lane of 1 halves", {halved}, true, 0, 64},
        {"a repeat loses to a fresh one",
         {candidate(1, 450, 3000, 1), candidate(2, 300, 3000)},
         true,
         1,
         128},
    };
    for (const Case& c : cases) {
        const TargetScoring s = qz::battle::scoreTargetCandidates(kSide, kOwn, c.rows);
        EXPECT_TRUE(s.valid) << c.name;
        EXPECT_EQ(s.found, c.found) << c.name;
        EXPECT_EQ(s.noWinner, !c.found) << c.name;
        // Row 255 stands for no winner, so the rows may be indexed with winnerRow only after found
        // has been checked.
        EXPECT_EQ(s.winnerRow, c.winnerRow) << c.name;
        EXPECT_EQ(s.bestScore, c.bestScore) << c.name;
        if (c.found) {
            EXPECT_EQ(s.winnerId, c.rows[c.winnerRow].id) << c.name;
            EXPECT_EQ(s.winnerX, c.rows[c.winnerRow].x) << c.name;
            EXPECT_EQ(s.nextTimesChosen, c.rows[c.winnerRow].timesChosen + 1) << c.name;
            EXPECT_TRUE(s.winnerCounted) << c.name;
        } else {
            EXPECT_EQ(s.winnerId, 0) << c.name;
        }
    }
}

TEST(TargetScoring, TheDescribedRowsInDetail) {
    // A lone row sets both maxima itself, so its closeness and nearness are 0 and the base of 128
    // remains.
    const TargetScoring once = qz::battle::scoreTargetCandidates(kSide, kOwn, {candidate(1, 450, 3000)});
    EXPECT_EQ(once.maxScoreGap, 50);
    EXPECT_EQ(once.maxDistance, 3000);
    EXPECT_EQ(once.rows[0].closeness, 0);
    EXPECT_EQ(once.rows[0].nearness, 0);
    EXPECT_EQ(once.rows[0].score, 128);
    EXPECT_TRUE(once.rows[0].becameBest);
    EXPECT_EQ(once.nextTimesChosen, 1);

    // The largest gap still uses the real strength, 500 - 450 = 50, while the row's own difference
    // is taken against 0 and becomes 500. The score is 128 - 8 - 128 = -8, which does not beat the
    // starting best of 0, so nobody wins.
    const TargetScoring twice = qz::battle::scoreTargetCandidates(kSide, kOwn, {candidate(1, 450, 3000, 1)});
    EXPECT_EQ(twice.rows[0].scoreDiff, 500);
    EXPECT_EQ(twice.rows[0].closeness, -8);  // floor(-450 / 64)
    EXPECT_EQ(twice.rows[0].repeatPenalty, 128);
    EXPECT_EQ(twice.rows[0].score, -8);
    EXPECT_FALSE(twice.rows[0].becameBest);

    const TargetScoring excluded = qz::battle::scoreTargetCandidates(kSide, kOwn, {candidate(1, 600, 3000)});
    EXPECT_TRUE(excluded.rows[0].excluded);
    EXPECT_EQ(excluded.rows[0].scoreDiff, -100);
    EXPECT_EQ(excluded.rows[0].score, 0);

    // A stronger candidate divides its closeness by 32: floor((50 - 30) / 32) = 0 against 1 by 64.
    const TargetScoring stronger =
        qz::battle::scoreTargetCandidates(kSide, kOwn, {candidate(1, 530, 3000), candidate(2, 450, 3000)});
    EXPECT_EQ(stronger.rows[0].closeness, 0);
    EXPECT_EQ(stronger.rows[1].closeness, 0);
    const TargetScoring weaker =
        qz::battle::scoreTargetCandidates(kSide, kOwn, {candidate(1, 470, 3000), candidate(2, 400, 3000)});
    EXPECT_EQ(weaker.rows[0].closeness, 1);  // floor((100 - 30) / 64)
}

// Distances are stored whole but compared as signed 16-bit values, so one above 32767 turns
// negative and can look nearest. The result also depends on row order, which is why both orders
// are tested.
TEST(TargetScoring, DistancesKeepTheirLow16Bits) {
    // 40000 is kept as -25536; the later 3000 then counts as the farthest.
    const TargetScoring s =
        qz::battle::scoreTargetCandidates(kSide, kOwn, {candidate(1, 450, 40000), candidate(2, 450, 3000)});
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.rows[0].distance, 40000);
    EXPECT_EQ(s.rows[0].distance16, -25536);
    EXPECT_EQ(s.maxDistance, 3000);
    EXPECT_EQ(s.rows[0].nearness, 222);  // floor(28536 / 128)
    // The row at 40000 wins with 128 + 222 = 350 against 128, although it is really the farther
    // one.
    EXPECT_EQ(s.winnerRow, 0);

    // In the other order the 40000 row compares against 3000 and becomes the farthest.
    const TargetScoring r =
        qz::battle::scoreTargetCandidates(kSide, kOwn, {candidate(1, 450, 3000), candidate(2, 450, 40000)});
    EXPECT_EQ(r.maxDistance, -25536);
    EXPECT_EQ(r.rows[0].nearness, -223);  // floor(-28536 / 128)
}

// A row counts only if it is present, on another side, and has a nonzero lane and a nonzero score.
// Each of the four rows below fails exactly one of these conditions.
TEST(TargetScoring, WhichRowsCountAndWhenTheTableIsRefused) {
    TargetCandidate absent = candidate(1, 450, 3000);
    absent.present = false;
    TargetCandidate ownSide = candidate(2, 450, 3000);
    ownSide.side = 0;
    TargetCandidate noLane = candidate(3, 450, 3000);
    noLane.lane = 0;
    TargetCandidate dead = candidate(4, 0, 3000);
    const TargetScoring none =
        qz::battle::scoreTargetCandidates(kSide, kOwn, {absent, ownSide, noLane, dead});
    EXPECT_TRUE(none.valid);
    EXPECT_EQ(none.qualifyingCount, 0);
    EXPECT_TRUE(none.noWinner);
    EXPECT_EQ(none.rows[0].row, 255);

    // Side 0xFFFF is the scorer's 65535, which the candidate's -1 equals.
    TargetCandidate wrapped = candidate(5, 450, 3000);
    wrapped.side = -1;
    EXPECT_EQ(qz::battle::scoreTargetCandidates(0xFFFF, kOwn, {wrapped}).qualifyingCount, 0);

    // One counting row without a position makes the whole table invalid, even though the other row
    // could have won alone. countOk stays true because it reports only the table size.
    TargetCandidate lost = candidate(6, 450, 3000);
    lost.positionKnown = false;
    const TargetScoring unknown =
        qz::battle::scoreTargetCandidates(kSide, kOwn, {candidate(1, 450, 3000), lost});
    EXPECT_FALSE(unknown.valid);
    EXPECT_TRUE(unknown.countOk);
    EXPECT_FALSE(unknown.found);
    // A row that does not count may have no position.
    lost.present = false;
    EXPECT_TRUE(qz::battle::scoreTargetCandidates(kSide, kOwn, {candidate(1, 450, 3000), lost}).valid);

    // Eight rows is the largest table accepted; nine fail the count check.
    const std::vector<TargetCandidate> nine(9, candidate(1, 450, 3000));
    const TargetScoring tooMany = qz::battle::scoreTargetCandidates(kSide, kOwn, nine);
    EXPECT_FALSE(tooMany.valid);
    EXPECT_FALSE(tooMany.countOk);
    EXPECT_TRUE(qz::battle::scoreTargetCandidates(kSide, kOwn,
                                                  std::vector<TargetCandidate>(8, candidate(1, 450, 3000)))
                    .countOk);
}

TEST(TargetScoring, ExtremeScoresWrapAsTheOldArithmeticDoes) {
    // Own -32768 against 1: the difference wraps to 32767 and the row scores; against 0 chosen
    // once, -32768 itself is excluded.
    const TargetScoring s = qz::battle::scoreTargetCandidates(kSide, -32768, {candidate(1, 1, 3000)});
    EXPECT_EQ(s.maxScoreGap, 32767);
    EXPECT_EQ(s.rows[0].scoreDiff, 32767);
    EXPECT_FALSE(s.rows[0].excluded);
    // One earlier choice changes scoreDiff but not scoreGap: the gap still uses the real score of
    // 1, while the difference uses 0.
    const TargetScoring t = qz::battle::scoreTargetCandidates(kSide, -32768, {candidate(1, 1, 3000, 1)});
    EXPECT_EQ(t.rows[0].scoreDiff, -32768);
    EXPECT_EQ(t.rows[0].scoreGap, 32767);
    EXPECT_TRUE(t.rows[0].excluded);
    // 300 repeats wrap the penalty: 300 x 128 = 38400 is -27136 in 16 bits.
    const TargetScoring u = qz::battle::scoreTargetCandidates(kSide, kOwn, {candidate(1, 450, 3000, 300)});
    EXPECT_EQ(u.rows[0].repeatPenalty, -27136);
}

// The last two arguments are the given row and the lane it gets in the pass that includes it. In
// the other pass that row does not qualify.
TEST(TargetScoring, WithAndWithoutAgreeOnlyOnAnotherRow) {
    // Row 0 is the given row; row 1 wins either way.
    const std::vector<TargetCandidate> rows = {candidate(1, 300, 3000), candidate(2, 450, 3000)};
    const qz::battle::DualScoring d = qz::battle::scoreTargetsWithAndWithout(kSide, kOwn, rows, 0, 2);
    EXPECT_TRUE(d.valid);
    EXPECT_TRUE(d.rowInRange);
    EXPECT_EQ(d.without.rows[0].qualifies, false);
    EXPECT_EQ(d.with.rows[0].qualifies, true);
    EXPECT_TRUE(d.sameWinner.found);
    EXPECT_EQ(d.sameWinner.row, 1);
    EXPECT_EQ(d.sameWinner.id, 2);
    EXPECT_EQ(d.sameWinner.x, 200);
    EXPECT_EQ(d.sameWinner.nextTimesChosen, 1);

    // When the given row would win with its lane, there is no agreed winner.
    const std::vector<TargetCandidate> strong = {candidate(1, 450, 3000), candidate(2, 300, 3000)};
    const qz::battle::DualScoring e = qz::battle::scoreTargetsWithAndWithout(kSide, kOwn, strong, 0, 2);
    EXPECT_TRUE(e.valid);
    EXPECT_EQ(e.with.winnerRow, 0);
    EXPECT_EQ(e.sameWinner, qz::battle::SameWinner{});

    // The given row changes the farthest distance and so the other rows' scores, but the winner
    // must only agree, not score alike.
    const std::vector<TargetCandidate> far = {candidate(1, 100, 9000), candidate(2, 450, 3000),
                                              candidate(3, 450, 2000)};
    const qz::battle::DualScoring f = qz::battle::scoreTargetsWithAndWithout(kSide, kOwn, far, 0, 2);
    EXPECT_NE(f.without.rows[2].score, f.with.rows[2].score);
    EXPECT_EQ(f.sameWinner.row, 2);

    struct Refused {
        const char* name;
        std::size_t count;
        std::uint8_t row;
        std::int16_t lane;
    };
    // A refused call must return a wholly default result, with neither pass filled in. Row 2 of a
    // two-row table is the first index past its end.
    const Refused refused[] = {{"nine rows", 9, 0, 2}, {"row outside", 2, 2, 2}, {"lane 0", 2, 0, 0}};
    for (const Refused& r : refused) {
        const std::vector<TargetCandidate> table(r.count, candidate(1, 450, 3000));
        const qz::battle::DualScoring x =
            qz::battle::scoreTargetsWithAndWithout(kSide, kOwn, table, r.row, r.lane);
        EXPECT_EQ(x, qz::battle::DualScoring{}) << r.name;
    }
}

}  // namespace
