/*
 * Checks how a box, centre and radius are derived from mesh vertices, and how they follow a rigid
 * transform. Meshes are built from bare points, measured, and the results are reused as input for
 * the transform cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "mechs/mech_transforms.h"
#include "mechs/mesh_bounds.h"

namespace {

using namespace mech3d;

void expectNear(Vec3f actual, Vec3f expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

Transform rotationY(float angle) {
    return rotateYAboutPivot({}, angle);
}

qz::legacy3d::LegacyMesh meshOf(std::initializer_list<Vec3f> points) {
    qz::legacy3d::LegacyMesh mesh;
    // Six floats make one vertex. The last three are filler, and would pull a minimum down to 0.5
    // if they were read as positions.
    for (const Vec3f& p : points)
        mesh.vertices.insert(mesh.vertices.end(), {p.x, p.y, p.z, 0.5f, 0.5f, 0.5f});
    return mesh;
}

TEST(MeshBounds, OfMeshesAndTransformedBoxes) {
    const MeshBounds empty = meshBounds(meshOf({}));
    EXPECT_FALSE(empty.valid);
    EXPECT_EQ(empty.radius, 1.0f);
    EXPECT_EQ(empty.max, Vec3f{});

    const MeshBounds single = meshBounds(meshOf({{2, 3, 4}}));
    EXPECT_TRUE(single.valid);
    EXPECT_EQ(single.min, (Vec3f{2, 3, 4}));
    EXPECT_EQ(single.max, (Vec3f{2, 3, 4}));
    EXPECT_EQ(single.centre, (Vec3f{2, 3, 4}));
    // A single point has no extent, yet its radius is 1 rather than 0.
    EXPECT_EQ(single.radius, 1.0f);

    const MeshBounds box = meshBounds(meshOf({{-3, 0, 0}, {3, 4, 0}, {0, 2, 0}}));
    EXPECT_EQ(box.centre, (Vec3f{0, 2, 0}));
    // From the centre (0,2,0) to (-3,0,0) is sqrt(9 + 4).
    EXPECT_FLOAT_EQ(box.radius, std::sqrt(13.0f));

    MeshBounds invalid = single;
    invalid.valid = false;
    const MeshBounds untouched = transformBounds(invalid, translationTransform({5, 5, 5}));
    EXPECT_EQ(untouched.min, invalid.min);
    EXPECT_FALSE(untouched.valid);

    const MeshBounds turned = transformBounds(
        box, multiplyTransforms(translationTransform({10, 0, 0}), rotationY(std::numbers::pi_v<float> / 2)));
    EXPECT_TRUE(turned.valid);
    // The turn maps x -3..3 onto z and flattens x to 0, which the shift then moves to 10.
    expectNear(turned.min, {10, 0, -3});
    expectNear(turned.max, {10, 4, 3});
    EXPECT_NEAR(turned.radius, std::sqrt(13.0f), 1e-4f);
}

}  // namespace
