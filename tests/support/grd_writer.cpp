/*
 * Makes a uniform terrain grid, changes single cells of it and hands out its cells as the file's
 * bytes.
 */
#include "tests/support/grd_writer.h"

#include <stdexcept>

namespace testsupport {

qz::legacy3d::TerrainGrid blankTerrainGrid(std::uint8_t fill, const std::string& name) {
    qz::legacy3d::TerrainGrid grid;
    grid.name = name;
    grid.width = qz::legacy3d::kTerrainGridColumns;
    grid.height = qz::legacy3d::kTerrainGridRows;
    grid.cells.assign(static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height), fill);
    return grid;
}

void setGridCell(qz::legacy3d::TerrainGrid& grid, std::int32_t x, std::int32_t z, std::uint8_t value) {
    if (x < 0 || z < 0 || x >= grid.width || z >= grid.height)
        throw std::out_of_range("grid cell outside the grid");
    // Cells run down a column first: in a grid of height 47, cell (2, 5) has index 2 * 47 + 5 =
    // 99. The at() also throws when the cell vector is shorter than the dimensions promise.
    grid.cells.at(static_cast<std::size_t>(x) * static_cast<std::size_t>(grid.height) +
                  static_cast<std::size_t>(z)) = value;
}

std::vector<std::uint8_t> grdBytes(const qz::legacy3d::TerrainGrid& grid) {
    return grid.cells;
}

}  // namespace testsupport
