// Jumps: the player's take-off, thrust, fuel and landings; the old rules' AI flight with its
// 16-bit speeds; the small take-off and landing rules; the player's terrain pitch levelling out.
#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>

#include "battle/battle_runtime.h"
#include "battle/jump_rules.h"
#include "battle/runtime_abi.h"
#include "tests/support/battle_launch_builder.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using qz::battle::FlightInput;
using qz::battle::FlightOutput;
using qz::battle::InputCommand;

// The player's talvek (with jump jets) and an opposing kestrin far away.
BattleLaunchConfig jumpers() {
    BattleLaunchConfig c;
    c.playerChassisId = "talvek";
    c.playerX = 40000.0;
    c.playerZ = 20000.0;
    c.opposingRoster.push_back(testsupport::rosterEntry("kestrin", 1, 20000.0, 20000.0));
    return c;
}

BattleRuntime build(const BattleLaunchConfig& c) {
    return BattleRuntime(c, qz::battle::battleRuntimeAbiTag());
}

Combatant& player(BattleRuntime& r) {
    // The result is dereferenced at once, so the runtime must contain its player.
    return *r.findCombatant(r.playerId);
}

// The command carries the current tick, so it is queued just before the step meant to use it. The
// lift stays held in later steps until another command releases it.
void command(BattleRuntime& r, bool jump, bool lift) {
    InputCommand c;
    c.tick = r.tickCount();
    c.jump = jump;
    c.liftThrust = lift;
    queueInputCommand(r, c);
}

void stepUntilLanded(BattleRuntime& r, Combatant& c) {
    // The limit of 200 steps keeps a walker that never lands from hanging the test.
    for (int i = 0; i < 200 && c.airborne; ++i)
        r.step();
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_FALSE(c.airborne);
}

TEST(JumpJets, TheImpulseAndTheHeldThrustLiftThePlayerAndBurnFuel) {
    BattleRuntime r = build(jumpers());
    command(r, true, true);
    r.step();
    const Combatant& p = player(r);
    // 96 of the 1200 impulse (1.25 s), 76 of sustained thrust, less 39 of gravity.
    EXPECT_DOUBLE_EQ(p.verticalSpeed, 96.0 + 76.0 - 39.0);
    // The new speed moves the walker in the same tick: 133 * 0.1 = 13.3.
    EXPECT_DOUBLE_EQ(p.position.y, 13.3);
    // The impulse is paid out evenly: 1200 * 0.1 / 1.25 = 96 per tick, leaving 1104.
    EXPECT_DOUBLE_EQ(p.jumpImpulseLeft, 1104.0);
    EXPECT_NEAR(p.jumpFuel, 1.5 - 0.975 * 0.25 - 0.2 * 0.12, 1e-12);
    EXPECT_TRUE(p.airborne);
    EXPECT_TRUE(p.thrusting);
    r.step();  // the thrust is still held
    EXPECT_DOUBLE_EQ(player(r).verticalSpeed, 2.0 * 133.0);
    EXPECT_NEAR(player(r).position.y, 13.3 + 26.6, 1e-12);

    command(r, true, false);  // ends the thrust: gravity alone from here
    r.step();
    EXPECT_FALSE(player(r).thrusting);
    // Releasing the lift drops the unspent impulse, 1104 - 96 = 1008, instead of paying it out.
    // The jump flag in the same command starts no new impulse in mid-air.
    EXPECT_EQ(player(r).jumpImpulseLeft, 0.0);
    EXPECT_DOUBLE_EQ(player(r).verticalSpeed, 266.0 - 39.0);
    stepUntilLanded(r, player(r));
    EXPECT_EQ(player(r).position.y, 0.0);
    EXPECT_EQ(player(r).verticalSpeed, 0.0);
    // Losing 39 per tick from 227, the walker comes down at about 319, below the limit of 420 for
    // a hard landing.
    EXPECT_GT(player(r).landingSpeed, 0.0);
    EXPECT_FALSE(player(r).hardLanding);  // a soft landing
    EXPECT_FALSE(player(r).landingFall);
    EXPECT_EQ(player(r).posture.state, qz::battle::kPostureStanding);
}

