/*
 * Reads the start positions of both sides from the bytes of "SNARIO.DAT" for one scenario and one
 * mission row. The row gives the player's placement mode, and that gives the opposing mode. Mode
 * and side pick a byte of the 16-byte scenario record, which leads through a bank number to a
 * block of coordinates. If either side has the dedicated object mode, one further coordinate is
 * read from a separate table. Offsets are checked against the file size before bytes are read, and
 * failures are thrown as exceptions.
 */
#include "launch/snario_placement.h"

#include <stdexcept>
#include <system_error>

#include "gamedata/legacy3d_files.h"
#include "platform/file_system.h"

namespace {

[[noreturn]] void fail(const char* message) {
    throw std::runtime_error(message);
}

// Assembles a little-endian value without checking the range, so the caller must already know that
// four bytes exist at `at`. The bytes are widened to unsigned first, so that shifting the top one
// by 24 cannot overflow a signed int.
std::int32_t readI32(const std::vector<std::uint8_t>& file, std::uint64_t at) {
    const std::uint32_t value =
        static_cast<std::uint32_t>(file[at]) | static_cast<std::uint32_t>(file[at + 1]) << 8 |
        static_cast<std::uint32_t>(file[at + 2]) << 16 | static_cast<std::uint32_t>(file[at + 3]) << 24;
    return static_cast<std::int32_t>(value);
}

// Whether the file holds `length` bytes from `offset`, without overflow.
bool holds(const std::vector<std::uint8_t>& file, std::uint64_t offset, std::uint64_t length) {
    const std::uint64_t size = file.size();
    // Comparing with the remainder avoids forming offset + length, which could wrap. For 100
    // bytes, offset 96 and length 8, the test is 8 <= 4 and fails.
    return offset <= size && length <= size - offset;
}

// A failed status query throws instead of counting as missing, so the search does not move on to
// the fallback because of a read error.
bool somethingAt(const std::filesystem::path& path) {
    const platform::FileStatus status = platform::fileStatus(path);
    if (status.kind == platform::FileKind::Error)
        throw std::filesystem::filesystem_error("exists: " + status.code.message(), path,
                                                std::make_error_code(std::errc::io_error));
    return status.kind != platform::FileKind::Missing;
}

}  // namespace

std::int32_t playerPlacementMode(std::uint64_t row) {
    // Indexed by mission row; the array size is tied to kLastMissionSelectorRow, which the check
    // below uses as its limit.
    static constexpr std::array<std::int32_t, kLastMissionSelectorRow + 1> kModes = {
        4, 4, 4, 4, 4, 4, 4, 4, 0, 2, 3, 3, 3, 3, 3, 4, 0, 3,
        2, 1, 1, 2, 3, 3, 3, 3, 3, 3, 3, 0, 3, 3, 0, 3, 3, 3};
    if (row > kLastMissionSelectorRow)
        fail("battle placement mission selector is outside decoded DROSK table");
    return kModes[static_cast<std::size_t>(row)];
}

std::int32_t opposingPlacementMode(std::int32_t playerMode) {
    // Modes 1 and 2 oppose each other, as do 3 and 4, while 0 opposes itself. The two sides
    // therefore share a mode only when it is 0.
    static constexpr std::array<std::int32_t, 5> kModes = {0, 2, 1, 4, 3};
    if (playerMode < 0 || playerMode >= static_cast<std::int32_t>(kModes.size()))
        fail("battle placement player mode is outside the DROSK opposing-mode table");
    return kModes[static_cast<std::size_t>(playerMode)];
}

