// Weapon mounts on the six-box walker, the crosshair ray of the cockpit, and the target-scan key.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "battle/weapon_mounts.h"
#include "tests/support/battle_launch_builder.h"

namespace {

using qz::battle::BattleHitPoint;
using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using qz::battle::CrosshairRay;
using qz::battle::Transform;
using qz::battle::VorraskHitProfile;
using qz::battle::VorraskHitTriangle;

BattleRuntime build(const BattleLaunchConfig& c) {
    return BattleRuntime(c, qz::battle::battleRuntimeAbiTag());
}

VorraskHitProfile without(VorraskHitProfile profile, bool (*drop)(const VorraskHitTriangle&)) {
    std::erase_if(profile.triangles, drop);
    return profile;
}

TEST(WeaponMounts, EachCodeSitsOnItsPartOfTheModel) {
    const VorraskHitProfile profile = testsupport::boxHitProfile("kestrin");
    // The walker at (1000, 0, 2000) facing +z: model x is world x, model z adds to world z. Heights
    // are the middles of the parts, the forward offset their front faces.
    struct Case {
        const char* code;
        BattleHitPoint point;
    };
    const Case cases[] = {
        {"LA", {1150, 220, 2025}},  // the left arm box x 120..180
        {"RA", {850, 220, 2025}},   // the right arm, on the other side
        {"HD", {1000, 310, 2055}},  // the cockpit
        {"LL", {1060, 80, 2025}},
        {"RL", {940, 80, 2025}},
        // The torso's side mounts lie a sixth of the model's 360 units in from the side of their arm.
        {"LT", {1120, 220, 2045}},
        {"CT", {1000, 220, 2045}},
        {"RT", {880, 220, 2045}},
        {"XX", {1000, 220, 2045}},  // any other code: the torso
    };
    for (const Case& c : cases) {
        const std::optional<BattleHitPoint> mount =
            qz::battle::battleModelWeaponMount(profile, c.code, Transform{1000, 0, 2000, 0}, 0.0);
        ASSERT_TRUE(mount) << c.code;
        EXPECT_EQ(*mount, c.point) << c.code;
    }

    // Turned a quarter turn (body and torso together), model +x points to world -z.
    const std::optional<BattleHitPoint> turned = qz::battle::battleModelWeaponMount(
        profile, "LA", Transform{1000, 50, 2000, std::numbers::pi / 4.0}, std::numbers::pi / 4.0);
    ASSERT_TRUE(turned);
    EXPECT_NEAR(turned->x, 1025.0, 1e-9);
    EXPECT_NEAR(turned->y, 270.0, 1e-9);
    EXPECT_NEAR(turned->z, 1850.0, 1e-9);
}

TEST(WeaponMounts, MissingPartsAndMirroredArms) {
    const VorraskHitProfile profile = testsupport::boxHitProfile("kestrin");
    const Transform pose{0, 0, 0, 0};
    EXPECT_FALSE(qz::battle::battleModelWeaponMount(profile, "", pose, 0.0));
    VorraskHitProfile invalid = profile;
    invalid.valid = false;
    EXPECT_FALSE(qz::battle::battleModelWeaponMount(invalid, "CT", pose, 0.0));

    const VorraskHitProfile noLeftArm =
        without(profile, [](const VorraskHitTriangle& t) { return t.excluded == 0 && t.section == 1; });
    EXPECT_FALSE(qz::battle::battleModelWeaponMount(noLeftArm, "LA", pose, 0.0));
    EXPECT_TRUE(qz::battle::battleModelWeaponMount(noLeftArm, "RA", pose, 0.0));

    // Without torso triangles "CT" takes the middle of the whole model: heights 0..340, front 55.
    const VorraskHitProfile noTorso =
        without(profile, [](const VorraskHitTriangle& t) { return t.excluded != 0; });
    EXPECT_EQ(qz::battle::battleModelWeaponMount(noTorso, "CT", pose, 0.0), (BattleHitPoint{0, 170, 55}));

    // A model whose right arm is at +x puts the right torso mount on that side.
    VorraskHitProfile mirrored = profile;
    for (VorraskHitTriangle& t : mirrored.triangles)
        for (mech3d::Vec3d& v : t.vertices)
            v.x = -v.x;
    EXPECT_EQ(qz::battle::battleModelWeaponMount(mirrored, "RT", pose, 0.0)->x, 120.0);
    EXPECT_EQ(qz::battle::battleModelWeaponMount(mirrored, "LT", pose, 0.0)->x, -120.0);
}

TEST(WeaponMounts, TriangleBoundsAndTheChassisLookup) {
    const VorraskHitProfile profile = testsupport::boxHitProfile("kestrin");
    const qz::battle::TriangleBounds torso =
        qz::battle::hitTriangleBounds(profile, qz::battle::torsoTriangles());
    ASSERT_TRUE(torso.valid);
    EXPECT_EQ(torso.min, (qz::battle::Point3{-100, 160, -55}));
    EXPECT_EQ(torso.max, (qz::battle::Point3{100, 280, 45}));
    EXPECT_FALSE(qz::battle::hitTriangleBounds(profile, qz::battle::sectionTriangles(5)).valid);

    BattleLaunchConfig config;
    VorraskHitProfile stale = testsupport::boxHitProfile("kestrin");
    stale.valid = false;
    config.hitProfiles = {stale, testsupport::boxHitProfile("talvek"), profile};
    const BattleRuntime runtime = build(config);
    EXPECT_EQ(runtime.findChassis("kestrin"), &runtime.config.hitProfiles[2]);
    EXPECT_EQ(runtime.findChassis("castovane"), nullptr);
}

class CrosshairRayTest : public ::testing::Test {
  protected:
    CrosshairRayTest() : runtime(build(BattleLaunchConfig{})) {
        profile = testsupport::boxHitProfile("kestrin");
        profile.horizonRow = 46.0;  // the middle row of the 92-row view
        walker().position = {1000.0, 0.0, 2000.0};
    }
    Combatant& walker() { return runtime.combatants.front(); }
    CrosshairRay ray() { return qz::battle::crosshairRay(runtime, walker(), profile); }

