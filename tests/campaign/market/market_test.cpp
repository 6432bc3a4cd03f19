/*
 * Checks the market from its tables to a sale: reading and validating the tables in a program
 * image, drawing a stock of walkers for an economy tier, damaging a used walker, and deciding
 * whether a sale is accepted and at what price. The stock tests read the tables from a synthetic
 * image and pass them on with a seeded generator. Draw order matters as much as the values, so two
 * tests repeat the draws on a copy of the generator and compare both the result and the final
 * generator state. In these draws next(n) can return n itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "campaign/gam_mech_record.h"
#include "campaign/market_stock.h"
#include "tests/support/main_image_builder.h"

namespace {

using testsupport::MainImageBuilder;
using testsupport::MarketTablesLayout;

// The reader takes counts from two places, the weapon counts from the chassis bytes and the
// ammunition counts from the layout, so both must be in the image.
ByteImage marketImage(const MarketTablesLayout& layout, const std::array<std::uint8_t, 30>& chassisBytes =
                                                            testsupport::defaultChassisOriginalBytes()) {
    return MainImageBuilder().placeChassisOriginalBytes(chassisBytes).placeMarketTables(layout).image();
}

MarketTables defaultTables() {
    return readMarketTables(marketImage(testsupport::defaultMarketTables()));
}

// Gives the message of a runtime_error, or "accepted". A std::out_of_range is a logic_error and
// passes this catch, so a truncated image has to be tested separately.
std::string readError(const MarketTablesLayout& layout, const std::array<std::uint8_t, 30>& chassisBytes =
                                                            testsupport::defaultChassisOriginalBytes()) {
    try {
        readMarketTables(marketImage(layout, chassisBytes));
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "accepted";
}

// Both ends are included: 20 and 28 cover the nine armour sections.
std::size_t countOf(const GamMechRecord& record, std::uint8_t level, std::size_t first, std::size_t last) {
    return static_cast<std::size_t>(std::count(record.begin() + first, record.begin() + last + 1, level));
}

TEST(MarketTables, ReadsTheSyntheticTables) {
    const MarketTablesLayout layout = testsupport::defaultMarketTables();
    const MarketTables tables = readMarketTables(testsupport::completeCampaignImage());
    EXPECT_EQ(tables.classSpan, layout.classSpan);
    EXPECT_EQ(tables.classFirstType, layout.classFirstType);
    EXPECT_EQ(tables.hasJumpJets, layout.hasJumpJets);
    EXPECT_EQ(tables.ammoKindCount, layout.ammoKindCount);
    EXPECT_EQ(tables.tierFactor, layout.tierFactor);
    EXPECT_EQ(tables.chassisValue, layout.chassisValue);
    EXPECT_EQ(tables.weaponCount[9], 10);
    EXPECT_EQ(tables.ammoKinds[4], layout.ammoKinds[4]);
    EXPECT_EQ(tables.ammoMaximum[4], layout.ammoMaximum[4]);
    // Entries past a chassis's count are not read.
    EXPECT_EQ(tables.ammoKinds[7][2], 0);
    EXPECT_EQ(tables.ammoMaximum[7][2], 0);
}

TEST(MarketTables, EveryValidationMessage) {
    struct Case {
        const char* what;
        std::function<void(MarketTablesLayout&)> change;
        const char* error;
    };
    // A class covers its first type up to first type plus span, both included: 7 + 2 = 9 is the
    // last chassis, 8 + 2 = 10 is past it. Ammunition kinds run from 0 to 5, and entries past a
    // chassis's count are not validated.
    const Case cases[] = {
        {"class reaching type 9", [](auto& l) { l.classFirstType[2] = 7, l.classSpan[2] = 2; }, "accepted"},
        {"class reaching type 10", [](auto& l) { l.classFirstType[1] = 8, l.classSpan[1] = 2; },
         "invalid market chassis class"},
        {"no ammunition kind", [](auto& l) { l.ammoKindCount[3] = 0; }, "invalid market equipment count"},
        {"four ammunition kinds", [](auto& l) { l.ammoKindCount[8] = 4; }, "invalid market equipment count"},
        {"kind 6", [](auto& l) { l.ammoKinds[4][2] = 6; }, "invalid market ammunition table"},
        {"maximum 0", [](auto& l) { l.ammoMaximum[0][0] = 0; }, "invalid market ammunition table"},
        {"kind 6 past the count", [](auto& l) { l.ammoKinds[0][1] = 6; }, "accepted"},
        {"tier factor 1", [](auto& l) { l.tierFactor[3] = 1; }, "invalid market price table"},
        {"tier factor 0", [](auto& l) { l.tierFactor[0] = 0; }, "invalid market price table"},
        {"tier factor 2", [](auto& l) { l.tierFactor[0] = 2; }, "accepted"},
    };
    for (const Case& c : cases) {
        MarketTablesLayout layout = testsupport::defaultMarketTables();
        c.change(layout);
        EXPECT_EQ(readError(layout), c.error) << c.what;
    }
    auto bytes = testsupport::defaultChassisOriginalBytes();
    // The weapon counts start at byte 10, one per chassis; 11 for chassis 2 is more than the ten
    // weapon bytes of a record.
    bytes[10 + 2] = 11;
    EXPECT_EQ(readError(testsupport::defaultMarketTables(), bytes), "invalid market equipment count");

    ByteImage shortImage = marketImage(testsupport::defaultMarketTables());
    // Two bytes cannot hold the four tier factors, so the read must fail on the image's size and
    // not on a value.
    shortImage.resize(kMarketTierFactorOffset + 2);
    EXPECT_THROW(readMarketTables(shortImage), std::out_of_range);
}

TEST(MarketStock, DrawsInTheOldOrder) {
    // One generation retraced step by step with a generator of its own.
    const MarketTables tables = defaultTables();
    CampaignRng rng{0x2345, 0x6789};
    CampaignRng m = rng;
    const MarketStock stock = generateMarketStock(tables, 2, rng, MarketStock{});

    EXPECT_EQ(stock.stampA, m.next(3) + 1);
    EXPECT_EQ(stock.stampB, 0);
    // Tier 2 allows 0 to 12 / 2 = 6 walkers; the stamp drawn before is 1 to 4.
    const std::uint16_t n = m.next(6);
    // These outlive one walker: entries past the next chassis's kind count keep the earlier
    // values, and clearing them inside the loop would break the comparison.
    std::array<std::uint16_t, 3> kinds{};
    std::array<std::uint16_t, 3> counts{};
    for (std::size_t i = 0; i < n; ++i) {
        // Numbers of marks of level 1, 2 and 3, each at most the tier. The declarators are
        // evaluated from left to right, which fixes the draw order.
        const std::uint16_t d1 = m.next(2), d2 = m.next(2), d3 = m.next(2);
        const std::uint16_t g = m.next(100);
        // 0 to 59 is class 0, 60 to 89 class 1, and 90 to 100 class 2.
        const std::size_t c = g < 60 ? 0 : g < 90 ? 1 : 2;
        std::size_t chassis = m.next(tables.classSpan[c]) + tables.classFirstType[c];
        // Chassis 1 and 5 are replaced after the draw, so a stock holds neither, and the table
        // lookups below use the replaced number.
        chassis = chassis == 1 ? 0 : chassis == 5 ? 3 : chassis;
        ASSERT_EQ(stock.slots[i].chassis, chassis) << i;
        GamMechRecord record{};
        // Marks fall on bytes 0 to weapon count + 9, the systems and the weapons the chassis has:
        // with 4 weapons, bytes 0 to 13.
        const std::uint32_t k = tables.weaponCount[chassis] + 9u;
        // The worst level goes first, so a milder mark on the same byte replaces it: 3 and then 1
        // leaves 1.
        for (const auto& [marks, level] : {std::pair{d3, 3}, std::pair{d2, 2}, std::pair{d1, 1}}) {
            for (std::uint16_t j = 0; j < marks; ++j)
                record[m.next(k)] = static_cast<std::uint8_t>(level);
        }
        // Without jump jets a mark here is wiped though its draw is spent; otherwise 1, 2 and 3
        // become 0, 1 and 1 jets lost.
        record[9] = tables.hasJumpJets[chassis] ? static_cast<std::uint8_t>(record[9] / 2) : 0;
        for (std::size_t j = 0; j < tables.ammoKindCount[chassis]; ++j) {
            kinds[j] = tables.ammoKinds[chassis][j];
            counts[j] = m.next(tables.ammoMaximum[chassis][j]);
        }
        const std::uint16_t hits = m.next(5) + 2;
        for (std::uint16_t h = 0; h < hits; ++h) {
            const std::uint16_t o = m.next(8);
            // Draws 0 and 1 give level 1, draws 2 and 3 give level 3, so generated armour has no
            // level 2. The section is drawn before its level, and a section hit twice keeps the
            // last one.
            record[20 + o] = static_cast<std::uint8_t>((m.next(3) & 2) | 1);
        }
        EXPECT_EQ(stock.slots[i].record, record) << i;
        EXPECT_EQ(stock.slots[i].ammoKinds, kinds) << i;
        EXPECT_EQ(stock.slots[i].ammoCounts, counts) << i;
    }
    // Equal states show that no draw was added or left out; the check on n makes sure that this
    // seed gave a walker to compare.
    EXPECT_EQ(rng, m);
    EXPECT_GT(n, 0);
}

TEST(MarketStock, TiersBoundTheWalkersAndTheirDamage) {
    const MarketTables tables = defaultTables();
    std::array<std::size_t, 5> mostWalkers{};
    for (std::int32_t tier = 1; tier <= 4; ++tier) {
        for (std::uint32_t seed = 1; seed < 400; ++seed) {
            // The product is cut to 16 bits: seed 399 gives 66633 - 65536 = 1097.
            CampaignRng rng{static_cast<std::uint16_t>(seed * 167), static_cast<std::uint16_t>(seed)};
            const MarketStock stock = generateMarketStock(tables, tier, rng, MarketStock{});
            ASSERT_GE(stock.stampA, 1);
            ASSERT_LE(stock.stampA, 6 - tier);
            std::size_t walkers = 0;
            for (const MarketSlot& slot : stock.slots) {
                if (slot.chassis == kEmptyMarketSlot) {
                    EXPECT_EQ(slot.record, GamMechRecord{});
                    continue;
                }
                ++walkers;
                ASSERT_LE(slot.chassis, 9);
                EXPECT_NE(slot.chassis, 1);
                EXPECT_NE(slot.chassis, 5);
                // Byte 9 is halved after the marks, so it is left out of the counts.
                for (const std::uint8_t level : {1, 2, 3}) {
                    // This can only be an upper bound, because one mark may overwrite another.
                    EXPECT_LE(countOf(slot.record, level, 0, 8) + countOf(slot.record, level, 10, 19),
                              static_cast<std::size_t>(tier))
                        << tier << " " << seed;
                }
                if (tables.hasJumpJets[slot.chassis] == 0) {
                    EXPECT_EQ(slot.record[9], 0);
                }
                // Two to seven hits fall on sections that may repeat, so one to seven sections end
                // up damaged.
                const std::size_t armor = countOf(slot.record, 1, 20, 28) + countOf(slot.record, 3, 20, 28);
                EXPECT_GE(armor, 1u);
                EXPECT_LE(armor, 7u);
                EXPECT_EQ(countOf(slot.record, 2, 20, 28), 0u);
            }
            ASSERT_LE(walkers, static_cast<std::size_t>(12 / tier));
            mostWalkers[tier] = std::max(mostWalkers[tier], walkers);
        }
    }
    // The limits 12 / 1 and 12 / 4 must really be reached by some seed, not just respected.
    EXPECT_EQ(mostWalkers[1], 12u);
    EXPECT_EQ(mostWalkers[4], 3u);
}

TEST(MarketStock, KeepsTheAmmunitionOfAnEarlierWalker) {
    const MarketTables tables = defaultTables();
    // Find a generation whose first walker carries three kinds (a dravelin) and whose second one.
    bool seen = false;
    for (std::uint32_t seed = 1; seed < 5000 && !seen; ++seed) {
        CampaignRng rng{static_cast<std::uint16_t>(seed * 37), 0x5A5A};
        // The old stock is blank, so the second walker's spare entries can come only from the
        // first walker of the same generation.
        const MarketStock stock = generateMarketStock(tables, 1, rng, MarketStock{});
        const MarketSlot& first = stock.slots[0];
        const MarketSlot& second = stock.slots[1];
        if (first.chassis != 4 || second.chassis == kEmptyMarketSlot ||
            tables.ammoKindCount[second.chassis] != 1)
            continue;
        seen = true;
        EXPECT_EQ(second.ammoKinds[0], tables.ammoKinds[second.chassis][0]);
        EXPECT_EQ(second.ammoKinds[1], first.ammoKinds[1]);
        EXPECT_EQ(second.ammoKinds[2], first.ammoKinds[2]);
        EXPECT_EQ(second.ammoCounts[1], first.ammoCounts[1]);
        EXPECT_EQ(second.ammoCounts[2], first.ammoCounts[2]);
    }
    EXPECT_TRUE(seen);
}

TEST(MarketStock, EmptiesEverySlotButKeepsItsAmmunitionWords) {
    MarketStock old;
    for (MarketSlot& slot : old.slots) {
        slot.chassis = 7;
        slot.record.fill(2);
        slot.ammoKinds = {4, 5, 0};
        slot.ammoCounts = {9, 8, 7};
    }
    old.stampA = 9;
    old.stampB = 4;
    CampaignRng rng{0x1111, 0x2222};
    const MarketStock stock = generateMarketStock(defaultTables(), 4, rng, old);
    EXPECT_EQ(stock.stampB, 0);
    // Tier 4 has at most 12 / 4 = 3 walkers, so slots 3 to 11 end up empty whatever the seed.
    // Chassis and record are reset while the ammunition words stay.
    for (std::size_t i = 3; i < 12; ++i) {
        EXPECT_EQ(stock.slots[i].chassis, kEmptyMarketSlot);
        EXPECT_EQ(stock.slots[i].record, GamMechRecord{});
        EXPECT_EQ(stock.slots[i].ammoCounts, (std::array<std::uint16_t, 3>{9, 8, 7}));
    }
    // A bad tier has to be refused before the first draw, so this generator must still equal a
    // default one.
    CampaignRng untouched;
    for (const std::int32_t tier : {0, 5}) {
        try {
            generateMarketStock(defaultTables(), tier, untouched, old);
            ADD_FAILURE() << tier;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "invalid market economy tier");
        }
    }
    EXPECT_EQ(untouched, CampaignRng{});
}

TEST(MarketStock, UsedConditionOfTheFirstWalker) {
    const MarketTables tables = defaultTables();
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
        // Filled with values that must all be replaced: unlike a generated stock, a used walker
        // takes over no ammunition entries from before.
        MarketSlot slot;
        slot.record.fill(3);
        slot.ammoKinds = {5, 5, 5};
        slot.ammoCounts = {99, 99, 99};
        CampaignRng rng{static_cast<std::uint16_t>(seed * 211), 0x0101};
        CampaignRng m = rng;
        usedMechCondition(slot, tables, rng);

        GamMechRecord record{};
        for (int i = 0; i < 4; ++i)
            record[m.next(tables.weaponCount[2] + 9u)] = 1;
        record[9] = static_cast<std::uint8_t>(record[9] / 2);
        const std::uint16_t count = m.next(tables.ammoMaximum[2][0]);
        const std::uint16_t hits = m.next(5) + 2;
        for (std::uint16_t h = 0; h < hits; ++h) {
            const std::uint16_t o = m.next(8);
            record[20 + o] = static_cast<std::uint8_t>((m.next(3) & 2) | 1);
        }
        // Marks on the engine and gyros are cleared, but their draws are spent, so the sequence
        // stays the same.
        record[0] = record[1] = 0;
        ASSERT_EQ(slot.chassis, 2);
        EXPECT_EQ(slot.record, record);
        EXPECT_EQ(slot.ammoKinds, (std::array<std::uint16_t, 3>{tables.ammoKinds[2][0], 0, 0}));
        EXPECT_EQ(slot.ammoCounts, (std::array<std::uint16_t, 3>{count, 0, 0}));
        EXPECT_EQ(rng, m);
    }
}

TEST(MarketStock, SaleAcceptanceByTierAndStamps) {
    MarketStock stock;
    stock.stampA = 2;
    stock.stampB = 2;
    EXPECT_TRUE(acceptsSale(stock, 1));
    EXPECT_TRUE(acceptsSale(stock, 2));
    EXPECT_FALSE(acceptsSale(stock, 3));
    EXPECT_FALSE(acceptsSale(stock, 4));
    CampaignRng rng;
    // A new tier 3 stock has stampB 0 and stampA from 1 to 3, and must accept a sale at its own
    // tier.
    const MarketStock fresh = generateMarketStock(defaultTables(), 3, rng, stock);
    EXPECT_TRUE(acceptsSale(fresh, 3));
    EXPECT_THROW(acceptsSale(stock, 0), std::runtime_error);
    EXPECT_THROW(acceptsSale(stock, 5), std::runtime_error);
}

TEST(MarketStock, SalePrices) {
    MarketTables tables;
    tables.tierFactor = {3, 3, 3, 3};
    tables.chassisValue[6] = 300;
    // The rest after the subtraction is cut to whole thousands, so 60000 - 59001 = 999 gives 0.
    // The flag raises the multiplier from 2 to 3, and a subtraction larger than the value gives 0
    // instead of a negative price.
    EXPECT_EQ(marketSalePriceRule(tables, 6, 2, 45500, false), 14000);  // 2 x 300 x 100 - 45500 = 14500
    EXPECT_EQ(marketSalePriceRule(tables, 6, 2, 45500, true), 44000);   // 3 x 300 x 100 - 45500 = 44500
    EXPECT_EQ(marketSalePriceRule(tables, 6, 2, 60000, false), 0);      // equal to d
    EXPECT_EQ(marketSalePriceRule(tables, 6, 2, 59001, false), 0);
    EXPECT_EQ(marketSalePriceRule(tables, 6, 2, 0, false), 60000);
    EXPECT_EQ(marketSalePriceRule(tables, 6, 2, 70000, false), 0);
    EXPECT_THROW(marketSalePriceRule(tables, 10, 2, 0, false), std::out_of_range);
    try {
        // Chassis 10 alone raises std::out_of_range, which the catch below does not take, so the
        // message proves the order of the checks.
        marketSalePriceRule(tables, 10, 0, 0, false);  // the tier is checked first
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "invalid market economy tier");
    }
}

TEST(MarketStock, Validation) {
    MarketStock stock;
    stock.slots[4].chassis = 9;
    EXPECT_NO_THROW(validateMarketStock(stock));
    stock.slots[7].chassis = 10;
    try {
        validateMarketStock(stock);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "invalid market chassis");
    }
}

}  // namespace
