/*
 * Lays a terrain grid out as a flat lattice with its triangles and bounds, and works out a cell
 * size from the field's extents. Cells are stored by column but vertices are numbered by row, so
 * the vertex loops run z outside x and the triangle numbers rely on that order.
 */
#include "gamedata/terrain_grid_mesh.h"

#include <algorithm>
#include <limits>

#include "gamedata/legacy3d_parse_error.h"

namespace qz::legacy3d {

TerrainGridMesh buildTerrainGridMesh(const TerrainGrid& grid, float cellSize) {
    // The signs are checked before the casts, as a negative dimension would become a huge unsigned
    // one.
    const std::uint64_t count =
        grid.width > 0 && grid.height > 0
            ? static_cast<std::uint64_t>(grid.width) * static_cast<std::uint64_t>(grid.height)
            : 0;
    // Vertex numbers are 32-bit, so a lattice must also be numberable.
    if (count == 0 || grid.cells.size() != count || count > std::numeric_limits<std::uint32_t>::max()) {
        throw ParseError("invalid terrain grid dimensions");
    }
    const std::uint32_t width = static_cast<std::uint32_t>(grid.width);
    const std::uint32_t height = static_cast<std::uint32_t>(grid.height);

    TerrainGridMesh mesh;
    mesh.vertices.reserve(static_cast<std::size_t>(count));
    for (std::uint32_t z = 0; z < height; ++z) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t b = grid.cells[static_cast<std::size_t>(x) * height + z];
            mesh.vertices.push_back(TerrainGridVertex{static_cast<float>(x) * cellSize, 0.0f,
                                                      static_cast<float>(z) * cellSize, b,
                                                      terrainCellClass(b), terrainCellValue(b)});
        }
    }
    // Both dimensions are at least 1 here, so the subtractions cannot wrap; a single row or column
    // gives no triangles.
    mesh.triangles.reserve(static_cast<std::size_t>(width - 1) * (height - 1) * 6);
    for (std::uint32_t z = 1; z < height; ++z) {
        for (std::uint32_t x = 0; x + 1 < width; ++x) {
            const std::uint32_t d = (z - 1) * width + x;
            const std::uint32_t f = z * width + x;
            // With width 3 the first square has d = 0 and f = 3, giving triangles 0, 3, 1 and 1,
            // 3, 4, which share a diagonal and wind the same way.
            mesh.triangles.insert(mesh.triangles.end(), {d, f, d + 1, d + 1, f, f + 1});
        }
    }
    mesh.bounds.maxX = static_cast<float>(width - 1) * cellSize;
    mesh.bounds.maxZ = static_cast<float>(height - 1) * cellSize;
    return mesh;
}

float terrainMeshCellSize(const TerrainGrid& grid, double xExtent, double zExtent) {
    // A grid of 87 x 47 over extents 860 and 920 has steps of 10 and 20, so the cell size is 15.
    const double stepX = grid.width >= 2 ? xExtent / static_cast<double>(grid.width - 1) : 1.0;
    const double stepZ = grid.height >= 2 ? zExtent / static_cast<double>(grid.height - 1) : 1.0;
    return static_cast<float>(std::max(1.0, (stepX + stepZ) * 0.5));
}

}  // namespace qz::legacy3d
