// A replay of the player's crosshair shots at a synthetic six-box walker: each shot hits the
// triangle and the section under the crosshair. The golden digests were recorded from this code's
// own output once the hits had been checked against the boxes; they guard against regressions only.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "tests/battle/golden_digests.h"
#include "battle/battle_runtime.h"
#include "battle/projectile_flight.h"
#include "battle/runtime_abi.h"
#include "battle/snapshot_digest.h"
#include "tests/support/battle_launch_builder.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::FireEvent;
using qz::battle::InputCommand;

// The player's kestrin and an opposing kestrin 600 ahead, facing it, under the crosshair policy.
BattleLaunchConfig duel() {
    BattleLaunchConfig c;
    c.deterministicCombat = 1;
    c.individualWeapons = 1;
    c.featureSwitch3 = 1;
    c.originalHeat = 1;
    c.criticalEffects = 1;
    c.auxSwitch4 = 2;
    c.droskState.words[3] = 0x51D3;
    c.playerX = 30000.0;
    c.playerZ = 20000.0;
    c.opposingRoster.push_back(testsupport::rosterEntry("kestrin", 1, 30000.0, 20600.0, std::numbers::pi));
    c.projectileProfiles = testsupport::syntheticProjectileProfiles();
    testsupport::addBoxHitProfiles(c, {"kestrin"});
    return c;
}

struct Shot {
    std::uint64_t tick;
    std::int32_t yawSteps;    // added to the twist
    std::int32_t pitchSteps;  // added to the pitch
    std::uint8_t outcome;
    std::int32_t component;  // of the triangle hit
    std::uint8_t section;
};

// The laser recycles in 30 ticks. The crosshair of the 92-row view looks a little down: level it
// meets the cockpit, three steps down the torso's front, one step of twist its right third, two
// back its left, seven off the walker altogether.
const std::vector<Shot> kShots = {
    {0, 0, 0, 1, 3, 4},   {31, 0, -3, 1, 2, 5},   {62, 1, 0, 1, 2, 7},
    {93, -2, 0, 1, 2, 8}, {124, -6, 0, 4, -1, 5},
};

TEST(CrosshairReplay, ThePlayersShotsHitTheTrianglesUnderTheCrosshair) {
    BattleRuntime runtime(duel(), qz::battle::battleRuntimeAbiTag());
    for (const Shot& s : kShots) {
        InputCommand aim;
        aim.tick = s.tick;
        aim.yawSteps = s.yawSteps;
        aim.pitchSteps = s.pitchSteps;
        aim.selectWeaponId = 1;  // the medium laser in the centre torso
        aim.fire = true;
        queueInputCommand(runtime, aim);
    }
    InputCommand retreat;
    retreat.tick = 140;
    retreat.retreat = true;
    queueInputCommand(runtime, retreat);

    std::vector<std::uint64_t> digests{qz::battle::snapshotDigest(runtime.exportSnapshot())};
    std::vector<FireEvent> shots;
    while (!runtime.finalOutcome() && runtime.tickCount() < 200) {
        runtime.step();
        const qz::battle::BattleSnapshot snapshot = runtime.exportSnapshot();
        for (const FireEvent& e : snapshot.fireEvents)
            shots.push_back(e);
        digests.push_back(qz::battle::snapshotDigest(snapshot));
    }
    ASSERT_EQ(runtime.finalOutcome()->reason, "player_confirmed_retreat");
    ASSERT_EQ(shots.size(), kShots.size());
    for (std::size_t i = 0; i < kShots.size(); ++i) {
        SCOPED_TRACE(i);
        const FireEvent& e = shots[i];
        EXPECT_EQ(e.tick, kShots[i].tick);
        EXPECT_EQ(e.outcome, kShots[i].outcome);
        EXPECT_EQ(e.hitComponentId, kShots[i].component);
        EXPECT_EQ(e.hitSection, kShots[i].section);
        EXPECT_EQ(e.targetId, kShots[i].outcome == 1 ? 2u : 0u);
    }

    // Golden digests of the construction, after each shot's tick and of the end.
    const std::vector<std::pair<std::size_t, std::uint64_t>> golden = {
        {0, 0xd6daedb611cd8e92ull},  {1, 0xbe3f8e284a9ec3d7ull},  {32, 0xe35d126b083efd60ull},
        {63, 0x74cbb2351b596757ull}, {94, 0x3cd8ecc1f977a284ull}, {125, 0x7f851afc0d6e13f1ull},
        {141, 0x6571e22d1a2bb58eull}};
    ASSERT_EQ(digests.size(), 142u);
    expectGoldenDigests(digests, golden);
}

