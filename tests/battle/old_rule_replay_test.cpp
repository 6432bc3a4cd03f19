// Replays of the old-rule modes 2 to 10 on a 174 x 94 grid with a ridge of raised cells and a
// scene catalog of one ground face. The digests were recorded from this code's own output (Linux
// and the Windows build under wine agree); they guard against regressions only.
#include <gtest/gtest.h>

#include <cstdio>
#include <numbers>
#include <string>

#include "battle/battle_runtime.h"
#include "battle/original_companion_ai.h"
#include "battle/runtime_abi.h"
#include "battle/snapshot_digest.h"
#include "tests/battle/old_rule_fixture.h"

namespace {

using namespace qz::battle;

std::string hex(std::uint64_t v) {
    char text[19];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// A lance of four against four, a ridge between them with a gap, and ground at height 40.
// Modes 3 and 4 want a single opponent.
BattleLaunchConfig lances(std::uint8_t mode, std::int32_t playerWord, std::int32_t opposingWord) {
    std::vector<oldrule::OldSpot> opponents = {{-4000, 9000}, {0, 10000}, {4000, 9000}, {8000, 12000}};
    if (mode == 3 || mode == 4)
        opponents.resize(1);
    BattleLaunchConfig c = oldrule::oldRuleBattle(
        mode, {0, -8000}, {{-3000, -8500}, {3000, -8500}, {0, -11000}}, opponents, playerWord, opposingWord);
    c.sceneCatalog = oldrule::groundCatalog(40);
    for (std::int32_t column = 70; column < 104; ++column)
        if (column < 84 || column > 88)
            oldrule::raiseCell(c.collisionGrid, column, 47, 60);
    c.placement.objectiveSlot = mode == 10 ? 1 : 0;
    return c;
}

struct ModeCase {
    std::uint8_t mode;
    std::int32_t playerWord, opposingWord;
    std::uint64_t digest;
};

TEST(OldRuleReplay, ModesTwoToTen) {
    const ModeCase cases[] = {
        {2, 0, 0, 0x8d50aa1c119ccfe1}, {3, 0, 0, 0x7c105729e21289fa}, {4, 0, 0, 0xe3e066753789b9d0},
        {5, 0, 0, 0x84ab101326209e2a}, {6, 2, 4, 0x19b1e247020a7627}, {7, 0, 2, 0x920a2724f7bb77f3},
        {8, 3, 0, 0x56674fa105d40b13}, {9, 3, 0, 0x6c4bdbc61424d5ca}, {10, 3, 3, 0x0b321b88eb8e84fc},
    };
    for (const ModeCase& c : cases) {
        BattleLaunchConfig config = lances(c.mode, c.playerWord, c.opposingWord);
        if (c.mode == 2) {
            // The stand-and-shoot duel: the player alone, the opponents facing it on integral spots.
            config = oldrule::oldRuleBattle(2, {0, 0}, {}, {{0, 0}});
            config.playerX = 43000.0;
            config.playerZ = 20000.0;
            config.opposingRoster[0].x = 43000.0;
            config.opposingRoster[0].z = 23000.0;
            config.opposingRoster[0].heading = std::numbers::pi;
        }
        BattleRuntime runtime(config, battleRuntimeAbiTag());
        std::uint64_t moved = 0;
        for (int t = 0; t < 120 && !runtime.finalOutcome(); ++t) {
            runtime.step();
            for (const Combatant& w : runtime.combatants)
                moved += w.liveObject.pipelineStatus == kPipelineMoved ? 1 : 0;
        }
        const std::uint64_t digest = snapshotDigest(runtime.exportSnapshot());
        EXPECT_EQ(hex(digest), hex(c.digest)) << "mode " << int(c.mode);
        if (c.mode == 2) {
            EXPECT_GT(runtime.combatants[1].stationaryFire.decisionNumber, 0u);
            EXPECT_GT(runtime.combatants[1].shotsFired, 0u) << "the opponent fires at the standing player";
        } else {
            EXPECT_GT(moved, 0u) << "mode " << int(c.mode) << " moves someone";
        }
    }
}

}  // namespace
