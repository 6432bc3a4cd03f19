/*
 * Checks the turn helper, the pitch, yaw and tonnage lookups, and the target lock that a battle
 * step keeps or drops. The first test works on plain vectors. The others build a runtime from a
 * launch config and edit its state between calls, so each expectation depends on the edits before
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "battle/status_utilities.h"

namespace {

using qz::battle::Point3;

constexpr double kTurnLimit = 0.08724515731099584;

// Both vectors must have unit length, because the dot product is taken directly as the cosine. The
// clamp stops a rounding excess past 1 from making acos return NaN.
double angleBetween(const Point3& a, const Point3& b) {
    return std::acos(std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0, 1.0));
}

TEST(StatusUtilities, TurnTowardsTurnsByTheLimitOrReachesTheWantedDirection) {
    const Point3 east{1.0, 0.0, 0.0};
    const Point3 turned = qz::battle::turnTowards(east, {0.0, 0.0, 5.0});
    EXPECT_NEAR(angleBetween(east, turned), kTurnLimit, 1e-12);
    // 0.05 radians is inside the limit, so the result must be the wanted direction itself, with no
    // blend error.
    const Point3 near{std::cos(0.05), 0.0, std::sin(0.05)};
    EXPECT_EQ(qz::battle::turnTowards(east, near), qz::battle::normalize3(near));
    const Point3 back = qz::battle::turnTowards(east, {-1.0, 0.0, 0.0});
    EXPECT_NEAR(back.x, 1.0, 1e-12);  // opposite directions take the linear blend
    EXPECT_EQ(qz::battle::normalize3({std::nan(""), 0.0, 0.0}), Point3{});
}

TEST(StatusUtilities, PitchProjectionYawAndTonnage) {
    qz::battle::BattleLaunchConfig config;
    qz::battle::BattleRuntime r(config, qz::battle::battleRuntimeAbiTag());
    const double k = std::tan(22.5 * std::numbers::pi / 180.0);
    const qz::battle::PitchProjection light = qz::battle::cockpitPitchProjection(r, "kestrin");
    EXPECT_DOUBLE_EQ(light.horizonOffset, (46.0 - 51.0) * k / 46.0);
    EXPECT_DOUBLE_EQ(light.tangentPerStep, k / 46.0 * 3.0);
    EXPECT_NEAR(qz::battle::cockpitPitchRows(r, "castovane", 0.0), 0.0, 1e-12);

    qz::battle::Combatant& player = r.combatants.front();
    EXPECT_EQ(qz::battle::chassisTonnage(player), 20);
    player.presetId = "unheard";
    EXPECT_EQ(qz::battle::chassisTonnage(player), 0);
    player.aimYawSteps = 3;
    EXPECT_DOUBLE_EQ(qz::battle::torsoYawAngle(r, player), 3.0 * std::numbers::pi / 30.0);
    player.aimYawSteps = 0;
    // The step count is read at call time, and a negative one throws even when there is no yaw to
    // convert.
    r.config.torsoYawSteps = -1;
    EXPECT_THROW(qz::battle::torsoYawAngle(r, player), std::runtime_error);
}

TEST(StatusUtilities, TargetLockFollowsRangeAndLife) {
    qz::battle::BattleLaunchConfig config;
    config.opposingRoster.push_back(qz::battle::LaunchRosterEntry{});
    config.opposingRoster.back().x = config.playerX + 19999.0;
    config.opposingRoster.back().z = config.playerZ;
    qz::battle::BattleRuntime r(config, qz::battle::battleRuntimeAbiTag());
    r.targetScan.mode = 1;
    r.targetScan.targetId = 2;
    r.step();
    EXPECT_EQ(r.targetScan.mode, 1);
    EXPECT_NEAR(r.targetScan.distance, 19999.0 / 5.0, 1e-9);
    // This moves the target from 19999 to 20001 units away, just enough to lose the lock.
    r.combatants.back().position.x += 2.0;
    r.step();
    EXPECT_EQ(r.targetScan.mode, 0);
    EXPECT_EQ(r.targetScan.targetId, 0);

    // The lost lock cleared both fields, so they are set again with the target back in range. Only
    // its destroyed status can then end the lock.
    r.combatants.back().position.x -= 2.0;
    r.targetScan.mode = 1;
    r.targetScan.targetId = 2;
    r.combatants.back().status = qz::battle::kStatusDestroyed;
    r.step();
    EXPECT_EQ(r.targetScan.mode, 0);
}

}  // namespace
