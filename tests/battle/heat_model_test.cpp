// The old rules' heat over ticks and sub-steps, the overheat lamp, and the effects of damaged
// critical systems.
#include <gtest/gtest.h>

#include <optional>

#include "battle/battle_runtime.h"
#include "battle/heat_state.h"
#include "battle/runtime_abi.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;
using qz::battle::CriticalSystemEffects;
using qz::battle::criticalSystemEffects;

// One call of updateHeat on a 0.1 s tick runs exactly one heat sub-step, which lets the tables
// below give heat per sub-step. Passing 0.05 spreads a sub-step over two ticks.
BattleRuntime heatRuntime(double tickSeconds = 0.1) {
    BattleLaunchConfig c;
    c.deterministicCombat = 1;
    c.individualWeapons = 1;
    c.originalHeat = 1;
    c.tickSeconds = tickSeconds;
    return BattleRuntime(c, qz::battle::battleRuntimeAbiTag());
}

// A player's walker standing still with the given working heat sinks.
Combatant& standing(BattleRuntime& runtime, int heat, std::uint8_t sinks) {
    // The reference points into the runtime passed in, so that runtime must outlive it.
    Combatant& c = runtime.combatants[0];
    c.heat.heat = heat;
    c.damageState.criticals[kCriticalHeatSinks].current = sinks;
    return c;
}

// The table isolates the sources: rows without sinks lose nothing, so the difference between after
// and heat is what that source adds. Lift thrust gives 112 - 100 = 12, forward thrust 20, full
// speed 2 and half speed 1. Ten sinks take 13 off, and 26 under theme 2.
TEST(Heat, OneSubStepOfEachSource) {
    struct Row {
        const char* name;
        int heat;
        std::uint8_t sinks;
        double speedFraction;  // of the walker's top speed
        bool thrust;
        bool forward;
        std::uint8_t engineLevel;
        std::optional<std::int32_t> theme;
        int after;
    };
    // The last two rows pin the clamps: 2395 + 20 would be 2415 but stops at 2400, and 5 - 13
    // would be negative but stops at 0.
    const Row rows[] = {
        {"ten sinks", 100, 10, 0.0, false, false, 0, std::nullopt, 87},
        {"ten sinks in the cold", 100, 10, 0.0, false, false, 0, 2, 74},
        {"another theme", 100, 10, 0.0, false, false, 0, 1, 87},
        {"full speed", 100, 0, 1.0, false, false, 0, std::nullopt, 102},
        {"half speed", 100, 0, 0.5, false, false, 0, std::nullopt, 101},
        {"under a third", 100, 0, 0.3, false, false, 0, std::nullopt, 100},
        {"reversing fast", 100, 0, -0.7, false, false, 0, std::nullopt, 102},
        {"lift thrust", 100, 0, 0.0, true, false, 0, std::nullopt, 112},
        {"forward thrust", 100, 0, 0.0, true, true, 0, std::nullopt, 120},
        {"engine level 2", 100, 0, 0.0, false, false, 2, std::nullopt, 110},
        {"never above the top", 2395, 0, 0.0, true, true, 0, std::nullopt, 2400},
        {"never below zero", 5, 10, 0.0, false, false, 0, std::nullopt, 0},
    };
    for (const Row& row : rows) {
        // A new runtime for every row keeps heat, carry and the sub-step counter from leaking into
        // the next one; the count of 1 below depends on it.
        BattleRuntime runtime = heatRuntime();
        runtime.terrainLayout.terrainTheme = row.theme;
        Combatant& c = standing(runtime, row.heat, row.sinks);
        // Scaling by the walker's own top speed keeps the rows independent of the chassis. The
        // negative fraction is reversing, which heats by its magnitude.
        c.speed = row.speedFraction * c.maxForwardSpeed;
        c.thrustHold = row.thrust;
        c.forwardThrust = row.forward;
        c.damageState.criticals[kCriticalEngine].level = row.engineLevel;
        runtime.updateHeat();
        EXPECT_EQ(c.heat.heat, row.after) << row.name;
        EXPECT_EQ(c.heat.heatSubsteps, 1u) << row.name;
    }
    // The sources together: the separate per-tick records must show each part of the sum, not just
    // the total.
    BattleRuntime runtime = heatRuntime();
    Combatant& c = standing(runtime, 100, 10);
    c.speed = c.maxForwardSpeed;
    c.thrustHold = true;
    // The tick is set by hand because updateHeat is called without step. A value other than zero
    // tells a recorded tick from a field still at zero.
    runtime.tick = 6;
    runtime.updateHeat();
    EXPECT_EQ(c.heat.movementHeatThisTick, 2);
    EXPECT_EQ(c.heat.movementHeatTick, 6u);
    EXPECT_EQ(c.heat.jumpHeatThisTick, 12);
    EXPECT_EQ(c.heat.dissipatedThisTick, 13);
    EXPECT_EQ(c.heat.dissipatedTick, 6u);
    EXPECT_EQ(c.heat.engineHeatThisTick, 0);
    // 100 + 2 for movement + 12 for the jump - 13 dissipated = 101.
    EXPECT_EQ(c.heat.heat, 101);
}

