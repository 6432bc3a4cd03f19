/*
 * Checks the campaign's small rules against values worked by hand: days and cost of a jump, skill
 * words and advancement, the order of target planets and the record of finished offers. travelDays
 * is the only one here that reads the main image, so its tests build images with a root table of
 * their own; the other rules get plain values, and only the registry keeps state between calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "campaign/contract_visits.h"
#include "campaign/skill_advance.h"
#include "campaign/travel_rules.h"
#include "tests/support/main_image_builder.h"

namespace {

PlanetRecord planetAt(std::uint16_t id, std::uint8_t x, std::uint8_t y) {
    PlanetRecord planet;
    planet.id = id;
    planet.mapX = x;
    planet.mapY = y;
    return planet;
}

// Entry k holds 1000 + 7k, so that every index reads a value of its own.
ByteImage countingRootTable() {
    std::vector<std::uint16_t> entries;
    for (std::uint16_t k = 0; k < 1000; ++k)
        entries.push_back(static_cast<std::uint16_t>(1000 + 7 * k));
    return testsupport::MainImageBuilder().placeTravelRootTable(entries).image();
}

TEST(TravelDays, ThreeScalesOfTheRootTable) {
    const ByteImage image = countingRootTable();
    struct Case {
        std::uint8_t x1, y1, x2, y2;
        std::uint16_t days;
    };
    // e is the squared distance after dy is stretched by 3.2 and cut to a whole number: 14 gives
    // 44. A small e reads entry 10e, a middle one e / 10, a large one e / 1000. In the first case
    // 1630 / 10 / 18 = 9 days.
    const Case cases[] = {
        {10, 10, 13, 10, (1000 + 7 * 90) / 10 / 18},   // e = 9, k = 90, entry / 10
        {10, 20, 10, 10, (1000 + 7 * 102) / 18},       // dy = 32, e = 1024, k = 102
        {0, 0, 100, 0, (1000 + 7 * 10) * 10 / 18},     // e = 10000, k = 10, entry x 10
        {0, 0, 99, 14, (1000 + 7 * 11) * 10 / 18},     // dy = 44, e = 9801 + 1936 = 11737, k = 11
        {255, 255, 0, 0, (1000 + 7 * 730) * 10 / 18},  // the furthest jump: k = 730
        {50, 50, 51, 50, (1000 + 7 * 10) / 10 / 18},   // e = 1, k = 10
    };
    for (const Case& c : cases) {
        EXPECT_EQ(travelDays(image, planetAt(1, c.x1, c.y1), planetAt(2, c.x2, c.y2)), c.days)
            << int{c.x1} << "," << int{c.y1} << " to " << int{c.x2} << "," << int{c.y2};
    }
}

TEST(TravelDays, SamePlanetShortJumpsAndATruncatedTable) {
    std::vector<std::uint16_t> entries(1000, 35);  // 35 / 18 = 1
    const ByteImage image = testsupport::MainImageBuilder().placeTravelRootTable(entries).image();
    EXPECT_EQ(travelDays(image, planetAt(4, 1, 1), planetAt(4, 200, 9)), 0);  // same id
    // 35 / 10 / 18 would be 0, so a jump to another planet takes at least one day.
    EXPECT_EQ(travelDays(image, planetAt(4, 1, 1), planetAt(5, 1, 1)), 1);    // e = 0
    EXPECT_EQ(travelDays(image, planetAt(4, 1, 1), planetAt(5, 60, 1)), 1);
    const ByteImage complete = testsupport::completeCampaignImage();
    EXPECT_EQ(travelDays(complete, planetAt(1, 0, 0), planetAt(2, 90, 0)), 2 * 90 / 18);

    // This jump reads entry 90, and the image ends after the first of its two bytes.
    ByteImage shortImage(55782 + 2 * 90 + 1, 0);
    try {
        travelDays(shortImage, planetAt(1, 10, 10), planetAt(2, 13, 10));
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "unexpected end of data while reading u16");
    }
}

TEST(TravelCost, WalkersOrPilots) {
    // (3 x 25000 + 20000) x 12 = 1140000: with walkers, the pilots are not charged, and walkers
    // past the twelfth add nothing.
    EXPECT_EQ(travelCost(3, 12, 4), 1140000u);
    EXPECT_EQ(travelCost(3, 15, 4), 1140000u);
    EXPECT_EQ(travelCost(3, 2, 4), 190000u);
    EXPECT_EQ(travelCost(3, 0, 5), 30000u);
    EXPECT_EQ(travelCost(3, 0, 0), 0u);
    EXPECT_EQ(travelCost(0, 5, 4), 0u);
    // The total, 19660740000, needs more than 32 bits.
    EXPECT_EQ(travelCost(65535, 12, 0), (65535ull * 25000 + 20000) * 12);
}

TEST(Skills, WordsAndAdvancement) {
    EXPECT_EQ(skillLevelOfWord(u"AVERAGE"), 1);
    EXPECT_EQ(skillLevelOfWord(u"GOOD"), 2);
    EXPECT_EQ(skillLevelOfWord(u"EXCELLENT"), 3);
    EXPECT_EQ(skillLevelOfWord(u"POOR"), 0);
    EXPECT_EQ(skillLevelOfWord(u"good"), 0);
    EXPECT_EQ(skillLevelOfWord(u"GOOD "), 0);

    struct Case {
        std::uint8_t level;
        std::uint16_t counter;
        bool commander;
        SkillAdvance result;
    };
    // The counter goes up by one first, so 2, 9 and 14 are enough to leave levels 0, 1 and 2.
    // Level 3 is the top: a commander's counter goes on and stays at 0xFFFF, anyone else's returns
    // to 0, and a level of 9 is treated as 3.
    const Case cases[] = {
        {0, 2, false, {1, 0, true}},   {1, 9, false, {2, 0, true}},    {2, 14, true, {3, 0, true}},
        {3, 40, true, {3, 41, false}}, {3, 40, false, {3, 0, false}},  {0, 0xFFFF, true, {1, 0, true}},
        {0, 0, false, {0, 1, false}},  {2, 13, false, {2, 14, false}}, {9, 5, true, {3, 6, false}},
        {1, 300, false, {2, 0, true}}, {0, 254, false, {1, 0, true}},  {3, 0xFFFF, true, {3, 0xFFFF, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(advanceSkill(c.level, c.counter, c.commander), c.result)
            << int{c.level} << " " << c.counter << " " << c.commander;
    }
}

TEST(ContractRecordRules, MultipleOfThreeAndTargetOrder) {
    EXPECT_TRUE(isMultipleOfThree(0));
    EXPECT_TRUE(isMultipleOfThree(31 * 3 + 18));
    EXPECT_FALSE(isMultipleOfThree(31 * 4 + 2 + 1));
    EXPECT_TRUE(isMultipleOfThree(-9));
    // The results match division by 21 with the rest dropped: 146 / 21 gives 6.
    EXPECT_EQ(targetPlanetOrder(20), 0u);
    EXPECT_EQ(targetPlanetOrder(21), 1u);
    EXPECT_EQ(targetPlanetOrder(146), 6u);
    try {
        targetPlanetOrder(0);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "campaign target planet table order must be one-based");
    }
}

TEST(ContractVisitRegistry, OneRecordPerOfferAndVisit) {
    ContractVisitRegistry registry;
    EXPECT_TRUE(registry.record(3, 1));
    EXPECT_TRUE(registry.record(3, 4));
    EXPECT_FALSE(registry.record(3, 1));
    EXPECT_EQ(registry.completed.size(), 2u);
    // A new visit empties the list first.
    EXPECT_TRUE(registry.record(4, 1));
    EXPECT_EQ(registry.visitKey, 4);
    EXPECT_EQ(registry.completed, (std::vector<std::uint64_t>{1}));
    // Setting the same key again keeps the list; only a new key empties it.
    registry.setVisitKey(4);
    EXPECT_EQ(registry.completed.size(), 1u);
    registry.setVisitKey(5);
    EXPECT_TRUE(registry.completed.empty());
}

}  // namespace