MissionSelector decodeMissionSelector(std::uint64_t row) {
    MissionSelector selector;
    selector.row = row;
    selector.playerMode = playerPlacementMode(row);
    selector.opposingMode = opposingPlacementMode(selector.playerMode);
    const bool playerDedicated = selector.playerMode == kDedicatedObjectMode;
    const bool opposingDedicated = selector.opposingMode == kDedicatedObjectMode;
    selector.dedicated = playerDedicated || opposingDedicated ? 1 : 0;
    // The player side is asked first; -1 means that neither side has the dedicated object mode.
    selector.dedicatedSide = playerDedicated ? 0 : (opposingDedicated ? 1 : -1);
    selector.decoded = 1;
    selector.rows10To13 = row >= 10 && row <= 13 ? 1 : 0;
    selector.selectorProven = 1;
    selector.playerModeIs3 = selector.playerMode == kObjectiveSideMode ? 1 : 0;
    selector.opposingModeIs3 = selector.opposingMode == kObjectiveSideMode ? 1 : 0;
    if (selector.playerModeIs3 != 0)
        selector.modeThreeSide = 0;
    else if (selector.opposingModeIs3 != 0)
        selector.modeThreeSide = 1;
    return selector;
}

// Reads two consecutive 32-bit values, x and then y. The world position is the cell position
// scaled by cellSize, with the height left at 0.
PlacementCoordinate readSnarioCoordinate(const std::vector<std::uint8_t>& file, std::uint64_t offset,
                                         double cellSize) {
    if (!holds(file, offset, 8))
        fail("battle placement coordinate read is outside SNARIO.DAT");
    PlacementCoordinate c;
    c.rawX = readI32(file, offset);
    c.rawY = readI32(file, offset + 4);
    // Divisions by 512 are exact in doubles.
    c.cellX = static_cast<double>(std::int64_t{c.rawX} + kOriginalHalfWidth) / kOriginalCellUnits;
    // The y axis is turned round: a larger raw y gives a smaller cellZ. Widening to 64 bits keeps
    // extreme raw values from overflowing the subtraction.
    c.cellZ = static_cast<double>(std::int64_t{kOriginalHalfDepth} - c.rawY) / kOriginalCellUnits;
    c.worldX = c.cellX * cellSize;
    c.worldY = 0.0;
    c.worldZ = c.cellZ * cellSize;
    return c;
}

// Follows two steps of indirection. With selectorBase 4 and side 1 the selector is record byte 4 +
// 5 + 4 = 13. If that byte is 2, the bank is record byte 2. If the bank is 5 and the mode 3, the
// block starts at (3 + 25 + 30) x 32 = 1856.
PlacementGroup readSnarioCoordinateBlock(const std::vector<std::uint8_t>& file,
                                         const std::array<std::uint8_t, 16>& record, std::int32_t side,
                                         std::int32_t mode, std::int32_t selectorBase, double cellSize) {
    PlacementGroup group;
    group.mode = mode;
    const std::int64_t selectorOffset = std::int64_t{selectorBase} + 5 * std::int64_t{side} + 4;
    if (selectorOffset < 0 || selectorOffset > 15)
        fail("battle placement selector offset is outside SNARIO record");
    group.selectorOffset = static_cast<std::int32_t>(selectorOffset);
    group.selector = record[static_cast<std::size_t>(selectorOffset)];
    // Only the first four record bytes can name a bank; these are the same bytes that form the
    // tile word.
    if (group.selector > 3)
        fail("battle placement bank index source is outside SNARIO record");
    group.bank = record[group.selector];
    group.blockOffset = (std::int64_t{mode} + 5 * std::int64_t{group.bank} + 30) * 32;
    if (group.blockOffset < 0)
        fail("battle placement coordinate block starts before SNARIO.DAT");
    if (!holds(file, static_cast<std::uint64_t>(group.blockOffset), 32))
        fail("battle placement coordinate block is outside SNARIO.DAT");
    for (std::size_t k = 0; k < group.coordinates.size(); ++k) {
        group.coordinates[k] =
            readSnarioCoordinate(file, static_cast<std::uint64_t>(group.blockOffset) + 8 * k, cellSize);
    }
    return group;
}

namespace {

void checkRequest(std::uint64_t missionRow, double cellSize) {
    // Written as a negation so that a NaN cell size is refused too.
    if (!(cellSize > 0.0))
        fail("battle placement terrain cell size must be positive");
    // Called only for its exceptions: it rejects a row outside the mode table, and the result is
    // not needed.
    opposingPlacementMode(playerPlacementMode(missionRow));
}

}  // namespace