    BattleRuntime runtime;
    VorraskHitProfile profile;
};

TEST_F(CrosshairRayTest, TheCentreOnTheHorizonLooksStraightAheadFromTheEye) {
    walker().heading = 0.3;
    walker().aimYawSteps = 2;  // the torso twist turns the view
    const double yaw = 0.3 + 2.0 * std::numbers::pi / 30.0;
    const CrosshairRay r = ray();
    EXPECT_NEAR(r.direction.x, std::sin(yaw), 1e-15);
    EXPECT_EQ(r.direction.y, 0.0);
    EXPECT_NEAR(r.direction.z, std::cos(yaw), 1e-15);
    EXPECT_NEAR(r.origin.x, 1000.0 + 50.0 * std::sin(yaw), 1e-12);
    EXPECT_EQ(r.origin.y, 310.0);
    EXPECT_NEAR(r.origin.z, 2000.0 + 50.0 * std::cos(yaw), 1e-12);
}

TEST_F(CrosshairRayTest, ScreenOffsetsPitchStepsZoomAndBob) {
    const double t = std::tan(22.5 * std::numbers::pi / 180.0);
    profile.crosshairColumn = 100.0;  // 48 columns left of the middle 148
    const double hx = 48.0 / 46.0 * t;
    walker().aimPitchSteps = 2;  // the horizon 6 rows lower: the crosshair looks up
    const double v = t * 6.0 / 46.0;
    CrosshairRay r = ray();
    EXPECT_NEAR(r.direction.x / r.direction.z, hx, 1e-14);
    EXPECT_NEAR(r.direction.y / r.direction.z, v, 1e-14);

    // With mouse aim the pitch steps do not count, and zoom 3 divides both offsets by 3.
    walker().mouseAim = true;
    walker().zoomFactor = 3;
    r = ray();
    EXPECT_NEAR(r.direction.x / r.direction.z, hx / 3.0, 1e-14);
    EXPECT_NEAR(r.direction.y / r.direction.z, 0.0, 1e-14);
    profile.horizonRow = 40.0;
    r = ray();
    EXPECT_NEAR(r.direction.y / r.direction.z, t * 6.0 / 46.0 / 3.0, 1e-14);
    walker().zoomFactor = 7;  // limited to 3
    EXPECT_EQ(ray().direction, r.direction);

    // Walking sways the eye: the bob of the walk clock at full speed.
    walker().mouseAim = false;
    walker().speed = walker().maxForwardSpeed;
    walker().animationClockMs = 180;
    EXPECT_NEAR(ray().origin.y, 310.0 + 45.0, 1e-9);
    profile.bobEnabled = false;
    EXPECT_EQ(ray().origin.y, 310.0);
}

TEST_F(CrosshairRayTest, MouseLookPostureAndRidgePitchTheRayFromTheEyePose) {
    walker().mouseAim = true;
    walker().mousePitch = 0.1;  // looking up
    CrosshairRay r = ray();
    EXPECT_NEAR(r.direction.y, std::sin(0.1), 1e-15);
    EXPECT_NEAR(r.direction.z, std::cos(0.1), 1e-15);
    EXPECT_EQ(r.origin.y, 310.0);  // mouse look alone keeps the cockpit's own eye

    walker().mouseAim = false;
    walker().mousePitch = 0.0;
    walker().terrainPitch = 2048;  // nose up on a ridge: a sixteenth of a half turn
    const double ridge = -2048.0 * std::numbers::pi / 32768.0;
    r = ray();
    EXPECT_NEAR(r.direction.y, -std::sin(ridge), 1e-15);
    // The eye pose's own position on the ridge, at its eye height of 180.
    EXPECT_NEAR(r.origin.y, 180.0 * std::cos(ridge) - 50.0 * std::sin(ridge), 1e-9);
    EXPECT_NEAR(r.origin.z, 2000.0 + 180.0 * std::sin(ridge) + 50.0 * std::cos(ridge), 1e-9);
}

// A player at (20000, 0, 20000) with opposing walkers whose ids are 7, 3 and 5 in vector order.
class TargetCycling : public ::testing::Test {
  protected:
    TargetCycling() : runtime(build(launch())) {
        const std::int32_t ids[] = {7, 3, 5};
        for (std::size_t i = 0; i < 3; ++i)
            runtime.combatants[i + 1].id = ids[i];
        runtime.combatants[4].id = 9;
        qz::battle::MissionObjective& o = runtime.objective;
        o.active = true;
        o.model.placed = true;
        o.position = {25000.0, 0.0, 20000.0, 0.0};
    }
    static BattleLaunchConfig launch() {
        BattleLaunchConfig c;
        c.playerX = 20000.0;
        c.playerZ = 20000.0;
        for (double x : {21000.0, 22000.0, 23000.0})
            c.opposingRoster.push_back(testsupport::rosterEntry("kestrin", 1, x, 20000.0));
        c.opposingRoster.push_back(testsupport::rosterEntry("kestrin", 2, 20500.0, 20000.0));  // neutral
        return c;
    }
    std::vector<std::int32_t> cycle(int times) {
        std::vector<std::int32_t> locked;
        for (int i = 0; i < times; ++i) {
            runtime.cycleTarget();
            locked.push_back(runtime.targetScan.mode == 2 ? -1 : runtime.targetScan.targetId);
        }
        return locked;
    }
    BattleRuntime runtime;
};

TEST_F(TargetCycling, WalkersInIdOrderThenTheObjectiveThenTheFirstAgain) {
    EXPECT_EQ(cycle(5), (std::vector<std::int32_t>{3, 5, 7, -1, 3}));
    EXPECT_EQ(runtime.targetScan.changeCount, 5u);
    EXPECT_EQ(runtime.targetScan.mode, 1);
    EXPECT_DOUBLE_EQ(runtime.targetScan.distance, 2000.0 / 5.0);  // the walker of id 3 at x 22000
    runtime.objective.active = false;
    EXPECT_EQ(cycle(3), (std::vector<std::int32_t>{5, 7, 3}));
}

TEST_F(TargetCycling, ALockOutOfRangeIsNotFoundAndNothingInRangeUnlocks) {
    cycle(2);  // locked on 5
    runtime.combatants[3].position.x = 20000.0 + 20000.5;
    EXPECT_EQ(cycle(1), (std::vector<std::int32_t>{3}));
    runtime.targetScan.range = 100;  // 500 units: nothing but the neutral walker, never a candidate
    runtime.tick = 42;
    runtime.cycleTarget();
    EXPECT_EQ(runtime.targetScan.mode, 0);
    EXPECT_EQ(runtime.targetScan.targetId, 0);
    EXPECT_EQ(runtime.targetScan.distance, 0.0);
    EXPECT_EQ(runtime.targetScan.lastChangeTick, 42u);
    runtime.objective.position.x = 20500.0;
    EXPECT_EQ(cycle(2), (std::vector<std::int32_t>{-1, -1}));
}

TEST_F(TargetCycling, TheTargetKeyOfTheInputCommandsCyclesOnItsTick) {
    qz::battle::InputCommand command;
    command.tick = 0;
    command.targetCycle = true;
    queueInputCommand(runtime, command);
    runtime.step();
    EXPECT_EQ(runtime.targetScan.targetId, 3);
    EXPECT_EQ(runtime.targetScan.lastChangeTick, 0u);
}

}  // namespace