TEST(JumpJets, TheLastFuelBurnsInOneTickAndTheWalkerFalls) {
    BattleRuntime r = build(jumpers());
    Combatant& p = player(r);
    // High enough that neither of the two ticks can reach the ground. The flight is set up by
    // hand, without a jump command, so no impulse adds to the speed.
    p.position.y = 500.0;
    p.airborne = true;
    p.thrusting = true;
    p.thrustHold = true;
    // Less than a full tick of thrust burns, yet that tick still gets the whole 76. The fuel stops
    // at exactly zero, and the next tick has gravity alone.
    p.jumpFuel = 0.01;
    r.step();
    EXPECT_EQ(player(r).jumpFuel, 0.0);
    EXPECT_FALSE(player(r).thrusting);
    EXPECT_DOUBLE_EQ(player(r).verticalSpeed, 76.0 - 39.0);
    r.step();
    EXPECT_DOUBLE_EQ(player(r).verticalSpeed, 76.0 - 39.0 - 39.0);
}

// Gravity acts before the landing is judged: -382 - 39 = -421 is hard, while -381 - 39 = -420 is
// not, so the limit itself still counts as soft.
TEST(JumpJets, LandingsAboveFourHundredAndTwentyAreHard) {
    const struct {
        const char* name;
        bool isPlayer;
        double verticalSpeed;  // before the tick that lands
        bool disabled;
        bool hard;
        // Hard and fall are separate results. A hard landing fells the player but not an opponent,
        // and a disabled opponent falls even at 100 + 39 = 139.
        bool fall;
    } cases[] = {
        {"player at 421", true, -382.0, false, true, true},
        {"player at 420", true, -381.0, false, false, false},
        {"opponent at 421 keeps its footing", false, -382.0, false, true, false},
        {"a disabled opponent falls on any landing", false, -100.0, true, false, true},
    };
    for (const auto& c : cases) {
        BattleRuntime r = build(jumpers());
        Combatant& w = c.isPlayer ? player(r) : r.combatants[1];
        // Low enough for every case to land in this one tick: even the slowest, at 139, covers
        // 13.9.
        w.position.y = 10.0;
        w.airborne = true;
        w.verticalSpeed = c.verticalSpeed;
        if (c.disabled)
            w.status = qz::battle::kStatusDisabled;
        r.step();
        EXPECT_FALSE(w.airborne) << c.name;
        EXPECT_EQ(w.position.y, 0.0) << c.name;
        EXPECT_DOUBLE_EQ(w.landingSpeed, -c.verticalSpeed + 39.0) << c.name;
        EXPECT_EQ(w.hardLanding, c.hard) << c.name;
        EXPECT_EQ(w.landingFall, c.fall) << c.name;
        // For an opponent the fall must also show as the posture's animation, and must be absent
        // when it keeps its footing.
        if (!c.isPlayer) {
            EXPECT_EQ(w.posture.animation == qz::battle::kPostureAnimationFall, c.fall) << c.name;
        }
    }
}

TEST(JumpJets, FuelRefillsOnTheGroundOnlyWithJumpJets) {
    BattleRuntime r = build(jumpers());
    player(r).jumpFuel = 1.0;
    r.combatants[1].jumpFuel = 1.0;
    r.step();
    // One tick on the ground adds 0.1 * 0.072 = 0.0072.
    EXPECT_NEAR(player(r).jumpFuel, 1.0 + 0.1 * 0.072, 1e-12);
    EXPECT_EQ(r.combatants[1].jumpFuel, 0.0);  // the kestrin has none
    // 1.4999 + 0.0072 would pass the full tank, so the refill stops at exactly 1.5.
    player(r).jumpFuel = 1.4999;
    r.step();
    EXPECT_EQ(player(r).jumpFuel, 1.5);
}

