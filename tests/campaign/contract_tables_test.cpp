/*
 * Checks the readers that take contract tables and contract titles out of a main image, plus two
 * small lookups for a contract's duration and a planet's terrain. A reader test starts from a
 * default layout, changes it where needed, has MainImageBuilder write it into an image and passes
 * that image to the reader. Intact images must give back the layout's values; damaged ones must
 * give the expected message or exception type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "campaign/contract_tables.h"
#include "campaign/contract_titles.h"
#include "tests/support/main_image_builder.h"

namespace {

using testsupport::ContractTablesLayout;
using testsupport::MainImageBuilder;

// The planet records have to be in the image as well, because the reader takes each planet's
// contract level from them.
ByteImage tablesImage(const ContractTablesLayout& layout) {
    return MainImageBuilder().placePlanetRecords().placeContractTables(layout).image();
}

// Turns the outcome into text, so a table row can expect either a message or acceptance.
// std::out_of_range is a logic_error, so it is not caught here and would fail the test.
std::string readError(const ContractTablesLayout& layout) {
    try {
        readContractTables(tablesImage(layout));
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "accepted";
}

TEST(ContractTables, ReadsTheSyntheticTables) {
    const ContractTablesLayout layout = testsupport::defaultContractTables();
    const ContractTables tables = readContractTables(tablesImage(layout));
    EXPECT_EQ(tables.classTable, layout.classTable);
    EXPECT_EQ(tables.directTargets, layout.directTargets);
    EXPECT_EQ(tables.rangeStart, layout.rangeStart);
    EXPECT_EQ(tables.rangeCount, layout.rangeCount);
    // Byte 3 of the planet record behind each pointer of the planet table.
    const testsupport::PlanetCatalogLayout planets = testsupport::defaultPlanetCatalog();
    for (std::size_t p = 0; p < kContractPlanetCount; ++p)
        ASSERT_EQ(tables.planetContractLevel[p], planets.records[planets.pointerTable[p]].byte3) << p;

    // Descriptors are stored by category in the order 1, 2, 4, 3: indices 0-9, 10-13, 14-18 and
    // 19-33, which makes 10 + 4 + 5 + 15 = 34.
    ASSERT_EQ(tables.missions.size(), 34u);
    EXPECT_TRUE(tables.missionsByCategory[0].empty());
    EXPECT_EQ(tables.missionsByCategory[1].size(), 10u);
    EXPECT_EQ(tables.missionsByCategory[2], (std::vector<std::uint64_t>{10, 11, 12, 13}));
    EXPECT_EQ(tables.missionsByCategory[4], (std::vector<std::uint64_t>{14, 15, 16, 17, 18}));
    EXPECT_EQ(tables.missionsByCategory[3].front(), 19u);
    EXPECT_EQ(tables.missionsByCategory[3].back(), 33u);
    for (std::size_t i = 0; i < 34; ++i) {
        const MissionDescriptor& m = tables.missions[i];
        EXPECT_EQ(m.missionType, i + 1);
        EXPECT_EQ(m.extended, i == 14 || i == 15 || i == 17 ? 1 : 0) << i;
        EXPECT_EQ(m.spare, 0);
        // The data pointer is relative to the data segment; converted to an image offset, it must
        // lead to a byte holding the mission type.
        EXPECT_EQ(tablesImage(layout)[dataSegmentOffset(m.dataPointer)], m.missionType);
    }
    EXPECT_EQ(tables.missions[16].category, 4);
    EXPECT_EQ(tables.missions[19].category, 3);
}

struct TableCase {
    const char* what;
    std::function<void(ContractTablesLayout&)> change;
    const char* error;
};

TEST(ContractTables, EveryValidationMessage) {
    // Targets are checked only in slots whose class byte is not 0, so 0 or 147 passes in an empty
    // slot. A planet range may have start + count up to 145. A mission type must not be 0 and must
    // not repeat, even across categories.
    const TableCase cases[] = {
        {"class byte 5", [](auto& l) { l.classTable[3][2] = 5; }, "invalid original contract class table"},
        {"empty house with valid targets", [](auto& l) { l.classTable[2].fill(0); },
         "empty original contract category table"},
        {"target 0 in a used slot", [](auto& l) { l.directTargets[1][5][3] = 0; },
         "invalid original contract direct target"},
        {"target 147 in a used slot", [](auto& l) { l.directTargets[4][6][7] = 147; },
         "invalid original contract direct target"},
        {"target 0 in an empty slot", [](auto& l) { l.directTargets[1][7][0] = 0; }, "accepted"},
        {"target 147 in an empty slot", [](auto& l) { l.directTargets[0][0][2] = 147; }, "accepted"},
        {"range 100 + 45", [](auto& l) { l.rangeStart[4] = 100, l.rangeCount[4] = 45; }, "accepted"},
        {"range 100 + 46", [](auto& l) { l.rangeStart[4] = 100, l.rangeCount[4] = 46; },
         "invalid original contract planet range"},
        {"type 0", [](auto& l) { l.missionTypes[2][1] = 0; }, "invalid original mission descriptor"},
        {"same type in two categories", [](auto& l) { l.missionTypes[3][14] = l.missionTypes[1][0]; },
         "invalid original mission descriptor"},
        {"35 descriptors", [](auto& l) { l.missionTypes[3].push_back(200); },
         "oversize original mission table"},
        {"33 descriptors", [](auto& l) { l.missionTypes[1].pop_back(); },
         "incomplete original mission table"},
    };
    for (const TableCase& c : cases) {
        ContractTablesLayout layout = testsupport::defaultContractTables();
        c.change(layout);
        EXPECT_EQ(readError(layout), c.error) << c.what;
    }
}

TEST(ContractTables, AShortImageIsAnOutOfRangeError) {
    ByteImage image = tablesImage(testsupport::defaultContractTables());
    // A cut image ends in a bounds exception, not in one of the validation messages.
    image.resize(72593);  // inside the direct-target pointer table
    EXPECT_THROW(readContractTables(image), std::out_of_range);
    EXPECT_THROW(readContractTables(ByteImage{}), std::out_of_range);
}

TEST(ContractTables, DurationAndTerrain) {
    EXPECT_EQ(contractDuration(0, 0, 0, 3), 56);
    // The first three arguments weigh 28, 4 and 2, and the last adds an amount of its own: 56 + 4
    // + 6 + 360 = 426 here. That amount is 2 for 36 and 0 for 37 and 255.
    EXPECT_EQ(contractDuration(2, 1, 3, 15), 426);
    EXPECT_EQ(contractDuration(1, 0, 0, 36), 30);
    EXPECT_EQ(contractDuration(1, 0, 0, 37), 28);
    EXPECT_EQ(contractDuration(1, 0, 0, 255), 28);
    // The sum, 1836870, does not fit 16 bits although the first argument does.
    EXPECT_EQ(contractDuration(65535, 255, 255, 1), 360 + 28 * 65535 + 4 * 255 + 2 * 255);
    EXPECT_EQ(planetTerrainType(1), 0);
    EXPECT_EQ(planetTerrainType(12), 2);
    EXPECT_EQ(planetTerrainType(5), 1);
    // Terrain 0 is a real type, so a number without terrain has to yield an empty result instead.
    EXPECT_FALSE(planetTerrainType(0));
}

TEST(ContractTitles, ReadsEveryRowInDescriptorOrder) {
    const testsupport::ContractTitlesLayout layout = testsupport::defaultContractTitles();
    const ContractTitleTable table =
        readContractTitleTable(MainImageBuilder().placeContractTitles(layout).image());
    ASSERT_EQ(table.size(), 34u);
    for (std::size_t i = 0; i < 34; ++i) {
        EXPECT_EQ(table[i].title, layout.titles[i]);
        EXPECT_EQ(table[i].kindWord, layout.kindWords[i]);
        EXPECT_GE(table[i].title.size(), 13u);
        EXPECT_LE(table[i].title.size(), 31u);
    }
}

TEST(ContractTitles, BadTextsGiveTheStringErrors) {
    testsupport::ContractTitlesLayout layout = testsupport::defaultContractTitles();
    // A control character is refused with the same message as non-ASCII text. The escape ends at
    // 01 since T is no hex digit.
    layout.titles[5] = "BAD\x01TITLE";
    try {
        readContractTitleTable(MainImageBuilder().placeContractTitles(layout).image());
        FAIL() << "accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "planet string contains non-ASCII data");
    }
    // Fewer rows than missions: the table runs off the image.
    layout = testsupport::defaultContractTitles();
    // The layout was reset first, so the bad title is gone and the missing rows alone cause the
    // error.
    layout.titles.resize(10);
    layout.stringsOffset = kContractTitleTableOffset - 400;
    EXPECT_THROW(readContractTitleTable(MainImageBuilder().placeContractTitles(layout).image()),
                 std::runtime_error);
}

}  // namespace
