/*
 * Builds the battle's single collision grid by reading four terrain tiles and composing them into
 * one field. The order of the paths decides each tile's slot in that field.
 */
#include <array>
#include <stdexcept>

#include "battle/terrain_collision_data.h"
#include "gamedata/terrain_grid.h"

namespace qz::battle {

CollisionGrid buildCollisionGrid(const std::vector<std::filesystem::path>& gridPaths, double cellSize) {
    // Written as a negated comparison so that a NaN cell size is refused along with zero and
    // negative ones.
    if (gridPaths.size() != 4 || !(cellSize > 0.0))
        throw std::runtime_error(
            "battle terrain collision grid requires four GRD paths and a positive cell size");
    std::array<qz::legacy3d::TerrainGrid, 4> tiles;
    for (std::size_t slot = 0; slot < 4; ++slot)
        tiles[slot] = qz::legacy3d::readTerrainGrid(gridPaths[slot]);
    // Each tile's rows run against the field's z, so rows are mirrored and columns kept.
    qz::legacy3d::TerrainGrid field =
        qz::legacy3d::composeTerrainGrids(tiles, qz::legacy3d::kBattleCollisionGridName, false, true);
    // Width and height come from the composed field unchecked; campaignCommandPolicy compares them
    // with its expected dimensions.
    CollisionGrid grid;
    grid.valid = true;
    grid.width = field.width;
    grid.height = field.height;
    grid.cellSize = cellSize;
    grid.cells = std::move(field.cells);
    return grid;
}

}  // namespace qz::battle