// An opposing talvek under the replacement rules, which gives it the old rules' AI flight.
BattleRuntime aiFlyer() {
    BattleLaunchConfig c;
    testsupport::enableCompleteRules(c);
    c.behaviourMode = qz::battle::kBehaviourReplacement;
    c.playerX = 10000.0;
    c.playerZ = 10000.0;
    c.opposingRoster.push_back(testsupport::rosterEntry("talvek", 1, 40000.0, 20000.0));
    BattleRuntime r = build(c);
    // The flight hints are given by hand: no AI may rewrite them, the walker keeps its AI flight.
    r.config.behaviourMode = qz::battle::kBehaviourNone;
    Combatant& w = r.combatants[1];
    // These hints stand in for the AI's decisions: a wish to move, a blocked path to request the
    // take-off, and a destination to steer to.
    w.replacementAi.aiActive = true;
    w.aiMoveIntent = true;
    w.aiPathBlocked = true;
    // 5000 to the east of the walker. At 500/512 per old unit this is 5120 old units, enough for
    // the roll that needs more than 5000.
    w.aiDestination = {45000.0, 20000.0};
    return r;
}

TEST(JumpJets, AnAiFlightLaunchesOnTheFifthSubStepAndLandsBackOnItsFeet) {
    BattleRuntime r = aiFlyer();
    Combatant& w = r.combatants[1];
    ASSERT_TRUE(w.aiFlight);
    // The first step just enters the take-off state. Four more stay in it, and the one after them
    // launches.
    r.step();
    EXPECT_EQ(w.jumpState, qz::battle::kJumpStateTakeoff);
    EXPECT_EQ(w.takeoffReason, 2);  // requested: the path is blocked
    EXPECT_EQ(w.takeoffRolls, 1u);  // the destination is over 5001 old units away
    for (int i = 0; i < 4; ++i) {
        r.step();
        EXPECT_EQ(w.jumpState, qz::battle::kJumpStateTakeoff);
    }
    r.step();
    EXPECT_EQ(w.jumpState, qz::battle::kJumpStateFlight);
    EXPECT_EQ(w.takeoffs, 1u);
    // Old fuel counts to 800 where the runtime's own counts to 1.5, so 700 here must read as
    // 1.3125 in jumpFuel below.
    EXPECT_EQ(w.jumpFuel16, 700);
    EXPECT_EQ(w.verticalSpeed16, 2 * 72 - 3);  // launched at twice the capacity, then one decay
    EXPECT_EQ(w.forwardSpeed16, 72 - 1);
    EXPECT_TRUE(w.airborne);
    EXPECT_TRUE(w.thrusting);
    EXPECT_DOUBLE_EQ(w.jumpFuel, 700.0 * 1.5 / 800.0);

    r.step();  // the first flight step turns toward the destination, east
    EXPECT_GT(w.position.y, 0.0);
    EXPECT_GT(w.heading, 0.0);
    // The 16-bit speed is in old units per sub-step: 500/512 converts the length, and dividing by
    // the 0.1 s tick makes it a speed per second.
    EXPECT_DOUBLE_EQ(w.speed, w.forwardSpeed16 * (500.0 / 512.0) / 0.1);

    w.aiMoveIntent = false;  // no thrust any more: it sinks and lands
    // Waiting on the landing counter stops the loop in the very step that lands, before the
    // landing state can run out; 400 steps bound the wait.
    for (int i = 0; i < 400 && w.landings == 0; ++i)
        r.step();
    ASSERT_EQ(w.landings, 1u);
    EXPECT_EQ(w.position.y, 0.0);
    EXPECT_FALSE(w.airborne);
    EXPECT_FALSE(w.landingFall);
    EXPECT_EQ(w.jumpState, qz::battle::kJumpStateLanding);
    // The landing state lasts four more steps before the walker counts as on the ground again.
    for (int i = 0; i < 4; ++i)
        r.step();
    EXPECT_EQ(w.jumpState, qz::battle::kJumpStateGround);
    EXPECT_EQ(w.posture.state, qz::battle::kPostureStanding);
}

