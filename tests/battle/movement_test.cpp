// The movement step: throttle to speed with the acceleration and deceleration limits, turn to
// heading, heading and speed to position, the layout's bounds, and the walk-animation clock.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "gamedata/battle_math.h"
#include "mechs/mech_animations.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using qz::battle::InputCommand;

// The player's kestrin alone: 250 forward, 100 reverse, defaults of 500 and 750 for the rates.
BattleRuntime lone(BattleLaunchConfig c = {}) {
    // The start position replaces whatever the caller's config held; its other fields are kept,
    // which lets a test pass in a bad rate.
    c.playerX = 40000.0;
    c.playerZ = 20000.0;
    return BattleRuntime(c, qz::battle::battleRuntimeAbiTag());
}

// Looks the player up by id on each call and dereferences without a check, so the id must exist in
// the runtime.
Combatant& player(BattleRuntime& r) {
    return *r.findCombatant(r.playerId);
}

void drive(BattleRuntime& r, double throttle, double turn) {
    InputCommand c;
    // Stamped with the current tick count so that the command belongs to the step that follows at
    // once.
    c.tick = r.tickCount();
    c.throttle = throttle;
    c.turn = turn;
    queueInputCommand(r, c);
    r.step();
}

TEST(Movement, SpeedRisesToTheLimitAndFallsBackAtTheDocumentedRates) {
    BattleRuntime r = lone();
    // One walker runs through all phases, so each starts at the speed the last one left. A tick is
    // 0.1 s, which makes 500 a second 50 a tick and 750 a second 75. Released at 250 it goes 175,
    // 100, 25 and then 0, not -50. In the last phase -25 plus 75 gives 50, so the higher rate
    // holds for the whole tick that crosses zero.
    const struct {
        double throttle;
        std::vector<double> speeds;  // after each tick
    } phases[] = {
        {1.0, {50, 100, 150, 200, 250, 250}},  // 500 a second
        {0.0, {175, 100, 25, 0}},              // 750 a second
        {-1.0, {-50, -100, -100}},             // up to the reverse maximum
        {0.5, {-25, 50, 100, 125, 125}},       // against the motion: 750, then 500
    };
    double z = player(r).position.z;
    for (const auto& phase : phases) {
        for (const double expected : phase.speeds) {
            drive(r, phase.throttle, 0.0);
            EXPECT_DOUBLE_EQ(player(r).speed, expected) << phase.throttle;
            // The speed reached in this tick, not the one before it, moves the walker for the full
            // 0.1 s.
            z += expected * 0.1;
            EXPECT_NEAR(player(r).position.z, z, 1e-9);
        }
    }
    EXPECT_EQ(player(r).position.x, 40000.0);  // heading 0 walks along +z
}

TEST(Movement, ADecelerationThroughZeroTakesTwoTicksFromAHundredToMinusFifty) {
    BattleRuntime r = lone();
    player(r).speed = 100.0;
    // The target is -0.5 of the reverse maximum of 100, so -50. The first tick takes 75 from 100
    // and leaves 25; the second takes 75 more and lands exactly on the target.
    drive(r, -0.5, 0.0);
    EXPECT_DOUBLE_EQ(player(r).speed, 25.0);
    EXPECT_DOUBLE_EQ(player(r).targetSpeed, -50.0);
    drive(r, -0.5, 0.0);
    EXPECT_DOUBLE_EQ(player(r).speed, -50.0);
}

TEST(Movement, TurningChangesTheHeadingAndTheWayTheWalkerGoes) {
    BattleRuntime r = lone();
    player(r).throttle = 2.0;  // an axis set by an AI is clamped too
    player(r).speed = 250.0;
    // No command is queued for this step, so the throttle set by hand stays in force and is only
    // cut to 1.0.
    r.step();
    EXPECT_EQ(player(r).throttle, 1.0);
    for (int i = 0; i < 20; ++i)
        drive(r, 1.0, 1.0);  // pi/4 a second for 2 s
    const Combatant& p = player(r);
    EXPECT_NEAR(p.heading, std::numbers::pi / 2.0, 1e-12);
    // Each tick's step follows that tick's heading.
    double x = 40000.0;
    // The extra 25.0 is the step made before the turning began: 250 * 0.1.
    double z = 20000.0 + 25.0;
    double heading = 0.0;
    for (int i = 0; i < 20; ++i) {
        // The heading advances before the position. The checks below are exact, so regrouping
        // these products or using std::sin could change the last bits and fail them.
        heading += 1.0 * (std::numbers::pi / 4.0) * 0.1;
        x += qz::battlemath::sin(heading) * 250.0 * 0.1 * 1.0;
        z += qz::battlemath::cos(heading) * 250.0 * 0.1 * 1.0;
    }
    EXPECT_EQ(p.position.x, x);
    EXPECT_EQ(p.position.z, z);
}

