// The command map's selection, menu, orders and pointer, on the hand-built lance of
// tests/presentation/lance_snapshots.h.
#include "presentation/command_map.h"

#include <gtest/gtest.h>

#include "battle/snapshot_queries.h"
#include "tests/presentation/lance_snapshots.h"

namespace {

using namespace lancetest;
using qz::battle::BattleSnapshot;
using A = CommandMapAction;

class CommandMapTest : public ::testing::Test {
  protected:
    CommandMapRequest press(A action, bool repeated = false) {
        return commandMapMenuAction(snapshot, state, action, repeated);
    }
    CommandMapRequest pointer(std::uint8_t button, std::int32_t fx, std::int32_t fy) {
        return commandMapPointerAction(snapshot, state, button, fx, fy);
    }
    // The frame pixel of a world position's map cell.
    static std::pair<std::int32_t, std::int32_t> pixelOf(double x, double z) {
        return {62 + static_cast<std::int32_t>(std::lround((x - kCentreX) / 500.0)) + 98,
                7 + static_cast<std::int32_t>(std::lround((z - kCentreZ) / 500.0)) + 53};
    }

    BattleSnapshot snapshot = orderSnapshot();
    CommandMapState state;
};

TEST_F(CommandMapTest, UnitsAreListedByIdAndCycleFromTheLowest) {
    const auto units = commandableUnits(snapshot, false);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->id, kMateB);
    EXPECT_EQ(units[1]->id, kMateA);

    // No unit has id 0: the first action that needs one selects the lowest id, then acts on it.
    EXPECT_EQ(selectedCommandUnit(snapshot, state)->id, kMateB);
    press(A::Right);
    EXPECT_EQ(state.selectedUnitId, kMateA);
    press(A::Right);
    EXPECT_EQ(state.selectedUnitId, kMateB);  // wraps
    press(A::Left);
    EXPECT_EQ(state.selectedUnitId, kMateA);

    // A mate that is destroyed is neither commandable nor selected any more; it keeps its column.
    byId(snapshot, kMateA).status = 2;
    byId(snapshot, kMateA).dying = true;
    EXPECT_EQ(commandableUnits(snapshot, true).size(), 1u);
    EXPECT_EQ(commandableUnits(snapshot, false).size(), 2u);
    EXPECT_EQ(selectedCommandUnit(snapshot, state)->id, kMateB);

    byId(snapshot, kMateB).status = 1;
    EXPECT_EQ(selectedCommandUnit(snapshot, state), nullptr);
    state.stage = kCommandStageLocation;
    EXPECT_EQ(press(A::Confirm), CommandMapRequest{});
    EXPECT_EQ(state.stage, kCommandStageLocation);
    EXPECT_TRUE(press(A::Back) == CommandMapRequest{});  // back needs no unit
    EXPECT_EQ(state.stage, kCommandStageOrderMenu);
}

TEST_F(CommandMapTest, LinesPagesAndTheWayBack) {
    press(A::Down);
    press(A::Down);
    EXPECT_EQ(state.lineCursor, 2);
    press(A::Up, true);  // a repeated key does nothing
    EXPECT_EQ(state.lineCursor, 2);
    press(A::Up);
    press(A::Up);
    press(A::Up);
    EXPECT_EQ(state.lineCursor, 3);  // 0 - 1 wraps to 3

    // Weapons: 7 weapons make two pages, none one.
    byId(snapshot, kMateB).weapons.resize(7);
    press(A::Confirm);
    EXPECT_EQ(state.stage, kCommandStageWeapons);
    press(A::Down);
    EXPECT_EQ(state.page, 1);
    press(A::Down);
    EXPECT_EQ(state.page, 0);
    EXPECT_EQ(commandMapPageCount(byId(snapshot, kMateA), kCommandStageWeapons), 1);
    EXPECT_EQ(commandMapPageCount(byId(snapshot, kMateA), kCommandStageDamage), 4);
    press(A::Confirm);
    EXPECT_EQ(state.stage, kCommandStageLines);

    state.lineCursor = 2;
    press(A::Confirm);
    EXPECT_EQ(state.stage, kCommandStageDamage);
    press(A::Left);
    EXPECT_EQ(state.page, 3);
    press(A::Back);
    EXPECT_EQ(state.stage, kCommandStageLines);

    // Back from the lines leaves for the cockpit; the status page and cockpit keys do so from anywhere.
    CommandMapRequest back = press(A::Back);
    EXPECT_TRUE(back.switchToCockpit);
    state.stage = kCommandStageTarget;
    CommandMapRequest status = press(A::StatusPage);
    EXPECT_TRUE(status.openStatusPage);
    EXPECT_FALSE(status.hasCommand);
    EXPECT_EQ(state.stage, kCommandStageLines);
    state.stage = kCommandStageDamage;
    EXPECT_TRUE(press(A::Cockpit).switchToCockpit);
    EXPECT_EQ(state.stage, kCommandStageLines);
}

