// The tactical map panel and its bounds.
#include "presentation/tactical_map_panel.h"

#include <gtest/gtest.h>

#include "screens/palette_colors.h"
#include "tests/presentation/lance_snapshots.h"
#include "tests/support/fnt_writer.h"

namespace {

using lancetest::byId;

TEST(SceneBounds, FromTheAreaOrTheTerrainWidenedOverWhatIsOnIt) {
    qz::battle::BattleSnapshot s = lancetest::orderSnapshot();
    EXPECT_EQ(battleSceneBounds(s), (MapBounds{true, 0.0, 98000.0, 0.0, 53000.0}));
    byId(s, lancetest::kEnemyA).position.x = 120000.0;
    byId(s, lancetest::kEnemyB).position.z = -300.0;
    EXPECT_EQ(battleSceneBounds(s), (MapBounds{true, 0.0, 120000.0, -300.0, 53000.0}));
    byId(s, lancetest::kEnemyA).status = 3;  // escaped walkers are left out
    EXPECT_EQ(battleSceneBounds(s).maxX, 98000.0);
    s.boundary.active = 0;
    EXPECT_EQ(battleSceneBounds(s), (MapBounds{true, 0.0, 86500.0, -300.0, 46500.0}));

    // Without area or terrain the walkers and the objective make the bounds; one spot is widened
    // by 1 on both sides, and a position that is not a number is left out.
    s.terrain.active = false;
    s.objective.active = false;
    s.combatants.resize(1);
    s.combatants[0].position = {500.0, 0.0, 700.0};
    s.combatants.push_back(s.combatants[0]);
    s.combatants[1].position.x = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(battleSceneBounds(s), (MapBounds{true, 499.0, 501.0, 699.0, 701.0}));
    s.combatants.clear();
    EXPECT_FALSE(battleSceneBounds(s).valid);
    s.objective.active = true;
    EXPECT_EQ(battleSceneBounds(s), (MapBounds{true, 69999.0, 70001.0, 9999.0, 10001.0}));
}

TEST(TacticalMap, NorthUpWithLitExits) {
    const PictureSet ega;
    const FntFont font = testsupport::inventedFont(6, 6);
    qz::battle::BattleSnapshot s = lancetest::orderSnapshot();
    s.objective.active = false;
    s.boundary.playerExitMask = 2;  // the maximum-z edge: the panel's bottom
    s.combatants.resize(1);
    s.combatants[0].position = {0.0, 0.0, 53000.0};  // the area's north-west corner: the panel's top-left
    s.combatants.push_back(lancetest::walker(7, "castovane", 1, "opposing:0", 98000.0, 0.0));
    FrameBuffer f;
    const UiRect panel{24, 42, 176, 132};
    drawTacticalMap(f, ega, font, s, panel);
    EXPECT_EQ(f.at(24 + 20, 42), paletteColor(ega, 7));
    EXPECT_EQ(f.at(24 + 20, 42 + 131), paletteColor(ega, 14));
    // The player's white glyph at (sx + 1, sy + 1) = (25, 43); the opponent a 3 x 3 block at the far
    // corner (24 + 173, 42 + 129) in light red.
    EXPECT_EQ(f.at(25, 43), paletteColor(ega, 15));
    EXPECT_EQ(f.at(24 + 173, 42 + 129), paletteColor(ega, 12));
    EXPECT_EQ(f.at(24 + 175, 42 + 131), paletteColor(ega, 12));

    // Out of action: grey, for the player's glyph too.
    s.combatants[0].status = 1;
    drawTacticalMap(f, ega, font, s, panel);
    EXPECT_EQ(f.at(25, 43), paletteColor(ega, 8));

    // No bounds at all: a plain outline and "NO MAP DATA".
    s = qz::battle::BattleSnapshot{};
    FrameBuffer empty;
    drawTacticalMap(empty, ega, font, s, panel);
    EXPECT_EQ(empty.at(24 + 2, 42), paletteColor(ega, 7));
    std::size_t text = 0;
    for (int y = 100; y < 106; ++y)
        for (int x = 32; x < 32 + 160; ++x)
            text += empty.at(x, y) == paletteColor(ega, 7) ? 1 : 0;
    EXPECT_GT(text, 0u);
}

}  // namespace