// Climbing adds the acceleration of 6 to the vertical speed, the forward push adds 2, and each
// costs 2 fuel. Their flags are 12 and 8, so both together give 20, as the first three cases show.
TEST(JumpJets, AiFlightStepsClimbPushAndDescendInSixteenBits) {
    FlightInput base;
    base.originalJumpAcceleration = 6;
    base.jumpCapacity = 72;
    base.height = 100;
    base.verticalSpeed = -10;
    base.forwardSpeed = 20;
    base.fuel = 600;
    base.leftLeg = 5;
    base.rightLeg = 5;
    base.jumpJetCount = 3;
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each case
        // changes its own copy of the base input.
        void (*change)(FlightInput&);
        FlightOutput expected;  // vertical, forward, turn, fuel, flags
    } cases[] = {
        {"climbing with a forward push", [](FlightInput&) {}, {-4, 22, 0, 596, 20}},
        {"at 4000 the climb stops", [](FlightInput& i) { i.height = 4000; }, {-10, 22, 0, 598, 8}},
        {"on the ground no forward push", [](FlightInput& i) { i.height = 0; }, {-4, 20, 0, 598, 12}},
        {"no thrust: down fast, no forward", [](FlightInput& i) { i.noThrust = 2; }, {-10, 0, 0, 600, 0}},
        {"no thrust over a footprint: hover forward",
         [](FlightInput& i) {
             // Being blocked overrides the missing thrust: the walker gets both lift and push, but
             // for 2 fuel in all and with no flags set.
             i.noThrust = 2;
             i.blocked = 2;
         },
         {-4, 22, 0, 598, 0}},
        {"fuel below the height's reserve",
         [](FlightInput& i) {
             i.height = 6400;  // 200 / 6 = 33 above the 100
             // One short of the reserve of 133. The forward speed of 0 and the unspent fuel show
             // that this stops all thrust, not merely the climb.
             i.fuel = 132;
         },
         {-10, 0, 0, 132, 0}},
        {"every jet lost", [](FlightInput& i) { i.jetsLost = 3; }, {-10, 0, 0, 600, 0}},
        {"a leg gone", [](FlightInput& i) { i.leftLeg = 0; }, {-10, 0, 0, 600, 0}},
        {"out of action", [](FlightInput& i) { i.legsCode = -1; }, {-10, 0, 0, 600, 0}},
        {"the last fuel of a hover",
         [](FlightInput& i) {
             i.noThrust = 2;
             i.blocked = 2;
             // The hover costs 2, but the fuel stops at 0 instead of going negative, and this step
             // still gets its full lift and push.
             i.fuel = 1;
         },
         {-4, 22, 0, 0, 0}},
        {"turning toward a bearing", [](FlightInput& i) { i.bearing = 3000; }, {-4, 22, 364, 596, 20}},
        {"a small turn", [](FlightInput& i) { i.bearing = -100; }, {-4, 22, -100, 596, 20}},
        {"straight behind", [](FlightInput& i) { i.bearing = 32768; }, {-4, 22, -364, 596, 20}},
        {"the difference wraps",
         [](FlightInput& i) {
             // -30000 - 30000 = -60000 wraps in 16 bits to 5536, so the short way round is a
             // positive turn, limited to 364. A difference of 32768 wraps to -32768, which is why
             // straight behind turns the negative way.
             i.heading = 30000;
             i.bearing = -30000;
         },
         {-4, 22, 364, 596, 20}},
    };
    for (const auto& c : cases) {
        FlightInput in = base;
        c.change(in);
        const FlightOutput out = qz::battle::aiFlightStep(in);
        EXPECT_EQ(out.verticalSpeed, c.expected.verticalSpeed) << c.name;
        EXPECT_EQ(out.forwardSpeed, c.expected.forwardSpeed) << c.name;
        EXPECT_EQ(out.turnRate, c.expected.turnRate) << c.name;
        EXPECT_EQ(out.fuel, c.expected.fuel) << c.name;
        EXPECT_EQ(out.flags, c.expected.flags) << c.name;
    }
    FlightInput grounded = base;
    grounded.originalJumpAcceleration = 0;
    EXPECT_THROW(
        {
            try {
                qz::battle::aiFlightStep(grounded);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "AI flight requires original jump acceleration");
                // Thrown again so that EXPECT_THROW sees the exception after its message was
                // checked; swallowing it here would fail the outer check.
                throw;
            }
        },
        std::invalid_argument);
}

