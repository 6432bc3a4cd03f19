/*
 * Checks the repair shop's rules: reading the price table from a program image, pricing damage,
 * taking repaired items off a request and rolling whether parts can be had. A request is a
 * GamMechRecord, an array of damage bytes that pricing reads and the taking and full-repair calls
 * lower in place. Items are numbered 0 to 20 with weapon slot 0 at item 11, while availability
 * cells go by request byte, 0 to 19, since armour needs no part. Random results are predicted by
 * replaying a copy of the generator in the same order of draws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "campaign/repair_rules.h"
#include "tests/support/main_image_builder.h"

namespace {

using testsupport::MainImageBuilder;

// Returns the message of the expected exception type, or "no error" if the call returns. An
// exception of another type is not caught and fails the test. The error type has to be named by
// the caller; the callable's type is deduced.
template <typename Error, typename F>
std::string errorOf(F&& f) {
    try {
        f();
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

// One price everywhere makes expected costs easy to work out by hand. Armour prices are single
// bytes, so a larger price is cut to its low byte: 65535 becomes 255. The weapon counts differ by
// chassis, which matters wherever a test picks a slot.
RepairPriceTable flatTable(std::uint16_t price) {
    RepairPriceTable table;
    for (auto& row : table.itemPrices)
        row.fill(price);
    for (auto& row : table.weaponPrices)
        row.fill(price);
    table.armorPrices.fill(static_cast<std::uint8_t>(price));
    table.weaponCounts = {3, 2, 5, 5, 4, 3, 6, 9, 5, 10};
    table.availabilityThresholds = {90, 75, 60, 40};
    return table;
}

// The campaign generator state whose next draw of next(bound) gives `value` (searching the seeds).
CampaignRng rngDrawing(std::uint32_t bound, std::uint16_t value) {
    for (std::uint32_t seed = 1; seed < 0x10000; ++seed) {
        CampaignRng rng{static_cast<std::uint16_t>(seed), 0x1988};
        // Only the probe makes the draw, so the generator handed back still has the wanted value
        // ahead of it.
        CampaignRng probe = rng;
        if (probe.next(bound) == value)
            return rng;
    }
    throw std::logic_error("no seed draws the value");
}

TEST(RepairPrices, ReadsTheSyntheticTable) {
    const testsupport::RepairPricesLayout layout = testsupport::defaultRepairPrices();
    const RepairPriceTable table = readRepairPriceTable(testsupport::completeCampaignImage());
    EXPECT_EQ(table.itemPrices, layout.itemPrices);
    EXPECT_EQ(table.armorPrices, layout.armorPrices);
    EXPECT_EQ(table.availabilityThresholds, layout.availabilityThresholds);
    const auto weaponCounts = testsupport::defaultChassisOriginalBytes();
    // The count for chassis c is byte 10 + c of the chassis bytes. Weapon prices past that count
    // are expected to be 0, not whatever follows in the image.
    for (std::size_t c = 0; c < 10; ++c) {
        EXPECT_EQ(table.weaponCounts[c], weaponCounts[10 + c]);
        for (std::size_t w = 0; w < 10; ++w)
            EXPECT_EQ(table.weaponPrices[c][w], w < table.weaponCounts[c] ? layout.weaponPrices[c][w] : 0)
                << c << w;
    }
}

TEST(RepairPrices, RefusesBadCountsAndShortImages) {
    auto bytes = testsupport::defaultChassisOriginalBytes();
    // Byte 16 is the weapon count of chassis 6. A chassis has ten weapon slots at most, so 11 is
    // refused and 10 still accepted.
    bytes[10 + 6] = 11;
    const ByteImage badCount =
        MainImageBuilder().placeChassisOriginalBytes(bytes).placeRepairPrices().image();
    EXPECT_EQ(errorOf<std::runtime_error>([&] { readRepairPriceTable(badCount); }),
              "invalid original repair weapon count");
    bytes[10 + 6] = 10;
    EXPECT_NO_THROW(readRepairPriceTable(
        MainImageBuilder().placeChassisOriginalBytes(bytes).placeRepairPrices().image()));

    ByteImage shortImage = testsupport::completeCampaignImage();
    // There are ten one-byte armour prices, so this cut falls in the middle of them.
    shortImage.resize(kRepairArmorPricesOffset + 5);
    EXPECT_THROW(readRepairPriceTable(shortImage), std::out_of_range);
    // Every fixed field is inside but the weapon price lists behind the pointers are not.
    ByteImage listsCut = testsupport::completeCampaignImage();
    listsCut.resize(kRepairArmorPricesOffset + 10);
    // If the lists lay before the cut, the next check would say nothing about following the
    // pointers.
    ASSERT_GT(testsupport::defaultRepairPrices().weaponPricesOffset, listsCut.size());
    EXPECT_THROW(readRepairPriceTable(listsCut), std::out_of_range);
}

// next(7) can return 7, so tier 1 gives a factor of 18 to 25 and tier 4 one of 72 to 79.
TEST(RepairRules, ServiceFactorByTier) {
    for (std::int32_t tier = 1; tier <= 4; ++tier) {
        CampaignRng rng;
        CampaignRng mirror = rng;
        EXPECT_EQ(serviceFactor(tier, rng), tier * 18 + mirror.next(7));
    }
    CampaignRng rng;
    for (const std::int32_t tier : {0, 5, -1}) {
        EXPECT_EQ(errorOf<std::out_of_range>([&] { serviceFactor(tier, rng); }),
                  "original repair economy tier");
    }
    // The tier is checked before the draw, so refused calls leave the generator untouched.
    EXPECT_EQ(rng, CampaignRng{});
}

// An item costs its rate times (price + factor x price / 100), with the sum cut to 16 bits. The
// product must stay below 0x640000, which is 100 x 65536, or the quotient would not fit in 16
// bits.
TEST(RepairRules, ItemCostWithTheOldDivision) {
    GamMechRecord request{};
    request[0] = 1;
    // 100 x 65535 = 6,553,500 is accepted: (65535 + 65535) mod 65536 = 65534.
    EXPECT_EQ(repairItemCost(flatTable(65535), 0, 100, 0, request), 333u * 65534u);
    // 3449 x 1901 reaches 0x640000; 3449 x 1900 does not.
    EXPECT_EQ(errorOf<std::runtime_error>([&] { repairItemCost(flatTable(1901), 0, 3449, 0, request); }),
              "original repair DIV overflow");
    // 3449 x 1900 / 100 is 65531; adding 1900 gives 67431, which wraps to 1895, so the cost is 333
    // x 1895 = 631,035.
    EXPECT_EQ(repairItemCost(flatTable(1900), 0, 3449, 0, request),
              333u * ((1900 + 3449u * 1900 / 100) & 0xFFFF));
    // Heat sinks, jump jets and armour by the thousand; undamaged items cost nothing.
    request[kGamHeatSinksLostByte] = 2;
    request[kGamFirstArmorByte + 4] = 1;
    const RepairPriceTable table = flatTable(50);
    // 50 + 20 x 50 / 100 is 60. Two heat sinks are lost, yet the cost is for one: this call prices
    // a single unit, and mechRepairTotalCost does the multiplying.
    EXPECT_EQ(repairItemCost(table, 3, 20, 4, request), 1000u * 60);
    EXPECT_EQ(repairItemCost(table, 3, 20, 9, request), 0u);
    EXPECT_EQ(repairItemCost(table, 3, 20, kRepairArmorItem, request), 1000u * 60);
    EXPECT_EQ(repairItemCost(table, 3, 20, 1, request), 0u);
}

// The chassis's weapon count limits what is charged, even when the request has damage in a later
// slot. With a count of 6 the slots end at 5; with 8, slot 7 is the last one. The item then costs
// one level, 333 x 100, and the total charges both levels.
TEST(RepairRules, WeaponSlotsPastTheChassisCostNothing) {
    GamMechRecord request{};
    request[kGamFirstWeaponByte + 7] = 2;  // slot 7, item 18
    RepairPriceTable table = flatTable(100);
    table.weaponCounts[6] = 6;
    EXPECT_EQ(repairItemCost(table, 6, 0, 18, request), 0u);
    EXPECT_EQ(mechRepairTotalCost(table, 6, 0, request), 0);
    table.weaponCounts[6] = 8;
    EXPECT_EQ(repairItemCost(table, 6, 0, 18, request), 33300u);
    EXPECT_EQ(mechRepairTotalCost(table, 6, 0, request), 2 * 33300);
}

TEST(RepairRules, TotalCost) {
    RepairPriceTable table = flatTable(40);
    // Item prices are indexed by item and then chassis, the reverse of weaponPrices, where the
    // chassis comes first.
    table.itemPrices[2][5] = 70;
    table.armorPrices[5] = 30;
    GamMechRecord request{};
    request[2] = 3;                        // three sensor levels: 3 x 333 x (70 + 14)
    request[kGamJumpJetsLostByte] = 2;     // two jump jets: 2 x 1000 x (40 + 8)
    request[kGamFirstWeaponByte + 1] = 1;  // weapon slot 1: 333 x 48
    request[kGamFirstArmorByte + 0] = 3;   // three damaged sections of any level:
    request[kGamFirstArmorByte + 5] = 1;   // 3 x 1000 x (30 + 6)
    request[kGamFirstArmorByte + 8] = 2;
    EXPECT_EQ(mechRepairTotalCost(table, 5, 20, request),
              3 * 333 * 84 + 2 * 1000 * 48 + 333 * 48 + 3 * 1000 * 36);

    // Armour alone overflows the old division too.
    GamMechRecord armorOnly{};
    // 32768 x 200 is exactly 0x640000, the smallest product that is refused.
    armorOnly[kGamFirstArmorByte + 2] = 1;
    table.armorPrices[5] = 200;
    EXPECT_EQ(errorOf<std::runtime_error>([&] { mechRepairTotalCost(table, 5, 32768, armorOnly); }),
              "original repair DIV overflow");
    EXPECT_EQ(errorOf<std::out_of_range>([&] { mechRepairTotalCost(table, 10, 20, request); }),
              "original repair chassis");

    // The sum is taken wide and held at the largest 32-bit value.
    GamMechRecord wrecked;
    wrecked.fill(255);
    // One system byte is already too much: 255 x 333 x 65535 is about 5.56 thousand million, well
    // past the 32-bit limit, so the adding has to be done in a wider type.
    EXPECT_EQ(mechRepairTotalCost(flatTable(65535), 9, 0, wrecked), 2147483647);
}

// The values are the first ones out of range: chassis 10, item 21 and mech slot 12. The messages
// differ by function, which shows that each does its own check.
TEST(RepairRules, SelectorErrors) {
    const RepairPriceTable table = flatTable(10);
    GamMechRecord request{};
    EXPECT_EQ(errorOf<std::out_of_range>([&] { repairItemCost(table, 10, 0, 0, request); }),
              "original repair selector/chassis");
    EXPECT_EQ(errorOf<std::out_of_range>([&] { repairItemCost(table, 0, 0, 21, request); }),
              "original repair selector/chassis");
    EXPECT_EQ(errorOf<std::out_of_range>([&] { repairItemLevel(12, 0, request); }),
              "original repair slot/selector");
    EXPECT_EQ(errorOf<std::out_of_range>([&] { repairItemLevel(0, 21, request); }),
              "original repair slot/selector");
    EXPECT_EQ(errorOf<std::out_of_range>([&] { takeRepairItem(request, 21); }), "original repair selector");
}

TEST(RepairRules, ItemLevelKeepsTheOffsetHighByte) {
    GamMechRecord request{};
    request[3] = 2;
    request[kGamFirstWeaponByte + 4] = 1;  // item 15
    request[kGamFirstArmorByte + 6] = 3;
    request[kGamFirstArmorByte + 7] = 1;
    // The low byte is the damage level. For mech slots 9 and 11 a 1 appears in the high byte, so
    // level 2 reads as 256 + 2 = 258, while slot 8 gives a plain 2. Undamaged items and armour
    // come back without it, so a caller who wants the level must mask the result.
    EXPECT_EQ(repairItemLevel(9, 3, request), 258);
    EXPECT_EQ(repairItemLevel(8, 3, request), 2);
    EXPECT_EQ(repairItemLevel(11, 15, request), 257);
    EXPECT_EQ(repairItemLevel(11, 5, request), 0);
    EXPECT_EQ(repairItemLevel(11, kRepairArmorItem, request), 3);  // armour: the first damaged byte only
    EXPECT_EQ(repairItemLevel(0, kRepairArmorItem, GamMechRecord{}), 0);
}

// Taking an item lowers its byte by one and returns true, or returns false when there is nothing
// to take. Armour is handled by section: a call clears the first damaged one entirely, so sections
// 3 and 8 need two calls and a third finds none.
TEST(RepairRules, TakingItems) {
    GamMechRecord request{};
    request[kGamHeatSinksLostByte] = 2;
    request[kGamFirstWeaponByte + 9] = 1;  // item 20
    request[kGamFirstArmorByte + 3] = 2;
    request[kGamFirstArmorByte + 8] = 1;
    EXPECT_TRUE(takeRepairItem(request, 4));
    EXPECT_EQ(request[kGamHeatSinksLostByte], 1);
    EXPECT_TRUE(takeRepairItem(request, 20));
    EXPECT_FALSE(takeRepairItem(request, 20));
    EXPECT_FALSE(takeRepairItem(request, 0));
    EXPECT_TRUE(takeRepairItem(request, kRepairArmorItem));
    EXPECT_EQ(request[kGamFirstArmorByte + 3], 0);  // the whole section, whatever its level
    EXPECT_EQ(request[kGamFirstArmorByte + 8], 1);
    EXPECT_TRUE(takeRepairItem(request, kRepairArmorItem));
    EXPECT_FALSE(takeRepairItem(request, kRepairArmorItem));
}

// A part is found when the draw lies below the tier's threshold, which falls from 90 at tier 1 to
// 40 at tier 4. Comparing the generators afterwards proves that exactly one draw was made.
TEST(RepairAvailabilityRolls, SingleItemByTier) {
    const RepairPriceTable table = flatTable(10);
    for (std::int32_t tier = 1; tier <= 4; ++tier) {
        for (std::uint32_t seed = 1; seed < 200; ++seed) {
            RepairAvailability availability{};
            CampaignRng rng{static_cast<std::uint16_t>(seed * 331), 0x1988};
            CampaignRng mirror = rng;
            const bool found = mirror.next(100) < table.availabilityThresholds[tier - 1];
            ASSERT_EQ(rollRepairItemAvailability(table, availability, 4, tier, 7, false, rng), found);
            EXPECT_EQ(availability[4][7], found ? 0 : 1);  // a found part leaves the cell as it was
            EXPECT_EQ(rng, mirror);
        }
    }
}

TEST(RepairAvailabilityRolls, MarksAndTheHighestDraw) {
    const RepairPriceTable table = flatTable(10);
    // A part marked missing stays missing, without a draw.
    RepairAvailability availability{};
    availability[2][3] = 1;
    CampaignRng rng;
    EXPECT_FALSE(rollRepairItemAvailability(table, availability, 2, 1, 3, false, rng));
    EXPECT_FALSE(rollRepairItemAvailability(table, availability, 2, 1, 3, true, rng));
    // Any other mark counts too unless only exact marks are asked for, and is made 1.
    availability[2][4] = 2;
    EXPECT_FALSE(rollRepairItemAvailability(table, availability, 2, 1, 4, false, rng));
    EXPECT_EQ(availability[2][4], 1);
    EXPECT_EQ(rng, CampaignRng{});
    availability[2][5] = 2;
    // A draw of 0 lies below any threshold in the table, so the part is found. With exact marks
    // the 2 does not block the roll, and it is left as it was.
    CampaignRng found = rngDrawing(100, 0);
    EXPECT_TRUE(rollRepairItemAvailability(table, availability, 2, 1, 5, true, found));
    EXPECT_EQ(availability[2][5], 2);

    // next(100) can give 100, which never falls below a threshold, not even 100.
    RepairPriceTable generous = table;
    generous.availabilityThresholds.fill(100);
    CampaignRng highest = rngDrawing(100, 100);
    EXPECT_FALSE(rollRepairItemAvailability(generous, availability, 0, 2, 0, false, highest));
    EXPECT_EQ(availability[0][0], 1);
    // 99 is the highest draw that a threshold of 100 lets through. It uses another cell because
    // the roll above has just marked cell 0 missing.
    CampaignRng below = rngDrawing(100, 99);
    EXPECT_TRUE(rollRepairItemAvailability(generous, availability, 0, 2, 1, false, below));

    // Each case breaks one bound: chassis 10, tier 0, tier 5 and byte 20. The lambda copies the
    // values under new names because structured bindings could not be captured directly before
    // C++20.
    for (const auto& [chassis, tier, byte] :
         {std::tuple{10, 1, 0}, std::tuple{0, 0, 0}, std::tuple{0, 5, 0}, std::tuple{0, 1, 20}}) {
        EXPECT_EQ(errorOf<std::out_of_range>([&, c = chassis, t = tier, b = byte] {
                      rollRepairItemAvailability(table, availability, c, t, b, false, rng);
                  }),
                  "original repair availability context");
    }
}

TEST(RepairAvailabilityRolls, FullRepairLeavesWhatStaysDamaged) {
    const RepairPriceTable table = flatTable(10);
    for (std::uint32_t seed = 1; seed < 100; ++seed) {
        RepairAvailability availability{};
        availability[6][2] = 1;  // sensors known missing
        GamMechRecord request{};
        request[0] = 2;
        request[2] = 3;
        request[kGamHeatSinksLostByte] = 1;
        request[kGamFirstWeaponByte + 5] = 1;
        request[kGamFirstArmorByte + 1] = 3;
        request[kGamFirstArmorByte + 8] = 1;
        CampaignRng rng{static_cast<std::uint16_t>(seed * 977), 0x0042};
        // The replay must follow byte order: engine, heat sinks, weapon. The sensors take no draw
        // since they are already marked, and armour takes none at all. A damaged byte gets one
        // roll whatever its level, so an engine at level 2 goes straight to 0 when its part is
        // found. Tier 3 sets the threshold of 60.
        CampaignRng mirror = rng;
        const bool engine = mirror.next(100) < 60;
        const bool heatSinks = mirror.next(100) < 60;
        const bool weapon = mirror.next(100) < 60;

        // True means that something is still damaged for want of a part. The sensors guarantee
        // that here, whatever the three rolls give.
        EXPECT_TRUE(rollFullRepairAvailability(table, availability, 6, 3, request, rng));  // sensors stay
        EXPECT_EQ(rng, mirror);
        EXPECT_EQ(request[0], engine ? 0 : 2);
        EXPECT_EQ(request[2], 3);
        EXPECT_EQ(request[kGamHeatSinksLostByte], heatSinks ? 0 : 1);
        EXPECT_EQ(request[kGamFirstWeaponByte + 5], weapon ? 0 : 1);
        EXPECT_EQ(request[kGamFirstArmorByte + 1], 0);
        EXPECT_EQ(request[kGamFirstArmorByte + 8], 0);
        EXPECT_EQ(availability[6][0], engine ? 0 : 1);
        EXPECT_EQ(availability[6][kGamFirstWeaponByte + 5], weapon ? 0 : 1);
    }

    // Armour alone needs no part: nothing missing, no draw, and no context check.
    RepairAvailability availability{};
    GamMechRecord armor{};
    armor[kGamFirstArmorByte + 4] = 2;
    CampaignRng rng;
    // Chassis 12 and tier 9 are both out of range, but the check belongs to the part roll and no
    // part is rolled. The system damage below does need one, so a bad tier is noticed there.
    EXPECT_FALSE(rollFullRepairAvailability(table, availability, 12, 9, armor, rng));
    EXPECT_EQ(armor, GamMechRecord{});
    EXPECT_EQ(rng, CampaignRng{});
    GamMechRecord system{};
    system[1] = 1;
    EXPECT_EQ(errorOf<std::out_of_range>(
                  [&] { rollFullRepairAvailability(table, availability, 3, 0, system, rng); }),
              "original repair availability context");
}

// Without a detailed record, the nine sections count up to 3 each, 27 in all. The levels add up to
// 3 + 3 + 3 + 3 = 12, which leaves 15 x 100 / 27 = 55 percent.
TEST(RepairRules, ConditionPercent) {
    MechRecord mech = makeMechFromChassis(0, -1);
    mech.armorLevels = {3, 3, 3, 0, 0, 0, 0, 0, 5};  // 5 counts as 3
    mechConditionPercent(mech);
    EXPECT_EQ(mech.conditionPercent, (27 - 12) * 100 / 27);
    mech.detailedState = DetailedMechState{};
    // With a record the levels no longer count, only its armour points: 10 of 30 and 20 of 20 make
    // 30 of 50, or 60 percent.
    mech.detailedState->armor[0] = {0, 0, 30, 10, 0};
    mech.detailedState->armor[5] = {5, 0, 20, 20, 0};
    mechConditionPercent(mech);
    EXPECT_EQ(mech.conditionPercent, 60);
}

}  // namespace
