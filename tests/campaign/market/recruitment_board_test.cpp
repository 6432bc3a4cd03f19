/*
 * Runs generateRecruitBoard over many seeded generators and checks the boards it returns. A test
 * builds a recruit pool, makes the call and then inspects the placed ids, the exhausted flag or
 * the generator's state. Where draws matter, a copy of the generator is taken before the call and
 * replayed afterwards. Tests that check the exhausted flag first set it to the opposite value, so
 * a call that does not write it fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "campaign/recruitment_board.h"

namespace {

// With one gunnery for the whole pool, a rating accepts or turns down everybody at once; tests
// then change single entries to make exceptions.
RecruitPool poolOfGunnery(std::uint8_t gunnery) {
    RecruitPool pool;
    for (RecruitEntry& entry : pool.entries)
        entry.gunnery = gunnery;
    return pool;
}

std::size_t placedCount(const RecruitBoard& board) {
    return static_cast<std::size_t>(
        std::count_if(board.begin(), board.end(), [](std::uint16_t id) { return id != 0; }));
}

// Ids pair up by (id - 1) / 2, so 5 and 6 both give 2. Empty slots must be skipped before that
// division: 0 promotes to int and (0 - 1) / 2 is 0, which is the pair of ids 1 and 2.
void expectSoundBoard(const RecruitBoard& board, const std::vector<std::uint16_t>& crew) {
    const std::size_t n = placedCount(board);
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (i >= n) {
            EXPECT_EQ(board[i], 0) << "filled from the front";
            continue;
        }
        // A failed ASSERT leaves only this helper, so the calling test still goes on to its next
        // seed.
        ASSERT_GE(board[i], 1);
        ASSERT_LE(board[i], 42);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE((board[i] - 1) / 2, (board[j] - 1) / 2) << "two of one pair";
        for (const std::uint16_t id : crew)
            EXPECT_NE((board[i] - 1) / 2, (id - 1) / 2) << "the pair of a crew member";
    }
}

// next(bound) can return the bound itself. Tier 1 therefore draws 0 to 7 and wants 1 to 8
// recruits, while tier 4 draws 0 or 1 and wants 1 or 2.
TEST(RecruitmentBoard, WantedCountByTier) {
    const RecruitPool pool = poolOfGunnery(1);
    for (std::int32_t tier = 1; tier <= 4; ++tier) {
        std::size_t fewest = 9;
        std::size_t most = 0;
        for (std::uint32_t seed = 1; seed < 300; ++seed) {
            CampaignRng rng{static_cast<std::uint16_t>(seed * 59), 0x3C3C};
            CampaignRng m = rng;
            bool exhausted = true;
            const RecruitBoard board = generateRecruitBoard(pool, tier, 1, {}, rng, exhausted);
            EXPECT_FALSE(exhausted);
            const std::size_t n = placedCount(board);
            // 21 pairs are plenty: the board reaches its wanted count.
            EXPECT_EQ(n, m.next(static_cast<std::uint32_t>(9 - 2 * tier)) + 1u) << tier << " " << seed;
            expectSoundBoard(board, {});
            fewest = std::min(fewest, n);
            most = std::max(most, n);
        }
        // Over the 299 seeds both ends of the range must turn up, which a count that merely stays
        // inside the limits would not prove.
        EXPECT_EQ(fewest, 1u);
        EXPECT_EQ(most, static_cast<std::size_t>(10 - 2 * tier)) << tier;
    }
}

TEST(RecruitmentBoard, GunneryFollowsTheRating) {
    RecruitPool pool;
    // Dividing by 2 first gives both members of a pair the same gunnery: entries 0 and 1 get 0,
    // entries 2 and 3 get 1, and entry 8 starts again at 0.
    for (std::size_t i = 0; i < kRecruitCount; ++i)
        pool.entries[i].gunnery = static_cast<std::uint8_t>((i / 2) % 4);
    for (std::uint32_t rating = 0; rating <= 3; ++rating) {
        for (std::uint32_t seed = 1; seed < 100; ++seed) {
            CampaignRng rng{static_cast<std::uint16_t>(seed * 101), 0x7777};
            bool exhausted = false;
            const RecruitBoard board = generateRecruitBoard(pool, 1, rating, {}, rng, exhausted);
            for (const std::uint16_t id : board) {
                if (id == 0)
                    continue;
                const std::uint32_t gunnery = pool.entries[id - 1u].gunnery;
                // The one-below case adds 1 to the gunnery because rating - 1 would wrap round at
                // rating 0, both values being unsigned.
                EXPECT_TRUE(gunnery == rating || gunnery + 1 == rating) << rating << " " << gunnery;
            }
        }
    }
}

TEST(RecruitmentBoard, CrewAndHiredRecruitsStayOff) {
    RecruitPool pool = poolOfGunnery(0);
    // Entry 10 is id 11. Only that id is required to stay off; nothing is asserted about its
    // partner, id 12.
    pool.entries[10].hired = 1;
    const std::vector<std::uint16_t> crew = {5};  // index 4: ids 5 and 6 stay off
    for (std::uint32_t seed = 1; seed < 300; ++seed) {
        CampaignRng rng{static_cast<std::uint16_t>(seed * 7), static_cast<std::uint16_t>(seed * 13)};
        bool exhausted = false;
        const RecruitBoard board = generateRecruitBoard(pool, 1, 0, crew, rng, exhausted);
        expectSoundBoard(board, crew);
        EXPECT_EQ(std::count(board.begin(), board.end(), 11), 0);
    }
}

TEST(RecruitmentBoard, TheGuardEndsAShortBoard) {
    // Only one pair qualifies, so one recruit at most; the guard stops the drawing, not the budget.
    RecruitPool pool = poolOfGunnery(3);
    // Entries 20 and 21 are ids 21 and 22, which form one pair, so placing either rules out the
    // other.
    pool.entries[20].gunnery = 0;
    pool.entries[21].gunnery = 0;
    std::size_t drawsSeen = 0;
    for (std::uint32_t seed = 1; seed < 100; ++seed) {
        CampaignRng rng{static_cast<std::uint16_t>(seed * 443), 0x0F0F};
        CampaignRng m = rng;
        bool exhausted = true;
        const RecruitBoard board = generateRecruitBoard(pool, 1, 0, {}, rng, exhausted);
        EXPECT_FALSE(exhausted);
        EXPECT_LE(placedCount(board), 1u);
        std::size_t draws = 0;
        // Counts the call's draws by stepping the copy until both states match. This needs a draw
        // to move the state alike whatever its bound. The cap ends the loop if the states never
        // meet, and the limit below then fails.
        while (m != rng && draws < 20000) {
            m.next(0);
            ++draws;
        }
        // One draw settles the wanted count and at most 200 more look for recruits.
        EXPECT_LE(draws, 1u + 200u);
        drawsSeen = std::max(drawsSeen, draws);
    }
    EXPECT_GE(drawsSeen, 99u);
}

TEST(RecruitmentBoard, ExhaustedWhenOnlyCrewPairsQualify) {
    // Every qualifying recruit is a crew member's pair: each such draw lowers the guard, so the
    // 16,384 draws run out first.
    RecruitPool pool = poolOfGunnery(2);
    // Entries 0 to 5 are ids 1 to 6, pairs 0, 1 and 2. The crew ids 1, 3 and 6 take one from each,
    // so nobody who qualifies can be placed.
    for (std::size_t i = 0; i < 6; ++i)
        pool.entries[i].gunnery = 0;
    CampaignRng rng{0x1234, 0x4321};
    bool exhausted = false;
    const RecruitBoard board = generateRecruitBoard(pool, 1, 0, {1, 3, 6}, rng, exhausted);
    EXPECT_TRUE(exhausted);
    EXPECT_EQ(board, RecruitBoard{});
}

// A refused call must leave the generator as it was, yet still clear the exhausted flag. The bad
// values sit just outside their ranges, such as 43 where ids end at 42, and the four crew ids are
// valid ones, so only their number can be at fault.
TEST(RecruitmentBoard, ErrorsComeBeforeAnyDraw) {
    struct Case {
        const char* what;
        RecruitPool pool;
        std::int32_t tier;
        std::uint32_t rating;
        std::vector<std::uint16_t> crew;
        const char* error;
    };
    RecruitPool badGunnery;
    badGunnery.entries[3].gunnery = 4;
    RecruitPool badPiloting;
    badPiloting.entries[41].piloting = 4;
    RecruitPool badBoard;
    badBoard.board[7] = 43;
    const Case cases[] = {
        {"gunnery 4", badGunnery, 1, 0, {}, "invalid recruit skills"},
        {"piloting 4", badPiloting, 1, 0, {}, "invalid recruit skills"},
        {"board id 43", badBoard, 1, 0, {}, "invalid recruit board ID"},
        {"tier 0", RecruitPool{}, 0, 0, {}, "invalid recruitment generation context"},
        {"tier 5", RecruitPool{}, 5, 0, {}, "invalid recruitment generation context"},
        {"rating 4", RecruitPool{}, 1, 4, {}, "invalid recruitment generation context"},
        {"four crew ids", RecruitPool{}, 1, 0, {1, 3, 5, 7}, "invalid recruitment generation context"},
        {"crew id 43", RecruitPool{}, 1, 0, {43}, "invalid companion ID"},
        {"crew id 0", RecruitPool{}, 1, 0, {2, 0}, "invalid companion ID"},
    };
    for (const Case& c : cases) {
        CampaignRng rng;
        bool exhausted = true;
        try {
            generateRecruitBoard(c.pool, c.tier, c.rating, c.crew, rng, exhausted);
            ADD_FAILURE() << c.what;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.error) << c.what;
        }
        EXPECT_EQ(rng, CampaignRng{}) << c.what;
        EXPECT_FALSE(exhausted) << c.what;
    }
}

}  // namespace
