// The command map's order line for the GL map: which line the view holds in each stage, and its
// raster.
#include "presentation/command_map_view.h"

#include <gtest/gtest.h>

#include "presentation/command_map.h"
#include "presentation/hud_colors.h"
#include "tests/presentation/lance_snapshots.h"

namespace {

using namespace lancetest;

std::size_t countColour(const std::vector<std::uint32_t>& raster, std::uint32_t colour) {
    return static_cast<std::size_t>(std::count(raster.begin(), raster.end(), colour));
}

TEST(CommandMapView, LineByStage) {
    qz::battle::BattleSnapshot s = orderSnapshot();
    CommandMapState state;
    state.selectedUnitId = kMateB;

    // Nothing to show: the line colour stays bright green, without a line.
    CommandMapView view = commandMapView(s, state);
    EXPECT_EQ(view.hasLine, 0);
    EXPECT_EQ(view.lineColour, kArgbBrightGreen);
    EXPECT_EQ(view.from, (std::array<double, 4>{52000.0, 0.0, 30000.0, 0.0}));

    state.stage = kCommandStageLocation;
    state.order.orderValues = {60000.0, 0.0, 31000.0, 0.0};
    view = commandMapView(s, state);
    EXPECT_EQ(view.hasLine, 1);
    EXPECT_EQ(view.markTarget, 1);
    EXPECT_EQ(view.to, state.order.orderValues);

    state.stage = kCommandStageTarget;
    state.order.orderTargetMode = kTargetBase;
    EXPECT_EQ(commandMapView(s, state).to, (std::array<double, 4>{70000.0, 0.0, 10000.0, 0.0}));
    state.order.orderTargetMode = kTargetNone;
    EXPECT_EQ(commandMapView(s, state).hasLine, 0);

    // In the other stages the unit's own target, else its waypoint.
    state.stage = kCommandStageLines;
    byId(s, kMateB).replacementAi.pathActive = true;
    byId(s, kMateB).replacementAi.waypoint = {1000.0, 0.0, 2000.0, 0.0};
    view = commandMapView(s, state);
    EXPECT_EQ(view.markTarget, 0);
    EXPECT_EQ(view.to, (std::array<double, 4>{1000.0, 0.0, 2000.0, 0.0}));
    byId(s, kMateB).aiTargetKind = kTargetUnit;
    byId(s, kMateB).aiTargetId = kEnemyA;
    EXPECT_EQ(commandMapView(s, state).to[0], 60000.0);
    byId(s, kMateB).aiTargetId = 99;  // a target that is gone draws no line, not the waypoint
    EXPECT_EQ(commandMapView(s, state).hasLine, 0);

    // Without a commandable unit the view is yellow and empty.
    for (qz::battle::CombatantSnapshot& c : s.combatants)
        if (!c.isPlayer)
            c.status = 3;
    view = commandMapView(s, state);
    EXPECT_EQ(view.lineColour, kArgbYellow);
    EXPECT_EQ(view.hasLine, 0);
}

TEST(CommandMapView, Raster) {
    EXPECT_TRUE(rasterCommandMapOrderLine({}, 0.0, 0.0, 0, 10).empty());
    EXPECT_EQ(rasterCommandMapOrderLine({}, 0.0, 0.0, 4, 3), std::vector<std::uint32_t>(12, 0u));

    // From the centre cell (5, 5) of an 11 x 11 raster three cells right and two down: a Bresenham
    // line of four cells and the 7 x 7 target outline round (8, 7), cut by the raster's edges.
    CommandMapView view;
    view.hasLine = 1;
    view.markTarget = 1;
    view.lineColour = kArgbBrightGreen;
    view.from = {1000.0, 0.0, 2000.0, 0.0};
    view.to = {2500.0, 0.0, 3000.0, 0.0};
    const std::vector<std::uint32_t> r = rasterCommandMapOrderLine(view, 1000.0, 2000.0, 11, 11);
    const auto at = [&](int x, int y) { return r[static_cast<std::size_t>(y * 11 + x)]; };
    EXPECT_EQ(at(6, 6), kArgbBrightGreen);
    EXPECT_EQ(at(7, 6), kArgbBrightGreen);
    EXPECT_EQ(at(8, 7), kArgbBrightGreen);
    EXPECT_EQ(at(5, 5), kArgbYellow);  // the line's first cell lies on the mark's left edge
    EXPECT_EQ(countColour(r, kArgbBrightGreen), 3u);
    EXPECT_EQ(countColour(r, kArgbYellow), 6u + 6u + 5u);
    EXPECT_EQ(at(5, 4), kArgbYellow);
    EXPECT_EQ(at(10, 10), kArgbYellow);
    EXPECT_EQ(at(5, 10), kArgbYellow);

    // A position that is not finite lies far away: the line runs off the raster and ends.
    view.to[0] = std::numeric_limits<double>::infinity();
    view.markTarget = 0;
    const std::vector<std::uint32_t> far = rasterCommandMapOrderLine(view, 1000.0, 2000.0, 11, 11);
    EXPECT_EQ(countColour(far, kArgbBrightGreen), 6u);
}

}  // namespace
