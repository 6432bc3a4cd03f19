/*
 * Writes small SNARIO.DAT files and checks how they are split into 16-byte records, how a record
 * is looked up by index, and how its four tile ids become tile names. Records come either from a
 * file through the reader or straight from recordOf, when only the lookup or the naming matters.
 * Usability and naming are checked separately, because a record can have valid tile names and
 * still not be a usable scenario.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/scenario_file.h"
#include "tests/gamedata/legacy3d/parse_error_text.h"
#include "tests/support/snario_writer.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace qz::legacy3d;
using legacy3dtest::parseErrorText;
using testsupport::SnarioScenarioSpec;

std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Leaves raw as the record's default, so these records suit only checks that read the index, tiles
// and variant.
ScenarioRecord recordOf(std::uint64_t index, std::array<std::uint8_t, 4> tiles, std::uint8_t variant) {
    ScenarioRecord record;
    record.index = index;
    record.tiles = tiles;
    record.variant = variant;
    return record;
}

TEST(ScenarioFile, RecordsCarryTheirTilesVariantAndRawBytes) {
    testsupport::TempFolder folder;
    testsupport::SnarioSpec recipe;
    recipe.scenarios.resize(4);
    // The groups hold 4 + 4 + 1 + 5 + 2 = 16 bytes, one whole record, and appear in raw in this
    // same order.
    recipe.scenarios[3] = SnarioScenarioSpec{{5, 6, 12, 0}, {1, 2, 3, 0}, 1, {2, 3, 0, 1, 3}, 0x3A, 0x05};
    testsupport::writeFile(folder / "SNARIO.DAT", text(testsupport::snarioBytes(recipe)));

    const std::vector<ScenarioRecord> records = readTerrainScenarioFile(folder / "SNARIO.DAT");
    // 3648 / 16 = 228 records.
    ASSERT_EQ(records.size(), 3648u / 16);  // the placement tables are records too, to this reader
    const ScenarioRecord& r = records[3];
    EXPECT_EQ(r.index, 3u);
    EXPECT_EQ(r.tiles, (std::array<std::uint8_t, 4>{5, 6, 12, 0}));
    EXPECT_EQ(r.variant, 1);
    EXPECT_EQ(r.raw, (std::array<std::uint8_t, 16>{5, 6, 12, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 3, 0x3A, 0x05}));
    EXPECT_EQ(readScenarioTiles(r), (std::array<std::string, 4>{"TILE5B", "TILE6B", "TILE12B", "TILE0B"}));
    EXPECT_EQ(records[100].index, 100u);
}

TEST(ScenarioFile, SizeMustBeAMultipleOf16AndEmptyHoldsNone) {
    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "SNARIO.DAT", "");
    const std::vector<ScenarioRecord> none = readTerrainScenarioFile(folder / "SNARIO.DAT");
    EXPECT_TRUE(none.empty());
    // The largest 64-bit index is included so that a bounds check which adds to the index would be
    // caught.
    for (const std::uint64_t index : {0ull, 2ull, ~0ull})
        EXPECT_FALSE(scenarioRecordAt(none, index).has_value());

    // 33 bytes are two whole records and one byte over, which must fail instead of dropping the
    // rest.
    testsupport::writeFile(folder / "SNARIO.DAT", std::string(33, '\0'));
    EXPECT_EQ(parseErrorText([&] { readTerrainScenarioFile(folder / "SNARIO.DAT"); }),
              "terrain scenario file size is not divisible by 16 bytes: " + (folder / "SNARIO.DAT").string());
}

TEST(ScenarioFile, RecordAtIndex) {
    const std::vector<ScenarioRecord> records{recordOf(0, {1, 2, 3, 4}, 0), recordOf(1, {5, 6, 7, 8}, 0)};
    ASSERT_TRUE(scenarioRecordAt(records, 1).has_value());
    EXPECT_EQ(scenarioRecordAt(records, 1)->tiles[0], 5);
    EXPECT_FALSE(scenarioRecordAt(records, 2).has_value());
}

TEST(ScenarioFile, UsableRecordsAndTheirTileNames) {
    struct Case {
        ScenarioRecord record;
        bool usable;
        std::string tilesOrError;
    };
    // Record 19 is the last usable index. A tile id must be 0 to 15: 16 in slot 1 makes the record
    // unusable and also makes the naming fail.
    const Case cases[] = {
        {recordOf(0, {0, 1, 2, 3}, 0), true, "TILE0 TILE1 TILE2 TILE3"},
        {recordOf(19, {15, 15, 15, 15}, 1), true, "TILE15B TILE15B TILE15B TILE15B"},
        // Only variant 1 selects the B tiles.
        {recordOf(2, {4, 9, 10, 11}, 2), true, "TILE4 TILE9 TILE10 TILE11"},
        // Record 20 is past the scenarios, but its tiles still have names.
        {recordOf(20, {1, 2, 3, 4}, 0), false, "TILE1 TILE2 TILE3 TILE4"},
        {recordOf(3, {1, 16, 3, 4}, 0), false, "SNARIO terrain tile id out of range at record 3 slot 1: 16"},
        {recordOf(7, {1, 2, 3, 255}, 1), false,
         "SNARIO terrain tile id out of range at record 7 slot 3: 255"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isUsableScenarioRecord(c.record), c.usable) << c.tilesOrError;
        std::string names;
        const std::string error = parseErrorText([&] {
            for (const std::string& stem : readScenarioTiles(c.record))
                names += (names.empty() ? "" : " ") + stem;
        });
        // The call for the names comes before the first pass of the loop, so on an error names is
        // still empty and the error text is compared instead.
        EXPECT_EQ(error == "<no error>" ? names : error, c.tilesOrError);
    }
}

}  // namespace
