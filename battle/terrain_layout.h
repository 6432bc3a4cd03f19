#pragma once
// The runtime's summary of its field: the selected scenario and its tile names, the bounds, and
// the counts and digests of the terrain collision data the launch prepared.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_geometry.h"

namespace qz::battle {

struct BattleLaunchConfig;

inline constexpr double kFieldMaxColumn = 173.0;
inline constexpr double kFieldMaxRow = 93.0;

struct TerrainLayout {
    bool active = false;  // a usable scenario record was found
    std::uint64_t scenarioIndex = 0;
    std::uint8_t variant = 0;  // the record's variant byte
    std::vector<std::string> tileNames;
    std::optional<std::int32_t> terrainTheme;
    std::uint8_t variantFlag = 0;
    double minX = 0.0;
    double maxX = 0.0;
    double minZ = 0.0;
    double maxZ = 0.0;
    bool gridPresent = false;
    std::string gridTag;
    std::int32_t gridWidth = 0;
    std::int32_t gridHeight = 0;
    double gridCellSize = 0.0;
    std::uint64_t gridNonZeroCells = 0;
    std::uint64_t gridDigest = 0;
    std::uint64_t footprintCount = 0;
    std::uint64_t footprintDigest = 0;
    std::uint64_t surfaceCount = 0;
    std::uint64_t surfaceDigest = 0;
    bool sceneCatalogPresent = false;
    std::string sceneCatalogTag;
    std::uint64_t sceneRecordCount = 0;
    std::uint64_t sceneObjectCount = 0;
    std::uint64_t sceneQueryCount = 0;
    std::uint64_t sceneCatalogDigest = 0;

    // Clamps x and z into the bounds (y is left alone); true when either changed. Nothing happens
    // unless the bounds are ordered. A coordinate that is not a number becomes the bound.
    bool clampPosition(Point3& position) const;

    bool operator==(const TerrainLayout&) const = default;
};

// Checks the launch record's terrain data and condenses it; reads the scenario file when the
// record names one.
TerrainLayout buildTerrainLayout(const BattleLaunchConfig& config);

// 64-bit FNV-1a over the two sizes interleaved byte by byte, the rounded cell size and every cell.
std::uint64_t collisionGridDigest(std::int32_t width, std::int32_t height, double cellSize,
                                  const std::vector<std::uint8_t>& cells);

}  // namespace qz::battle
