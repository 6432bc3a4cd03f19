/*
 * Checks what salvage pays and whether an employer pays in full. exampleTables supplies small
 * round values and listOf the salvaged mechs; salvagePayment adds up their worth, applies the
 * salvage share and then the payout share, and multiplies by 1000 at the end. The reading test
 * uses a synthetic program image instead.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "campaign/salvage_tables.h"
#include "tests/support/main_image_builder.h"

namespace {

SalvageTables exampleTables() {
    SalvageTables tables;
    tables.market.tierFactor = {3, 3, 3, 3};
    tables.market.chassisValue[6] = 200;
    tables.scrapValue[6] = 0x0128;  // only the low byte, 40, counts
    tables.employerThreshold = {99, 50, 50, 50, 50};
    tables.employerPercent = {60, 70, 80, 90, 40};
    return tables;
}

// Fills the list from the front. Entries left over keep their initial value and add nothing to the
// sums expected below. The index is not checked, so callers must not pass more entries than the
// list holds.
SalvageList listOf(std::initializer_list<SalvageEntry> entries) {
    SalvageList list{};
    std::size_t i = 0;
    for (const SalvageEntry& entry : entries)
        list[i++] = entry;
    return list;
}

// Catches runtime_error only. The out_of_range for a bad chassis is a logic_error and would
// escape, so that case is tested by a direct call.
std::string paymentError(const SalvageList& list, std::int32_t tier, std::uint32_t salvage,
                         std::uint32_t payout) {
    try {
        salvagePayment(exampleTables(), list, tier, salvage, payout);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "accepted";
}

TEST(SalvageTables, ReadsTheSyntheticTables) {
    const ByteImage image = testsupport::completeCampaignImage();
    const SalvageTables tables = readSalvageTables(image);
    const testsupport::SalvageTablesLayout layout = testsupport::defaultSalvageTables();
    EXPECT_EQ(tables.scrapValue, layout.scrapValue);
    EXPECT_EQ(tables.employerThreshold, layout.employerThreshold);
    EXPECT_EQ(tables.employerPercent, layout.employerPercent);
    EXPECT_EQ(tables.market.chassisValue, readMarketTables(image).chassisValue);

    ByteImage shortImage = image;
    shortImage.resize(kEmployerPercentOffset + 9);
    EXPECT_THROW(readSalvageTables(shortImage), std::out_of_range);
    ByteImage badFactor = image;
    // The refusal carries the market table's message, so the market checks also apply when the
    // tables are read for salvage.
    badFactor[kMarketTierFactorOffset + 1] = 1;
    try {
        readSalvageTables(badFactor);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "invalid market price table");
    }
}

// Above 35 percent condition a mech is priced as a walker, rounded to the nearest thousand; at 35
// or below it is scrap. In the mixed list, 400 + 40 = 440, half of that is 220, and 30 percent of
// 220 is 66, so 66,000 is paid.
TEST(SalvagePayment, WalkersAndWrecks) {
    // (2 x 200 x 36 + 500) / 1000 = 14; 25 % of it is 3; x 1000.
    EXPECT_EQ(salvagePayment(exampleTables(), listOf({{6, 36}}), 2, 25, 100), 3000u);
    // At 35 % it is scrap: 40 x 10 = 400; 25 % is 100.
    EXPECT_EQ(salvagePayment(exampleTables(), listOf({{6, 35}}), 2, 25, 100), 100000u);
    // The payout share after the salvage share, each rounded down.
    EXPECT_EQ(salvagePayment(exampleTables(), listOf({{6, 35}, {6, 100}}), 1, 50, 30),
              (50u * (400 + 40) / 100 * 30 / 100) * 1000);
    // Empty entries are skipped whatever their condition; no salvage share pays nothing at all.
    EXPECT_EQ(salvagePayment(exampleTables(), listOf({{kEmptySalvageEntry, 250}, {6, 36}}), 2, 100, 100),
              14000u);
    // A condition of 250 would normally be refused, but a salvage share of 0 returns before the
    // records are looked at.
    EXPECT_EQ(salvagePayment(exampleTables(), listOf({{6, 250}}), 2, 0, 100), 0u);
}

TEST(SalvagePayment, SumWrapsAtSixteenBits) {
    SalvageTables tables = exampleTables();
    tables.market.tierFactor[0] = 6;
    tables.market.chassisValue[9] = 60000;  // 5 x 60000 x 100 / 1000 = 30000 a walker
    // Four walkers make 120,000, which wraps to 54,464 before the shares are applied, so
    // 54,464,000 is paid.
    const SalvageList list = listOf({{9, 100}, {9, 100}, {9, 100}, {9, 100}});
    EXPECT_EQ(salvagePayment(tables, list, 1, 100, 100), std::uint64_t{(4 * 30000) % 65536} * 1000);
}

TEST(SalvagePayment, Errors) {
    EXPECT_EQ(paymentError({}, 0, 10, 10), "invalid salvage terms");
    EXPECT_EQ(paymentError({}, 5, 10, 10), "invalid salvage terms");
    EXPECT_EQ(paymentError({}, 1, 101, 10), "invalid salvage terms");
    EXPECT_EQ(paymentError({}, 1, 10, 101), "invalid salvage terms");
    EXPECT_EQ(paymentError(listOf({{6, 101}}), 1, 10, 10), "invalid salvage record condition");
    // 100 is the highest valid value for both shares and for the condition, while 101 is refused
    // for each of them above.
    EXPECT_EQ(paymentError(listOf({{6, 100}}), 1, 100, 100), "accepted");
    EXPECT_THROW(salvagePayment(exampleTables(), listOf({{10, 50}}), 1, 10, 10), std::out_of_range);
}

// The employer's reduced percentage applies when the roll is at or below the threshold: 99 against
// 99 gives 60, but 100 gives the full 100. The flag forces full payment before the employer is
// looked up, so employer 7 passes with it. The roll's own range is checked even then, which is why
// 101 still throws.
TEST(EmployerPayment, RollAgainstTheThreshold) {
    const SalvageTables tables = exampleTables();
    EXPECT_EQ(rollEmployerPayment(tables, 0, 100, false), 100);
    EXPECT_EQ(rollEmployerPayment(tables, 0, 99, false), 60);
    EXPECT_EQ(rollEmployerPayment(tables, 3, 51, false), 100);
    EXPECT_EQ(rollEmployerPayment(tables, 3, 0, false), 90);
    EXPECT_EQ(rollEmployerPayment(tables, 3, 0, true), 100);
    EXPECT_EQ(rollEmployerPayment(tables, 7, 0, true), 100);
    EXPECT_THROW(rollEmployerPayment(tables, 5, 0, false), std::out_of_range);
    try {
        rollEmployerPayment(tables, 0, 101, true);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "invalid original employer roll");
    }
}

}  // namespace
