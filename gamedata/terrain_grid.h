#pragma once
// Terrain tile grids (.GRD): one byte per cell, 87 columns of 47 rows stored column after column,
// no header; and the 2 x 2 composition of four tiles into the 174 x 94 battle field. A cell byte
// carries a class and a value; what they mean belongs to the battle runtime and the renderer.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/legacy3d_reads.h"

namespace qz::legacy3d {

inline constexpr std::int32_t kTerrainGridColumns = 87;
inline constexpr std::int32_t kTerrainGridRows = 47;
inline constexpr std::uint64_t kTerrainGridFileBytes = 4089;  // 87 x 47

// The names the battle and the viewport give their joined grids.
inline constexpr const char* kBattleCollisionGridName = "battle_collision_174x94";
inline constexpr const char* kSnapshotSceneGridName = "campaign_snapshot_scene";

struct TerrainGrid {
    std::string name;  // the file's stem, or the name given to a joined grid
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> cells;  // cell (x, z) at x * height + z
};

// The class of a cell byte, 0..3: b >> 5 below 0x60, 3 from there on.
std::uint8_t terrainCellClass(std::uint8_t cell);
// The value of a cell byte, 0..31.
std::uint8_t terrainCellValue(std::uint8_t cell);

// Reads the whole file anew. Throws ParseError "unexpected terrain grid size for <path>: got N,
// expected 4089" besides the file errors of readWholeFile.
TerrainGrid readTerrainGrid(const std::filesystem::path& path);
// The same check and record from bytes already read; `path` names the file in the message and
// gives the stem.
TerrainGrid parseTerrainGrid(ByteSpan fileBytes, const std::filesystem::path& path);

// The byte of cell (x, z). Throws "terrain grid sample out of range" outside the grid (and for a
// grid record whose cells do not reach the cell).
std::uint8_t terrainGridSample(const TerrainGrid& grid, std::int32_t x, std::int32_t z);

// Quarter q goes to column offset (q & 1) * w and row offset (q >> 1) * h; mirroring flips each
// quarter in place. Throws "cannot compose empty terrain grid" or "terrain grids in 2x2
// composition have mismatched dimensions".
TerrainGrid composeTerrainGrids(const std::array<TerrainGrid, 4>& quarters, const std::string& name,
                                bool mirrorX, bool mirrorZ);

}  // namespace qz::legacy3d
