#pragma once
// Terrain tile world files (.WLD): 14-byte entries that place terrain objects, no header. Each
// object is a model of the terrain model table and a collision record of the collision set, both
// numbered by the entry's kind.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/legacy3d_reads.h"

namespace qz::legacy3d {

inline constexpr std::uint64_t kTerrainWorldEntryBytes = 14;

// The old game's field in its own world units, 512 to a grid cell; z runs against the system's z.
inline constexpr std::int32_t kOldWorldMinX = -44160;
inline constexpr std::int32_t kOldWorldMaxX = 44160;
inline constexpr std::int32_t kOldWorldMinZ = -24000;
inline constexpr std::int32_t kOldWorldMaxZ = 24000;
inline constexpr std::int32_t kOldUnitsPerCell = 512;

struct TerrainWorldEntry {
    std::array<std::uint16_t, 7> words{};  // the entry as stored
    std::uint16_t kind = 0;                // model and collision record number
    std::int32_t x = 0;                    // old world units
    std::int32_t z = 0;
    std::int32_t extra = 0;  // base height of the object, old world units
};

struct TerrainWorldFile {
    std::string name;  // the file's stem
    std::vector<TerrainWorldEntry> entries;
};

struct RawPlacementCell {
    std::uint64_t entryIndex = 0;
    std::uint16_t kind = 0;
    std::int32_t rawX = 0;
    std::int32_t rawZ = 0;
    float x = 0.0f;  // position on the system's ground plane
    float z = 0.0f;
};

// Reads the whole file anew. Throws ParseError "terrain world file size is not divisible by 14
// bytes: <path>" besides the file errors of readWholeFile. An empty file is an empty world.
TerrainWorldFile readTerrainWorldFile(const std::filesystem::path& path);
TerrainWorldFile parseTerrainWorldFile(ByteSpan fileBytes, const std::filesystem::path& path);

// The entries' positions on the ground plane, whose origin (the field's minimum x and z) and cell
// size the caller chooses. Throws "terrain raw placement cell size must be positive".
std::vector<RawPlacementCell> buildRawPlacementCells(const TerrainWorldFile& world, float originX,
                                                     float originZ, float cellSize);

}  // namespace qz::legacy3d
