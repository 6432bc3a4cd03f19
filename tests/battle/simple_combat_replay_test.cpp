// Battles of the simple approach AI and the simple combat of hit counts, run from construction to
// each ending. The golden digests were recorded from this code's own output on the Linux build,
// after the endings, ticks and hit counts below were checked against the rules by hand; the
// Windows build must give the same ones.
#include <gtest/gtest.h>

#include <cstdio>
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
using testsupport::rosterEntry;

using Golden = GoldenDigests;

// Runs to the committed ending and reports the first golden step whose digest differs.
std::vector<std::uint64_t> runToEnding(BattleRuntime& runtime, const std::vector<InputCommand>& script,
                                       const Golden& golden) {
    for (const InputCommand& command : script)
        queueInputCommand(runtime, command);
    std::vector<std::uint64_t> digests{qz::battle::snapshotDigest(runtime.exportSnapshot())};
    while (!runtime.finalOutcome() && runtime.tickCount() < 2000) {
        runtime.step();
        digests.push_back(qz::battle::snapshotDigest(runtime.exportSnapshot()));
    }
    expectGoldenDigests(digests, golden);
    return digests;
}

// The player's kestrin between two opposing ones that walk in from the north and the east; they
// attack from 300, the player's shots reach 700.
BattleLaunchConfig skirmish() {
    BattleLaunchConfig c;
    c.behaviourMode = qz::battle::kBehaviourSimple;
    c.deterministicCombat = 1;
    c.auxSwitch2 = 1;
    c.droskState.words[3] = 0x2468;
    c.playerX = 40000.0;
    c.playerZ = 20000.0;
    c.opposingRoster.push_back(rosterEntry("kestrin", 1, 40000.0, 21200.0, 2.0));
    c.opposingRoster.push_back(rosterEntry("talvek", 1, 42600.0, 20000.0, -1.0));
    return c;
}

std::vector<InputCommand> fireEveryTick(std::uint64_t ticks) {
    std::vector<InputCommand> script;
    for (std::uint64_t t = 0; t < ticks; ++t) {
        InputCommand command;
        command.tick = t;
        command.fire = true;
        script.push_back(command);
    }
    return script;
}

TEST(SimpleCombatReplay, ThePlayerShootsBothOpponentsDown) {
    BattleRuntime runtime(skirmish(), qz::battle::battleRuntimeAbiTag());
    const std::vector<std::uint64_t> digests = runToEnding(runtime, fireEveryTick(400),
                                                           {{0, 0x338825c5a698bc9eull},
                                                            {24, 0x1a6865362e78d184ull},
                                                            {50, 0xb7402b3ded24ece6ull},
                                                            {140, 0x086e0d25450263a4ull},
                                                            {141, 0x197c9bb15403a85cull}});
    ASSERT_TRUE(runtime.finalOutcome());
    EXPECT_EQ(runtime.finalOutcome()->reason, "all_opposing_mechs_destroyed");
    EXPECT_EQ(runtime.finalOutcome()->result, qz::battle::kResultVictory);
    EXPECT_EQ(digests.size(), 142u);
    // Three hits each, one at a time every third tick; each opponent got one shot in.
    const qz::battle::Combatant& player = runtime.combatants[0];
    EXPECT_EQ(player.shotsFired, 6u);
    EXPECT_EQ(player.damageState.armor[5].damageTaken, 2);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(runtime.combatants[i].status, qz::battle::kStatusDestroyed);
        EXPECT_EQ(runtime.combatants[i].shotsFired, 1u);
        EXPECT_TRUE(runtime.combatants[i].deathAnimation);
    }
}

TEST(SimpleCombatReplay, AnIdlePlayerIsShotDown) {
    BattleRuntime runtime(skirmish(), qz::battle::battleRuntimeAbiTag());
    const std::vector<std::uint64_t> digests = runToEnding(runtime, {},
                                                           {{0, 0x338825c5a698bc9eull},
                                                            {24, 0xad0f54af9a967778ull},
                                                            {50, 0x1c0496558754a501ull},
                                                            {80, 0x6a897db5103d2cdfull},
                                                            {81, 0x7a272e462241cdc3ull}});
    ASSERT_TRUE(runtime.finalOutcome());
    EXPECT_EQ(runtime.finalOutcome()->reason, "player_mech_destroyed");
    EXPECT_EQ(runtime.finalOutcome()->result, qz::battle::kResultDefeat);
    EXPECT_EQ(runtime.finalOutcome()->entityId, runtime.combatants[1].id);
    EXPECT_EQ(digests.size(), 82u);
    // The first opponent reached its attack range and needed its three shots; the second never did.
    EXPECT_EQ(runtime.combatants[1].shotsFired, 3u);
    EXPECT_EQ(runtime.combatants[2].shotsFired, 0u);
    EXPECT_EQ(runtime.combatants[0].status, qz::battle::kStatusDestroyed);
}

}  // namespace
