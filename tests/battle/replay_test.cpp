// Replays: a battle built from a launch record and a script of input commands, run to its end.
// The golden digests were recorded from this code's own output, with the walkers moving and the
// weapon statuses refreshed every tick; they guard against regressions only.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/battle/golden_digests.h"
#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "battle/snapshot_digest.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::InputCommand;

struct Replay {
    std::vector<std::uint64_t> digests;  // after construction, then after every tick
    qz::battle::BattleOutcome outcome;
};

Replay runReplay(const BattleLaunchConfig& launch, const std::vector<InputCommand>& script,
                 std::uint64_t tickLimit = 1000) {
    BattleRuntime runtime(launch, qz::battle::battleRuntimeAbiTag());
    for (const InputCommand& command : script)
        queueInputCommand(runtime, command);
    Replay replay;
    replay.digests.push_back(qz::battle::snapshotDigest(runtime.exportSnapshot()));
    while (!runtime.finalOutcome() && runtime.tickCount() < tickLimit) {
        runtime.step();
        replay.digests.push_back(qz::battle::snapshotDigest(runtime.exportSnapshot()));
    }
    replay.outcome = runtime.finalOutcome().value_or(qz::battle::BattleOutcome{});
    return replay;
}

// The first step whose digest differs, or -1.
long firstDifference(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            return static_cast<long>(i);
    return -1;
}

BattleLaunchConfig skirmish() {
    BattleLaunchConfig c;
    c.deterministicCombat = 1;
    c.individualWeapons = 1;
    c.droskState.words[7] = 0x0BAD;
    for (int i = 0; i < 3; ++i) {
        c.opposingRoster.push_back(qz::battle::LaunchRosterEntry{});
        c.opposingRoster.back().x = 30000.0 + 2000.0 * i;
        c.opposingRoster.back().z = 18000.0;
        c.opposingRoster.back().heading = 0.5 * i;
    }
    return c;
}

std::vector<InputCommand> script() {
    std::vector<InputCommand> s;
    for (std::uint64_t t = 0; t < 60; t += 3) {
        InputCommand c;
        c.tick = t;
        c.throttle = (t % 2 == 0) ? 0.75 : -0.25;
        c.turn = 0.1 * static_cast<double>(t % 5);
        c.yawSteps = (t % 4 == 0) ? 1 : -1;
        c.radarToggle = t == 6;
        c.radarRangeCycle = t == 9 || t == 12;
        c.weaponCycle = 1;
        s.push_back(c);
    }
    InputCommand mouse;
    mouse.tick = 20;
    mouse.mouseAimChange = true;
    mouse.mouseAimOn = true;
    mouse.mouseYawDelta = 0.05;
    s.push_back(mouse);
    InputCommand retreat;
    retreat.tick = 64;
    retreat.retreat = true;
    s.push_back(retreat);
    return s;
}

TEST(Replay, ScriptedSkirmishReachesItsGoldenFinalDigest) {
    const Replay replay = runReplay(skirmish(), script());
    EXPECT_EQ(replay.outcome.reason, "player_confirmed_retreat");
    EXPECT_EQ(replay.outcome.tick, 64u);
    // Golden digests of the construction, of some ticks and of the end.
    const std::vector<std::pair<std::size_t, std::uint64_t>> golden = {{0, 0x176724172a50f601ull},
                                                                       {10, 0x0b80b15c00f93240ull},
                                                                       {30, 0x213a2e3bb99dcb33ull},
                                                                       {64, 0x595dfb6cd2ca8128ull},
                                                                       {65, 0x11c5d9593d6121b2ull}};
    ASSERT_EQ(replay.digests.size(), 66u);
    expectGoldenDigests(replay.digests, golden);
}

TEST(Replay, TwoRuntimesFedTheSameScriptAgreeAtEveryTick) {
    const Replay a = runReplay(skirmish(), script());
    const Replay b = runReplay(skirmish(), script());
    EXPECT_EQ(firstDifference(a.digests, b.digests), -1);
    std::vector<InputCommand> changed = script();
    changed[4].throttle = 0.5;
    const Replay c = runReplay(skirmish(), changed);
    EXPECT_EQ(firstDifference(a.digests, c.digests), 13);  // the command of tick 12 is seen after it
}

}  // namespace
