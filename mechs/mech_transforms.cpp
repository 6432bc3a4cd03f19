/*
 * Provides the matrix arithmetic for posing parts, with element (row, column) stored at column * 4
 * + row. Rotation about a pivot is composed from two translations and a plain rotation, so it
 * relies on the order convention of multiplyTransforms.
 */
#include "mechs/mech_transforms.h"

#include <string>

#include "gamedata/battle_math.h"

namespace mech3d {

Transform identityTransform() {
    Transform m{};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

Transform translationTransform(Vec3f offset) {
    Transform m = identityTransform();
    m[12] = offset.x;
    m[13] = offset.y;
    m[14] = offset.z;
    return m;
}

Transform multiplyTransforms(const Transform& a, const Transform& b) {
    Transform product{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Row of a times column of b; swapping the arguments reverses the order in which the
            // two transforms act.
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            product[column * 4 + row] = sum;
        }
    }
    return product;
}

Vec3f transformPoint(const Transform& m, Vec3f p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Transform rotateAboutPivot(Vec3f pivot, const Transform& rotation) {
    const Transform back = translationTransform({-pivot.x, -pivot.y, -pivot.z});
    // The rightmost factor acts first. With pivot (10, 0, 0) and a quarter turn about y, the point
    // (10, 0, 5) moves to (0, 0, 5), turns to (5, 0, 0) and ends at (15, 0, 0), up to rounding.
    return multiplyTransforms(translationTransform(pivot), multiplyTransforms(rotation, back));
}

Transform rotateYAboutPivot(Vec3f pivot, float angle) {
    const float c = qz::battlemath::cosf(angle);
    const float s = qz::battlemath::sinf(angle);
    Transform rotation = identityTransform();
    rotation[0] = c;
    rotation[2] = -s;
    rotation[8] = s;
    rotation[10] = c;
    return rotateAboutPivot(pivot, rotation);
}

// Only the text is lowered, so a needle containing A-Z never matches; an empty needle always does.
bool containsIgnoreCase(std::string_view text, std::string_view needle) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered.find(needle) != std::string::npos;
}

}  // namespace mech3d