TEST_F(CommandMapTest, OrderRowsLeadToTheirStages) {
    press(A::Confirm);  // order line
    EXPECT_EQ(state.stage, kCommandStageOrderMenu);
    EXPECT_EQ(state.orderRow, 0);
    press(A::Up);
    EXPECT_EQ(state.orderRow, 5);

    // MOVE (AVOID): a place, starting from the unit's own position.
    press(A::Confirm);
    EXPECT_EQ(state.stage, kCommandStageLocation);
    EXPECT_EQ(state.order.orderCommand, 5);
    EXPECT_EQ(state.order.orderTargetMode, kTargetLocation);
    EXPECT_EQ(state.order.orderValues, (std::array<double, 4>{52000.0, 0.0, 30000.0, 0.0}));

    // Up moves towards smaller z by 500 and never leaves the battle area.
    press(A::Up);
    EXPECT_EQ(state.order.orderValues[2], 29500.0);
    for (int i = 0; i < 100; ++i)
        press(A::Up);
    EXPECT_EQ(state.order.orderValues[2], 0.0);
    for (int i = 0; i < 100; ++i)
        press(A::Right);
    EXPECT_EQ(state.order.orderValues[0], 98000.0);
    // With the boundary inactive the terrain's bounds hold it.
    snapshot.boundary.active = 0;
    press(A::Down);
    EXPECT_EQ(state.order.orderValues[0], 86500.0);
    EXPECT_EQ(state.order.orderValues[2], 500.0);

    // Back returns to the order menu, since the order came from it.
    press(A::Back);
    EXPECT_EQ(state.stage, kCommandStageOrderMenu);
    state.orderRow = 3;
    press(A::Confirm);
    EXPECT_EQ(state.stage, kCommandStageTarget);
    EXPECT_EQ(state.order.orderCommand, 3);
    EXPECT_EQ((CommandTarget{state.order.orderTargetMode, state.order.orderTargetId}),
              (CommandTarget{kTargetUnit, kEnemyB}));
}

TEST_F(CommandMapTest, TargetsCycleThroughTheListAndBeyondIt) {
    const std::vector<CommandTarget> targets = commandTargetList(snapshot);
    ASSERT_EQ(targets, (std::vector<CommandTarget>{{1, kEnemyB}, {1, kEnemyA}, {2, 0}}));
    state.selectedUnitId = kMateB;
    state.stage = kCommandStageTarget;
    state.order.orderTargetMode = kTargetUnit;
    state.order.orderTargetId = kEnemyA;
    press(A::Right);
    EXPECT_EQ(state.order.orderTargetMode, kTargetBase);
    press(A::Right);
    EXPECT_EQ(state.order.orderTargetId, kEnemyB);

    // A target no longer listed: forward to the first, backward to the last.
    state.order.orderTargetId = 77;
    press(A::Down);
    EXPECT_EQ(state.order.orderTargetId, kEnemyB);
    state.order.orderTargetId = 77;
    press(A::Up);
    EXPECT_EQ(state.order.orderTargetMode, kTargetBase);

    // Out of sensor reach (beyond 20000 of every seeing walker of the player's side) a walker is no
    // target; an empty list leaves the target at none and confirming issues nothing.
    for (std::int32_t id : {kEnemyA, kEnemyB})
        byId(snapshot, id).position = {98000.0, 0.0, 53000.0};
    snapshot.objective.active = false;
    EXPECT_TRUE(commandTargetList(snapshot).empty());
    beginCommandTargetChoice(snapshot, state);
    EXPECT_EQ(state.order.orderTargetMode, kTargetNone);
    EXPECT_FALSE(press(A::Confirm).hasCommand);
    EXPECT_EQ(state.stage, kCommandStageTarget);
}

