/*
 * Condenses a launch configuration into the terrain summary of a battle: the bounds of the field,
 * and the counts, tags and digests of its collision data. The builder handles the grid, the
 * terrain objects and the scene catalog in turn and skips a part not marked valid. It throws when
 * a grid or catalog marked valid does not agree with itself, so the digests of those two are taken
 * only after their checks. The scenario record is read last, and only if a path is given. The
 * bounds set at the start are what position clamping relies on.
 */
#include "battle/terrain_layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "battle/battle_launch_config.h"
#include "gamedata/fnv_digest.h"
#include "gamedata/scenario_file.h"

namespace qz::battle {

namespace {

// max(low, min(value, high)), with a value that is not a number taken to the bound it fails.
double clampInto(double value, double low, double high) {
    // For bounds 0 and 870, a value of 900 gives 870, while -5 and a value that is not a number
    // both give 0.
    if (std::isnan(value))
        return low;
    return std::max(low, std::min(value, high));
}

}  // namespace

bool TerrainLayout::clampPosition(Point3& position) const {
    // Written as negations so that a bound that is not a number also counts as an empty field. The
    // position is then left as it is and reported as unchanged; a cell size of 0 leads here.
    if (!(maxX > minX) || !(maxZ > minZ))
        return false;
    const double x = clampInto(position.x, minX, maxX);
    const double z = clampInto(position.z, minZ, maxZ);
    // A coordinate that is not a number compares unequal to everything, so it counts as changed.
    const bool changed = !(x == position.x) || !(z == position.z);
    position.x = x;
    position.z = z;
    return changed;
}

std::uint64_t collisionGridDigest(std::int32_t width, std::int32_t height, double cellSize,
                                  const std::vector<std::uint8_t>& cells) {
    qz::FnvDigest digest;
    const std::uint32_t w = static_cast<std::uint32_t>(width);
    const std::uint32_t h = static_cast<std::uint32_t>(height);
    // Width and height alternate byte by byte, lowest byte first: 174 x 94 is mixed as 174, 94 and
    // then six zeros. Shifting gives the same bytes on every platform.
    for (unsigned k = 0; k < 4; ++k) {
        digest.mixByte(static_cast<std::uint8_t>(w >> (8 * k)));
        digest.mixByte(static_cast<std::uint8_t>(h >> (8 * k)));
    }
    digest.mixReal(cellSize);
    // The number of cells is not mixed; buildTerrainLayout has already checked that it equals
    // width times height.
    for (const std::uint8_t cell : cells)
        digest.mixByte(cell);
    return digest.value();
}

TerrainLayout buildTerrainLayout(const BattleLaunchConfig& config) {
    TerrainLayout layout;
    layout.scenarioIndex = config.scenarioIndex;
    layout.terrainTheme = config.terrainType;
    layout.variantFlag = config.variantFlag;
    layout.minX = 0.0;
    // The bounds use the configuration's own cell size, not the grid's, so they are set even
    // without a valid grid.
    layout.maxX = config.cellSize * kFieldMaxColumn;
    layout.minZ = 0.0;
    layout.maxZ = config.cellSize * kFieldMaxRow;

    const CollisionGrid& grid = config.collisionGrid;
    if (grid.valid) {
        // Negative sizes are raised to 0 before the cast, which would otherwise turn them into
        // huge numbers. The product is taken in 64 bits, where two 32-bit sizes cannot overflow;
        // 174 x 94 gives 16356.
        const std::uint64_t expected = static_cast<std::uint64_t>(std::max(grid.width, 0)) *
                                       static_cast<std::uint64_t>(std::max(grid.height, 0));
        if (grid.width <= 0 || grid.height <= 0 || !(grid.cellSize > 0.0) || grid.cells.size() != expected)
            throw std::runtime_error("battle terrain collision grid is malformed");
        layout.gridPresent = true;
        layout.gridTag = grid.tag;
        layout.gridWidth = grid.width;
        layout.gridHeight = grid.height;
        layout.gridCellSize = grid.cellSize;
        layout.gridNonZeroCells = static_cast<std::uint64_t>(
            std::count_if(grid.cells.begin(), grid.cells.end(), [](std::uint8_t cell) { return cell != 0; }));
        layout.gridDigest = collisionGridDigest(grid.width, grid.height, grid.cellSize, grid.cells);
    }

    const TerrainObjectCollision& objects = config.objectCollision;
    if (objects.valid) {
        layout.footprintCount = objects.footprints.size();
        layout.footprintDigest = objects.footprintDigest();
        layout.surfaceCount = objects.surfaces.size();
        layout.surfaceDigest = objects.surfaceDigest();
    }

    const TerrainSceneCatalog& scene = config.sceneCatalog;
    if (scene.valid) {
        // The shifts are matched to the records by position, so both lists must have the same
        // length.
        if (scene.worldFileCount != 4 || scene.recordScaleShift.size() != scene.records.size())
            throw std::runtime_error("original terrain scene catalog is malformed");
        for (const std::uint64_t index : scene.queryObjects) {
            // This test must come before the next one, which uses the index to read the object.
            // With 10 records, record id 9 passes and 10 throws; objects that no query index names
            // are not checked.
            if (index >= scene.objects.size())
                throw std::runtime_error("original terrain scene query object index is out of range");
            if (scene.objects[index].recordId >= scene.records.size())
                throw std::runtime_error("original terrain scene query record index is out of range");
        }
        layout.sceneCatalogPresent = true;
        layout.sceneCatalogTag = scene.tag;
        layout.sceneRecordCount = scene.records.size();
        layout.sceneObjectCount = scene.objects.size();
        layout.sceneQueryCount = scene.queryObjects.size();
        layout.sceneCatalogDigest = scene.digest();
    }

    if (!config.scenarioPath.empty()) {
        const std::vector<qz::legacy3d::ScenarioRecord> records =
            qz::legacy3d::readTerrainScenarioFile(config.scenarioPath);
        const std::optional<qz::legacy3d::ScenarioRecord> record =
            qz::legacy3d::scenarioRecordAt(records, config.scenarioIndex);
        if (!record)
            throw std::runtime_error("battle terrain scenario index not found: " +
                                     std::to_string(config.scenarioIndex));
        if (!qz::legacy3d::isUsableScenarioRecord(*record))
            throw std::runtime_error("battle terrain scenario is not an active terrain layout candidate: " +
                                     std::to_string(config.scenarioIndex));
        const std::array<std::string, 4> tiles = qz::legacy3d::readScenarioTiles(*record);
        // Set only once the record has been found, accepted and its tiles read. With an empty path
        // the layout is returned without this step.
        layout.active = true;
        layout.variant = record->variant;
        layout.tileNames.assign(tiles.begin(), tiles.end());
    }
    return layout;
}

}  // namespace qz::battle
