/*
 * Measures models and places copies of them in one shared terrain mesh. The extents from
 * meshExtents are passed to buildTerrainObjectVertices, which uses them to centre a model and set
 * it on the ground, so they must belong to that same model. Repeated calls append to the mesh and
 * leave what it already holds untouched.
 */
#include "presentation/scene_meshes.h"

#include <algorithm>

#include "gamedata/terrain_scenery.h"

namespace {
constexpr std::size_t kFloatsPerVertex = 6;
}  // namespace

MeshExtents meshExtents(const GlMesh& mesh) {
    MeshExtents e;
    const std::size_t count = mesh.vertices.size() / kFloatsPerVertex;
    for (std::size_t v = 0; v < count; ++v) {
        const float* p = &mesh.vertices[v * kFloatsPerVertex];
        if (!e.valid) {
            // The first vertex sets both corners; starting from the zero defaults would stretch
            // the box to the origin.
            e = MeshExtents{true, p[0], p[1], p[2], p[0], p[1], p[2]};
            continue;
        }
        e.minX = std::min(e.minX, p[0]), e.maxX = std::max(e.maxX, p[0]);
        e.minY = std::min(e.minY, p[1]), e.maxY = std::max(e.maxY, p[1]);
        e.minZ = std::min(e.minZ, p[2]), e.maxZ = std::max(e.maxZ, p[2]);
    }
    return e;
}

void buildTerrainObjectVertices(GlMesh& mesh, const GlMesh& model, const MeshExtents& extents,
                                const qz::legacy3d::RawPlacementCell& placement) {
    const std::size_t count = model.vertices.size() / kFloatsPerVertex;
    if (!extents.valid || count == 0)
        return;
    // Taken before any vertex is appended, since the model's indices count from its own first
    // vertex.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size() / kFloatsPerVertex);
    const float centreX = (extents.minX + extents.maxX) / 2.0f;
    const float centreZ = (extents.minZ + extents.maxZ) / 2.0f;
    mesh.vertices.reserve(mesh.vertices.size() + count * kFloatsPerVertex);
    for (std::size_t v = 0; v < count; ++v) {
        const float* p = &model.vertices[v * kFloatsPerVertex];
        // For a model with z from 2 to 6 the centre is 4, so its vertex at z = 6 lands at
        // placement.z - 2. Colours are copied as they are.
        mesh.vertices.insert(mesh.vertices.end(), {p[0] + placement.x - centreX, p[1] - extents.minY,
                                                   placement.z + centreZ - p[2], p[3], p[4], p[5]});
    }
    // Mirroring one axis reverses the winding, so the last two indices of each triangle are
    // swapped; leftover indices short of a triangle are ignored.
    for (std::size_t t = 0; t + 2 < model.triangles.size(); t += 3) {
        mesh.triangles.insert(mesh.triangles.end(), {base + model.triangles[t], base + model.triangles[t + 2],
                                                     base + model.triangles[t + 1]});
    }
    for (const std::uint32_t index : model.lines)
        mesh.lines.push_back(base + index);
}

GlMesh terrainSceneryMesh(const qz::legacy3d::LegacyModelRecord& source, std::string_view themeName,
                          bool ditherLayer, bool withOutlines) {
    qz::legacy3d::LegacyMeshOptions options;  // raw indices, stored shading, "xzy", scale 1
    options.includeLines = withOutlines;
    options.includeEdges = withOutlines;
    return qz::legacy3d::buildTerrainSceneryMesh(source, options, themeName, ditherLayer);
}