// Overheating is judged after dissipation and means strictly more than 1600: 1609 - 4 = 1605 sets
// it in tick 0, 1601 still holds it, and 1597 clears it in tick 2.
TEST(Heat, IntoAndOutOfShutdownOverTicks) {
    BattleRuntime runtime = heatRuntime();
    Combatant& c = standing(runtime, 1609, 3);  // 4 less every sub-step
    const struct {
        int heat;
        bool overheated;
        // Tick of the last switch of the overheated flag. It stays at 2 in the fourth row because
        // nothing switched there.
        std::uint64_t changeTick;
    } ticks[] = {{1605, true, 0}, {1601, true, 0}, {1597, false, 2}, {1593, false, 2}};
    for (const auto& expected : ticks) {
        runtime.step();
        EXPECT_EQ(c.heat.heat, expected.heat);
        EXPECT_EQ(c.heat.overheated, expected.overheated) << expected.heat;
        EXPECT_EQ(c.heat.overheatChangeTick, expected.changeTick) << expected.heat;
        EXPECT_EQ(runtime.canAct(c), !expected.overheated) << expected.heat;
        // Shutdown reaches the weapons within the same step: they are disabled while the flag is
        // set and ready again in the very step that clears it.
        EXPECT_EQ(c.weapons[0].status,
                  expected.overheated ? qz::battle::kWeaponDisabled : qz::battle::kWeaponReady)
            << expected.heat;
    }
    c.heat.heat = 1600;
    runtime.updateHeat();
    EXPECT_FALSE(c.heat.overheated);  // 1596 after dissipation; 1600 itself is not over either
    // With no working sinks nothing is taken off, so the check sees 1601 itself, one above the
    // limit.
    c.damageState.criticals[kCriticalHeatSinks].current = 0;
    c.heat.heat = 1601;
    runtime.updateHeat();
    EXPECT_TRUE(c.heat.overheated);
}

// The first 0.05 s tick is too short for a sub-step and is carried; the second completes it and
// takes the 4 off. Hence 50, 46, 46, 42 and so on.
TEST(Heat, ShortTicksRunASubStepEverySecondTickAndCarryTheRest) {
    BattleRuntime runtime = heatRuntime(0.05);
    Combatant& c = standing(runtime, 50, 3);
    const std::uint64_t substeps[] = {0, 1, 1, 2, 2, 3};
    const int heats[] = {50, 46, 46, 42, 42, 38};
    for (int t = 0; t < 6; ++t) {
        runtime.updateHeat();
        EXPECT_EQ(c.heat.heatSubsteps, substeps[t]) << t;
        EXPECT_EQ(c.heat.heat, heats[t]) << t;
    }
    // Six ticks make three whole sub-steps, so the carry must be exactly zero. A remainder left
    // behind could move a later sub-step to another tick.
    EXPECT_EQ(c.heat.heatSubstepCarry, 0.0);
}

// The sum of the flight flags is added as heat: 1595 + 20 = 1615. Counting the held thrust as jump
// heat too would add another 12 and give 1627.
TEST(Heat, AnAiFlightAddsItsFlightHeatAfterTheSubSteps) {
    BattleRuntime runtime = heatRuntime();
    Combatant& c = standing(runtime, 1595, 0);
    c.aiFlight = true;
    c.thrustHold = true;  // thrust under the AI flight counts as flight heat, not as jump heat
    c.flightFlagsSum = 20;
    runtime.updateHeat();
    EXPECT_EQ(c.heat.heat, 1615);
    EXPECT_EQ(c.heat.jumpHeatThisTick, 20);
    EXPECT_FALSE(c.heat.overheated);  // looked at again only by the next sub-step
}