TEST(JumpJets, TheSmallTakeoffAndLandingRules) {
    std::int16_t vertical = 10;
    std::int16_t forward = 5;
    std::int16_t turn = 300;
    // The three values are changed in place. Vertical loses 3, forward moves 1 toward zero, and
    // turn moves 128 toward zero without crossing it: 300 becomes 172, but -100 becomes 0.
    qz::battle::flightDecay(vertical, forward, turn);
    EXPECT_EQ(vertical, 7);
    EXPECT_EQ(forward, 4);
    EXPECT_EQ(turn, 172);
    forward = -3;
    turn = -100;
    qz::battle::flightDecay(vertical, forward, turn);
    EXPECT_EQ(forward, -2);
    EXPECT_EQ(turn, 0);

    EXPECT_EQ(qz::battle::jumpFuelStep(798, false), 800);
    // 798 still gains 2 and fills up, whereas 799 is left as it is and not topped up by one. The
    // true flag below blocks the refill altogether.
    EXPECT_EQ(qz::battle::jumpFuelStep(799, false), 799);
    EXPECT_EQ(qz::battle::jumpFuelStep(500, true), 500);

    // Both distance-like limits are exclusive: 5001 passes and 5000 fails in the last argument,
    // and 500 fails in the fifth where 501 passes.
    EXPECT_TRUE(qz::battle::takeoffRollAllowed(3, 0, 1, 1, 501, 5001));
    EXPECT_FALSE(qz::battle::takeoffRollAllowed(3, 0, 1, 1, 501, 5000));
    EXPECT_FALSE(qz::battle::takeoffRollAllowed(3, 0, 1, 2, 501, 5001));
    EXPECT_FALSE(qz::battle::takeoffRollAllowed(3, 3, 1, 0, 501, 5001));
    EXPECT_FALSE(qz::battle::takeoffRollAllowed(3, 0, 1, 0, 500, 5001));
    // The accepted call. Each refusal after it changes a single argument, so every condition is
    // shown to be needed by itself.
    EXPECT_TRUE(qz::battle::takeoffRequested(true, 0, 3, false, 501, 2001));
    EXPECT_FALSE(qz::battle::takeoffRequested(true, 0, 3, false, 501, 2000));
    EXPECT_FALSE(qz::battle::takeoffRequested(true, 6, 3, false, 501, 2001));
    EXPECT_FALSE(qz::battle::takeoffRequested(true, 0, 3, true, 501, 2001));
    EXPECT_FALSE(qz::battle::takeoffRequested(false, 0, 3, false, 501, 2001));

    // The 16-bit limit is exclusive as well: -100 is still soft.
    EXPECT_TRUE(qz::battle::isHardLanding16(-101));
    EXPECT_FALSE(qz::battle::isHardLanding16(-100));
    EXPECT_EQ(qz::battle::landingSeverity(0, 5, 5), qz::battle::kLandingKeepsFooting);
    EXPECT_EQ(qz::battle::landingSeverity(-1, 5, 5), qz::battle::kLandingFalls);
    EXPECT_EQ(qz::battle::landingSeverity(0, 0, 5), qz::battle::kLandingFalls);

    // The four valid rolls give 3 to 6 damage; 4 is the first value outside the range and must
    // throw rather than give 7.
    for (std::uint16_t roll = 0; roll < 4; ++roll)
        EXPECT_EQ(qz::battle::landingDamage(roll), 3 + roll);
    EXPECT_THROW(
        {
            try {
                qz::battle::landingDamage(4);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "landing roll outside original R(4)");
                throw;
            }
        },
        std::invalid_argument);
}

TEST(JumpJets, WithoutAUsableContactThePlayersPitchLevelsOutBy256AStep) {
    BattleRuntime r = build(jumpers());
    r.config.sceneCatalog.valid = true;  // a catalog whose query finds nothing
    player(r).terrainPitch = 512;
    // The rate points toward level, so 512 takes two steps: 256, then 0.
    player(r).terrainPitchRate = -256;
    r.step();
    EXPECT_EQ(player(r).terrainPitch, 256);
    EXPECT_EQ(player(r).terrainPitchRate, -256);
    r.step();
    EXPECT_EQ(player(r).terrainPitch, 0);
    // The rate is cleared on reaching level; left at -256 it would tip the pitch past zero in the
    // third step.
    EXPECT_EQ(player(r).terrainPitchRate, 0);
    r.step();
    EXPECT_EQ(player(r).terrainPitch, 0);
    EXPECT_EQ(player(r).groundHeight, 0.0);
    EXPECT_FALSE(player(r).terrainContact.has_value());
}

}  // namespace
