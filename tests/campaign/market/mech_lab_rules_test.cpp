/*
 * Checks the rules for looking after walkers and trading them: ammunition prices, reloading,
 * buying packs, walker status, turning a walker into a market slot, cursor and scroll limits,
 * random pre-damage and the condition percentage. Tests build a walker from a chassis number,
 * change a few fields and call the rule. Purchases change the caller's wealth and ammunition in
 * place, and a refused one is expected to leave them alone. The random tests run a second
 * generator from the same seed to predict the draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "campaign/mech_lab_rules.h"
#include "tests/support/main_image_builder.h"

namespace {

TEST(AmmunitionKinds, PacksAndPrices) {
    const auto& table = ammunitionKindTable();
    // Indexed by ammunition kind; the same price buys one missing round in a reload and one pack
    // for the hold.
    const std::uint32_t prices[] = {285, 1475, 637, 1274, 2124, 5};
    for (std::size_t kind = 0; kind < 6; ++kind)
        EXPECT_EQ(table[kind].unitPrice, prices[kind]);
    EXPECT_EQ(table[5].packName, u"MACH GUN");
    EXPECT_EQ(table[2].packName, u"QEN 2-PKS");
    EXPECT_EQ(table[4].userCount, 3u);
    EXPECT_EQ(table[4].users[2], u"CASTOVANE");
}

TEST(Reload, CostAndPayment) {
    MechRecord mech = makeMechFromChassis(4, 0);  // YW/5, TAV5 and QEN2
    const auto defaults = mech.ammunition;
    ASSERT_GT(defaults[1], 2);
    EXPECT_EQ(reloadCost(mech), 0u);
    mech.ammunition[1] = defaults[1] - 2;  // two rounds of TAV5 short: 2 x 1475
    mech.ammunition[0] = defaults[0] + 7;  // more than the default costs nothing
    EXPECT_EQ(reloadCost(mech), 2950u);
    // A negative count is short by the default plus 3, and the 7 surplus rounds of kind 0 do not
    // offset the cost.
    mech.ammunition[2] = -3;
    EXPECT_EQ(reloadCost(mech), 2950u + static_cast<std::uint32_t>(defaults[2] + 3) * 637);

    std::uint64_t wealth = 100;
    MechRecord shortOfMoney = mech;
    // 100 does not cover the cost, and there is no partial reload.
    EXPECT_FALSE(reloadMech(wealth, shortOfMoney));
    EXPECT_EQ(shortOfMoney.ammunition, mech.ammunition);
    wealth = 1000000;
    const std::uint32_t cost = reloadCost(mech);
    EXPECT_TRUE(reloadMech(wealth, mech));
    EXPECT_EQ(wealth, 1000000u - cost);
    EXPECT_EQ(mech.ammunition, defaults);
    // A cost of 0 also returns false, so the result tells whether something was bought, not
    // whether the walker is fully loaded.
    EXPECT_FALSE(reloadMech(wealth, mech));  // nothing to reload
}

TEST(Reload, MarketOnlyChassisCarryTwentyFive) {
    MechRecord mech = makeMechFromChassis(1, -1);  // "M LAS" and "QEN2"
    mech.weapons[3] = {u"MG", u"RA", 0};
    // The weapon names decide the kinds: QEN2 uses kind 2 and MG kind 5, while the laser uses
    // none. With 20 rounds of kind 2 aboard, 5 x 637 + 25 x 5 = 3310 is due.
    EXPECT_EQ(defaultAmmunitionLoadout(mech), (std::array<std::int32_t, 6>{0, 0, 25, 0, 0, 25}));
    mech.ammunition = {0, 0, 20, 0, 0, 0};
    EXPECT_EQ(reloadCost(mech), 5u * 637 + 25u * 5);
}

TEST(HoldPacks, Limits) {
    std::array<std::int32_t, 6> hold{};
    // Pays for one pack at 2124 and leaves 10: too little for a second, enough for a kind 5 pack
    // at 5.
    std::uint64_t wealth = 2124 + 10;
    EXPECT_TRUE(buyAmmunitionPack(wealth, hold, 4));
    EXPECT_EQ(hold[4], 1);
    EXPECT_EQ(wealth, 10u);
    EXPECT_FALSE(buyAmmunitionPack(wealth, hold, 4));
    EXPECT_TRUE(buyAmmunitionPack(wealth, hold, 5));
    // 9999 is the most the hold takes of a kind; at that limit no money may be taken.
    hold[0] = 9999;
    wealth = 1000000;
    EXPECT_FALSE(buyAmmunitionPack(wealth, hold, 0));
    EXPECT_EQ(wealth, 1000000u);
    EXPECT_THROW(buyAmmunitionPack(wealth, hold, 6), std::out_of_range);
}

TEST(MechStatus, CriticalSystemsButNotTheArms) {
    MechRecord mech = makeMechFromChassis(2, 0);
    EXPECT_EQ(mechStatusOf(mech), 0);
    mech.systemLevels[4] = 3;  // left arm actuators
    mech.systemLevels[5] = 3;
    EXPECT_EQ(mechStatusOf(mech), 0);
    mech.systemLevels[6] = 3;  // left leg actuators
    EXPECT_EQ(mechStatusOf(mech), 3);
    mech.systemLevels[6] = 2;
    mech.systemLevels[2] = 3;
    EXPECT_EQ(mechStatusOf(mech), 3);
    mech.systemLevels[2] = 0;
    // A detailed state that is not disabled leaves the status at 0; its flag alone then raises it
    // to 3.
    mech.detailedState = DetailedMechState{};
    EXPECT_EQ(mechStatusOf(mech), 0);
    mech.detailedState->disabled = true;
    EXPECT_EQ(mechStatusOf(mech), 3);
}

TEST(MarketSlotOfMech, RecordAndCappedAmmunition) {
    const MarketTables tables = readMarketTables(testsupport::completeCampaignImage());
    MechRecord mech = makeMechFromChassis(4, 1);
    mech.systemLevels[0] = 2;
    // Counts are limited at both ends: 500 drops to the table's maximum, -4 rises to 0, and 7
    // stays.
    mech.ammunition = {500, -4, 7, 9, 9, 9};
    const MarketSlot slot = marketSlotOfMech(tables, mech);
    EXPECT_EQ(slot.chassis, 4);
    EXPECT_EQ(slot.record, gamMechRecordOf(mech));
    EXPECT_EQ(slot.ammoKinds, tables.ammoKinds[4]);
    EXPECT_EQ(slot.ammoCounts, (std::array<std::uint16_t, 3>{tables.ammoMaximum[4][0], 0, 7}));

    mech = makeMechFromChassis(7, -1);  // two kinds: the third entry stays 0
    mech.chassisType = 12;              // read as chassis 2
    const MarketSlot odd = marketSlotOfMech(tables, mech);
    EXPECT_EQ(odd.chassis, 2);
    EXPECT_EQ(odd.ammoKinds[1], 0);
    EXPECT_EQ(odd.ammoCounts[1], 0);
}

TEST(MarketView, CursorAndScroll) {
    struct Case {
        std::uint64_t cursor, scroll, offers, wantCursor, wantScroll;
    };
    // DONE is the cursor position equal to the number of offers, and 12 rows are shown. Cursor 14
    // needs scroll 14 - 11 = 3 to be the last row shown; DONE is no row, so it gives 20 - 12 = 8.
    const Case cases[] = {
        {20, 0, 20, 20, 8},  // DONE with 20 offers shows the last 12
        {30, 3, 20, 20, 8},  // past DONE comes back to it
        {5, 0, 5, 5, 0},     // DONE with few offers
        {11, 1, 12, 11, 1},  // the last of 12 rows shown
        {14, 1, 20, 14, 3},  // below the shown rows
        {2, 6, 20, 2, 2},    // above them
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::uint64_t cursor = c.cursor;
        std::uint64_t scroll = c.scroll;
        clampMarketView(cursor, scroll, c.offers);
        EXPECT_EQ(cursor, c.wantCursor) << c.cursor << " " << c.offers;
        EXPECT_EQ(scroll, c.wantScroll) << c.cursor << " " << c.offers;
    }
}

TEST(PreDamage, WeaponPickedAmongNamedSlots) {
    MechRecord mech = makeMechFromChassis(2, 0);  // five weapons
    PreDamageGenerator generator(1234);
    PreDamageGenerator mirror(1234);
    damageRandomWeapon(mech, 2, generator);
    const std::size_t slot = static_cast<std::uint32_t>(mirror()) % 5;
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(mech.weapons[i].state, i == slot ? 2 : 0);
    MechRecord unarmed = makeMechFromChassis(2, 0);
    unarmed.weapons = {};
    PreDamageGenerator untouched(1234);
    damageRandomWeapon(unarmed, 2, untouched);
    // With no named weapon there is nothing to pick, so no draw may be taken, which also avoids a
    // remainder by 0.
    EXPECT_EQ(untouched, PreDamageGenerator(1234));
}

TEST(PreDamage, SystemsHeatSinksJumpJetsAndArmour) {
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        MechRecord mech = makeMechFromChassis(3, 0);  // 10 heat sinks, 6 jump jets
        mech.weapons = {};                            // no weapons: the rest is damaged all the same
        PreDamageGenerator generator(seed);
        drawPreDamage(mech, generator);
        EXPECT_EQ(std::count(mech.systemLevels.begin(), mech.systemLevels.end(), 1), 1);
        EXPECT_GE(mech.heatSinks, 8);
        EXPECT_LE(mech.heatSinks, 9);
        EXPECT_GE(mech.jumpJets, 5);
        EXPECT_LE(mech.jumpJets, 6);
        // 27 - ceil(27 g / 100) for g in 55..90: 12 down to 2 levels, filled from section 0 on.
        const std::int32_t damage = std::accumulate(mech.armorLevels.begin(), mech.armorLevels.end(), 0);
        EXPECT_GE(damage, 2);
        EXPECT_LE(damage, 12);
        // Starts at 1 because a damaged section needs a full one before it: 7 levels are spread as
        // 3, 3, 1.
        for (std::size_t i = 1; i < 9; ++i) {
            EXPECT_LE(mech.armorLevels[i], 3);
            if (mech.armorLevels[i] != 0) {
                EXPECT_EQ(mech.armorLevels[i - 1], 3) << seed;
            }
        }
    }
    // The first seed retraced: weapon slot, system, heat sinks, jump jets, armour.
    MechRecord mech = makeMechFromChassis(3, 0);
    PreDamageGenerator generator(77);
    PreDamageGenerator m(77);
    drawPreDamage(mech, generator);
    const auto next = [&m] { return static_cast<std::uint32_t>(m()); };
    const std::size_t weapon = next() % 5;
    // Multiplying and keeping the high half maps a 32-bit draw to 0 to 7; 8 divides 2^32, so no
    // redraw is needed.
    const std::size_t system = static_cast<std::size_t>((std::uint64_t{next()} * 8) >> 32);
    // The top bit alone decides: one or two heat sinks lost, then with a new draw none or one jump
    // jet.
    const std::int32_t heatSinks = 10 - 1 - static_cast<std::int32_t>(next() >> 31);
    const std::int32_t jumpJets = 6 - static_cast<std::int32_t>(next() >> 31);
    std::uint64_t product = 0;
    // 2^32 leaves 4 when divided by 36, so draws whose low half is below 4 are repeated. This
    // keeps the 36 values equally likely, and it means that the number of draws can vary.
    do {
        product = std::uint64_t{next()} * 36;
    } while (static_cast<std::uint32_t>(product) < 4);
    const std::int32_t g = 55 + static_cast<std::int32_t>(product >> 32);
    // Adding 99 rounds up: g = 55 gives 1584 / 100 = 15 and so 12 levels of damage, g = 90 gives
    // 25 and so 2.
    std::int32_t damage = 27 - (27 * g + 99) / 100;
    EXPECT_EQ(mech.weapons[weapon].state, 1);
    EXPECT_EQ(mech.systemLevels[system], 1);
    EXPECT_EQ(mech.heatSinks, heatSinks);
    EXPECT_EQ(mech.jumpJets, jumpJets);
    for (const ConditionLevel level : mech.armorLevels) {
        EXPECT_EQ(level, std::min(3, damage));
        damage -= level;
    }
    EXPECT_EQ(damage, 0);
}

TEST(LanceCondition, FromTheChassisSums) {
    std::array<std::uint8_t, 30> bytes =
        testsupport::defaultChassisOriginalBytes();  // 8 systems, maximum 20 + c
    // For chassis c the bytes hold the number of systems at c, of weapons at 10 + c and the damage
    // maximum at 20 + c.
    GamMechRecord record{};
    EXPECT_EQ(conditionPercentFromSums(bytes, 4, record), 100);
    record[7] = 2;                        // a counted system
    record[8] = 9;                        // past the 8 systems: not counted
    record[kGamFirstWeaponByte + 3] = 1;  // weapon 3 of the dravelin's 4
    record[kGamFirstWeaponByte + 4] = 5;  // weapon 4: not counted
    record[kGamFirstArmorByte + 8] = 3;
    // The counted damage is 2 + 1 + 3 = 6 of 24, which gives 75.
    EXPECT_EQ(conditionPercentFromSums(bytes, 4, record), (24 - 6) * 100 / 24);
    // The damage is now 36 of 24, and the result stops at 0.
    record[kGamFirstArmorByte] = 30;
    EXPECT_EQ(conditionPercentFromSums(bytes, 4, record), 0);
    // A maximum of 0 must give 0 and not a division by zero.
    bytes[20 + 4] = 0;
    EXPECT_EQ(conditionPercentFromSums(bytes, 4, record), 0);
    EXPECT_THROW(conditionPercentFromSums(bytes, 10, record), std::out_of_range);
    // A record has 29 bytes: 29 systems just fit, 30 do not, and 20 weapons from byte 10 would end
    // one past it. The maximum is still 0 here, so the range checks must apply even then.
    bytes[4] = 29;
    EXPECT_NO_THROW(conditionPercentFromSums(bytes, 4, record));
    bytes[4] = 30;
    EXPECT_THROW(conditionPercentFromSums(bytes, 4, record), std::out_of_range);
    bytes[4] = 8;
    bytes[10 + 4] = 20;
    EXPECT_THROW(conditionPercentFromSums(bytes, 4, record), std::out_of_range);
}

}  // namespace