TEST_F(CommandMapTest, AnAcceptedOrderBecomesTheDriversCommand) {
    state.selectedUnitId = kMateA;
    state.stage = kCommandStageTarget;
    state.order.orderCommand = 3;
    state.order.orderTargetMode = kTargetUnit;
    state.order.orderTargetId = kEnemyA;
    const CommandMapRequest request = press(A::Confirm);
    ASSERT_TRUE(request.hasCommand);
    EXPECT_FALSE(request.switchToCockpit);
    const qz::battle::InputCommand& c = request.command;
    EXPECT_EQ(c.tick, kTick);
    EXPECT_EQ(c.combatantId, kPlayer);
    EXPECT_TRUE(c.hasOrder);
    EXPECT_EQ(c.order.orderSubjectId, kMateA);
    EXPECT_EQ(c.order.orderIssuerId, kPlayer);
    EXPECT_EQ(c.order.orderTick, kTick);
    EXPECT_EQ(c.order.orderCommand, 3);
    EXPECT_EQ(c.order.orderTargetId, kEnemyA);
    EXPECT_EQ(state.stage, kCommandStageLines);
    EXPECT_EQ(state.order, c.order);
    EXPECT_TRUE(snapshot.isValidCommandOrder(c));
}

TEST_F(CommandMapTest, ARefusedOrderChangesNothing) {
    struct Row {
        const char* name;
        void (*spoil)(BattleSnapshot&);
    };
    const Row rows[] = {
        {"old rules", [](BattleSnapshot& s) { s.behaviourMode = 2; }},
        {"battle over", [](BattleSnapshot& s) { s.terminalResult = qz::battle::kResultVictory; }},
        {"no player", [](BattleSnapshot& s) { byId(s, kPlayer).isPlayer = false; }},
        {"extended mission", [](BattleSnapshot& s) { s.missionLaunch.kind = kMissionExtended; }},
    };
    for (const Row& row : rows) {
        snapshot = orderSnapshot();
        state = {};
        row.spoil(snapshot);
        press(A::Confirm);  // order menu, row 0: ACT ON OWN is issued at once
        const CommandMapState before = state;
        EXPECT_FALSE(press(A::Confirm).hasCommand) << row.name;
        EXPECT_EQ(state, before) << row.name;
    }
    snapshot = orderSnapshot();
    state = {};
    EXPECT_FALSE(press(A::Confirm).hasCommand);
    EXPECT_TRUE(press(A::Confirm).hasCommand);  // ACT ON OWN accepted
    EXPECT_EQ(state.stage, kCommandStageLines);
}

TEST_F(CommandMapTest, TheTargetLineStartsFromTheCurrentOrder) {
    qz::battle::CombatantSnapshot& mate = byId(snapshot, kMateB);
    state.lineCursor = 1;
    press(A::Confirm);  // no current order: ACT ON OWN and a target
    EXPECT_EQ(state.stage, kCommandStageTarget);
    EXPECT_EQ(state.order.orderCommand, 0);

    state.stage = kCommandStageLines;
    mate.orders.orderCount = 1;
    mate.orders.order.orderCommand = 4;
    mate.orders.order.orderValues = {61000.0, 0.0, 12000.0, 0.0};
    press(A::Confirm);
    EXPECT_EQ(state.stage, kCommandStageLocation);
    EXPECT_EQ(state.order.orderCommand, 4);
    EXPECT_EQ(state.order.orderValues[0], 61000.0);
    press(A::Back);  // the order did not come from the menu
    EXPECT_EQ(state.stage, kCommandStageLines);

    state.lineCursor = 0;
    press(A::Confirm);
    EXPECT_EQ(state.orderRow, 4);  // the menu opens on the current command
}

TEST_F(CommandMapTest, PointerInTheStatusColumns) {
    // Columns at x 16, 121, 228 (the hit box from x - 2 to x + 79), rows 127 to 186.
    EXPECT_EQ(pointer(1, 123, 160), CommandMapRequest{});  // selects the second column's unit
    EXPECT_EQ(state.selectedUnitId, kMateA);
    EXPECT_EQ(state.stage, kCommandStageLines);

    EXPECT_EQ(pointer(1, 123, 150), CommandMapRequest{});  // above the lines: nothing
    EXPECT_EQ(state.stage, kCommandStageLines);
    pointer(1, 123, 160);  // on the order line (cursor (160 - 155) / 8 = 0): confirmed
    EXPECT_EQ(state.lineCursor, 0);
    EXPECT_EQ(state.stage, kCommandStageOrderMenu);

    pointer(1, 123, 127 + 8 * 2 + 3);  // order row 2: DEFEND, a place
    EXPECT_EQ(state.stage, kCommandStageLocation);
    EXPECT_EQ(state.order.orderCommand, 2);

    // A click on the other unit's column selects it and clears the order.
    pointer(1, 14, 170);
    EXPECT_EQ(state.selectedUnitId, kMateB);
    EXPECT_EQ(state.order, qz::battle::CommandOrder{});
    EXPECT_EQ(state.stage, kCommandStageLines);
    // Between the columns (x 96..118) nothing is hit.
    EXPECT_EQ(pointer(1, 100, 170), CommandMapRequest{});
    EXPECT_EQ(state.selectedUnitId, kMateB);

    // On the damage page the top rows go back and the others turn the page.
    state.stage = kCommandStageDamage;
    pointer(1, 20, 150);
    EXPECT_EQ(state.page, 1);
    pointer(1, 20, 130);
    EXPECT_EQ(state.stage, kCommandStageLines);

    // A disabled unit's column takes no click.
    byId(snapshot, kMateA).status = 1;
    EXPECT_EQ(pointer(1, 123, 160), CommandMapRequest{});
    EXPECT_EQ(state.selectedUnitId, kMateB);
}