// The lamp depends on the sub-step count alone: dark for counts 0 to 3, lit for 4 to 7, dark again
// at 8.
TEST(Heat, TheWarningLampBlinksEveryEightSubStepsWhileOverheated) {
    qz::battle::HeatState heat;
    heat.heatEnabled = true;
    heat.overheated = true;
    const bool lit[] = {false, false, false, false, true, true, true, true, false};
    for (std::uint64_t s = 0; s < 9; ++s) {
        heat.heatSubsteps = s;
        EXPECT_EQ(qz::battle::overheatWarningLit(heat), lit[s]) << s;
    }
    // Count 4 is in the lit half, so the two dark results below come from the cleared flags and
    // not from the blink.
    heat.heatSubsteps = 4;
    heat.overheated = false;
    EXPECT_FALSE(qz::battle::overheatWarningLit(heat));
    heat.overheated = true;
    heat.heatEnabled = false;
    EXPECT_FALSE(qz::battle::overheatWarningLit(heat));
}

// A state must be marked valid before criticalSystemEffects gives a valid result; the tests then
// change one system at a time.
DetailedMechState freshState() {
    DetailedMechState d;
    d.valid = true;
    return d;
}

TEST(CriticalEffects, LevelsFlickerSpeedAndFatalConditions) {
    EXPECT_FALSE(criticalSystemEffects(freshState(), 0, false).valid);
    EXPECT_FALSE(criticalSystemEffects(DetailedMechState{}, 0, true).valid);

    // At level 1 the display goes dark from 3700 ms and is back at 4000 ms. Both edges are checked
    // from each side.
    DetailedMechState sensors = freshState();
    sensors.criticals[2].level = 1;
    EXPECT_TRUE(criticalSystemEffects(sensors, 3699, true).displayVisibleA);
    for (std::uint64_t ms : {3700u, 3850u, 3999u})
        EXPECT_FALSE(criticalSystemEffects(sensors, ms, true).displayVisibleB) << ms;
    EXPECT_TRUE(criticalSystemEffects(sensors, 4000, true).displayVisibleA);
    sensors.criticals[2].level = 2;
    EXPECT_TRUE(criticalSystemEffects(sensors, 399, true).displayVisibleA);
    EXPECT_FALSE(criticalSystemEffects(sensors, 400, true).displayVisibleA);
    // A system that no longer works is reported as level 3 although its stored level is still 2,
    // and the display is off even at 0 ms.
    sensors.criticals[2].functional = false;
    const CriticalSystemEffects blind = criticalSystemEffects(sensors, 0, true);
    EXPECT_EQ(blind.sensorsLevel, 3);
    EXPECT_FALSE(blind.displayVisibleA || blind.sensorsWorkingA || blind.sensorsWorkingB);

    // Speed factor by gyro level. Level 3 also immobilises the walker, while levels 1 and 2 just
    // slow it.
    const double factors[] = {1.0, 0.75, 0.5, 0.0};
    for (std::uint8_t level = 0; level < 4; ++level) {
        DetailedMechState gyros = freshState();
        gyros.criticals[1].level = level;
        const CriticalSystemEffects e = criticalSystemEffects(gyros, 0, true);
        EXPECT_EQ(e.speedFactor, factors[level]);
        EXPECT_EQ(e.immobilised, level == 3);
    }

    DetailedMechState engine = freshState();
    engine.criticals[0].hits = 1;
    EXPECT_EQ(criticalSystemEffects(engine, 0, true).engineLevel, 1);  // hit at level 0 counts as 1
    // The 10 is the same heat that the engine row of the sub-step table adds, 100 to 110.
    engine.criticals[0].level = 2;
    EXPECT_EQ(criticalSystemEffects(engine, 0, true).engineHeat, 10);
    engine.criticals[0].level = 3;
    const CriticalSystemEffects dead = criticalSystemEffects(engine, 0, true);
    EXPECT_TRUE(dead.engineDestroyed && dead.immobilised);

    DetailedMechState life = freshState();
    life.criticals[3].level = 3;
    const CriticalSystemEffects lost = criticalSystemEffects(life, 0, true);
    EXPECT_TRUE(lost.lifeSupportDestroyed && lost.immobilised);
}

}  // namespace
