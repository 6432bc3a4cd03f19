// Replays of walkers that move: a scripted walk that turns, rams an opponent and runs into a
// footprint, and a scripted jump beside an AI walker's flight. The golden digests were recorded
// from this code's own output on the Linux build; the Windows build must give the same ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tests/battle/golden_digests.h"
#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "battle/snapshot_digest.h"
#include "tests/support/battle_launch_builder.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::InputCommand;

using Golden = GoldenDigests;

// Steps the runtime `ticks` times and reports the first golden step whose digest differs.
void expectGoldenRun(BattleRuntime& runtime, const std::vector<InputCommand>& script, std::size_t ticks,
                     const Golden& golden) {
    for (const InputCommand& command : script)
        queueInputCommand(runtime, command);
    std::vector<std::uint64_t> digests{qz::battle::snapshotDigest(runtime.exportSnapshot())};
    for (std::size_t i = 0; i < ticks; ++i) {
        runtime.step();
        digests.push_back(qz::battle::snapshotDigest(runtime.exportSnapshot()));
    }
    expectGoldenDigests(digests, golden);
}

qz::battle::ConvexFootprint block(double cx, double cz, double half) {
    qz::battle::ConvexFootprint f;
    f.ordinal = 3;
    f.recordId = 9;
    f.centerX = cx;
    f.centerZ = cz;
    f.halfExtentX = half;
    f.halfExtentZ = half;
    f.hull = {{cx - half, cz - half}, {cx + half, cz - half}, {cx + half, cz + half}, {cx - half, cz + half}};
    return f;
}

TEST(MovementReplay, AScriptedWalkTurnsRamsAndRunsIntoAFootprint) {
    BattleLaunchConfig c;
    c.collisionReady = 1;
    c.droskState.words[11] = 0x5151;
    c.playerX = 40000.0;
    c.playerZ = 20000.0;
    c.opposingRoster.push_back(testsupport::rosterEntry("kestrin", 1, 40000.0, 21500.0, std::numbers::pi));
    c.opposingRoster.push_back(testsupport::rosterEntry("castovane", 1, 38600.0, 22400.0, 0.3));
    c.objectCollision.valid = true;
    c.objectCollision.footprints = {block(39500.0, 23000.0, 300.0)};
    BattleRuntime runtime(c, qz::battle::battleRuntimeAbiTag());

    std::vector<InputCommand> script;
    for (std::uint64_t t = 0; t < 160; ++t) {
        InputCommand command;
        command.tick = t;
        command.throttle = t < 140 ? 1.0 : -0.5;
        command.turn = (t >= 70 && t < 76) ? -0.6 : 0.0;
        command.standUp = t % 10 == 5;
        script.push_back(command);
    }
    expectGoldenRun(runtime, script, 170,
                    {{0, 0xd7df335b68200501ull},
                     {30, 0x4d735c319b2f97a5ull},
                     {60, 0xa435b6cc3dbe7992ull},
                     {100, 0xa232a8dc0c355431ull},
                     {140, 0x29a57a07be366574ull},
                     {170, 0x9fa78975927d499eull}});
    // The ram knocked the light opponent down; the walk ended against the footprint.
    EXPECT_GE(runtime.combatants[1].posture.fallCount, 1u);
    EXPECT_GE(runtime.combatants[0].collisionCount, 2u);
    EXPECT_EQ(runtime.lastCollisionEvent.kind, qz::battle::kCollisionFootprint);
}

TEST(MovementReplay, AScriptedJumpBesideAnAiFlight) {
    BattleLaunchConfig c;
    testsupport::enableCompleteRules(c);
    c.behaviourMode = qz::battle::kBehaviourReplacement;
    c.droskState.words[2] = 0x0777;
    c.playerChassisId = "talvek";
    c.playerX = 30000.0;
    c.playerZ = 20000.0;
    c.opposingRoster.push_back(testsupport::rosterEntry("ostrevan", 1, 36000.0, 20000.0, -1.0));
    BattleRuntime runtime(c, qz::battle::battleRuntimeAbiTag());
    // The flight hints are given by hand: no AI may rewrite them, the walker keeps its AI flight.
    runtime.config.behaviourMode = qz::battle::kBehaviourNone;
    qz::battle::Combatant& flyer = runtime.combatants[1];
    flyer.replacementAi.aiActive = true;
    flyer.aiMoveIntent = true;
    flyer.aiDestination = {26000.0, 21000.0};

    std::vector<InputCommand> script;
    for (std::uint64_t t = 0; t < 120; ++t) {
        InputCommand command;
        command.tick = t;
        command.throttle = 0.8;
        command.turn = t < 40 ? 0.3 : 0.0;
        command.jump = t == 10 || t == 28 || t == 60;
        command.liftThrust = (t >= 10 && t < 28) || (t >= 60 && t < 75);
        command.forwardThrust = t >= 60 && t < 75;
        script.push_back(command);
    }
    expectGoldenRun(runtime, script, 450,
                    {{0, 0x7e72370d2a11cc6cull},
                     {20, 0xb90f5186772a6b22ull},
                     {50, 0x015584d43f46a118ull},
                     {90, 0xd4a8ab5c0f11a22eull},
                     {150, 0xdc6342f4b6ee3d8aull},
                     {200, 0xb5f6187c2d2f50b1ull},
                     {300, 0x81865959f585de60ull},
                     {420, 0x7bae54279186e6c7ull},
                     {450, 0x3a0fc47a5738caaeull}});
    // The player came down hard from its second thrust, which hurt both legs and felled it; the
    // flyer ran low on fuel and landed.
    const qz::battle::Combatant& player = runtime.combatants[0];
    EXPECT_TRUE(player.hardLanding);
    EXPECT_FALSE(player.airborne);
    EXPECT_GE(player.posture.fallCount, 1u);
    EXPECT_GE(player.posture.leftLegLandingDamage, 3);
    EXPECT_GE(player.posture.rightLegLandingDamage, 3);
    EXPECT_GT(player.heat.jumpHeatTick, 0u);  // the thrust heated it
    EXPECT_EQ(flyer.takeoffs, 1u);
    EXPECT_EQ(flyer.landings, 1u);
}

}  // namespace
