#pragma once
// Axis-aligned bounds of meshes, of transformed boxes and of a posed assembly. The centre is the
// middle of the box; the radius is the largest distance from it to the points considered, never
// below 1.
#include <vector>

#include "gamedata/legacy_mesh.h"
#include "mechs/mech_transforms.h"

namespace mech3d {

struct MeshBounds {
    Vec3f min;
    Vec3f max;
    Vec3f centre;
    float radius = 1.0f;
    bool valid = false;
};

struct PosedComponent;

// Bounds of the vertex positions (the first three of every six floats); empty value without
// vertices.
MeshBounds meshBounds(const qz::legacy3d::LegacyMesh& mesh);

// Bounds of the eight corners of the box after the transform; invalid bounds come back unchanged.
MeshBounds transformBounds(const MeshBounds& bounds, const Transform& m);

// Union of the valid world bounds of the components; the radius reaches the farthest corner of any
// of their world boxes.
MeshBounds assemblyBounds(const std::vector<PosedComponent>& components);

}  // namespace mech3d
