/*
 * Checks how a mission row and a scenario record of SNARIO.DAT lead to the starting coordinates of
 * both sides. The row gives a placement mode per side; a selector byte in the 16-byte record picks
 * one of its four tile bytes, and that tile, the bank, locates a 32-byte block of four
 * coordinates. A side in mode 4 also has an 8-byte dedicated transform. The tests build small
 * files from recipes, follow these offsets by number, and then cut files short or pass bad
 * requests to pin the bounds and the order of the checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "launch/snario_placement.h"
#include "tests/support/byte_poke.h"
#include "tests/support/error_text.h"
#include "tests/support/snario_writer.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::errorOf;
using testsupport::SnarioCoordinate;
using testsupport::SnarioScenarioSpec;
using testsupport::SnarioSpec;

std::vector<std::uint8_t> fileOf(const SnarioSpec& recipe) {
    return testsupport::snarioBytes(recipe);
}

// The string is built from a range, not from a C string, so zero bytes in the file data don't end
// it early.
void writeSnario(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    testsupport::writeFile(path, std::string(bytes.begin(), bytes.end()));
}

// The corners span 512 raw units each way, which is one cell. Raw y falls as the cell row rises,
// hence the subtraction.
testsupport::SnarioBlock blockAt(std::int32_t x, std::int32_t y) {
    return {SnarioCoordinate{x, y}, SnarioCoordinate{x + 512, y}, SnarioCoordinate{x, y - 512},
            SnarioCoordinate{x + 512, y - 512}};
}

// Scenario 1: tiles 5, 6, 7, 8; the player selector of mode 0 is 2 and the opposing one 1.
SnarioSpec rowEightRecipe() {
    // Using scenario 1 places the record at byte 16, so a reader that ignored the index would
    // fail. Player selector 2 picks tile 7 and opposing selector 1 picks tile 6, which are the
    // banks of the two blocks filled below; the first number of each block key is the mode.
    SnarioSpec recipe;
    recipe.scenarios.resize(2);
    SnarioScenarioSpec& s = recipe.scenarios[1];
    s.tiles = {5, 6, 7, 8};
    s.playerSelectors = {2, 0, 0, 0};
    s.opposingSelectors = {1, 0, 0, 0, 0};
    recipe.blocks[{0, 7}] = blockAt(-20000, 10000);
    recipe.blocks[{0, 6}] = blockAt(20000, -10000);
    return recipe;
}

TEST(SnarioPlacement, PlacementModesByMissionRow) {
    const std::int32_t playerModes[36] = {4, 4, 4, 4, 4, 4, 4, 4, 0, 2, 3, 3, 3, 3, 3, 4, 0, 3,
                                          2, 1, 1, 2, 3, 3, 3, 3, 3, 3, 3, 0, 3, 3, 0, 3, 3, 3};
    // Modes 1 and 2 are paired, as are 3 and 4, while 0 goes with itself. Applying the table twice
    // gives the first mode back.
    const std::int32_t opposingByPlayer[5] = {0, 2, 1, 4, 3};
    for (std::uint64_t row = 0; row <= 35; ++row) {
        const MissionSelector s = decodeMissionSelector(row);
        EXPECT_EQ(s.playerMode, playerModes[row]) << row;
        EXPECT_EQ(s.opposingMode, opposingByPlayer[playerModes[row]]) << row;
        EXPECT_EQ(s.decoded, 1);
        EXPECT_EQ(s.selectorProven, 1);
        // The flag follows the row number and not the mode: row 14 has player mode 3 as well, yet
        // its flag is 0.
        EXPECT_EQ(s.rows10To13, row >= 10 && row <= 13 ? 1 : 0) << row;
    }
    EXPECT_EQ(errorOf([] { decodeMissionSelector(36); }),
              "battle placement mission selector is outside decoded DROSK table");
    EXPECT_EQ(errorOf([] { opposingPlacementMode(5); }),
              "battle placement player mode is outside the DROSK opposing-mode table");
}

TEST(SnarioPlacement, SelectorSidesOfDedicatedAndModeThreeRows) {
    struct Case {
        std::uint64_t row;
        std::uint8_t dedicated;
        std::int32_t dedicatedSide;
        std::uint8_t playerIs3, opposingIs3;
        std::int32_t modeThreeSide;
    };
    // Side 0 is the player, 1 the opponent and -1 neither. As modes 3 and 4 come as a pair, a row
    // has both or none, and the two sides are then opposite: row 0 gives dedicated side 0 and
    // mode-three side 1, row 10 the reverse.
    const Case cases[] = {
        {0, 1, 0, 0, 1, 1},     // player 4, opposing 3
        {8, 0, -1, 0, 0, -1},   // 0 and 0
        {9, 0, -1, 0, 0, -1},   // 2 and 1
        {10, 1, 1, 1, 0, 0},    // 3 and 4
        {19, 0, -1, 0, 0, -1},  // 1 and 2
    };
    for (const Case& c : cases) {
        const MissionSelector s = decodeMissionSelector(c.row);
        EXPECT_EQ(s.row, c.row);
        EXPECT_EQ(s.dedicated, c.dedicated) << c.row;
        EXPECT_EQ(s.dedicatedSide, c.dedicatedSide) << c.row;
        EXPECT_EQ(s.playerModeIs3, c.playerIs3) << c.row;
        EXPECT_EQ(s.opposingModeIs3, c.opposingIs3) << c.row;
        EXPECT_EQ(s.modeThreeSide, c.modeThreeSide) << c.row;
    }
}

TEST(SnarioPlacement, RowEightReadsBothBlocksByTheirSelectors) {
    const SnarioPlacement p = parseSnarioPlacement(fileOf(rowEightRecipe()), 1, 8, 500.0);
    EXPECT_EQ(p.scenarioIndex, 1u);
    EXPECT_EQ(p.missionRow, 8u);
    // The tiles 5, 6, 7, 8 are the first four bytes read as a little-endian word, so the first
    // tile ends up lowest.
    EXPECT_EQ(p.tileWord, 0x08070605u);
    EXPECT_EQ(p.record[4], 2);

    EXPECT_EQ(p.player.mode, 0);
    EXPECT_EQ(p.player.selectorOffset, 4);
    EXPECT_EQ(p.player.selector, 2);
    EXPECT_EQ(p.player.bank, 7);
    // A block number is mode + 5 x bank + 30, and a block takes 32 bytes, so 65 x 32 = 2080.
    EXPECT_EQ(p.player.blockOffset, 2080);  // block 0 + 5 x 7 + 30 = 65
    EXPECT_EQ(p.player.coordinates[0].rawX, -20000);
    EXPECT_EQ(p.player.coordinates[0].rawY, 10000);
    EXPECT_EQ(p.player.coordinates[3].rawX, -19488);
    EXPECT_EQ(p.player.coordinates[3].rawY, 9488);

    EXPECT_EQ(p.opposing.mode, 0);
    EXPECT_EQ(p.opposing.selectorOffset, 9);
    EXPECT_EQ(p.opposing.selector, 1);
    EXPECT_EQ(p.opposing.bank, 6);
    EXPECT_EQ(p.opposing.blockOffset, 1920);  // block 60
    EXPECT_EQ(p.opposing.coordinates[0].rawX, 20000);

    EXPECT_EQ(p.dedicated.present, 0);
    EXPECT_EQ(p.dedicated.side, -1);
}

TEST(SnarioPlacement, DedicatedTransformBelongsToTheModeFourSide) {
    SnarioSpec recipe;
    recipe.scenarios.resize(1);
    // The opposing selector byte is found with the player's mode, not its own: row 0 reads byte 9
    // + 4 = 13 and row 10 byte 9 + 3 = 12. The opposing mode serves to choose the block within the
    // bank. The recipe sets both bytes to 3, so both rows reach tile 14.
    SnarioScenarioSpec& s = recipe.scenarios[0];
    s.tiles = {3, 9, 11, 14};
    s.variant = 1;  // record byte 8: the player's selector in mode 4
    s.opposingSelectors = {0, 0, 0, 3, 3};
    s.playerSelectors = {0, 0, 0, 2};
    recipe.transforms[9] = {1000, -2000};
    recipe.transforms[14] = {-3000, 4000};

    // Row 0: player mode 4 (selector byte 8), opposing mode 3 (selector byte 13).
    const SnarioPlacement rowZero = parseSnarioPlacement(fileOf(recipe), 0, 0, 500.0);
    EXPECT_EQ(rowZero.player.selectorOffset, 8);
    EXPECT_EQ(rowZero.player.bank, 9);
    EXPECT_EQ(rowZero.player.blockOffset, (4 + 5 * 9 + 30) * 32);
    EXPECT_EQ(rowZero.opposing.selectorOffset, 13);
    EXPECT_EQ(rowZero.opposing.bank, 14);
    EXPECT_EQ(rowZero.opposing.blockOffset, (3 + 5 * 14 + 30) * 32);
    EXPECT_EQ(rowZero.dedicated.present, 1);
    EXPECT_EQ(rowZero.dedicated.side, 0);
    EXPECT_EQ(rowZero.dedicated.mode, 4);
    EXPECT_EQ(rowZero.dedicated.bank, 9);
    // Transforms start at byte 3520 and take 8 bytes per bank, so bank 9 lies at 3592 and bank 14
    // at 3632.
    EXPECT_EQ(rowZero.dedicated.fileOffset, 3520u + 8 * 9);
    EXPECT_EQ(rowZero.dedicated.coordinate.rawX, 1000);
    EXPECT_EQ(rowZero.dedicated.coordinate.rawY, -2000);

    // Row 10: player mode 3 (byte 7), opposing mode 4 (byte 12).
    const SnarioPlacement rowTen = parseSnarioPlacement(fileOf(recipe), 0, 10, 500.0);
    EXPECT_EQ(rowTen.player.selectorOffset, 7);
    EXPECT_EQ(rowTen.player.bank, 11);
    EXPECT_EQ(rowTen.opposing.selectorOffset, 12);
    EXPECT_EQ(rowTen.opposing.bank, 14);
    EXPECT_EQ(rowTen.dedicated.side, 1);
    EXPECT_EQ(rowTen.dedicated.fileOffset, 3520u + 8 * 14);
    EXPECT_EQ(rowTen.dedicated.coordinate.rawX, -3000);
}

TEST(SnarioPlacement, CoordinatesConvertToCellsAndWorldUnits) {
    struct Case {
        std::int32_t x, y;
        double cellX, cellZ, worldX, worldZ;
    };
    // A cell is (x + 44160) / 512 across and (24000 - y) / 512 down, then scaled by the cell size:
    // x = 0 gives 86.25 cells and 43125 world units. Dividing by 512 is exact in binary, which
    // lets the doubles be compared for equality.
    const Case cases[] = {{-44160, 24000, 0.0, 0.0, 0.0, 0.0},
                          {44160, -24000, 172.5, 93.75, 86250.0, 46875.0},
                          {0, 0, 86.25, 46.875, 43125.0, 23437.5},
                          {-50000, 30000, -11.40625, -11.71875, -5703.125, -5859.375}};  // no range check
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(8);
        testsupport::pokeU32(bytes, 0, static_cast<std::uint32_t>(c.x));
        testsupport::pokeU32(bytes, 4, static_cast<std::uint32_t>(c.y));
        const PlacementCoordinate p = readSnarioCoordinate(bytes, 0, 500.0);
        EXPECT_EQ(p.rawX, c.x);
        EXPECT_EQ(p.rawY, c.y);
        EXPECT_EQ(p.cellX, c.cellX) << c.x;
        EXPECT_EQ(p.cellZ, c.cellZ) << c.y;
        EXPECT_EQ(p.worldX, c.worldX) << c.x;
        EXPECT_EQ(p.worldY, 0.0);
        EXPECT_EQ(p.worldZ, c.worldZ) << c.y;
        EXPECT_EQ(p.facing, 0.0);
    }
    const std::vector<std::uint8_t> eleven(11);
    const std::string outside = "battle placement coordinate read is outside SNARIO.DAT";
    // A coordinate takes 8 bytes, so offset 3 just fits in 11 and offset 4 does not. The huge
    // offset would wrap to 5 if 8 were added to it, and so pass a check written as offset + 8 <=
    // size.
    EXPECT_EQ(errorOf([&] { readSnarioCoordinate(eleven, 3, 500.0); }), "no error");
    EXPECT_EQ(errorOf([&] { readSnarioCoordinate(eleven, 4, 500.0); }), outside);
    EXPECT_EQ(errorOf([&] { readSnarioCoordinate(eleven, ~std::uint64_t{0} - 2, 500.0); }), outside);
}

TEST(SnarioPlacement, RecordAndBlockErrors) {
    const std::string bankSource = "battle placement bank index source is outside SNARIO record";
    SnarioSpec badSelector = rowEightRecipe();
    // Selectors run from 0 to 3 because they index the four tile bytes; 4 would take a selector
    // byte for a bank.
    badSelector.scenarios[1].playerSelectors[0] = 4;
    EXPECT_EQ(errorOf([&] { parseSnarioPlacement(fileOf(badSelector), 1, 8, 500.0); }), bankSource);

    // A record must be whole: 16 x index + 15 bytes are not enough for the record at `index`.
    std::vector<std::uint8_t> shortFile = fileOf(rowEightRecipe());
    shortFile.resize(16 * 1 + 15);
    EXPECT_EQ(errorOf([&] { parseSnarioPlacement(shortFile, 1, 8, 500.0); }),
              "battle placement scenario index is outside SNARIO.DAT");
    // With this index, 16 x index + 16 wraps round to 0, so the bound must be checked without that
    // overflow.
    EXPECT_EQ(errorOf([&] { parseSnarioPlacement(shortFile, ~std::uint64_t{0}, 8, 500.0); }),
              "battle placement scenario index is outside SNARIO.DAT");

    // The player block (bank 1, byte 1120) is whole; the file ends inside the opposing one (bank
    // 9, byte 2400).
    SnarioSpec later = rowEightRecipe();
    later.scenarios[1].tiles = {1, 9, 1, 1};
    later.scenarios[1].playerSelectors[0] = 0;
    later.scenarios[1].opposingSelectors[0] = 1;
    std::vector<std::uint8_t> cut = fileOf(later);
    cut.resize(2400 + 16);
    EXPECT_EQ(errorOf([&] { parseSnarioPlacement(cut, 1, 8, 500.0); }),
              "battle placement coordinate block is outside SNARIO.DAT");
    // Growing the file again fills the second half of the block with zeros, which parse because
    // coordinates have no range check. Row 8 has no dedicated transform, so the file may end here,
    // before byte 3520.
    cut.resize(2400 + 32);
    EXPECT_EQ(errorOf([&] { parseSnarioPlacement(cut, 1, 8, 500.0); }), "no error");

    // Row 0 with its transform cut off.
    SnarioSpec dedicated = rowEightRecipe();
    std::vector<std::uint8_t> noTransform = fileOf(dedicated);
    // Both coordinate blocks end before byte 3520, so they are read without trouble and the error
    // can come from the half-present transform alone.
    noTransform.resize(3520 + 8 * 5 + 4);  // bank of the mode-4 selector (record byte 8 = 0): tile 5
    EXPECT_EQ(errorOf([&] { parseSnarioPlacement(noTransform, 1, 0, 500.0); }),
              "dedicated objective transform is outside SNARIO.DAT");
}

TEST(SnarioPlacement, SelectorOffsetMustLieInTheRecord) {
    const std::array<std::uint8_t, 16> record{};
    const std::vector<std::uint8_t> file(4000);
    EXPECT_EQ(errorOf([&] { readSnarioCoordinateBlock(file, record, 1, 0, 7, 500.0); }),
              "battle placement selector offset is outside SNARIO record");  // 7 + 5 + 4 = 16
    // Mode -31 in bank 0 gives block -31 + 0 + 30 = -1, so the start must be tested while the
    // number is still signed.
    EXPECT_EQ(errorOf([&] { readSnarioCoordinateBlock(file, record, 0, -31, 0, 500.0); }),
              "battle placement coordinate block starts before SNARIO.DAT");
    // 6 + 5 + 4 = 15 is the last byte of the record, the highest offset allowed.
    EXPECT_EQ(readSnarioCoordinateBlock(file, record, 1, 2, 6, 500.0).selectorOffset, 15);
}

TEST(SnarioPlacement, RequestIsCheckedBeforeTheFileIsOpened) {
    testsupport::TempFolder folder;
    const std::filesystem::path missing = folder / "SNARIO.DAT";
    // The file does not exist yet, so getting the request's own error instead of the open error
    // proves the order of the checks.
    EXPECT_EQ(errorOf([&] { readSnarioPlacement(missing, 0, 8, 0.0); }),
              "battle placement terrain cell size must be positive");
    // Comparisons with NaN are false, so a plain "size <= 0" test would let it through.
    EXPECT_EQ(errorOf([&] { readSnarioPlacement(missing, 0, 8, std::nan("")); }),
              "battle placement terrain cell size must be positive");
    EXPECT_EQ(errorOf([&] { readSnarioPlacement(missing, 0, 36, 500.0); }),
              "battle placement mission selector is outside decoded DROSK table");
    EXPECT_EQ(errorOf([&] { readSnarioPlacement(missing, 0, 8, 500.0); }),
              "could not open SNARIO.DAT for battle placement: " + missing.string());

    writeSnario(missing, fileOf(rowEightRecipe()));
    EXPECT_EQ(readSnarioPlacement(missing, 1, 8, 250.0),
              parseSnarioPlacement(fileOf(rowEightRecipe()), 1, 8, 250.0));
    // Raw x is -20000, and -20000 + 44160 = 24160, or 47.1875 cells. At 250 units a cell that is
    // 11796.875, which shows that the given cell size is used.
    EXPECT_EQ(readSnarioPlacement(missing, 1, 8, 250.0).player.coordinates[0].worldX,
              24160.0 / 512.0 * 250.0);
}

TEST(SnarioPlacement, ScenarioFileIsLookedForAtTheRootThenTheSortedFolder) {
    testsupport::TempFolder folder;
    const std::filesystem::path root = folder / "Original";
    const std::filesystem::path sorted = folder.path() / "Sorted Original Files" / "DAT";
    std::filesystem::create_directories(root);
    std::filesystem::create_directories(sorted);
    EXPECT_EQ(findScenarioFileIn(root, folder.path()), root / "SNARIO.DAT");  // neither: the first
    // The sorted copy is created first, so the lookup has to pass over the absent root entry; once
    // both exist, the root one wins.
    testsupport::writeFile(sorted / "SNARIO.DAT", "x");
    EXPECT_EQ(findScenarioFileIn(root, folder.path()), sorted / "SNARIO.DAT");
    std::filesystem::create_directories(root / "SNARIO.DAT");  // any kind of entry counts
    EXPECT_EQ(findScenarioFileIn(root, folder.path()), root / "SNARIO.DAT");
}

}  // namespace
