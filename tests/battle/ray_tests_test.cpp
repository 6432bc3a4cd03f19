/*
 * Checks the geometry that decides what a ray or a moving point strikes, from a single triangle up
 * to a whole walker. The first three tests run tables of rays or segments against a triangle, a
 * prism, and a list of prisms together with the ground. The later ones share a fixture holding a
 * runtime and a hit profile: they change the target or the profile, cast a world-space ray, and
 * read the hit back in world and model coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/ray_tests.h"
#include "battle/runtime_abi.h"
#include "battle/status_utilities.h"
#include "mechs/battle_model_profile.h"
#include "mechs/posed_hit_model.h"
#include "tests/support/chassis_model_fixture.h"

namespace {

const mech3d::LimbCorrectionFingerprints kNoLimbFingerprints{};  // the limb repair stays off

using qz::battle::ConvexFootprint;
using qz::battle::Point3;
using qz::battle::VorraskHitTriangle;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

VorraskHitTriangle triangle(mech3d::Vec3d a, mech3d::Vec3d b, mech3d::Vec3d c, std::int32_t component = 2) {
    VorraskHitTriangle t;
    t.vertices = {a, b, c};
    t.componentId = component;
    return t;
}

// The square x, y in -50..50, 0..200 in the plane z = depth, as two triangles.
std::vector<VorraskHitTriangle> wall(double depth, std::int32_t component) {
    // The halves share the diagonal from (-50, 0) to (50, 200), and a ray through (0, 100) falls
    // exactly on it. Both carry the same component, so the expected id does not depend on which
    // half is hit.
    return {triangle({-50, 0, depth}, {50, 0, depth}, {50, 200, depth}, component),
            triangle({-50, 0, depth}, {50, 200, depth}, {-50, 200, depth}, component)};
}

// A box prism, counter-clockwise in (x, z).
ConvexFootprint prism(std::int32_t ordinal, double minX, double maxX, double minZ, double maxZ,
                      double height) {
    // The footprint describes its shape twice, so centre, half extents and hull all come from the
    // same four bounds. The record id is the ordinal plus 100, which lets a test tell the two
    // apart: prism 1 has record id 101.
    ConvexFootprint f;
    f.ordinal = ordinal;
    f.recordId = static_cast<std::uint16_t>(100 + ordinal);
    f.centerX = (minX + maxX) / 2.0;
    f.centerZ = (minZ + maxZ) / 2.0;
    f.halfExtentX = (maxX - minX) / 2.0;
    f.halfExtentZ = (maxZ - minZ) / 2.0;
    f.height = height;
    f.hull = {{minX, minZ}, {maxX, minZ}, {maxX, maxZ}, {minX, maxZ}};
    return f;
}

TEST(RayTests, RayTriangleHitsEdgesAndMissesByOneUnit) {
    // The right triangle (0, 0), (100, 0), (0, 100) in the plane z = 0, the ray along +z from z = -50.
    const VorraskHitTriangle t = triangle({0, 0, 0}, {100, 0, 0}, {0, 100, 0});
    struct Case {
        const char* name;
        Point3 origin;
        Point3 direction;
        std::optional<double> distance;
    };
    // The tight cases bracket two limits. With sides 100 long, a point 1e-9 below the lower edge
    // has a barycentric coordinate of -1e-11 and still counts, while 1e-7 below gives -1e-9 and
    // misses. A plane 1e-10 ahead is too near to be hit, 1e-8 is far enough.
    const Case cases[] = {
        {"inside", {25, 25, -50}, {0, 0, 1}, 50.0},
        {"on the lower edge", {50, 0, -50}, {0, 0, 1}, 50.0},
        {"on the slanted edge", {50, 50, -50}, {0, 0, 1}, 50.0},
        {"on a vertex", {0, 0, -50}, {0, 0, 1}, 50.0},
        {"within the barycentric tolerance", {50, -1e-9, -50}, {0, 0, 1}, 50.0},
        {"one unit below the lower edge", {50, -1, -50}, {0, 0, 1}, std::nullopt},
        {"one unit beyond the slanted edge", {51, 50, -50}, {0, 0, 1}, std::nullopt},
        {"one unit left of the upright edge", {-1, 50, -50}, {0, 0, 1}, std::nullopt},
        {"just outside the tolerance", {50, -1e-7, -50}, {0, 0, 1}, std::nullopt},
        {"parallel to the plane", {-50, 25, 0}, {1, 0, 0}, std::nullopt},
        {"behind the origin", {25, 25, 50}, {0, 0, 1}, std::nullopt},
        {"1e-10 ahead", {25, 25, -1e-10}, {0, 0, 1}, std::nullopt},
        {"1e-8 ahead", {25, 25, -1e-8}, {0, 0, 1}, 1e-8},
        {"from the back face", {25, 25, 50}, {0, 0, -1}, 50.0},
        {"direction not a number", {25, 25, -50}, {kNaN, 0, 1}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> t2 = qz::battle::rayTriangle(c.origin, c.direction, t);
        // Has to be a fatal check, because the comparison below dereferences the result.
        ASSERT_EQ(t2.has_value(), c.distance.has_value()) << c.name;
        if (c.distance) {
            EXPECT_NEAR(*t2, *c.distance, 1e-12) << c.name;
        }
    }
}

TEST(RayTests, SweptSegmentClipsAgainstThePrism) {
    // x and z in -100..100, height 300.
    const ConvexFootprint box = prism(1, -100, 100, -100, 100, 300);
    struct Case {
        const char* name;
        Point3 start;
        Point3 end;
        std::optional<double> fraction;
    };
    // The result is the share of the way at which the prism is entered. From x = -300 to 300 the
    // face at x = -100 comes after 200 of 600, so 1/3; rising from y = -100 to 500 the floor comes
    // after 100 of 600, so 1/6. The corner case is inside the z range only at its start and inside
    // the x range only at its end, so it misses.
    const Case cases[] = {
        {"through the side", {-300, 150, 0}, {300, 150, 0}, 1.0 / 3.0},
        {"from inside", {0, 150, 0}, {300, 150, 0}, 0.0},
        {"ending on the face", {-300, 150, 0}, {-100, 150, 0}, 1.0},
        {"one unit short of the face", {-300, 150, 0}, {-101, 150, 0}, std::nullopt},
        {"along the side face", {100, 150, -300}, {100, 150, 300}, 1.0 / 3.0},
        {"one unit beside the side face", {101, 150, -300}, {101, 150, 300}, std::nullopt},
        {"along the roof", {-300, 300, 0}, {300, 300, 0}, 1.0 / 3.0},
        {"one unit over the roof", {-300, 301, 0}, {300, 301, 0}, std::nullopt},
        {"along the floor", {-300, 0, 0}, {300, 0, 0}, 1.0 / 3.0},
        {"one unit under the floor", {-300, -1, 0}, {300, -1, 0}, std::nullopt},
        {"down through the roof", {0, 500, 0}, {0, -100, 0}, 1.0 / 3.0},
        {"up through the floor", {0, -100, 0}, {0, 500, 0}, 1.0 / 6.0},
        {"diagonal over a corner", {-300, 150, -100}, {-100, 150, -300}, std::nullopt},
        {"not a number", {kNaN, 150, 0}, {300, 150, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> f = qz::battle::sweptSegmentVsPrism(c.start, c.end, box);
        ASSERT_EQ(f.has_value(), c.fraction.has_value()) << c.name;
        if (c.fraction) {
            EXPECT_NEAR(*f, *c.fraction, 1e-12) << c.name;
        }
    }

    // The segment runs along y = 0, which the full box reports as a contact with its floor, so the
    // miss comes from the zero height alone.
    ConvexFootprint flat = box;
    flat.height = 0.0;
    EXPECT_FALSE(qz::battle::sweptSegmentVsPrism({-300, 0, 0}, {300, 0, 0}, flat));
    ConvexFootprint line = box;
    line.hull.resize(2);
    EXPECT_FALSE(qz::battle::sweptSegmentVsPrism({-300, 150, 0}, {300, 150, 0}, line));
}

TEST(RayTests, SegmentVsTerrainKeepsTheEarliestContact) {
    qz::battle::TerrainObjectCollision collision;
    collision.valid = true;
    // Prisms 1 and 3 are identical, so an expected ordinal of 1 also shows that the earlier entry
    // keeps a tie. Prism 2 is shifted by 100 along x: from x = 300 its face at 200 is met after
    // 100 of 600, before the face of prism 1 at 100.
    collision.footprints = {prism(1, -100, 100, -100, 100, 300), prism(2, 0, 200, -100, 100, 300),
                            prism(3, -100, 100, -100, 100, 300)};
    struct Case {
        const char* name;
        Point3 a;
        Point3 b;
        bool hit;
        double fraction;
        std::uint32_t ordinal;
    };
    // Ordinal 0 means the ground or no contact, and a miss reports fraction 1. A level run at y =
    // 0 does not touch the ground, but a start at 0 going down, or just under 0 even when rising,
    // is a contact at fraction 0.
    const Case cases[] = {
        {"from the ground downward", {500, 0, 500}, {500, -100, 500}, true, 0.0, 0},
        {"from 100 to -100", {500, 100, 500}, {500, -100, 500}, true, 0.5, 0},
        {"from below the ground", {500, -1e-5, 500}, {500, 100, 500}, true, 0.0, 0},
        {"along the ground", {500, 0, 500}, {900, 0, 500}, false, 1.0, 0},
        {"above the ground", {500, 100, 500}, {900, 50, 500}, false, 1.0, 0},
        {"the nearer prism", {-300, 150, 0}, {300, 150, 0}, true, 1.0 / 3.0, 1},
        {"the nearer prism from the other side", {300, 150, 0}, {-300, 150, 0}, true, 1.0 / 6.0, 2},
        {"the ground before a prism at the same fraction", {0, 0, 0}, {0, -100, 0}, true, 0.0, 0},
    };
    for (const Case& c : cases) {
        const qz::battle::TerrainContact contact = qz::battle::segmentVsTerrain(collision, c.a, c.b);
        EXPECT_EQ(contact.hit, c.hit) << c.name;
        EXPECT_NEAR(contact.fraction, c.fraction, 1e-12) << c.name;
        EXPECT_EQ(contact.footprintOrdinal, c.ordinal) << c.name;
        if (c.hit) {
            EXPECT_NEAR(contact.point.x, c.a.x + (c.b.x - c.a.x) * c.fraction, 1e-9) << c.name;
            EXPECT_NEAR(contact.point.y, c.a.y + (c.b.y - c.a.y) * c.fraction, 1e-9) << c.name;
        }
    }
    EXPECT_EQ(qz::battle::segmentVsTerrain(collision, {-300, 150, 0}, {300, 150, 0}).footprintRecordId, 101);

    collision.valid = false;
    EXPECT_FALSE(qz::battle::segmentVsTerrain(collision, {-300, 150, 0}, {300, 150, 0}).hit);

    // The runtime's own collision is the launch record's.
    qz::battle::BattleLaunchConfig config;
    qz::battle::BattleRuntime r(config, qz::battle::battleRuntimeAbiTag());
    r.config.objectCollision = collision;
    // The copied collision was switched off above, and its footprints count only while it is
    // valid.
    r.config.objectCollision.valid = true;
    EXPECT_EQ(qz::battle::segmentVsTerrain(r, {-300, 150, 0}, {300, 150, 0}).footprintOrdinal, 1u);
}

class CombatantMeshRay : public ::testing::Test {
  protected:
    CombatantMeshRay() : runtime(qz::battle::BattleLaunchConfig{}, qz::battle::battleRuntimeAbiTag()) {
        target().position = {1000.0, 0.0, 2000.0};
        target().heading = 0.0;
        // No base pose: the posed model is the profile's own triangles, in the walker's frame.
        profile.valid = true;
        // The farther wall goes in first, so a search that stopped at the first triangle hit would
        // wrongly report component 2 instead of 7.
        profile.triangles = wall(100.0, 2);
        for (const VorraskHitTriangle& t : wall(50.0, 7))
            profile.triangles.push_back(t);
    }
    qz::battle::Combatant& target() { return runtime.combatants.front(); }
    qz::battle::MeshRayHit cast(Point3 origin, Point3 direction) {
        return qz::battle::rayVsCombatantMesh({origin, direction}, target(), profile, runtime);
    }

    qz::battle::BattleRuntime runtime;
    qz::battle::VorraskHitProfile profile;
};

TEST_F(CombatantMeshRay, NearestVisibleTriangleInTheWalkersFrame) {
    const qz::battle::MeshRayHit front = cast({1000, 100, 1000}, {0, 0, 1});
    ASSERT_TRUE(front.hit);
    EXPECT_DOUBLE_EQ(front.distance, 1050.0);
    EXPECT_EQ(front.triangle.componentId, 7);
    EXPECT_EQ(front.point, (Point3{1000, 100, 2050}));
    EXPECT_EQ(front.modelPoint, (Point3{0, 100, 50}));
    EXPECT_EQ(front.modelDirection, (Point3{0, 0, 1}));

    // Facing +x, the walker's front is world +x.
    target().heading = std::numbers::pi / 2.0;
    // The quarter turn moves the front wall to world x = 1050. The earlier ray along z at x = 1000
    // now runs parallel to both walls and misses. The tolerances absorb the rounding of pi / 2.
    const qz::battle::MeshRayHit side = cast({0, 100, 2000}, {1, 0, 0});
    ASSERT_TRUE(side.hit);
    EXPECT_NEAR(side.distance, 1050.0, 1e-9);
    EXPECT_NEAR(side.modelPoint.z, 50.0, 1e-9);
    EXPECT_FALSE(cast({1000, 100, 1000}, {0, 0, 1}).hit);

    // Turned back first, so that each miss below is due to the ray itself: pointing away, passing
    // one unit over the top at 200, or having no direction.
    target().heading = 0.0;
    EXPECT_FALSE(cast({1000, 100, 1000}, {0, 0, -1}).hit);
    EXPECT_FALSE(cast({1000, 201, 1000}, {0, 0, 1}).hit);
    EXPECT_FALSE(cast({1000, 100, 1000}, {0, 0, 0}).hit);
}

TEST_F(CombatantMeshRay, BlownOffPartsAreNotHitAndTiesKeepTheEarlierTriangle) {
    target().visual.hiddenComponentIds = {7};
    qz::battle::MeshRayHit hit = cast({1000, 100, 1000}, {0, 0, 1});
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.triangle.componentId, 2);
    EXPECT_DOUBLE_EQ(hit.distance, 1100.0);

    target().visual.hiddenComponentIds.clear();
    target().visual.removedComponentIds = {7, 2};
    EXPECT_FALSE(cast({1000, 100, 1000}, {0, 0, 1}).hit);

    // A copy of the front wall under another component, later in the list, loses the tie.
    target().visual.removedComponentIds.clear();
    for (const VorraskHitTriangle& t : wall(50.0, 9))
        profile.triangles.push_back(t);
    hit = cast({1000, 100, 1000}, {0, 0, 1});
    EXPECT_EQ(hit.triangle.componentId, 7);
}

TEST_F(CombatantMeshRay, TorsoHitsAreCarriedIntoTheReferencePose) {
    profile = mech3d::buildBattleModelProfileFromTable("kestrin", testsupport::chassisModelTable("KESPCK"),
                                                       kNoLimbFingerprints);
    ASSERT_TRUE(profile.valid);
    target().aimYawSteps = 3;
    const double twist = qz::battle::torsoYawAngle(runtime, target());
    // With a twist near zero the checks below would pass even if nothing were turned back.
    ASSERT_GT(twist, 0.2);

    const qz::battle::MeshRayHit hit = cast({1000, 220, 1000}, {0, 0, 1});
    ASSERT_TRUE(hit.hit);
    ASSERT_EQ(hit.triangle.excluded, 1);
    // The direction turns back by the twist, level.
    EXPECT_NEAR(std::fabs(std::atan2(hit.modelDirection.x, hit.modelDirection.z)), twist, 1e-5);
    EXPECT_NEAR(hit.modelDirection.y, 0.0, 1e-6);

    // The point lies on the same triangle of the untwisted reference model.
    const mech3d::MechHitPose twisted = mech3d::posedHitModel(profile, false, 0, 0.0, twist);
    std::size_t index = twisted.triangles.size();
    for (std::size_t i = 0; i < twisted.triangles.size(); ++i)
        if (twisted.triangles[i].vertices == hit.triangle.vertices)
            index = i;
    ASSERT_LT(index, profile.triangles.size());
    const auto& v = profile.triangles[index].vertices;
    const mech3d::Vec3d e1{v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z};
    const mech3d::Vec3d e2{v[2].x - v[0].x, v[2].y - v[0].y, v[2].z - v[0].z};
    // The cross product of two edges is the triangle's normal. Its dot product with the vector
    // from v[0] to the model point, divided by its length, is the signed distance from the
    // triangle's plane.
    const mech3d::Vec3d n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    const double offset = (n.x * (hit.modelPoint.x - v[0].x) + n.y * (hit.modelPoint.y - v[0].y) +
                           n.z * (hit.modelPoint.z - v[0].z)) /
                          length;
    EXPECT_NEAR(offset, 0.0, 1e-3);
}

}  // namespace
