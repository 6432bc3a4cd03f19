// A command-map order through the App and the driver into the battle: given in the command map
// (mode 1), it is simulated by the one tick it asks for and lands in the companion's order record.
#include <gtest/gtest.h>

#include "battle/runtime_abi.h"
#include "tests/support/app_fixture.h"
#include "tests/support/battle_launch_builder.h"

namespace {

// Used both for the terrain files and for the launch that reads them; the two must agree.
constexpr std::uint64_t kScenario = 2;

// A live battle placed in the App by hand, without a campaign start, so that the ticks come only
// from the calls the test makes.
class BattleOrder : public AppTest {
  protected:
    BattleOrder() {
        const testsupport::BattleTerrainFiles terrain =
            testsupport::writeBattleTerrain(folder / "terrain", kScenario);
        qz::battle::BattleLaunchConfig config =
            testsupport::eightWalkerLaunch(terrain, kScenario, 24000.0, 12000.0);
        config.missionParameters.valid = true;
        config.missionParameters.kind = 1;  // an engagement
        app->setScreen(ScreenId::MissionBattleStub, true);
        BattleContext& c = app->battle.context;
        // The runtime has to exist before the snapshots, which are exported from it.
        c.runtime.emplace(config, qz::battle::battleRuntimeAbiTag());
        c.currentSnapshot = c.runtime->exportSnapshot();
        c.previousSnapshot = c.currentSnapshot;
        c.live = true;
        c.active = true;
        c.lanceMechIndices = {0};
        c.presentationMode = 1;  // the command map
        // Lies well before the order's time. If the order did not restart the clock, 61016 would
        // already be 1016 ms on and the tick would run too early.
        c.stepClock = 60000;
    }
};

TEST_F(BattleOrder, AnOrderInTheCommandMapReachesTheCompanionAfterItsTick) {
    BattleContext& c = app->battle.context;
    const qz::battle::CombatantSnapshot* player = c.currentSnapshot.findPlayerCombatant();
    ASSERT_NE(player, nullptr);
    const qz::battle::CombatantSnapshot* mate = nullptr;
    for (const qz::battle::CombatantSnapshot& combatant : c.currentSnapshot.combatants)
        if (mate == nullptr && combatant.isActiveCompanion())
            mate = &combatant;
    ASSERT_NE(mate, nullptr);
    // The id and the orders are copied because the tick replaces the current snapshot, after which
    // the two pointers into its list must not be used.
    const std::int32_t mateId = mate->id;
    const qz::battle::OrderBlock before = mate->orders;

    CommandMapRequest request;
    request.hasCommand = true;
    request.command.tick = c.runtime->tickCount();
    request.command.combatantId = player->id;
    request.command.hasOrder = true;
    request.command.order.orderSubjectId = mateId;
    request.command.order.orderIssuerId = player->id;
    request.command.order.orderTick = request.command.tick;
    request.command.order.orderCommand = 0;  // ACT ON OWN
    request.command.order.orderTargetMode = 0;
    ASSERT_TRUE(c.currentSnapshot.isValidCommandOrder(request.command));

    // The order is stamped with the host's time, so the clock restarts at 61000: 16 ms later
    // nothing is due, and at 61050 a whole interval has passed.
    host.now = 61000;
    app->submitCommandMapOrder(request);
    app->runBattleTicks(61016);
    EXPECT_EQ(c.tickCount, 0u);
    app->runBattleTicks(61050);
    ASSERT_EQ(c.tickCount, 1u);
    EXPECT_EQ(c.presentationMode, 1);

    const qz::battle::CombatantSnapshot* after = nullptr;
    for (const qz::battle::CombatantSnapshot& combatant : c.currentSnapshot.combatants)
        if (combatant.id == mateId)
            after = &combatant;
    ASSERT_NE(after, nullptr);
    // One more than before, so the order was taken once and not repeated.
    EXPECT_EQ(after->orders.orderCount, before.orderCount + 1);
    EXPECT_EQ(after->orders.order, request.command.order);
    // The map holds the battle still again.
    app->runBattleTicks(62000);
    EXPECT_EQ(c.tickCount, 1u);
}

}  // namespace
