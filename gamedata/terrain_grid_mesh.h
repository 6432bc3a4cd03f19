#pragma once
// A flat triangle lattice over a terrain grid, one vertex per cell carrying the cell byte, for the
// viewport's ground and for geometric queries over the field.
#include <cstdint>
#include <vector>

#include "gamedata/terrain_grid.h"

namespace qz::legacy3d {

struct TerrainGridVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::uint8_t cell = 0;
    std::uint8_t cellClass = 0;
    std::uint8_t cellValue = 0;
};

struct TerrainBounds {
    float minX = 0.0f;
    float minY = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    float maxZ = 0.0f;
};

struct TerrainGridMesh {
    std::vector<TerrainGridVertex> vertices;  // vertex (x, z) is number z * width + x
    std::vector<std::uint32_t> triangles;     // three vertex numbers per triangle
    TerrainBounds bounds;
};

// Vertices row after row at (x * cellSize, 0, z * cellSize); two triangles per lattice square.
// Throws "invalid terrain grid dimensions" unless the grid is non-empty and holds width x height
// cells.
TerrainGridMesh buildTerrainGridMesh(const TerrainGrid& grid, float cellSize);

// The cell size the viewport lays a grid out with: the mean of the field's extents per lattice
// step along x and z (each step taken as 1 when the grid has fewer than two columns or rows), at
// least 1.
float terrainMeshCellSize(const TerrainGrid& grid, double xExtent, double zExtent);

}  // namespace qz::legacy3d