// The player's dravelin and an opposing talvek 900 apart, both with tracked ammunition; the two
// trade missiles, the player's autocannon shell is fired into the ground.
BattleLaunchConfig missileDuel() {
    BattleLaunchConfig c = duel();
    c.playerChassisId = "dravelin";
    qz::battle::LaunchRosterEntry commander = testsupport::rosterEntry("dravelin", 0, 30000.0, 20000.0);
    commander.ammunition = std::array<std::int32_t, 6>{10, 10, 10, 0, 0, 0};
    c.commanderEntry = commander;
    c.opposingRoster.front() = testsupport::rosterEntry("talvek", 1, 30000.0, 20900.0, std::numbers::pi);
    c.opposingRoster.front().ammunition = std::array<std::int32_t, 6>{0, 0, 0, 10, 0, 0};
    c.hitProfiles.clear();
    testsupport::addBoxHitProfiles(c, {"dravelin", "talvek"});
    return c;
}

InputCommand fire(std::uint64_t tick, std::int32_t combatant, std::int32_t weapon,
                  std::int32_t pitchSteps = 0) {
    InputCommand c;
    c.tick = tick;
    c.combatantId = combatant;
    c.selectWeaponId = weapon;
    c.pitchSteps = pitchSteps;
    c.fire = true;
    return c;
}

TEST(CrosshairReplay, MissilesTradedAndAShellIntoTheGround) {
    BattleRuntime runtime(missileDuel(), qz::battle::battleRuntimeAbiTag());
    // The player: tav5 on the torso, the laser, qen2, then the yw5 pitched fully down. The talvek:
    // its qen4 at the player.
    for (const InputCommand& c :
         {fire(0, 1, 2, -3), fire(0, 2, 1), fire(3, 1, 4), fire(20, 1, 3), fire(40, 1, 1, -6)})
        queueInputCommand(runtime, c);
    InputCommand retreat;
    retreat.tick = 80;
    retreat.retreat = true;
    queueInputCommand(runtime, retreat);

    std::vector<std::uint64_t> digests{qz::battle::snapshotDigest(runtime.exportSnapshot())};
    std::vector<FireEvent> events;
    while (!runtime.finalOutcome() && runtime.tickCount() < 200) {
        runtime.step();
        const qz::battle::BattleSnapshot snapshot = runtime.exportSnapshot();
        events.insert(events.end(), snapshot.fireEvents.begin(), snapshot.fireEvents.end());
        digests.push_back(qz::battle::snapshotDigest(snapshot));
    }
    ASSERT_EQ(runtime.finalOutcome()->reason, "player_confirmed_retreat");
    // Launches (2), impacts on the target (3), the laser's direct hit (1) and the shell in the
    // ground (4), in the order they happened.
    std::vector<int> deliveries;
    for (const FireEvent& e : events)
        deliveries.push_back(e.delivery);
    EXPECT_EQ(deliveries, (std::vector<int>{2, 2, 3, 3, 1, 2, 3, 2, 4}));
    EXPECT_EQ(events[2].shooterId, 2u);  // the talvek's qen4 lands first
    EXPECT_EQ(events[2].targetId, 1u);
    EXPECT_TRUE(events[3].clusterRolled);  // the tav5's cluster
    EXPECT_EQ(events[3].damage, qz::battle::projectileImpactDamage(6, events[3].clusterRoll, 5));
    EXPECT_EQ(events[8].outcome, 5);

    // Golden digests of the construction, after the launches and impacts, and of the end.
    const std::vector<std::pair<std::size_t, std::uint64_t>> golden = {
        {0, 0x98d02db29a40ff0dull},  {1, 0x2f5456257a873f98ull},  {3, 0xa7cbf88d0bef0466ull},
        {4, 0xab685046dd4fc0ccull},  {21, 0x6213f3d2b34f73a1ull}, {23, 0x1bc68fadcdee3d23ull},
        {41, 0xc5aba3eafacb979cull}, {45, 0xa633a711514f9a92ull}, {81, 0xbf551e508da720b1ull}};
    ASSERT_EQ(digests.size(), 82u);
    expectGoldenDigests(digests, golden);
}

}  // namespace
