#pragma once
// Where a battle's two groups start, as the old game keeps it in "SNARIO.DAT": a 16-byte record
// per scenario, 32-byte coordinate blocks of four positions chosen by the record and the mission's
// placement modes, and one dedicated objective transform per bank. Old-game coordinates become
// terrain cells (512 units each) and runtime units (the launch's cell size per cell).
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

inline constexpr std::uint64_t kSnarioBlockTableOffset = 960;  // block number 30
inline constexpr std::uint64_t kSnarioTransformTableOffset = 3520;
inline constexpr std::uint64_t kLastMissionSelectorRow = 35;
inline constexpr std::int32_t kDedicatedObjectMode = 4;
inline constexpr std::int32_t kObjectiveSideMode = 3;
inline constexpr std::int32_t kExitEdgeMode = 1;
inline constexpr std::int32_t kOriginalHalfWidth = 44160;  // old-game x runs -44160..44160
inline constexpr std::int32_t kOriginalHalfDepth = 24000;  // and the second axis -24000..24000
inline constexpr double kOriginalCellUnits = 512.0;

struct MissionSelector {
    std::uint64_t row = 0;
    std::int32_t playerMode = 0;
    std::int32_t opposingMode = 0;
    std::uint8_t dedicated = 0;       // either mode is the dedicated-object mode
    std::int32_t dedicatedSide = -1;  // 0 the player's, 1 only the opposing side's
    std::uint8_t decoded = 0;
    std::uint8_t rows10To13 = 0;
    std::uint8_t selectorProven = 0;
    std::uint8_t playerModeIs3 = 0;
    std::uint8_t opposingModeIs3 = 0;
    std::int32_t modeThreeSide = -1;  // -1 neither, 0 the player, 1 the opposing side
    bool operator==(const MissionSelector&) const = default;
};

struct PlacementCoordinate {
    std::int32_t rawX = 0;  // old-game units
    std::int32_t rawY = 0;  // the old game's second ground axis, opposite to the runtime's z
    double cellX = 0.0;
    double cellZ = 0.0;
    double worldX = 0.0;
    double worldY = 0.0;
    double worldZ = 0.0;
    double facing = 0.0;  // filled by the battle set-up
    bool operator==(const PlacementCoordinate&) const = default;
};

struct PlacementGroup {
    std::int32_t mode = 0;            // the block's placement mode
    std::int32_t selectorOffset = 0;  // the record byte that holds the selector
    std::uint8_t selector = 0;        // which of the four tile numbers is the bank
    std::uint8_t bank = 0;
    std::int64_t blockOffset = 0;  // in the file
    std::array<PlacementCoordinate, 4> coordinates{};
    bool operator==(const PlacementGroup&) const = default;
};

struct DedicatedObjectiveTransform {
    std::uint8_t present = 0;
    std::int32_t side = -1;  // 0 player, 1 opposing
    std::int32_t mode = 0;   // 4 when present
    std::uint8_t bank = 0;
    std::uint64_t fileOffset = 0;
    PlacementCoordinate coordinate;
    bool operator==(const DedicatedObjectiveTransform&) const = default;
};

struct SnarioPlacement {
    std::uint64_t scenarioIndex = 0;
    std::uint64_t missionRow = 0;
    std::array<std::uint8_t, 16> record{};
    std::uint32_t tileWord = 0;  // record bytes 0..3, little-endian
    PlacementGroup player;
    PlacementGroup opposing;
    DedicatedObjectiveTransform dedicated;
    bool operator==(const SnarioPlacement&) const = default;
};

// Player placement mode of a mission row; the opposing mode follows from it.
std::int32_t playerPlacementMode(std::uint64_t row);
std::int32_t opposingPlacementMode(std::int32_t playerMode);

// Throws "battle placement mission selector is outside decoded DROSK table" for a row above 35.
MissionSelector decodeMissionSelector(std::uint64_t row);

// Throws "battle placement coordinate read is outside SNARIO.DAT" when the file ends within the
// eight bytes at `offset`.
PlacementCoordinate readSnarioCoordinate(const std::vector<std::uint8_t>& file, std::uint64_t offset,
                                         double cellSize);

// One side's four positions: side 0 the player, 1 the opposing group; the selector byte is found
// from `selectorBase` (the player's mode for both sides), the block from `mode`. Throws "battle
// placement selector offset is outside SNARIO record", "battle placement bank index source is
// outside SNARIO record", "battle placement coordinate block starts before SNARIO.DAT", "battle
// placement coordinate block is outside SNARIO.DAT" and the coordinate's error.
PlacementGroup readSnarioCoordinateBlock(const std::vector<std::uint8_t>& file,
                                         const std::array<std::uint8_t, 16>& record, std::int32_t side,
                                         std::int32_t mode, std::int32_t selectorBase, double cellSize);

// Both groups and the dedicated transform of one scenario and mission row, from the file's bytes.
// Throws "battle placement terrain cell size must be positive", the selector's error, "battle
// placement scenario index is outside SNARIO.DAT", "dedicated objective transform is outside
// SNARIO.DAT" and the errors of the two functions above.
SnarioPlacement parseSnarioPlacement(const std::vector<std::uint8_t>& file, std::uint64_t scenarioIndex,
                                     std::uint64_t missionRow, double cellSize);

// The same from the file; a file that cannot be read whole throws "could not open SNARIO.DAT for
// battle placement: <path>". The cell size and the row are checked before the file is opened.
SnarioPlacement readSnarioPlacement(const std::filesystem::path& path, std::uint64_t scenarioIndex,
                                    std::uint64_t missionRow, double cellSize);

// "SNARIO.DAT" under the resource root when something is there, else under "Sorted Original
// Files"/"DAT" of the working folder when something is there, else the first. A failed status
// query throws std::filesystem::filesystem_error naming "exists".
std::filesystem::path findScenarioFileIn(const std::filesystem::path& resourceRoot,
                                         const std::filesystem::path& workingFolder);
