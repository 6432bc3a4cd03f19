// Falls and stand-ups: the posture record's two tick rules, the stand-up tests, the walk bob, and
// the tick's status rolls and stand-up command drawn from the battle's generator.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "battle/battle_runtime.h"
#include "battle/posture_state.h"
#include "battle/runtime_abi.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using qz::battle::InputCommand;
using qz::battle::PostureState;

// Short local names for the animation codes the expectations compare against. Animation and state
// are separate fields of the record: a player's walker that is getting up already shows kStandUp
// while its state is still down.
constexpr std::uint8_t kFall = qz::battle::kPostureAnimationFall;
constexpr std::uint8_t kStandUp = qz::battle::kPostureAnimationStandUp;
constexpr std::uint8_t kStandFail = qz::battle::kPostureAnimationStandFail;
constexpr std::uint8_t kIdle = qz::battle::kPostureAnimationIdle;

// A walker with both legs and both leg actuators.
void tickAi(PostureState& p, std::uint64_t now, std::uint8_t roll) {
    // Only the tick and the roll vary, so a test that uses this helper sees the effect of timing
    // and dice alone. Lost legs and actuators are covered by the table test on roll conditions
    // further down.
    p.tickAi(now, 0, 10, 10, 4, 4, roll);
}

TEST(Posture, AFallInProgressIsNotCountedTwice) {
    PostureState p;
    p.startFall(3);
    // The second call comes while the first fall is still running, so it must leave both the count
    // at 1 and the change tick at 3. Restarting the clock here would lengthen the fall.
    p.startFall(4);
    EXPECT_EQ(p.fallCount, 1u);
    EXPECT_EQ(p.changeTick, 3u);
    EXPECT_EQ(p.state, qz::battle::kPostureFalling);
    EXPECT_EQ(qz::battle::postureName(p), "fall");
}

TEST(Posture, ThePlayersFallEndsDownAndAStandUpTakesFiveTicksOrFailsBackAfterSix) {
    PostureState p;
    p.startFall(10);
    p.tick(10);  // the tick of the fall itself changes nothing
    EXPECT_EQ(p.frame, 0);
    // The frame follows the distance from the change tick: 15 - 10 gives frame 5. The walker still
    // counts as falling on that frame and is down only on the sixth tick, 16.
    for (std::uint64_t t = 11; t <= 15; ++t)
        p.tick(t);
    EXPECT_EQ(p.frame, 5);
    EXPECT_EQ(p.state, qz::battle::kPostureFalling);
    p.tryStandUp(15, 10, 10, 4, 4, 0);  // still falling: no attempt
    EXPECT_EQ(p.standAttempts, 0u);
    p.tick(16);
    EXPECT_EQ(p.state, qz::battle::kPostureDown);

    // The record is copied while down, so the successful and the failed attempt start from the
    // same state at the same tick.
    PostureState fail = p;
    // Roll 4 is the highest that stands the player up and roll 5, used on the copy below, the
    // lowest that fails. Together they pin the limit at "below 5".
    p.tryStandUp(20, 10, 10, 4, 4, 4);
    EXPECT_EQ(p.animation, kStandUp);
    EXPECT_EQ(p.lastRoll, 4);
    // The state stays down for the four ticks 21 to 24 although the stand-up animation is running.
    // It changes to standing at 20 + 5 = 25.
    for (std::uint64_t t = 21; t <= 24; ++t) {
        p.tick(t);
        EXPECT_EQ(p.state, qz::battle::kPostureDown) << t;
    }
    p.tick(25);
    EXPECT_EQ(p.animation, kIdle);
    EXPECT_EQ(p.state, qz::battle::kPostureStanding);

    fail.tryStandUp(20, 10, 10, 4, 4, 5);
    EXPECT_EQ(fail.animation, kStandFail);
    EXPECT_EQ(qz::battle::postureName(fail), "stand_fail");
    for (std::uint64_t t = 21; t <= 25; ++t)
        fail.tick(t);
    EXPECT_EQ(fail.animation, kStandFail);
    // A failed attempt ends at 20 + 6 = 26 by going back to the last frame of the fall, frame 5,
    // so the walker lies still instead of falling again. The attempt stays counted.
    fail.tick(26);
    EXPECT_EQ(fail.animation, kFall);
    EXPECT_EQ(fail.frame, 5);
    EXPECT_EQ(fail.state, qz::battle::kPostureDown);
    EXPECT_EQ(fail.standAttempts, 1u);

    // The count is carried over from the failed attempt, so 1 here means that the refused attempt
    // added nothing, even with a roll of 0.
    PostureState lame = fail;
    lame.tryStandUp(30, 10, 10, 0, 4, 0);  // a dead leg actuator: no attempt
    EXPECT_EQ(lame.standAttempts, 1u);
}

