/*
 * Computes boxes and enclosing radii in three stages: from a mesh's vertices, from a box moved by
 * a transform, and from the world boxes of a posed assembly. Each stage finds the extremes first
 * and measures the radius afterwards, because the distances need the final centre. Empty input
 * yields a value with valid false, which the later stages pass through or skip.
 */
#include "mechs/mesh_bounds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gamedata/battle_math.h"
#include "mechs/posed_assembly.h"

namespace mech3d {
namespace {

float distance(Vec3f a, Vec3f b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return static_cast<float>(qz::battlemath::sqrt(static_cast<double>(dx * dx + dy * dy + dz * dz)));
}

Vec3f middle(Vec3f a, Vec3f b) {
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f};
}

void grow(MeshBounds& bounds, Vec3f p) {
    bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z)};
    bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z)};
}

// Bits 0, 1 and 2 of k choose the maximum in x, y and z, so corner 5 is (max x, min y, max z).
std::array<Vec3f, 8> corners(const MeshBounds& box) {
    std::array<Vec3f, 8> result{};
    for (int k = 0; k < 8; ++k) {
        result[static_cast<std::size_t>(k)] = {(k & 1) ? box.max.x : box.min.x,
                                               (k & 2) ? box.max.y : box.min.y,
                                               (k & 4) ? box.max.z : box.min.z};
    }
    return result;
}

}  // namespace

MeshBounds meshBounds(const qz::legacy3d::LegacyMesh& mesh) {
    // Integer division drops an incomplete last vertex: 13 floats count as two vertices.
    const std::size_t count = mesh.vertices.size() / 6;
    if (count == 0)
        return {};
    const auto position = [&](std::size_t i) {
        return Vec3f{mesh.vertices[i * 6], mesh.vertices[i * 6 + 1], mesh.vertices[i * 6 + 2]};
    };
    MeshBounds bounds;
    bounds.min = bounds.max = position(0);
    for (std::size_t i = 1; i < count; ++i)
        grow(bounds, position(i));
    bounds.valid = true;
    bounds.centre = middle(bounds.min, bounds.max);
    float radius = 1.0f;
    // Measures to the real vertices and not to the box corners, which can lie farther out, so the
    // radius may be smaller than half the box diagonal.
    for (std::size_t i = 0; i < count; ++i)
        radius = std::max(radius, distance(bounds.centre, position(i)));
    bounds.radius = radius;
    return bounds;
}

MeshBounds transformBounds(const MeshBounds& bounds, const Transform& m) {
    if (!bounds.valid)
        return bounds;
    std::array<Vec3f, 8> points = corners(bounds);
    // All eight corners are needed, since a rotation can make any of them an extreme. A box 2 wide
    // in x and z, turned 45 degrees about y, becomes about 2.83 wide in both.
    for (Vec3f& p : points)
        p = transformPoint(m, p);
    MeshBounds result;
    result.min = result.max = points[0];
    for (const Vec3f& p : points)
        grow(result, p);
    result.valid = true;
    result.centre = middle(result.min, result.max);
    float radius = 1.0f;
    // Uses the moved corners themselves; the corners of the new, larger box could give a larger
    // radius.
    for (const Vec3f& p : points)
        radius = std::max(radius, distance(result.centre, p));
    result.radius = radius;
    return result;
}

MeshBounds assemblyBounds(const std::vector<PosedComponent>& components) {
    MeshBounds result;
    bool any = false;
    for (const PosedComponent& component : components) {
        if (!component.worldBounds.valid)
            continue;
        // The first valid box seeds the union. Starting from the default zeros would pull the
        // origin into it.
        if (!any) {
            result.min = component.worldBounds.min;
            result.max = component.worldBounds.max;
            any = true;
        }
        grow(result, component.worldBounds.min);
        grow(result, component.worldBounds.max);
    }
    if (!any)
        return {};
    result.valid = true;
    result.centre = middle(result.min, result.max);
    float radius = 1.0f;
    for (const PosedComponent& component : components) {
        if (!component.worldBounds.valid)
            continue;
        // Boxes spanning x 0..2 and 8..10, flat in y and z, give centre 5 and radius 5.
        for (const Vec3f& p : corners(component.worldBounds))
            radius = std::max(radius, distance(result.centre, p));
    }
    result.radius = radius;
    return result;
}

}  // namespace mech3d
