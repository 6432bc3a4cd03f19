/*
 * Checks what becomes of a contract offer on acceptance: the split of its pay into advance and
 * balance, the possible extra opposing walker, and the record laid out for the save. Each test
 * passes an offer, a roll or a base record in and compares the returned value, with no state
 * shared between tests. The saved-record test uses the balance of 175 that the first advance case
 * yields for the same pay of 250 at 30 percent.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "campaign/contract_acceptance.h"

namespace {

TEST(ContractAcceptance, AdvanceOnTheLowWordsRoundedDown) {
    struct Case {
        const char* name;
        std::int32_t payK;
        std::int32_t percent;
        std::uint32_t paid;
        std::uint16_t owedK;
    };
    const Case cases[] = {
        {"thirty percent of 250", 250, 30, 75000, 175},
        {"ninety-nine percent of 1 rounds to nothing", 1, 99, 0, 1},
        {"no advance", 400, 0, 0, 400},
        // Only the low 16 bits of pay and percent count: 65636 reads as 100, 65586 as 50.
        {"low words", 65636, 65586, 50000, 50},
    };
    for (const Case& c : cases) {
        // The advance is in whole thousands, and the balance is the pay less that advance: 250 *
        // 30 / 100 is 75, paid as 75000, with 175 owed.
        const ContractBalance balance = contractAdvance(c.payK, c.percent);
        EXPECT_EQ(balance.advancePaid, c.paid) << c.name;
        EXPECT_EQ(balance.balanceK, c.owedK) << c.name;
    }
}

TEST(ContractAcceptance, ExtraWalkerGoesToTheHeaviestClassPresent) {
    struct Case {
        const char* name;
        std::uint8_t employer;
        std::uint16_t roll;
        ForceCounts before;
        ForceCounts after;
    };
    // Employers 0 to 4 appear at the highest roll that still adds and, apart from that, one above
    // it. The three counts are heavy, medium and light; the first nonzero one grows, and light
    // does when all are 0.
    const Case cases[] = {
        {"medium grows when there is no heavy", 2, 0, {0, 2, 1}, {0, 3, 1}},
        {"heavy grows first", 2, 0, {1, 1, 1}, {2, 1, 1}},
        {"an empty estimate gets a light walker", 2, 0, {0, 0, 0}, {0, 0, 1}},
        {"a sum of four never grows", 2, 0, {2, 1, 1}, {2, 1, 1}},
        {"VORMAK adds at 40", 2, 40, {0, 0, 1}, {0, 0, 2}},
        {"VORMAK does not at 41", 2, 41, {0, 0, 1}, {0, 0, 1}},
        {"KARVESH adds at 20", 0, 20, {0, 1, 0}, {0, 2, 0}},
        {"KARVESH does not at 21", 0, 21, {0, 1, 0}, {0, 1, 0}},
        {"BRANNIC adds at 15", 1, 15, {1, 0, 0}, {2, 0, 0}},
        {"BRANNIC does not at 16", 1, 16, {1, 0, 0}, {1, 0, 0}},
        {"YEVRA adds at 30", 3, 30, {1, 0, 0}, {2, 0, 0}},
        {"YEVRA does not at 31", 3, 31, {1, 0, 0}, {1, 0, 0}},
        {"CASTREL adds at 10", 4, 10, {0, 0, 3}, {0, 0, 4}},
        {"CASTREL does not at 11", 4, 11, {0, 0, 3}, {0, 0, 3}},
        {"an employer of 5 never adds", 5, 0, {0, 0, 1}, {0, 0, 1}},
        // 200 + 0 + 0 is -56 as a signed byte: the old rule reads it as fewer than four.
        {"the sum is a signed byte", 2, 0, {200, 0, 0}, {201, 0, 0}},
    };
    for (const Case& c : cases) {
        ContractOffer offer;
        offer.employerHouse = c.employer;
        offer.heavyCount = c.before.heavy;
        offer.mediumCount = c.before.medium;
        offer.lightCount = c.before.light;
        EXPECT_EQ(withExtraOpposingWalker(offer, c.roll), c.after) << c.name;
    }
}

TEST(ContractAcceptance, SavedRecordInTheSavesLayout) {
    SavedContractRecord base;
    // The nines show which bytes get overwritten; the eighth byte, 2, is not written and must
    // survive.
    base.gamBytes = {9, 9, 9, 9, 9, 9, 9, 2};
    base.targetClass = 77;
    ContractOffer offer;
    offer.category = 4;
    offer.terrainType = 2;
    offer.heavyCount = 1;
    offer.mediumCount = 2;
    offer.lightCount = 3;
    offer.targetPlanetId = 0x0123;
    offer.missionType = 14;
    offer.pay = 250;
    offer.salvage = 40;
    offer.advance = 30;
    offer.targetSlot = 6;

    const SavedContractRecord record = acceptedContractRecord(base, offer, 175);
    // In order: category, terrain, heavy, medium, light, the low byte of planet 0x0123, mission
    // type, and the base record's last byte.
    const std::array<std::uint8_t, 8> bytes = {4, 2, 1, 2, 3, 0x23, 14, 2};
    EXPECT_EQ(record.gamBytes, bytes);
    EXPECT_EQ(record.payK, 250);
    EXPECT_EQ(record.salvagePercent, 40);
    EXPECT_EQ(record.advancePercent, 30);
    EXPECT_EQ(record.balanceK, 175);
    EXPECT_EQ(record.targetClass, 6);

    // Missing terrain is written as 0; the base record's 9 must not show through.
    offer.terrainType.reset();
    EXPECT_EQ(acceptedContractRecord(base, offer, 175).gamBytes[1], 0);
}

TEST(ContractAcceptance, HouseNamesHoldAboveFour) {
    EXPECT_EQ(houseNameOf(0), "KARVESH");
    EXPECT_EQ(houseNameOf(2), "VORMAK");
    EXPECT_EQ(houseNameOf(4), "CASTREL");
    EXPECT_EQ(houseNameOf(200), "CASTREL");
}

}  // namespace