TEST(Posture, OtherWalkersRollEveryEighthTickAndStandOrFailInFourTicks) {
    PostureState down;
    down.startFall(1);
    // This rule puts the walker down four ticks after the fall, at tick 5 and frame 4, where the
    // player's rule takes six.
    for (std::uint64_t t = 2; t <= 5; ++t)
        tickAi(down, t, 0);
    ASSERT_EQ(down.frame, 4);
    ASSERT_EQ(down.state, qz::battle::kPostureDown);

    PostureState early = down;
    tickAi(early, 7, 1);  // not a multiple of 8: the roll is not due and counts for nothing
    EXPECT_EQ(early.standAttempts, 0u);
    EXPECT_EQ(early.lastRoll, 0);
    EXPECT_EQ(early.animation, kFall);

    PostureState up = down;
    // Tick 8 is a multiple of 8, so the roll is used: 1 succeeds, while 3 fails on the copy below.
    // Unlike the player's rule, this one has a state of its own for the time spent standing up.
    tickAi(up, 8, 1);
    EXPECT_EQ(up.animation, kStandUp);
    EXPECT_EQ(up.state, qz::battle::kPostureStandingUp);
    EXPECT_EQ(up.standAttempts, 1u);
    // The rolls of 0 passed on ticks 9 to 12 are not due and must not start another attempt. The
    // stand-up is complete at 8 + 4 = 12.
    for (std::uint64_t t = 9; t <= 11; ++t)
        tickAi(up, t, 0);
    EXPECT_EQ(up.state, qz::battle::kPostureStandingUp);
    tickAi(up, 12, 0);
    EXPECT_EQ(up.animation, kIdle);
    EXPECT_EQ(up.state, qz::battle::kPostureStanding);

    PostureState failed = down;
    tickAi(failed, 8, 3);
    EXPECT_EQ(failed.animation, kStandFail);
    for (std::uint64_t t = 9; t <= 11; ++t)
        tickAi(failed, t, 0);
    EXPECT_EQ(failed.animation, kStandFail);
    tickAi(failed, 12, 0);
    EXPECT_EQ(failed.animation, kFall);
    EXPECT_EQ(failed.state, qz::battle::kPostureDown);
    // The recorded roll is still the 3 from tick 8, which shows that the zeros passed since then
    // were not stored.
    EXPECT_EQ(failed.lastRoll, 3);
}

TEST(Posture, RollsAndOutcomesNeedADownedWalkerWithItsLegs) {
    PostureState down;
    // The state is set directly, without a fall, because the two functions under test are expected
    // to need only the state, the legs, the actuators and the tick or roll.
    down.state = qz::battle::kPostureDown;
    // The two answers differ on purpose. A roll is due only on a multiple of 8 and for a walker
    // still in action, while the outcome ignores both and says what a roll would give. An outcome
    // of 0 means that no attempt is possible: a leg or an actuator is gone, or the walker is not
    // down.
    const struct {
        const char* name;
        PostureState posture;
        std::uint32_t outOfAction;
        std::uint16_t leftLeg;
        std::uint8_t rightActuator;
        std::uint64_t tick;
        std::uint8_t due;
        std::uint8_t outcome;  // with roll 0
    } cases[] = {
        {"down on tick 16", down, 0, 5, 4, 16, 1, qz::battle::kStandUpWouldSucceed},
        {"down on tick 17", down, 0, 5, 4, 17, 0, qz::battle::kStandUpWouldSucceed},
        {"out of action", down, 1, 5, 4, 16, 0, qz::battle::kStandUpWouldSucceed},
        {"leg gone", down, 0, 0, 4, 16, 0, 0},
        {"actuator gone", down, 0, 5, 0, 16, 0, 0},
        {"standing", PostureState{}, 0, 5, 4, 16, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            qz::battle::statusRollDue(c.posture, c.outOfAction, c.leftLeg, 5, 4, c.rightActuator, c.tick),
            c.due)
            << c.name;
        EXPECT_EQ(qz::battle::standUpOutcome(c.posture, c.leftLeg, 5, 4, c.rightActuator, 0), c.outcome)
            << c.name;
    }
    EXPECT_EQ(qz::battle::standUpOutcome(down, 5, 5, 4, 4, 5), qz::battle::kStandUpWouldFail);

    EXPECT_FALSE(qz::battle::isDisabledByFall(PostureState{}, 0, 0));  // standing, even without legs
    // One actuator at zero is enough to disable a walker that is down. With a single point left,
    // as in the next line, it is not disabled.
    EXPECT_TRUE(qz::battle::isDisabledByFall(down, 4, 0));
    EXPECT_FALSE(qz::battle::isDisabledByFall(down, 4, 1));
}

