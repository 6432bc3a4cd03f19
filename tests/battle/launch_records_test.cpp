/*
 * Pins the values a battle starts from when a caller sets nothing: the launch config, a roster
 * entry, an objective, a placement, a boundary and a snapshot. Most tests default-construct one
 * record and compare its members, so a changed initializer shows up here by name. Two tests call
 * code instead of reading defaults, one for the movement setter and one for the radar range. No
 * battle runs and the tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "battle/battle_launch_config.h"
#include "battle/battle_snapshot.h"

namespace {

using qz::battle::BattleLaunchConfig;

TEST(LaunchRecords, DefaultLaunchIsAKestrinAloneAtTheFixedStart) {
    const BattleLaunchConfig c;
    EXPECT_EQ(c.droskState, DroskRng{});
    EXPECT_EQ(c.droskState.cursorA, 0);
    EXPECT_EQ(c.droskState.cursorB, 15);
    EXPECT_EQ(c.playerChassisId, "kestrin");
    EXPECT_EQ(c.playerX, 43500.0);
    EXPECT_EQ(c.playerZ, 23500.0);
    EXPECT_EQ(c.playerHeading, 0.0);
    EXPECT_EQ(c.playerEntityId, "player:0");
    EXPECT_EQ(c.playerTeam, 0);
    EXPECT_EQ(c.playerGunnery, 1);
    EXPECT_EQ(c.playerPiloting, 1);
    EXPECT_TRUE(c.alliedRoster.empty());
    EXPECT_TRUE(c.opposingRoster.empty());
    EXPECT_FALSE(c.commanderEntry.has_value());
    EXPECT_EQ(c.tickSeconds, 0.1);
    EXPECT_EQ(c.behaviourMode, 0);
    EXPECT_EQ(c.scenarioIndex, 2u);
    EXPECT_EQ(c.auxSwitch1, 1);
    EXPECT_EQ(c.auxSwitch4, 4);
    EXPECT_EQ(c.turnRate, std::numbers::pi / 4);
    EXPECT_EQ(c.torsoYawStep, std::numbers::pi / 30);
    // Gathered into one array so that a single comparison covers all ten; the order here must
    // match the literals below, from 1.5 for jumpFuelSeconds to 420.0 for hardLandingSpeed.
    const std::array<double, 10> jump = {
        c.jumpFuelSeconds, c.jumpFuelReserve,    c.jumpFuelBurnRate, c.jumpFuelRegenRate,
        c.jumpImpulse,     c.jumpImpulseSeconds, c.sustainedThrust,  c.forwardJumpAcceleration,
        c.gravity,         c.hardLandingSpeed};
    EXPECT_EQ(jump,
              (std::array<double, 10>{1.5, 0.975, 0.12, 0.072, 1200.0, 1.25, 760.0, 520.0, 390.0, 420.0}));
    // The comparison is exact, so the default and this literal must round to the same double.
    EXPECT_EQ(c.commanderEndingDelaySeconds, 2.0279219766976038);
    EXPECT_EQ(c.campaignSettings.scenarioTag, "phase11_fixed_scenario_2");
    EXPECT_EQ(c.campaignSettings.targetKnown, 1);
    EXPECT_FALSE(c.oppositionRoster.present);

    // Team and entity id agree with the config fields checked above, while house and original slot
    // stay marked as unknown.
    const qz::battle::RosterIdentity identity = c.playerIdentity();
    EXPECT_EQ(identity.team, 0);
    EXPECT_EQ(identity.sourceTag, "player_start_params");
    EXPECT_EQ(identity.entityId, "player:0");
    EXPECT_FALSE(identity.houseKnown);
    EXPECT_FALSE(identity.originalSlotKnown);
}

TEST(LaunchRecords, DefaultRosterEntryIsOpposingAndUnnamed) {
    const qz::battle::LaunchRosterEntry entry;
    EXPECT_EQ(entry.team, 1);
    EXPECT_EQ(entry.sourceTag, "explicit_launch_roster");
    EXPECT_TRUE(entry.entityId.empty());
    EXPECT_EQ(entry.chassisId, "kestrin");
    EXPECT_FALSE(entry.ammunition.has_value());
}

TEST(LaunchRecords, ObjectivePlacementAndBoundaryDefaults) {
    const qz::battle::MissionObjective o;
    EXPECT_FALSE(o.active);
    EXPECT_EQ(o.kindWord, "target");
    EXPECT_EQ(o.provenanceTag, "setup_derived_diagnostic");
    EXPECT_EQ(o.boundEntity, "opposing:1");
    // The empty selector is -1 because 0 is a real code: validate() accepts it for an objective
    // that wins on depletion.
    EXPECT_EQ(o.selectorValue, -1);
    EXPECT_EQ(o.model.modelRecord, -1);
    EXPECT_EQ(o.model.axisOrder, "xzy");
    EXPECT_EQ(o.model.scale, 1.0);
    EXPECT_EQ(o.model.visualFlagA, 1);
    EXPECT_EQ(o.model.visualFlagB, 0);
    const qz::battle::PlacementDiagnostic p;
    EXPECT_EQ(p.objectiveOwner, "opposing:1");
    EXPECT_EQ(p.dedicatedTransform.tag, "drosk_mode4_dedicated_transform");
    EXPECT_EQ(p.dedicatedTransform.side, -1);
    EXPECT_EQ(p.dedicatedTransform.recordA, 8);
    EXPECT_EQ(p.dedicatedTransform.recordB, 14);
    const qz::battle::BattlefieldBoundary b;
    EXPECT_EQ(b.active, 0);
    EXPECT_EQ(b.ordinaryExitCode, -1);
    EXPECT_EQ(b.allowedExitCode, -1);
    EXPECT_EQ(b.passive, 1);
}

TEST(LaunchRecords, MovementTuningIsSetInOrder) {
    BattleLaunchConfig c;
    // All six arguments are doubles, so the compiler cannot catch a swapped pair. The order is
    // tick, forward factor, reverse factor, acceleration, deceleration, turn rate.
    c.setMovementTuning(0.05, 750.0, 250.0, 500.0, 750.0, std::numbers::pi / 8);
    EXPECT_EQ(c.tickSeconds, 0.05);
    EXPECT_EQ(c.forwardSpeedFactor, 750.0);
    EXPECT_EQ(c.reverseSpeedFactor, 250.0);
    EXPECT_EQ(c.acceleration, 500.0);
    EXPECT_EQ(c.deceleration, 750.0);
    EXPECT_EQ(c.turnRate, std::numbers::pi / 8);
}

TEST(LaunchRecords, RadarRangeUsesTheLowTwoBits) {
    const std::uint16_t expected[] = {4000, 2000, 1000, 500};
    // Steps 4 to 7 repeat the four ranges: 5 is 101 in binary, its low two bits are 01, and the
    // range is 2000 as for step 1.
    for (std::uint32_t step = 0; step < 8; ++step)
        EXPECT_EQ(qz::battle::radarRangeMeters(step), expected[step % 4]) << step;
}

TEST(LaunchRecords, DefaultSnapshotHoldsTheUnseededGeneratorAndNoOutcome) {
    const qz::battle::BattleSnapshot s;
    EXPECT_EQ(s.rng, DroskRng{});
    EXPECT_EQ(s.terminalResult, 0);
    EXPECT_FALSE(s.outcome.valid);
    EXPECT_EQ(s.outcome.code, -1);
    EXPECT_TRUE(s.outcome.reason.empty());
    EXPECT_EQ(s.radar.range, 4000);
    EXPECT_EQ(s.targetScan.range, 4000);
    EXPECT_FALSE(s.eye.valid);
    // A snapshot without a player gives null here, so callers must test the pointer before using
    // it.
    EXPECT_EQ(s.findPlayerCombatant(), nullptr);
}

}  // namespace
