/*
 * Steps a small battle and checks what one tick does to the clock, the queued player input and the
 * outcome. A command is stamped with a tick, checked and clamped when it is queued, and applied by
 * the step that runs that tick. A step covers 100 ms, and once an outcome is committed further
 * steps leave the battle as it is. The runtime is changed directly between steps to set up jump,
 * heat and weapon states.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "battle/snapshot_digest.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleOutcome;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using qz::battle::InputCommand;

// One opponent with default values apart from its place. No behaviour mode is chosen, so tests
// that need extra rules switch them on in the returned config.
BattleLaunchConfig duel() {
    BattleLaunchConfig c;
    c.opposingRoster.push_back(qz::battle::LaunchRosterEntry{});
    c.opposingRoster.back().x = 40000.0;
    c.opposingRoster.back().z = 20000.0;
    return c;
}

BattleRuntime build(const BattleLaunchConfig& c) {
    return BattleRuntime(c, qz::battle::battleRuntimeAbiTag());
}

// Leaves the combatant id at its default of 0, which queueing replaces with the player's id for a
// command without an order.
InputCommand at(std::uint64_t tick) {
    InputCommand c;
    c.tick = tick;
    return c;
}

// Looks the player up by id at each call. The result is dereferenced unchecked, so the player must
// exist in the runtime.
Combatant& player(BattleRuntime& r) {
    return *r.findCombatant(r.playerId);
}

TEST(BattleStep, AdvancesTickAndClockAndStopsWhenTerminal) {
    BattleRuntime r = build(duel());
    r.step();
    r.step();
    EXPECT_EQ(r.tickCount(), 2u);
    EXPECT_EQ(r.clockMs, 200u);
    BattleOutcome o;
    o.valid = true;
    o.result = qz::battle::kResultDefeat;
    r.commitOutcome(o);
    const auto before = r.exportSnapshot();
    r.step();
    EXPECT_EQ(r.tickCount(), 2u);
    EXPECT_EQ(r.clockMs, 200u);
    // Comparing digests covers the exported snapshot as a whole, so a step that changed another
    // exported value than tick or clock would be noticed too.
    EXPECT_EQ(qz::battle::snapshotDigest(r.exportSnapshot()), qz::battle::snapshotDigest(before));
}

TEST(BattleStep, ConfirmedRetreatWithdrawsAtOnceOnlyForThePlayersPlainCommand) {
    BattleRuntime r = build(duel());
    // Two retreats that must not count: one addressed to combatant 2, and one of the player's that
    // also carries an order. The battle goes on after both.
    InputCommand other = at(0);
    other.combatantId = 2;
    other.retreat = true;
    queueInputCommand(r, other);
    InputCommand ordered = at(0);
    ordered.retreat = true;
    ordered.hasOrder = true;
    queueInputCommand(r, ordered);
    r.step();
    EXPECT_FALSE(r.finalOutcome());
    InputCommand retreat = at(1);
    retreat.retreat = true;
    queueInputCommand(r, retreat);
    // A command for a later tick, to show that ending the battle also empties the queue of input
    // that was not yet due.
    queueInputCommand(r, at(5));
    r.step();
    ASSERT_TRUE(r.finalOutcome());
    EXPECT_EQ(r.finalOutcome()->result, qz::battle::kResultWithdraw);
    EXPECT_EQ(r.finalOutcome()->reason, "player_confirmed_retreat");
    EXPECT_EQ(r.finalOutcome()->code, 2);
    EXPECT_EQ(r.finalOutcome()->tick, 1u);
    EXPECT_EQ(r.finalOutcome()->elapsedMs, 100u);
    // The withdrawal ends the step before the tick advances, so the count stays at 1 and the
    // outcome carries tick 1 and 100 ms.
    EXPECT_EQ(r.tickCount(), 1u);
    EXPECT_TRUE(r.inputQueue.empty());
}

TEST(InputCommands, QueueingAddressesClampsAndDrops) {
    BattleRuntime r = build(duel());
    InputCommand c = at(0);
    // Finite axis values are pulled into -1 to 1: 3.5 becomes 1.0 and -7.0 becomes -1.0.
    c.throttle = 3.5;
    c.turn = -7.0;
    queueInputCommand(r, c);
    ASSERT_EQ(r.inputQueue.size(), 1u);
    EXPECT_EQ(r.inputQueue[0].combatantId, r.playerId);
    EXPECT_EQ(r.inputQueue[0].throttle, 1.0);
    EXPECT_EQ(r.inputQueue[0].turn, -1.0);

    InputCommand order = at(0);
    order.hasOrder = true;
    queueInputCommand(r, order);
    // An order keeps the id 0 where a plain command would have been given the player's.
    EXPECT_EQ(r.inputQueue.back().combatantId, 0);
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(), 1.5e9};
    for (const double v : bad) {
        InputCommand o = order;
        // Each of the three values makes the order disappear without an error. 1.5e9 is finite, so
        // order values have a size limit of their own and are not clamped.
        o.order.orderValues[2] = v;
        queueInputCommand(r, o);
    }
    for (const double v : bad) {
        InputCommand axis = at(0);
        // Non-finite values go to the throttle and the finite one to the turn. The two non-finite
        // commands are dropped, which leaves the first command, the valid order and the clamped
        // turn: three entries.
        axis.throttle = std::isfinite(v) ? 0.0 : v;
        axis.turn = std::isfinite(v) ? v : 0.0;
        queueInputCommand(r, axis);
    }
    EXPECT_EQ(r.inputQueue.size(), 3u);  // 1.5e9 is a finite axis value, clamped to 1
    EXPECT_EQ(r.inputQueue.back().turn, 1.0);
}

TEST(InputCommands, ApplyOnlyAtTheirTickAndFailOnUnknownIds) {
    BattleRuntime r = build(duel());
    InputCommand late = at(1);
    late.throttle = 0.5;
    queueInputCommand(r, late);
    // Runs tick 0 and must leave the command for tick 1 in the queue, so the throttle stays 0.
    r.step();
    EXPECT_EQ(player(r).throttle, 0.0);
    r.step();
    EXPECT_EQ(player(r).throttle, 0.5);
    EXPECT_TRUE(r.inputQueue.empty());
    InputCommand unknown = at(2);
    // A nonzero id is kept when the command is queued; the lookup happens when it is applied, so
    // the error comes out of step.
    unknown.combatantId = 99;
    queueInputCommand(r, unknown);
    try {
        r.step();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "battle input references unknown entity id: 99");
    }
}

TEST(InputCommands, RadarWeaponsAimAndJump) {
    BattleLaunchConfig config = duel();
    config.individualWeapons = 1;
    BattleRuntime r = build(config);
    Combatant& p = player(r);
    p.weapons.resize(4);
    for (int i = 0; i < 4; ++i)
        p.weapons[static_cast<std::size_t>(i)].id = i + 1;
    // The two commands share tick 0 and are applied in queue order, so the second starts from the
    // weapon and aim the first has set.
    InputCommand c = at(0);
    c.radarRangeCycle = true;  // radar off: nothing
    c.selectWeaponId = 3;
    c.yawSteps = 20;
    c.pitchSteps = -4;
    queueInputCommand(r, c);
    InputCommand second = at(0);
    second.radarToggle = true;
    second.radarRangeCycle = true;
    // Three places back from weapon 3, index 2, gives -1, which wraps to index 3 and weapon 4. The
    // group toggle in the same command then acts on this new selection.
    second.weaponCycle = -3;
    second.groupMemberToggle = true;
    queueInputCommand(r, second);
    r.step();
    const Combatant& q = player(r);
    EXPECT_TRUE(r.radar.enabled);
    EXPECT_EQ(r.radar.rangeStep, 1);
    EXPECT_EQ(r.radar.range, 2000);
    // The toggle and the range change count once each; the range request made while the radar was
    // off does not. Both act within one command because the toggle is applied first.
    EXPECT_EQ(r.radar.changeCount, 2u);
    EXPECT_EQ(q.selectedWeaponId, 4);
    EXPECT_TRUE(q.weapons[3].groupMember);
    // The request for 20 yaw steps ends at 7, while -4 pitch steps are taken in full.
    EXPECT_EQ(q.aimYawSteps, 7);
    EXPECT_EQ(q.aimPitchSteps, -4);
}

TEST(InputCommands, JumpTogglesThrustAndHeatShutdownCutsTheCommandShort) {
    BattleRuntime r = build(duel());
    Combatant& p = player(r);
    p.hasJumpJets = true;
    p.jumpFuel = 1.5;
    // A condition of the test itself: an immobile walker would make the jump checks below
    // meaningless.
    ASSERT_FALSE(p.isImmobile());
    InputCommand jump = at(0);
    jump.jump = true;
    jump.forwardThrust = true;
    queueInputCommand(r, jump);
    r.step();
    EXPECT_TRUE(player(r).thrusting);
    EXPECT_TRUE(player(r).airborne);
    // The take-off's quarter reserve, then the tick's first 96 of the impulse and 0.1 s of thrust.
    EXPECT_DOUBLE_EQ(player(r).jumpImpulseLeft, 1200.0 - 96.0);
    // In numbers, 1.5 - 0.24375 - 0.024 leaves 1.23225.
    EXPECT_NEAR(player(r).jumpFuel, 1.5 - 0.975 * 0.25 - (0.1 + 0.1) * 0.12, 1e-12);
    EXPECT_TRUE(player(r).thrustHold);
    jump.tick = 1;
    queueInputCommand(r, jump);
    queueInputCommand(r, jump);  // ends the thrust, then the airborne walker thrusts again
    r.step();
    EXPECT_TRUE(player(r).thrusting);
    // Thrusting again in the air brings no new take-off impulse, and what was left of the first
    // one is gone. Otherwise part of the 1200 would still be here.
    EXPECT_EQ(player(r).jumpImpulseLeft, 0.0);

    player(r).heat.heatEnabled = true;
    // An overheated walker ignores the rest of its command: neither the throttle nor the radar
    // toggle, which has nothing to do with movement, takes effect.
    player(r).heat.overheated = true;
    InputCommand drive = at(2);
    drive.throttle = 1.0;
    drive.radarToggle = true;
    queueInputCommand(r, drive);
    r.step();
    EXPECT_EQ(player(r).throttle, 0.0);
    EXPECT_FALSE(r.radar.enabled);
}

}  // namespace
