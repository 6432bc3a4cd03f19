/*
 * Pins the conventions that code using these transforms relies on: the order of factors in a
 * product, the direction of a Y rotation, where its sines are stored, and the lower-case rule of
 * the name search. Points are compared within 1e-4 because sine and cosine of a float pi are not
 * exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "mechs/mech_transforms.h"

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

TEST(MechTransforms, ProductAppliesTheRightFactorFirst) {
    const Transform translate = translationTransform({1, 0, 0});
    const Transform rotate = rotationY(std::numbers::pi_v<float> / 2);
    // The quarter turn takes (1,0,0) to (0,0,-1) and the shift then gives (1,0,-1). Swapped, the
    // shift gives (2,0,0) first and the turn (0,0,-2).
    expectNear(transformPoint(multiplyTransforms(translate, rotate), {1, 0, 0}), {1, 0, -1});
    expectNear(transformPoint(multiplyTransforms(rotate, translate), {1, 0, 0}), {0, 0, -2});
    EXPECT_EQ(multiplyTransforms(identityTransform(), translate), translate);
}

TEST(MechTransforms, RotationAboutAPivot) {
    const Transform half = rotateYAboutPivot({10, 0, 0}, std::numbers::pi_v<float>);
    expectNear(transformPoint(half, {10, 0, 0}), {10, 0, 0});
    // The offset from the pivot is 2 in x and turns to -2, hence 10 - 2 = 8.
    expectNear(transformPoint(half, {12, 5, 0}), {8, 5, 0});
    // x' = c x + s z, z' = -s x + c z about the origin.
    const Transform quarter = rotationY(std::numbers::pi_v<float> / 2);
    expectNear(transformPoint(quarter, {0, 0, 1}), {1, 0, 0});
    EXPECT_EQ(quarter[2], -std::sin(std::numbers::pi_v<float> / 2));
    EXPECT_EQ(quarter[8], std::sin(std::numbers::pi_v<float> / 2));
}

TEST(MechTransforms, ContainsIgnoreCaseLowersOnlyTheText) {
    EXPECT_TRUE(containsIgnoreCase("Right_LEG_walk", "leg"));
    EXPECT_FALSE(containsIgnoreCase("leg", "legs"));
    EXPECT_TRUE(containsIgnoreCase("", ""));
    EXPECT_FALSE(containsIgnoreCase("TORSO", "TORSO"));  // needles are passed in lower case
    EXPECT_TRUE(containsIgnoreCase("kestrin_torso_bind_record_4", "torso"));
}

}  // namespace