TEST(Movement, ASlopeShortensTheStepAndTheLayoutHoldsTheWalkerIn) {
    BattleRuntime r = lone();
    player(r).speed = 200.0;
    player(r).terrainPitch = 10923;  // a sixth of a turn: cos is a half
    drive(r, 0.8, 0.0);
    // Throttle 0.8 of 250 holds the speed at 200, so the walker gains 10 instead of 20. The
    // tolerance is needed because a sixth of 65536 is not a whole number.
    EXPECT_NEAR(player(r).position.z, 20000.0 + 200.0 * 0.1 * 0.5, 2e-3);

    BattleRuntime edge = lone();
    player(edge).position.z = 46490.0;  // 10 inside the layout's far edge
    player(edge).speed = 250.0;
    // A full step of 25 would reach 46515, past the limit of 46500, so the position is set to the
    // limit itself.
    drive(edge, 1.0, 0.0);
    EXPECT_EQ(player(edge).position.z, 500.0 * 93.0);
    EXPECT_TRUE(player(edge).clampedThisTick);
    // The flag describes one tick only: standing on the edge without pushing against it clears it.
    player(edge).speed = 0.0;
    drive(edge, 0.0, 0.0);
    EXPECT_FALSE(player(edge).clampedThisTick);
}

TEST(Movement, TheWalkClockRunsWithTheFasterOfSpeedAndTurnAndStopsWhenStill) {
    BattleRuntime r = lone();
    // A tick adds up to 100 ms, scaled by the speed's share of the maximum for its direction: 40
    // of 100 in reverse adds 40. Turning alone adds 25, and half speed while turning adds 50
    // rather than 75, so the larger share counts and not the sum.
    const struct {
        const char* name;
        double speed;
        double throttle;
        double turn;
        std::uint64_t advance;
    } cases[] = {
        {"full speed", 250.0, 1.0, 0.0, 100},
        {"half speed", 125.0, 0.5, 0.0, 50},
        {"reverse at 40 of 100", -40.0, -0.4, 0.0, 40},
        {"turning on the spot", 0.0, 0.0, 1.0, 25},
        {"half speed while turning", 125.0, 0.5, 1.0, 50},
    };
    for (const auto& c : cases) {
        player(r).speed = c.speed;
        const std::uint64_t before = player(r).animationClockMs;
        drive(r, c.throttle, c.turn);
        EXPECT_EQ(player(r).animationClockMs, before + c.advance) << c.name;
    }
    // Standing still puts the clock back to zero instead of holding it.
    player(r).speed = 0.0;
    drive(r, 0.0, 0.0);
    EXPECT_EQ(player(r).animationClockMs, 0u);

    player(r).liveObject.valid = true;  // moved by the old-rule pipelines at slot speed 36 of 72
    player(r).liveObject.moved = true;
    player(r).liveObject.moveCount = 1;
    player(r).liveObject.speed = 36;
    // 36 of 72 is a half, so the clock gains 50 ms although the walker's own speed is 0.
    drive(r, 0.0, 0.0);
    EXPECT_EQ(player(r).animationClockMs, 50u);
}

TEST(Movement, ADyingWalkersClockRunsToTheEndOfItsDeathAnimation) {
    BattleRuntime r = lone();
    Combatant& p = player(r);
    const mech3d::AssemblyFrameAnimation death = mech3d::assemblyFrameAnimation("kestrin", "death");
    ASSERT_EQ(mech3d::classifyMechAnimation("kestrin", "death"), mech3d::MechAnimationClass::AssemblyFrame);
    // The last frame is reached after one duration fewer than there are frames.
    const std::uint64_t length = static_cast<std::uint64_t>(death.frameCount() - 1) * death.frameDurationMs;
    EXPECT_EQ(p.deathAnimationTicks(), length);
    ASSERT_GT(length, 100u);
    p.status = qz::battle::kStatusDestroyed;
    r.step();
    EXPECT_TRUE(player(r).deathAnimation);
    // Runs a few ticks past the end, so the final check shows that the clock stops at the length
    // instead of looping.
    for (std::uint64_t i = 0; i < length / 100 + 3; ++i)
        r.step();
    EXPECT_EQ(player(r).animationClockMs, length);
}

TEST(Movement, RatesAndSpeedLimitsMustBePositive) {
    BattleLaunchConfig stuck;
    // The constructor accepts the zero rate; the error comes from the first step.
    stuck.acceleration = 0.0;
    BattleRuntime r = lone(stuck);
    // EXPECT_THROW checks only the type, so the inner handler compares the text and throws again
    // for the macro to see.
    EXPECT_THROW(
        {
            try {
                r.step();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "battle movement acceleration/deceleration must be positive");
                throw;
            }
        },
        std::runtime_error);

    BattleRuntime s = lone();
    player(s).maxForwardSpeed = 0.0;
    player(s).speed = 100.0;  // 25 still left after this tick's deceleration
    EXPECT_THROW(
        {
            try {
                drive(s, 1.0, 0.0);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "battle movement max speeds must be positive");
                throw;
            }
        },
        std::runtime_error);
}

}  // namespace
