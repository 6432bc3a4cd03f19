/*
 * Loads fixed-size terrain tiles into grids, reads single cells and joins four tiles into one
 * field. Reading passes the file's bytes to the parser, which accepts one exact length and copies
 * them unchanged. Cells stay in column order throughout, so both sampling and joining step by the
 * grid's height from one column to the next. The class and value functions split a cell byte only
 * when asked.
 */
#include "gamedata/terrain_grid.h"

#include <limits>

#include "gamedata/legacy3d_files.h"
#include "gamedata/legacy3d_parse_error.h"

namespace qz::legacy3d {
namespace {

// Expects a positive width and height, since a negative one would turn huge in the unsigned
// product. Equality here is what lets the joining loops index cells unchecked.
bool holdsAllCells(const TerrainGrid& grid, std::int32_t width, std::int32_t height) {
    return grid.width == width && grid.height == height &&
           grid.cells.size() == static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
}

}  // namespace

std::uint8_t terrainCellClass(std::uint8_t cell) {
    // 0x5F gives 2 and 0x60 gives 3; without the limit 0xE0 would give 7.
    return cell < 0x60 ? static_cast<std::uint8_t>(cell >> 5) : std::uint8_t{3};
}

std::uint8_t terrainCellValue(std::uint8_t cell) {
    return static_cast<std::uint8_t>(cell & 31);
}

TerrainGrid readTerrainGrid(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    return parseTerrainGrid(bytes, path);
}

TerrainGrid parseTerrainGrid(ByteSpan fileBytes, const std::filesystem::path& path) {
    if (fileBytes.size() != kTerrainGridFileBytes) {
        throw ParseError("unexpected terrain grid size for " + narrowPathText(path) + ": got " +
                         std::to_string(fileBytes.size()) + ", expected " +
                         std::to_string(kTerrainGridFileBytes));
    }
    TerrainGrid grid;
    grid.name = pathStem(path);
    grid.width = kTerrainGridColumns;
    grid.height = kTerrainGridRows;
    grid.cells.assign(fileBytes.begin(), fileBytes.end());
    return grid;
}

std::uint8_t terrainGridSample(const TerrainGrid& grid, std::int32_t x, std::int32_t z) {
    if (x < 0 || z < 0 || x >= grid.width || z >= grid.height)
        throw ParseError("terrain grid sample out of range");
    // In a grid 47 high, cell (2, 5) is number 2 * 47 + 5 = 99.
    const std::uint64_t index = static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(grid.height) +
                                static_cast<std::uint64_t>(z);
    // A hand-made record may hold fewer cells than its dimensions claim.
    if (index >= grid.cells.size())
        throw ParseError("terrain grid sample out of range");
    return grid.cells[static_cast<std::size_t>(index)];
}

TerrainGrid composeTerrainGrids(const std::array<TerrainGrid, 4>& quarters, const std::string& name,
                                bool mirrorX, bool mirrorZ) {
    const std::int32_t w = quarters[0].width;
    const std::int32_t h = quarters[0].height;
    // Must come before the comparison below, which four default grids of 0 x 0 without cells would
    // pass.
    if (w <= 0 || h <= 0)
        throw ParseError("cannot compose empty terrain grid");
    for (const TerrainGrid& quarter : quarters) {
        if (!holdsAllCells(quarter, w, h)) {
            throw ParseError("terrain grids in 2x2 composition have mismatched dimensions");
        }
    }
    // The doubled dimensions must stay 32-bit; only a grid of over a gigabyte could reach that.
    constexpr std::int32_t kHalfLimit = std::numeric_limits<std::int32_t>::max() / 2;
    if (w > kHalfLimit || h > kHalfLimit)
        throw ParseError("invalid terrain grid dimensions");

    TerrainGrid result;
    result.name = name;
    result.width = 2 * w;
    result.height = 2 * h;
    const std::size_t outHeight = static_cast<std::size_t>(result.height);
    result.cells.assign(static_cast<std::size_t>(result.width) * outHeight, 0);
    // Bit 0 of q picks the half along x, bit 1 the half along z. With 87 x 47 tiles quarter 3
    // starts at column 87, row 47, which is cell 87 * 94 + 47 = 8225.
    for (std::size_t q = 0; q < quarters.size(); ++q) {
        const TerrainGrid& quarter = quarters[q];
        const std::size_t columnOffset = (q & 1) * static_cast<std::size_t>(w);
        const std::size_t rowOffset = (q >> 1) * static_cast<std::size_t>(h);
        for (std::int32_t k = 0; k < w; ++k) {
            // Mirroring changes only the source cell: in a tile 87 wide, k = 0 reads column 86,
            // while the quarter keeps its place in the field.
            const std::size_t sourceX = static_cast<std::size_t>(mirrorX ? w - 1 - k : k);
            for (std::int32_t j = 0; j < h; ++j) {
                const std::size_t sourceZ = static_cast<std::size_t>(mirrorZ ? h - 1 - j : j);
                // The target steps by the doubled height, the source by its own. The four quarters
                // together overwrite every zero set above.
                result.cells[(columnOffset + static_cast<std::size_t>(k)) * outHeight + rowOffset +
                             static_cast<std::size_t>(j)] =
                    quarter.cells[sourceX * static_cast<std::size_t>(h) + sourceZ];
            }
        }
    }
    return result;
}

}  // namespace qz::legacy3d