TEST_F(CommandMapTest, PointerOnTheMap) {
    // A right click anywhere is back; from the lines it returns to the cockpit.
    EXPECT_TRUE(pointer(2, 5, 5).switchToCockpit);

    // In stage 0 a left click near a unit's cell selects it: 3 right and 2 below is 13, selected; 4
    // right and 1 below is 17, not.
    const auto [ax, ay] = pixelOf(45000.0, 20000.0);
    pointer(1, ax + 4, ay + 1);
    EXPECT_EQ(state.selectedUnitId, kMateB);
    pointer(1, ax + 3, ay + 2);
    EXPECT_EQ(state.selectedUnitId, kMateA);

    // In stage 3 the pointer picks the nearest target under 17 as it moves; a click issues the order.
    state.stage = kCommandStageTarget;
    state.order.orderCommand = 3;
    const auto [ex, ey] = pixelOf(60000.0, 30000.0);
    EXPECT_FALSE(pointer(0, ex + 4, ey + 1).hasCommand);
    EXPECT_EQ(state.order.orderTargetMode, kTargetNone);  // too far: the target stays
    EXPECT_FALSE(pointer(0, ex + 3, ey + 2).hasCommand);
    EXPECT_EQ(state.order.orderTargetId, kEnemyA);
    const CommandMapRequest attack = pointer(1, ex + 1, ey);
    ASSERT_TRUE(attack.hasCommand);
    EXPECT_EQ(attack.command.order.orderTargetId, kEnemyA);
    EXPECT_EQ(state.stage, kCommandStageLines);

    // In stage 2 the destination follows the pointer: pixel (fx, fy) is (49000 + (fx - 160) x 500,
    // 26500 + (fy - 60) x 500), held inside the battle area; a click confirms.
    state.stage = kCommandStageLocation;
    state.order = {};
    state.order.orderCommand = 4;
    state.order.orderTargetMode = kTargetLocation;
    EXPECT_FALSE(pointer(0, 170, 50).hasCommand);
    EXPECT_EQ(state.order.orderValues, (std::array<double, 4>{54000.0, 0.0, 21500.0, 0.0}));
    pointer(0, 62, 7);
    EXPECT_EQ(state.order.orderValues, (std::array<double, 4>{}));
    snapshot.boundary.active = 0;  // the terrain's bounds hold it; the map keeps its centre
    pointer(0, 258, 113);
    EXPECT_EQ(state.order.orderValues, (std::array<double, 4>{86500.0, 0.0, 46500.0, 0.0}));
    snapshot.boundary.active = 1;
    const CommandMapRequest move = pointer(1, 200, 100);
    ASSERT_TRUE(move.hasCommand);
    EXPECT_EQ(move.command.order.orderValues[0], 69000.0);
    EXPECT_EQ(move.command.order.orderValues[2], 46500.0);

    // Outside the map and the panel nothing happens.
    EXPECT_EQ(pointer(1, 300, 120), CommandMapRequest{});
}

TEST_F(CommandMapTest, PointerDistance) {
    EXPECT_EQ(commandMapPointerDistance(snapshot, {kCentreX, 0.0, kCentreZ, 0.0}, 163, 62), 13);
    EXPECT_EQ(commandMapPointerDistance(snapshot, {kCentreX + 500.0 * 99, 0.0, kCentreZ, 0.0}, 160, 60), 17);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(commandMapPointerDistance(snapshot, {nan, 0.0, kCentreZ, 0.0}, 160, 60), 17);
    EXPECT_FALSE(commandMapCell(snapshot, std::numeric_limits<double>::infinity(), 0.0).onMap);
}

}  // namespace