SnarioPlacement parseSnarioPlacement(const std::vector<std::uint8_t>& file, std::uint64_t scenarioIndex,
                                     std::uint64_t missionRow, double cellSize) {
    checkRequest(missionRow, cellSize);
    const std::int32_t playerMode = playerPlacementMode(missionRow);
    const std::int32_t opposingMode = opposingPlacementMode(playerMode);

    SnarioPlacement placement;
    placement.scenarioIndex = scenarioIndex;
    placement.missionRow = missionRow;
    // The division ignores an incomplete record at the end and keeps 16 * scenarioIndex from
    // overflowing: a file of 40 bytes has two records, so index 2 is refused.
    if (scenarioIndex >= file.size() / 16)
        fail("battle placement scenario index is outside SNARIO.DAT");
    const std::uint64_t recordOffset = 16 * scenarioIndex;
    for (std::size_t i = 0; i < placement.record.size(); ++i)
        placement.record[i] = file[recordOffset + i];
    placement.tileWord = static_cast<std::uint32_t>(readI32(file, recordOffset));

    // Both calls pass the player's mode as the selector base; the opposing mode only chooses the
    // block within the bank.
    placement.player = readSnarioCoordinateBlock(file, placement.record, 0, playerMode, playerMode, cellSize);
    placement.opposing =
        readSnarioCoordinateBlock(file, placement.record, 1, opposingMode, playerMode, cellSize);

    DedicatedObjectiveTransform& dedicated = placement.dedicated;
    if (placement.player.mode == kDedicatedObjectMode) {
        dedicated.side = 0;
        dedicated.bank = placement.player.bank;
    } else if (placement.opposing.mode == kDedicatedObjectMode) {
        dedicated.side = 1;
        dedicated.bank = placement.opposing.bank;
    } else {
        // Neither side uses the dedicated object, so the transform keeps its defaults and the
        // table is not read.
        return placement;
    }
    dedicated.present = 1;
    dedicated.mode = kDedicatedObjectMode;
    // Entries are 8 bytes each and chosen by the same bank as that side's block: bank 3 lies 24
    // bytes into the table.
    dedicated.fileOffset = kSnarioTransformTableOffset + 8 * std::uint64_t{dedicated.bank};
    if (!holds(file, dedicated.fileOffset, 8))
        fail("dedicated objective transform is outside SNARIO.DAT");
    dedicated.coordinate = readSnarioCoordinate(file, dedicated.fileOffset, cellSize);
    return placement;
}

SnarioPlacement readSnarioPlacement(const std::filesystem::path& path, std::uint64_t scenarioIndex,
                                    std::uint64_t missionRow, double cellSize) {
    // Checked before the file is opened, so a bad row or cell size is reported even when the file
    // cannot be read. The parser repeats the check because it can also be called directly.
    checkRequest(missionRow, cellSize);
    platform::ReadFailure failure = platform::ReadFailure::None;
    const std::optional<std::vector<std::uint8_t>> file = platform::readFileBytes(path, failure);
    if (!file) {
        throw std::runtime_error("could not open SNARIO.DAT for battle placement: " +
                                 qz::legacy3d::narrowPathText(path));
    }
    return parseSnarioPlacement(*file, scenarioIndex, missionRow, cellSize);
}

// The resource root wins over the sorted folder. When neither place has the file, the path in the
// resource root is returned all the same, so a result does not prove that the file exists.
std::filesystem::path findScenarioFileIn(const std::filesystem::path& resourceRoot,
                                         const std::filesystem::path& workingFolder) {
    const std::filesystem::path first = platform::findFile(resourceRoot, "SNARIO.DAT");
    if (somethingAt(first))
        return first;
    const std::filesystem::path fallback = platform::findFile(
        platform::findFile(platform::findFile(workingFolder, "Sorted Original Files"), "DAT"), "SNARIO.DAT");
    if (somethingAt(fallback))
        return fallback;
    return first;
}
