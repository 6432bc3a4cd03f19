#pragma once
// Writer of terrain grid files (.GRD): the inverse of parseTerrainGrid. The file is the grid's
// cells as they lie in the record, column after column; a grid of other dimensions (or a cell
// vector of another length) gives a file of the wrong size on purpose.
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/terrain_grid.h"

namespace testsupport {

// An 87 x 47 grid with every cell `fill`.
qz::legacy3d::TerrainGrid blankTerrainGrid(std::uint8_t fill = 0, const std::string& name = "TILE0");

// Sets cell (x, z); throws std::out_of_range outside the grid.
void setGridCell(qz::legacy3d::TerrainGrid& grid, std::int32_t x, std::int32_t z, std::uint8_t value);

std::vector<std::uint8_t> grdBytes(const qz::legacy3d::TerrainGrid& grid);

}  // namespace testsupport