TEST(Posture, WalkBobSwingsWithTheSpeedOfTheWalkersDirection) {
    const double quarter = 180.0;  // a quarter of the 720 period: the sine is 1
    // The offset is the sine of the phase times the amplitude 45 times the share of the maximum
    // speed, which is capped at 1. Reverse at -10 against a maximum of 100 gives 0.1, so 4.5. A
    // speed of 0.2 against 250 is 0.0008, below the threshold of a thousandth, and gives exactly
    // 0.
    const struct {
        const char* name;
        double speed;
        bool suppressed;
        double period;
        double expected;
    } cases[] = {
        {"full speed", 250.0, false, 720.0, 45.0},
        {"beyond full speed", 400.0, false, 720.0, 45.0},
        {"reverse uses the reverse maximum", -10.0, false, 720.0, 45.0 * 0.1},
        {"suppressed", 250.0, true, 720.0, 0.0},
        {"no period", 250.0, false, 0.0, 0.0},
        {"below a thousandth", 0.2, false, 720.0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(qz::battle::walkBobOffset(c.speed, 250.0, 100.0, quarter, c.suppressed, c.period, 45.0),
                    c.expected, 1e-12)
            << c.name;
    // A reverse maximum of zero must give no bob instead of a division by zero.
    EXPECT_EQ(qz::battle::walkBobOffset(-10.0, 250.0, 0.0, quarter, false, 720.0, 45.0), 0.0);
    // Phase 60 of 720 is a twelfth of a turn, with a sine of 0.5, and 125 of 250 is half speed: 45
    // * 0.5 * 0.5 = 11.25.
    EXPECT_NEAR(qz::battle::walkBobOffset(125.0, 250.0, 100.0, 60.0, false, 720.0, 45.0),
                std::sin(std::numbers::pi / 6.0) * 45.0 * 0.5, 1e-12);
}

// The seed word makes each battle's random sequence repeatable. The one opponent has piloting 0,
// which the roll test below relies on for its bound of 5.
BattleLaunchConfig duel(std::uint16_t seedWord) {
    BattleLaunchConfig c;
    c.droskState.words[3] = seedWord;
    c.opposingRoster.push_back(qz::battle::LaunchRosterEntry{});
    c.opposingRoster.back().x = 30000.0;
    c.opposingRoster.back().z = 20000.0;
    c.opposingRoster.back().piloting = 0;
    return c;
}

Combatant& player(BattleRuntime& r) {
    // The pointer is used without a check, so the runtime must contain its player.
    return *r.findCombatant(r.playerId);
}

// The player knocked down at tick 0 and lying down by tick 6.
void knockDownPlayer(BattleRuntime& r) {
    player(r).posture.startFall(0);
    for (int i = 0; i < 7; ++i)
        r.step();
    // A failed ASSERT leaves only this helper. The calling test carries on with a player that is
    // not down.
    ASSERT_EQ(player(r).posture.state, qz::battle::kPostureDown);
}

TEST(StatusRolls, ThePlayersStandUpCommandDrawsATwelveOnTheBattlesGenerator) {
    for (const std::uint16_t seed : {0x0001, 0x1234, 0x7777, 0xBEEF}) {
        BattleRuntime r(duel(seed), qz::battle::battleRuntimeAbiTag());
        knockDownPlayer(r);
        // Drawing from a copy predicts the roll without advancing the battle's own generator. The
        // prediction holds only if nothing else in the coming step draws before the stand-up
        // command does.
        DroskRng expected = r.rng;
        const std::uint16_t roll = expected.draw(12);
        InputCommand stand;
        stand.tick = r.tickCount();
        stand.standUp = true;
        queueInputCommand(r, stand);
        r.step();
        EXPECT_EQ(player(r).posture.lastRoll, roll) << seed;
        EXPECT_EQ(player(r).posture.standAttempts, 1u);
        // The command runs on tick 7, so a success is finished at tick 12 and a failure at tick
        // 13. Six more steps cover ticks 8 to 13 and let either one end.
        for (int i = 0; i < 6; ++i)
            r.step();
        // 5 ticks to stand on a roll below 5; back down after 6 otherwise.
        EXPECT_EQ(player(r).posture.state, roll < 5 ? qz::battle::kPostureStanding : qz::battle::kPostureDown)
            << seed;
    }
}

TEST(StatusRolls, AStandUpCommandWhileStillFallingDrawsNothing) {
    BattleRuntime r(duel(1), qz::battle::battleRuntimeAbiTag());
    player(r).posture.startFall(0);
    const DroskRng before = r.rng;
    InputCommand stand;
    stand.tick = 0;
    stand.standUp = true;
    queueInputCommand(r, stand);
    r.step();
    // The whole generator is compared, so any draw in this step would fail the test, not just one
    // for standing up.
    EXPECT_EQ(r.rng, before);
    EXPECT_EQ(player(r).posture.standAttempts, 0u);
}

TEST(StatusRolls, OtherWalkersRollOnEveryEighthTickWithTheirPilotingBound) {
    BattleRuntime r(duel(0x2468), qz::battle::battleRuntimeAbiTag());
    Combatant& other = r.combatants[1];
    other.posture.startFall(0);
    std::uint64_t attempts = 0;
    while (r.tickCount() < 40) {
        const std::uint64_t t = r.tickCount();
        DroskRng expected = r.rng;
        // Whether a roll is due has to be read before the step, because the step itself changes
        // the state. The walker falls at tick 0 and is down at tick 4, so the first roll comes on
        // tick 8. A failure there is over by tick 12, in time for the next roll on tick 16.
        const bool due = other.posture.state == qz::battle::kPostureDown && t % 8 == 0;
        const std::uint16_t roll = due ? expected.draw(5) : 0;  // piloting 0
        r.step();
        if (due) {
            ++attempts;
            EXPECT_EQ(other.posture.lastRoll, roll) << t;
        } else {
            // On a tick without a roll the copy was never drawn from, so equality means that the
            // step used no random number at all.
            EXPECT_EQ(r.rng, expected) << "no draw on tick " << t;
        }
        EXPECT_EQ(other.posture.standAttempts, attempts) << t;
    }
    // Guards against a loop that passes without testing anything because the walker never came to
    // a roll.
    EXPECT_GT(attempts, 0u);
}

TEST(StatusRolls, ALostLegFellsAndDisablesAWalkerAndALameOneIsDisabledWhenDown) {
    BattleRuntime r(duel(1), qz::battle::battleRuntimeAbiTag());
    Combatant& other = r.combatants[1];
    // The walker is standing when the leg goes, and a single step must both start the fall and set
    // the status.
    other.damageState.internal[3].current = 0;  // left leg
    r.step();
    EXPECT_EQ(other.posture.animation, kFall);
    EXPECT_EQ(other.status, qz::battle::kStatusDisabled);

    BattleRuntime s(duel(1), qz::battle::battleRuntimeAbiTag());
    knockDownPlayer(s);
    // Lying down alone does not disable a walker. The status changes only after an actuator is
    // lost as well.
    EXPECT_EQ(player(s).status, qz::battle::kStatusActive);
    player(s).damageState.criticals[8].current = 0;  // right-leg actuator
    s.step();
    EXPECT_EQ(player(s).status, qz::battle::kStatusDisabled);
}

}  // namespace
