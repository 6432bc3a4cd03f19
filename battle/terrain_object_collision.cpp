/*
 * Turns the models placed on a battlefield into collision shapes. Each placement read from the
 * four world files picks a model from the table; the model's mesh is built and measured, and its
 * extents decide the outcome. Thin or empty meshes give nothing, low ones become a rectangular
 * surface, and tall ones become a convex footprint traced from their vertices. The ordinal runs on
 * across all four files, so it ties a shape to its placement and not to its position in either
 * list. Bad input ends the whole build with an exception.
 */
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "battle/terrain_collision_data.h"
#include "gamedata/legacy_mesh.h"
#include "gamedata/legacy_model_table.h"
#include "gamedata/terrain_world.h"

namespace qz::battle {

namespace {

// Stride of the mesh's flat float array. Only the first three floats of each vertex are read here,
// as x, y and z.
constexpr std::size_t kMeshFloatsPerVertex = 6;
constexpr double kFlatExtent = 1.0;
constexpr double kSurfaceHeight = 300.0;

// Starts inverted, with min at the largest float and max at the lowest, so the first vertex
// replaces both on every axis.
struct MeshBounds {
    float min[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float max[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                    std::numeric_limits<float>::lowest()};
};

}  // namespace

TerrainObjectCollision buildTerrainObjectCollision(const std::filesystem::path& terrainModelTable,
                                                   const std::vector<std::filesystem::path>& worldPaths,
                                                   double minX, double maxX, double minZ, double maxZ,
                                                   double cellSize) {
    // The comparisons are negated so that a NaN bound or cell size is refused too. Of the four
    // bounds, maxX and maxZ serve only this check; the placements are built from minX, minZ and
    // the cell size.
    if (worldPaths.size() != 4 || !(cellSize > 0.0) || !(minX < maxX) || !(minZ < maxZ))
        throw std::runtime_error(
            "battle terrain object collision requires TERPCK, four WLD paths, bounds, and cell size");
    const std::vector<qz::legacy3d::LegacyModelRecord> models =
        qz::legacy3d::parseLegacyModelTable(terrainModelTable);
    const qz::legacy3d::LegacyMeshOptions options;

    TerrainObjectCollision collision;
    // Can be set before the work is done, because every failure below leaves by exception and no
    // partly filled result is returned.
    collision.valid = true;
    std::int32_t ordinal = 0;
    for (std::size_t slot = 0; slot < worldPaths.size(); ++slot) {
        const qz::legacy3d::TerrainWorldFile world = qz::legacy3d::readTerrainWorldFile(worldPaths[slot]);
        const std::vector<qz::legacy3d::RawPlacementCell> placements = qz::legacy3d::buildRawPlacementCells(
            world, static_cast<float>(minX), static_cast<float>(minZ), static_cast<float>(cellSize));
        for (const qz::legacy3d::RawPlacementCell& placement : placements) {
            ++ordinal;  // a placement that yields no record still takes its number
            // The kind indexes the model table directly on the next step, so a kind past its end
            // stops the build instead of skipping one object.
            if (placement.kind >= models.size())
                throw std::runtime_error("battle terrain collision object record is out of range");
            const qz::legacy3d::LegacyMesh mesh =
                qz::legacy3d::buildLegacyMesh(models[placement.kind], options);
            const std::size_t vertexCount = mesh.vertices.size() / kMeshFloatsPerVertex;
            // Without vertices the bounds would keep their inverted start values and the extents
            // would be meaningless.
            if (vertexCount == 0)
                continue;
            MeshBounds bounds;
            for (std::size_t v = 0; v < vertexCount; ++v) {
                for (std::size_t axis = 0; axis < 3; ++axis) {
                    const float value = mesh.vertices[v * kMeshFloatsPerVertex + axis];
                    bounds.min[axis] = std::min(bounds.min[axis], value);
                    bounds.max[axis] = std::max(bounds.max[axis], value);
                }
            }
            const double extentX = static_cast<double>(bounds.max[0]) - static_cast<double>(bounds.min[0]);
            const double extentY = static_cast<double>(bounds.max[1]) - static_cast<double>(bounds.min[1]);
            const double extentZ = static_cast<double>(bounds.max[2]) - static_cast<double>(bounds.min[2]);
            // A model must be thicker than one unit on all three axes to collide. A wall 400 wide
            // and 500 high but exactly 1.0 deep is dropped.
            if (extentX <= kFlatExtent || extentY <= kFlatExtent || extentZ <= kFlatExtent)
                continue;

            const double centerX = static_cast<double>(placement.x);
            const double centerZ = static_cast<double>(placement.z);
            // The limit itself belongs to the low kind: a height of 300 gives a surface, 300.5
            // goes on to the footprint below. A surface keeps only its centre, half extents and
            // height, with no outline.
            if (extentY <= kSurfaceHeight) {
                TypedSurface surface;
                surface.ordinal = ordinal;
                surface.recordId = placement.kind;
                surface.worldSlot = slot;
                surface.worldRow = placement.entryIndex;
                surface.centerX = centerX;
                surface.centerZ = centerZ;
                surface.halfExtentX = extentX * 0.5;
                surface.halfExtentZ = extentZ * 0.5;
                surface.height = extentY;
                collision.surfaces.push_back(std::move(surface));
                continue;
            }
            // The middle of the mesh's own bounds is taken out of every outline point, so the
            // shape is centred on the placement even when the model's origin is off to one side.
            const double midX =
                (static_cast<double>(bounds.min[0]) + static_cast<double>(bounds.max[0])) / 2.0;
            const double midZ =
                (static_cast<double>(bounds.min[2]) + static_cast<double>(bounds.max[2])) / 2.0;
            std::vector<Point2> outline;
            outline.reserve(vertexCount);
            for (std::size_t v = 0; v < vertexCount; ++v) {
                const float vx = mesh.vertices[v * kMeshFloatsPerVertex];
                const float vz = mesh.vertices[v * kMeshFloatsPerVertex + 2];
                // The model's x is placed in single precision, as the placement itself is; its z
                // runs against the field's z.
                const float placedX = vx + placement.x;
                // Example: x from 0 to 400 and z from 0 to 600, placed at (1000, 2000). The
                // middles are 200 and 300, so x runs from 800 to 1200, while z 0 lands on 2300 and
                // z 600 on 1700. The result agrees with half extents of 200 and 300 around the
                // centre.
                outline.push_back(
                    Point2{static_cast<double>(placedX) - midX, centerZ + midZ - static_cast<double>(vz)});
            }
            std::vector<Point2> hull = convexHull2d(std::move(outline));
            // Fewer than three corners enclose no area. The extents alone can't rule this out,
            // since vertices along a diagonal line are wide in both x and z.
            if (hull.size() < 3)
                continue;
            ConvexFootprint footprint;
            footprint.ordinal = ordinal;
            footprint.recordId = placement.kind;
            footprint.worldSlot = slot;
            footprint.worldRow = placement.entryIndex;
            footprint.centerX = centerX;
            footprint.centerZ = centerZ;
            footprint.halfExtentX = extentX * 0.5;
            footprint.halfExtentZ = extentZ * 0.5;
            footprint.height = extentY;
            footprint.hull = std::move(hull);
            collision.footprints.push_back(std::move(footprint));
        }
    }
    return collision;
}

}  // namespace qz::battle
