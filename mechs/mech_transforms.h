#pragma once
// The numeric toolkit of the model pipeline, all in single precision: 4x4 transforms stored as 16
// floats column by column (translation in elements 12..14, a point transforms as M times p), the
// rotation about a pivot that turns a torso, and the name test that finds torsos and legs.
#include <array>
#include <string_view>

namespace mech3d {

using Transform = std::array<float, 16>;

struct Vec3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const Vec3f&) const = default;
};

struct Vec3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator==(const Vec3d&) const = default;
};

Transform identityTransform();
Transform translationTransform(Vec3f offset);

// A times B: a point is transformed by B first, then by A.
Transform multiplyTransforms(const Transform& a, const Transform& b);

// M times (p, 1), affine (no division).
Vec3f transformPoint(const Transform& m, Vec3f p);

// translate(pivot) x R x translate(-pivot): R performed about the pivot.
Transform rotateAboutPivot(Vec3f pivot, const Transform& rotation);

// The rotation about y with columns (c, 0, -s, 0), (0, 1, 0, 0), (s, 0, c, 0), (0, 0, 0, 1), c and s
// the single-precision cosine and sine, performed about the pivot.
Transform rotateYAboutPivot(Vec3f pivot, float angle);

// Whether the text, lower-cased byte by byte (A-Z only), contains the needle as given.
bool containsIgnoreCase(std::string_view text, std::string_view needle);

}  // namespace mech3d
