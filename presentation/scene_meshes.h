#pragma once
// The meshes of the battle view's scene cache and the small helpers that place them: a mesh is the
// legacy mesh as the model builder returns it (six floats a vertex: position, then colour).
#include <array>
#include <cstdint>
#include <string_view>

#include "gamedata/legacy_mesh.h"
#include "gamedata/legacy_model_records.h"
#include "gamedata/terrain_world.h"

using GlMesh = qz::legacy3d::LegacyMesh;

// EGA colour indices of banks 0 and 1 of the terrain's PAL file, bank 0 first.
using SceneColourTable = std::array<std::uint8_t, 32>;

struct MeshExtents {
    bool valid = false;
    float minX = 0.0f;
    float minY = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    float maxZ = 0.0f;

    friend bool operator==(const MeshExtents&, const MeshExtents&) = default;
};

// The box of the mesh's vertex positions; invalid without a whole vertex.
MeshExtents meshExtents(const GlMesh& mesh);

// Appends the model standing on the ground, centred on the placement, its z axis mirrored (the
// triangles' winding turned back to match). Nothing for invalid extents or a model without vertices.
void buildTerrainObjectVertices(GlMesh& mesh, const GlMesh& model, const MeshExtents& extents,
                                const qz::legacy3d::RawPlacementCell& placement);

// A terrain object in its theme's colours: the base layer with its outlines (solid), or the dither
// layer alone (drawn stippled over the base).
GlMesh terrainSceneryMesh(const qz::legacy3d::LegacyModelRecord& source, std::string_view themeName,
                          bool ditherLayer, bool withOutlines);
