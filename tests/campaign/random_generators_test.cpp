/*
 * Pins the draws and the internal state of two random generators to exact numbers. DroskRng keeps
 * a table of words and two cursors and may need several rounds for one draw, while CampaignRng
 * keeps two words and advances them whatever the bound. State is compared as well as values,
 * because later draws depend on it.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <vector>

#include "campaign/campaign_rng.h"
#include "campaign/drosk_rng.h"

namespace {

DroskRng droskWith(std::uint16_t fill) {
    DroskRng rng;
    rng.words.fill(fill);
    return rng;
}

TEST(DroskRng, CountingWordsGiveTheDescribedSequence) {
    DroskRng rng;
    // Each round adds the word at cursorB to the word at cursorA, stores the sum there and moves
    // both cursors on. The draw is the sum modulo bound + 1, less one, and a remainder of 0 is
    // rejected: 0 + 15 = 15, 15 % 7 = 1, draw 0. Eight draws take nine rounds, so cursorA ends at
    // 9.
    std::iota(rng.words.begin(), rng.words.end(), std::uint16_t{0});
    std::vector<std::uint16_t> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(rng.draw(6));
    // The fourth draw rejects one round: 3 + 18 = 21 is a multiple of 7.
    EXPECT_EQ(draws, (std::vector<std::uint16_t>{0, 2, 4, 1, 3, 5, 0, 2}));
    EXPECT_EQ(rng.cursorA, 9);
    EXPECT_EQ(rng.cursorB, 24);
    EXPECT_EQ(rng.words[0], 15);
    EXPECT_EQ(rng.words[3], 21);
}

TEST(DroskRng, OnesAndTheBoundOfOne) {
    DroskRng ones = droskWith(1);
    EXPECT_EQ(ones.draw(6), 1);  // 1 + 1 = 2, 2 mod 7 = 2

    // Bound 1 divides by 2: an odd word gives 0, an even one is rejected. Words 1 and 2 from
    // cursor 0 with the added word 1: 2 (rejected), then 3 (accepted).
    DroskRng rng = droskWith(1);
    rng.words[1] = 2;
    EXPECT_EQ(rng.draw(1), 0);
    EXPECT_EQ(rng.cursorA, 2);
}

TEST(DroskRng, ZeroWordsExhaustTheBudget) {
    DroskRng rng = droskWith(0);
    try {
        rng.draw(6);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "DROSK RNG rejection budget exhausted");
    }
    // 0x100000 rounds bring both cursors round to where they started.
    EXPECT_EQ(rng.cursorA, 0);
    EXPECT_EQ(rng.cursorB, 15);
}

TEST(DroskRng, RefusesBadBoundsAndCursorsWithoutChangingTheState) {
    struct Case {
        std::uint16_t bound;
        std::uint16_t cursorA;
        std::uint16_t cursorB;
    };
    // Bound 0xFFFF lies one above the largest accepted bound, 0xFFFE, and cursors stop at 31.
    // These refusals come before the first round, so the state stays as it was.
    for (const Case c : {Case{0, 0, 15}, Case{0xFFFF, 0, 15}, Case{6, 32, 15}, Case{6, 0, 32}}) {
        DroskRng rng;
        rng.cursorA = c.cursorA;
        rng.cursorB = c.cursorB;
        const DroskRng before = rng;
        try {
            rng.draw(c.bound);
            ADD_FAILURE() << "bound " << c.bound << " accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "invalid DROSK RNG state or bound");
        }
        EXPECT_EQ(rng, before);
    }
    DroskRng rng;
    EXPECT_LT(rng.draw(0xFFFE), 0xFFFE);
}

TEST(DroskRng, DefaultStateIsSharedAndReproducible) {
    DroskRng a;
    DroskRng b;
    EXPECT_EQ(a.cursorA, 0);
    EXPECT_EQ(a.cursorB, 15);
    // All-zero words would have each round rejected, so the default table must hold something
    // else.
    EXPECT_NE(std::accumulate(a.words.begin(), a.words.end(), 0u), 0u);
    for (int i = 0; i < 200; ++i) {
        const std::uint16_t bound = static_cast<std::uint16_t>(i % 40 + 1);
        const std::uint16_t value = a.draw(bound);
        ASSERT_LT(value, bound);
        ASSERT_EQ(value, b.draw(bound));
    }
    EXPECT_EQ(a, b);
}

TEST(CampaignRng, WorkedExample) {
    CampaignRng rng{0x1234, 0x5678};
    struct Step {
        std::uint16_t value;
        std::uint16_t word0;
        std::uint16_t word1;
    };
    // Each value is the new word1 times bound + 1, divided by 65536 and rounded down: 0x531F is
    // 21279, and 21279 * 100 / 65536 gives 32.
    const Step steps[] = {{32, 0x4681, 0x531F},
                          {26, 0xD034, 0x44F3},
                          {59, 0x069D, 0x97A1},
                          {46, 0xD3A0, 0x7648},
                          {41, 0x740D, 0x699F}};
    for (const Step& step : steps) {
        EXPECT_EQ(rng.next(99), step.value);
        EXPECT_EQ(rng.word0, step.word0);
        EXPECT_EQ(rng.word1, step.word1);
    }
}

TEST(CampaignRng, BoundsAndFixedPoints) {
    CampaignRng one{1, 0};
    EXPECT_EQ(one.next(0), 0);  // a zero bound still advances
    EXPECT_EQ(one.word0, 32);
    EXPECT_EQ(one.word1, 32);

    CampaignRng wrap{0x1234, 0x5678};
    EXPECT_EQ(wrap.next(0xFFFF), 0);  // bound + 1 wraps to 0
    EXPECT_EQ(wrap.word0, 0x4681);

    // Two zero words map to themselves, so a generator seeded this way stays at 0.
    CampaignRng zero{0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(zero.next(1000), 0);
    EXPECT_EQ(zero, (CampaignRng{0, 0}));

    // The bound never influences the state.
    CampaignRng a{0xBEEF, 0x0101};
    CampaignRng b = a;
    for (std::uint32_t bound : {0u, 5u, 99u, 65535u, 70000u}) {
        a.next(bound);
        b.next(7);
    }
    EXPECT_EQ(a, b);
}

}  // namespace
