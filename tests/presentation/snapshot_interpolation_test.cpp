/*
 * Checks how two successive battle snapshots are blended into one scene by a factor between 0 and
 * 1, from single angles up to whole scenes. Most tests take currentSnapshot, derive the tick
 * before it with previousOf, change a few fields and compare the built scene with values worked
 * out by hand. The current snapshot decides what exists and whether the scene is ready; the
 * previous one only supplies starting values for what both have, and beams that are still showing.
 * The last test feeds in snapshots from a running battle instead of hand-built ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "presentation/snapshot_interpolation.h"
#include "tests/presentation/scene_snapshots.h"
#include "tests/support/battle_launch_builder.h"
#include "tests/support/temp_folder.h"

namespace {

using qz::battle::BattleSnapshot;
using scenetest::kPlayerId;
using scenetest::kTick;

constexpr double kPi = std::numbers::pi;
const std::filesystem::path kRoot = "assets";

// Each row goes from a to b by the factor t. Since angles repeat after a full turn, 0 to 4 is
// really a turn of 4 - 2 pi, about -2.283, and 1 to 1 + 2 pi is no turn at all.
TEST(SnapshotInterpolation, AnglesTakeTheShortWayAndWrap) {
    struct Row {
        double a;
        double b;
        double t;
        double expected;
    };
    const Row rows[] = {
        {0.0, 1.0, 0.0, 0.0},
        {0.0, 1.0, 0.5, 0.5},
        {0.0, 1.0, 1.0, 1.0},
        {3.1, -3.1, 0.0, 3.1},
        {3.1, -3.1, 1.0, -3.1},
        {0.0, 4.0, 1.0, 4.0 - 2.0 * kPi},  // the short way round is backwards, and the result wraps
        {1.0, 1.0 + 2.0 * kPi, 0.5, 1.0},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(interpolateAngle(row.a, row.b, row.t), row.expected, 1e-12) << row.a << " " << row.b;
    // Across the wrap half way lands on the half turn, never on 0.
    EXPECT_NEAR(std::fabs(interpolateAngle(3.1, -3.1, 0.5)), kPi, 1e-12);
    // Plus pi and minus pi are the same direction, so only the size is compared. From -3.0 to 3.0
    // the short way is about -0.283, and half of it leads to -3.142.
    EXPECT_NEAR(std::fabs(interpolateAngle(-3.0, 3.0, 0.5)), kPi, 1e-12);

    // The coordinates blend in a straight line while the heading takes the short way: a plain
    // average of 3.0 and -3.0 would give 0, which faces the opposite way.
    const SceneTransform from{0.0, 10.0, 100.0, 3.0};
    const SceneTransform to{10.0, 20.0, 0.0, -3.0};
    const SceneTransform half = interpolateTransform(from, to, 0.5);
    EXPECT_EQ(half.x, 5.0);
    EXPECT_EQ(half.y, 15.0);
    EXPECT_EQ(half.z, 50.0);
    EXPECT_NEAR(std::fabs(half.heading), kPi, 1e-12);
}

// Factors outside 0 to 1 are held at the nearer end. NaN has no nearer end and counts as 1, which
// shows the current snapshot.
TEST(SnapshotInterpolation, FactorIsClamped) {
    const std::pair<double, double> rows[] = {{1.7, 1.0},
                                              {-0.2, 0.0},
                                              {0.25, 0.25},
                                              {std::numeric_limits<double>::quiet_NaN(), 1.0},
                                              {std::numeric_limits<double>::infinity(), 1.0},
                                              {-std::numeric_limits<double>::infinity(), 0.0}};
    for (const auto& [alpha, t] : rows)
        EXPECT_EQ(clampInterpolationFactor(alpha), t) << alpha;
}

// The previous snapshot one tick earlier: the walkers 100 units west, the player turned to 3.0
// (the current one faces -3.0), the eye likewise.
BattleSnapshot previousOf(const BattleSnapshot& current) {
    // Starting from a copy keeps ids, weapons and terrain equal, so only the fields set below
    // differ between the two ticks.
    BattleSnapshot s = current;
    s.tick = current.tick - 1;
    for (qz::battle::CombatantSnapshot& c : s.combatants)
        c.position.x -= 100.0;
    scenetest::player(s).heading = 3.0;
    scenetest::player(s).torsoYaw = 0.5;
    scenetest::player(s).speed = 10.0;
    scenetest::player(s).animationName = "walk";
    scenetest::player(s).animationClockMs = 1000;
    s.eye.x -= 100.0;
    s.eye.heading = 3.0;
    // The current eye leaves both pitches at zero, so a blend must shrink these values towards 0:
    // at a quarter of the way 0.2 becomes 0.15.
    s.eye.mouseLookPitch = 0.2;
    s.eye.ridgePitch = -0.4;
    return s;
}

// The later of the two ticks. Its player values mirror those in previousOf: torso yaw -0.5 against
// 0.5 meets at 0 half way, and speed 30 against 10 meets at 20.
BattleSnapshot currentSnapshot() {
    BattleSnapshot s = scenetest::baseSnapshot();
    scenetest::player(s).heading = -3.0;
    scenetest::player(s).torsoYaw = -0.5;
    scenetest::player(s).speed = 30.0;
    scenetest::player(s).animationName = "walk";
    scenetest::player(s).animationClockMs = 1100;
    s.eye.heading = -3.0;
    return s;
}

TEST(SnapshotInterpolation, SceneAtZeroHalfAndOne) {
    const BattleSnapshot current = currentSnapshot();
    const BattleSnapshot previous = previousOf(current);
    const double wrappedHalf = interpolateAngle(3.0, -3.0, 0.5);
    struct Row {
        double alpha;
        double t;
        double x;
        double heading;
        double torso;
        double speed;
        std::uint64_t clock;
    };
    // The rows with 1.7 and -0.2 repeat the results for 1 and 0, since the factor is clamped
    // before anything is blended.
    const Row rows[] = {
        {0.0, 0.0, 43400.0, 3.0, 0.5, 10.0, 1000},   {0.5, 0.5, 43450.0, wrappedHalf, 0.0, 20.0, 1050},
        {1.0, 1.0, 43500.0, -3.0, -0.5, 30.0, 1100}, {1.7, 1.0, 43500.0, -3.0, -0.5, 30.0, 1100},
        {-0.2, 0.0, 43400.0, 3.0, 0.5, 10.0, 1000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.alpha);
        const BattleRenderScene scene = buildInterpolatedRenderScene(previous, current, row.alpha, 3, kRoot);
        ASSERT_TRUE(scene.ready) << scene.status;
        EXPECT_TRUE(scene.interpolated);
        // The scene reports the clamped factor, not the one passed in.
        EXPECT_EQ(scene.alpha, row.t);
        EXPECT_EQ(scene.previousTick, kTick - 1);
        EXPECT_EQ(scene.currentTick, kTick);
        EXPECT_EQ(scene.interpolatedCombatants, 2u);
        const CombatantVisual& p = scene.combatants[0];
        EXPECT_DOUBLE_EQ(p.x, row.x);
        EXPECT_NEAR(p.heading, row.heading, 1e-12);
        EXPECT_NEAR(p.torsoYaw, row.torso, 1e-12);
        EXPECT_DOUBLE_EQ(p.speed, row.speed);
        // The clock also drives the bob checked below. Half way, 1050 ms is 1.458 cycles of 720
        // ms, or 165 degrees into the second; at speed 20 that gives 9 * sin(165 degrees), about
        // 2.33.
        EXPECT_EQ(p.animationClock, row.clock);
        EXPECT_DOUBLE_EQ(scene.combatants[1].x, row.x);
        EXPECT_DOUBLE_EQ(scene.eyePose.x, row.x);
        EXPECT_NEAR(scene.eyePose.heading, row.heading, 1e-12);
        EXPECT_NEAR(scene.eyePose.mouseLookPitch, 0.2 * (1.0 - row.t), 1e-12);
        EXPECT_NEAR(scene.eyePose.ridgePitch, -0.4 * (1.0 - row.t), 1e-12);
        // The head bob follows the interpolated walk.
        EXPECT_NEAR(scene.headBob,
                    std::sin(static_cast<double>(row.clock) * 2.0 * kPi / 720.0) * 45.0 * row.speed / 100.0,
                    1e-9);
    }
    // Across the wrap the heading passes through the half turn, not through 0.
    EXPECT_NEAR(std::fabs(wrappedHalf), kPi, 1e-12);
}

TEST(SnapshotInterpolation, WhatIsNotInterpolated) {
    BattleSnapshot current = currentSnapshot();
    BattleSnapshot previous = previousOf(current);
    // A walker that only the current snapshot has, and one whose animation changed.
    current.combatants.push_back(scenetest::combatant(3, "talvek", 0, "player:1"));
    scenetest::enemy(previous).animationName = "walk";
    scenetest::enemy(previous).animationClockMs = 500;
    // The enemy is now idle at 40 ms but was walking at 500 ms. Averaging the two clocks would
    // give 270, a time that belongs to neither animation.
    scenetest::enemy(current).animationClockMs = 40;
    const BattleRenderScene scene = buildInterpolatedRenderScene(previous, current, 0.5, 3, kRoot);
    ASSERT_TRUE(scene.ready) << scene.status;
    // The third walker has no earlier state to start from, so it is left out of the count and
    // keeps its current position, here the default 0.
    EXPECT_EQ(scene.interpolatedCombatants, 2u);
    EXPECT_EQ(scene.combatants[2].x, 0.0);
    EXPECT_EQ(scene.combatants[1].animationClock, 40u);
    // Only the clock falls back to the current value; the position of the same walker still blends
    // from 43400 to 43500.
    EXPECT_DOUBLE_EQ(scene.combatants[1].x, 43450.0);

    // An animation of the same name whose clock went backwards restarted: the current clock.
    scenetest::player(previous).animationClockMs = 2000;
    // Blending 2000 and 1100 would give 1550 and run the restarted animation from a wrong point.
    EXPECT_EQ(buildInterpolatedRenderScene(previous, current, 0.5, 3, kRoot).combatants[0].animationClock,
              1100u);

    // The eyes of two different walkers are not blended.
    previous.eye.entityId = 3;
    const BattleRenderScene otherEye = buildInterpolatedRenderScene(previous, current, 0.5, 3, kRoot);
    // The pose is taken over whole from the current eye, because a mixture would put the camera
    // somewhere between two walkers. The walkers themselves still blend, so the scene counts as
    // interpolated.
    EXPECT_EQ(otherEye.eyePose, current.eye);
    EXPECT_TRUE(otherEye.interpolated);
}

TEST(SnapshotInterpolation, IdenticalTicksOrAnUnreadySceneStayPlain) {
    const BattleSnapshot current = currentSnapshot();
    const BattleRenderScene same = buildInterpolatedRenderScene(current, current, 0.5, 3, kRoot);
    EXPECT_TRUE(same.ready);
    EXPECT_FALSE(same.interpolated);
    // The factor is recorded even though nothing was blended with it.
    EXPECT_EQ(same.alpha, 0.5);
    EXPECT_EQ(same.combatants, buildRenderScene(current, 3, kRoot).combatants);

    BattleSnapshot noEye = current;
    noEye.eye.valid = false;
    // The missing eye is in the current snapshot; a valid one in the previous snapshot does not
    // make up for it. The previous tick is still filled in.
    const BattleRenderScene unready = buildInterpolatedRenderScene(previousOf(current), noEye, 0.5, 3, kRoot);
    EXPECT_FALSE(unready.ready);
    EXPECT_EQ(unready.status, "campaign_presentation_not_ready:cockpit");
    EXPECT_FALSE(unready.interpolated);
    EXPECT_EQ(unready.previousTick, kTick - 1);
}

qz::battle::Projectile flying(std::uint32_t id, std::uint64_t launchTick, qz::battle::Point3 position,
                              qz::battle::Point3 direction) {
    qz::battle::Projectile p;
    p.active = true;
    p.id = id;
    p.launchTick = launchTick;
    p.position = position;
    p.direction = direction;
    return p;
}

TEST(SnapshotInterpolation, Projectiles) {
    BattleSnapshot current = currentSnapshot();
    BattleSnapshot previous = previousOf(current);
    previous.projectiles = {flying(5, 18, {0.0, 0.0, 0.0}, {1.0, 0.0, 0.0})};
    // Projectile 5 is in both snapshots and is matched by its id. Projectile 6 was launched in the
    // current tick, so it has no starting point and stays at 7.
    current.projectiles = {flying(5, 18, {100.0, 20.0, 0.0}, {0.0, 0.0, 1.0}),
                           flying(6, 20, {7.0, 7.0, 7.0}, {0.0, 0.0, 1.0})};
    const BattleRenderScene scene = buildInterpolatedRenderScene(previous, current, 0.5, 4, kRoot);
    ASSERT_TRUE(scene.ready) << scene.status;
    EXPECT_EQ(scene.interpolatedProjectiles, 1u);
    const ProjectileVisual& a = scene.projectiles[0];
    EXPECT_EQ(a.x, 50.0);
    EXPECT_EQ(a.y, 10.0);
    // The average direction is (0.5, 0, 0.5), whose length is the root of 0.5. Scaling it back to
    // length 1 gives about 0.707 on each axis.
    EXPECT_DOUBLE_EQ(a.dirX, std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(a.dirZ, std::sqrt(0.5));
    // The spin is worked out for each tick and then blended: half way between -22.5 and -45
    // degrees is -33.75.
    EXPECT_EQ(a.spinDegrees, (-22.5 - 45.0) / 2.0);  // one tick and two ticks after launch
    EXPECT_EQ(scene.projectiles[1].x, 7.0);

    // Opposite directions blend to nothing: the fallback direction.
    previous.projectiles[0].direction = {0.0, 0.0, -1.0};
    // The average of (0, 0, -1) and (0, 0, 1) has length zero and cannot be scaled to length 1.
    const BattleRenderScene opposite = buildInterpolatedRenderScene(previous, current, 0.5, 4, kRoot);
    EXPECT_EQ(opposite.projectiles[0].dirZ, 1.0);
    EXPECT_EQ(opposite.projectiles[0].dirX, 0.0);
}

TEST(SnapshotInterpolation, BeamsOfThePreviousTickStay) {
    BattleSnapshot current = currentSnapshot();
    BattleSnapshot previous = previousOf(current);
    // Seen from the previous tick, 19, this discharge is one tick old and its beam still shows.
    // The other, from tick 17, is two ticks old and must be gone.
    const qz::battle::FireEvent young =
        scenetest::discharge(1, kTick - 2, kPlayerId, scenetest::kPlayerLaser);
    const qz::battle::FireEvent old = scenetest::discharge(2, kTick - 3, kPlayerId, scenetest::kPlayerLaser);
    previous.fireEvents = {young, old};
    // Both snapshots now carry event 1, and the event id keeps it down to a single beam.
    current.fireEvents = {young};  // already drawn from the current tick: not twice
    BattleRenderScene scene = buildInterpolatedRenderScene(previous, current, 0.5, 3, kRoot);
    ASSERT_EQ(scene.beams.size(), 1u);
    EXPECT_EQ(scene.beams[0].eventId, 1u);

    current.fireEvents.clear();
    // The last event has to be cleared along with the list, so that the beam found next can only
    // come from the previous snapshot.
    current.lastFireEvent = {};
    scene = buildInterpolatedRenderScene(previous, current, 0.5, 3, kRoot);
    ASSERT_EQ(scene.beams.size(), 1u);
    EXPECT_EQ(scene.beams[0].eventId, 1u);

    // With no events in its tick, the previous snapshot's last event.
    previous.fireEvents.clear();
    // An event from tick 19 itself. It is used only because the list of that tick was emptied just
    // before.
    previous.lastFireEvent = scenetest::discharge(3, kTick - 1, kPlayerId, scenetest::kPlayerLaser);
    scene = buildInterpolatedRenderScene(previous, current, 0.5, 3, kRoot);
    ASSERT_EQ(scene.beams.size(), 1u);
    EXPECT_EQ(scene.beams[0].eventId, 3u);
}

TEST(SnapshotInterpolation, PresentationSummary) {
    const BattleSnapshot current = currentSnapshot();
    const BattleSnapshot previous = previousOf(current);
    const PresentationReadiness r = presentationSummary(previous, current, 0.5, 4);
    ASSERT_TRUE(r.ready);
    EXPECT_DOUBLE_EQ(r.playerX, 43450.0);
    EXPECT_EQ(r.playerZ, 23500.0);
    EXPECT_NEAR(std::fabs(r.bodyHeading), kPi, 1e-12);
    // In whole degrees the half turn is expected as 180, while the radians above may carry either
    // sign.
    EXPECT_EQ(r.bodyHeadingDegrees, 180);
    EXPECT_NEAR(r.torsoYaw, 0.0, 1e-12);
    EXPECT_EQ(r.torsoYawDegrees, 0);
    EXPECT_NEAR(std::fabs(r.cameraHeading), kPi, 1e-12);
    EXPECT_EQ(r.cameraHeadingDegrees, 180);

    // Unchanged: at the same tick, and when the mode is not ready.
    EXPECT_EQ(presentationSummary(current, current, 0.5, 4), presentationReadiness(current, 4));
    // Removing the last combatant takes away the enemy, which leaves mode 4 not ready; the summary
    // must then equal the plain readiness of the current snapshot.
    BattleSnapshot lone = current;
    lone.combatants.pop_back();
    EXPECT_EQ(presentationSummary(previous, lone, 0.5, 4), presentationReadiness(lone, 4));

    // Without the player in the previous snapshot the current pose stays; without a shared eye
    // the camera does.
    BattleSnapshot noPlayer = previous;
    // The walker keeps its player flag and place in the list and loses only its id, so this shows
    // that the match goes by id.
    scenetest::player(noPlayer).id = 9;
    EXPECT_EQ(presentationSummary(noPlayer, current, 0.5, 4), presentationReadiness(current, 4));
    BattleSnapshot noEye = previous;
    noEye.eye.valid = false;
    // The two parts fall back separately: the camera keeps the current heading of -3.0 while the
    // player's position still blends.
    const PresentationReadiness eyeless = presentationSummary(noEye, current, 0.5, 4);
    EXPECT_EQ(eyeless.cameraHeading, -3.0);
    EXPECT_DOUBLE_EQ(eyeless.playerX, 43450.0);
}

TEST(SnapshotInterpolation, ARuntimesSnapshotsAreReadyInEveryMode) {
    testsupport::TempFolder folder;
    const std::filesystem::path root = folder.path();
    const testsupport::BattleTerrainFiles files = testsupport::writeBattleTerrain(root, 2);
    qz::battle::BattleLaunchConfig c;
    testsupport::addBattleTerrain(c, files, 2);
    testsupport::enableCompleteRules(c);
    // These two entries come on top of the player's own walker, which gives the three combatants
    // and two player-side visuals expected below.
    c.alliedRoster.push_back(testsupport::rosterEntry("talvek", 0, 42000, 23000));
    c.opposingRoster.push_back(testsupport::rosterEntry("castovane", 1, 20000, 10000));
    qz::battle::BattleRuntime runtime(c, qz::battle::battleRuntimeAbiTag());
    const BattleSnapshot first = runtime.initialSnapshot();
    // The step must lie between the two snapshots. Without it both would have the same tick, and
    // the scene would not be interpolated.
    runtime.step();
    const BattleSnapshot second = runtime.exportSnapshot();
    for (BattlePresentationMode mode = 0; mode <= 4; ++mode) {
        SCOPED_TRACE(int(mode));
        const BattleRenderScene scene = buildInterpolatedRenderScene(first, second, 0.5, mode, root);
        EXPECT_TRUE(scene.ready) << scene.status;
        EXPECT_EQ(scene.combatants.size(), 3u);
        EXPECT_EQ(scene.playerSideVisuals, 2u);
        EXPECT_EQ(scene.grdPaths.size(), 4u);
        EXPECT_TRUE(scene.interpolated);
    }
}

}  // namespace
