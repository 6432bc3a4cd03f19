/*
 * Checks the arithmetic behind a commit on plain values, without an app: the commit id, the money
 * bound, the compaction of killed flags, the contract record, reputation and house standing. The
 * functions are independent of one another, so each test works out its expected numbers by hand
 * from small inputs.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>

#include "launch/consequence_commit.h"

namespace {

constexpr std::uint64_t kPrime = 0x100000001b3ull;

// The entries are zeroed explicitly because a default list is not all zeros: its empty entries
// pack to 0xFFFF, and that would change the products expected below.
SalvageList zeroSalvage() {
    SalvageList salvage{};
    salvage.fill(SalvageEntry{0, 0});
    return salvage;
}

// The product wraps modulo 2 to the 64th, which is well defined for unsigned values and matches
// the id's own arithmetic. A count of 0 gives 1.
std::uint64_t primePower(int n) {
    std::uint64_t value = 1;
    for (int i = 0; i < n; ++i)
        value *= kPrime;
    return value;
}

TEST(ConsequenceCommitRules, TheCommitIdMixesWholeValues) {
    // From 1 with only zeros to mix, each of the nine steps (eight salvage halves, the raw code)
    // multiplies by the prime.
    EXPECT_EQ(consequenceCommitId(1, std::nullopt, zeroSalvage(), 0), primePower(9));
    // The raw code is sign-extended: -1 mixes as all ones.
    EXPECT_EQ(consequenceCommitId(1, std::nullopt, zeroSalvage(), -1),
              (primePower(8) ^ ~std::uint64_t{0}) * kPrime);
    // A present ammunition snapshot adds six steps, even of zeros.
    EXPECT_EQ(consequenceCommitId(1, CommitAmmunition{}, zeroSalvage(), 0), primePower(15));
    // The first salvage half mixed is the chassis.
    SalvageList one = zeroSalvage();
    // Starting from 0, the first step gives 3 times the prime and the eight later zeros multiply
    // again, nine in all. Mixed second, the 3 would meet the prime only eight times.
    one[0].chassisType = 3;
    EXPECT_EQ(consequenceCommitId(0, std::nullopt, one, 0), 3 * primePower(9));
    // Every input moves it.
    const std::uint64_t base = consequenceCommitId(77, CommitAmmunition{1, 2, 3, 4, 5, 6}, SalvageList{}, 0);
    EXPECT_NE(consequenceCommitId(78, CommitAmmunition{1, 2, 3, 4, 5, 6}, SalvageList{}, 0), base);
    EXPECT_NE(consequenceCommitId(77, CommitAmmunition{1, 2, 3, 4, 5, 7}, SalvageList{}, 0), base);
    EXPECT_NE(consequenceCommitId(77, CommitAmmunition{1, 2, 3, 4, 5, 6}, SalvageList{}, 2), base);
    // Equal inputs must give an equal id, since a repeated commit is recognised by it.
    EXPECT_EQ(consequenceCommitId(77, CommitAmmunition{1, 2, 3, 4, 5, 6}, SalvageList{}, 0), base);
}

TEST(ConsequenceCommitRules, MoneyIsHeldToTheSaveField) {
    struct Case {
        std::uint64_t wealth, payment, salvage, expected;
    };
    const Case cases[] = {
        {1000, 250, 50, 1300},
        {4294967000ull, 1000, 500, 4294967295ull},
        {4294967295ull, 5, 5, 4294967295ull},
        {5000000000ull, 0, 0, 4294967295ull},
        {5000000000ull, 100, 0, 4294967295ull},
        {0, ~std::uint64_t{0}, ~std::uint64_t{0}, 4294967295ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commitWealth(c.wealth, c.payment, c.salvage), c.expected) << c.wealth << " + " << c.payment;
}

TEST(ConsequenceCommitRules, KilledFlagsAreCompactedAsTheCrewWillBe) {
    using Flags = std::array<std::uint8_t, 4>;
    struct Case {
        Flags flags;
        std::size_t engaged;
        Flags expected;
    };
    // In the first case slot 1 is removed and the flags above it move down, so slot 3's 1 lands in
    // slot 2 while slot 3 keeps its own: 0,1,0,1 becomes 0,0,1,1.
    const Case cases[] = {
        {{0, 1, 0, 1}, 4, {0, 0, 1, 1}},
        {{0, 1, 1, 1}, 4, {0, 1, 1, 1}},
        {{0, 1, 0, 0}, 4, {0, 0, 0, 0}},
        {{0, 0, 1, 0}, 3, {0, 0, 0, 0}},
        // Slot 3 lies past the engaged count.
        {{0, 0, 0, 1}, 3, {0, 0, 0, 1}},
        {{0, 1, 0, 0}, 1, {0, 1, 0, 0}},
        // The count is held to 4.
        {{0, 1, 0, 1}, 9, {0, 0, 1, 1}},
        // The commander fell: left alone.
        {{1, 1, 0, 1}, 4, {1, 1, 0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compactKilledFlags(c.flags, c.engaged), c.expected);
}

TEST(ConsequenceCommitRules, TheContractBlockTakesTheBattle) {
    SalvageList salvage{};
    salvage[0] = {7, 64};
    ContractProgress progress;
    progress.pending = 1;
    recordContractProgress(progress, 3, 2, salvage, {0, 0, 1, 0});
    EXPECT_EQ(progress.outcome, (std::array<std::uint8_t, 3>{3, 0, 2}));
    // The used slot packs 64 above 7; each unused one reads 0xFFFF.
    EXPECT_EQ(progress.lanceSlots, (std::array<std::uint32_t, 4>{0x00400007u, 0xFFFFu, 0xFFFFu, 0xFFFFu}));
    EXPECT_EQ(progress.killedFlags, (std::array<std::uint8_t, 4>{0, 0, 1, 0}));
    EXPECT_EQ(progress.pending, 0);

    // A code of -1 or above 255 touches only the defeated opponents.
    for (const std::int32_t code : {-1, 256}) {
        ContractProgress kept;
        kept.pending = 1;
        kept.killedFlags = {1, 0, 0, 0};
        kept.outcome = {9, 8, 7};
        // The flags offered differ from those kept, so a stray write would show. Only the first
        // outcome byte moves, from 9 to 4.
        recordContractProgress(kept, 4, code, salvage, {0, 1, 1, 1});
        ContractProgress expected = ContractProgress{};
        expected.pending = 1;
        expected.killedFlags = {1, 0, 0, 0};
        expected.outcome = {4, 8, 7};
        EXPECT_EQ(kept, expected) << code;
    }
}

TEST(ConsequenceCommitRules, ReputationAndStanding) {
    EXPECT_EQ(commitReputation(10, 4), 14);
    // A negative gain takes nothing away.
    EXPECT_EQ(commitReputation(10, -4), 10);
    EXPECT_EQ(commitReputation(65534, 4), 65535);

    HouseStanding standing;
    standing.positive = {32760, 0, 5, 0, 0};
    standing.negative = {0, 32767, 0, 0, 1};
    standing.attitude = {1, 2, 3, 4, 5};
    // 32760 plus 20 would be 32780 and is held at 32767, and a counter already there stays. The
    // negative deltas leave their zeros at 0, and attitude is not touched.
    addHouseDeltas(standing, {20, -3, 2, 0, 0}, {0, 1, -5, 0, 2});
    EXPECT_EQ(standing.positive, (std::array<std::int32_t, 5>{32767, 0, 7, 0, 0}));
    EXPECT_EQ(standing.negative, (std::array<std::int32_t, 5>{0, 32767, 0, 0, 3}));
    EXPECT_EQ(standing.attitude, (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
}

}  // namespace
