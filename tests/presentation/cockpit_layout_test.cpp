/*
 * Pins the fixed pixel geometry of the cockpit for kinds 0 (light), 1 (medium) and 2 (heavy)
 * against literal tables. Most tests pass a kind number to a lookup function and compare whole
 * rows, so a value shifted by one pixel fails. Where a kind above 2 is tried, the light values are
 * expected back. The gauge test goes further: gaugeWalker builds a combatant, and barGaugeGeometry
 * turns its speed, heat and fuel into bar steps and positions.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "presentation/cockpit_layout.h"
#include "tests/presentation/scene_snapshots.h"

namespace {

// The rows below are copied from the cockpit tables' description, not from the code.

TEST(CockpitLayout, ThreeLayoutsRowByRow) {
    struct Row {
        std::uint8_t kind;
        const char* name;
        std::array<UiRect, 5> rects;  // view, left, centre, right, strip
    };
    const Row rows[] = {
        {0,
         "light",
         {{{11, 11, 297, 92}, {8, 112, 94, 66}, {115, 116, 90, 68}, {213, 116, 95, 66}, {64, 103, 192, 12}}}},
        {1,
         "medium",
         {{{9, 0, 301, 103},
           {3, 110, 104, 70},
           {113, 116, 94, 66},
           {214, 110, 104, 70},
           {64, 103, 192, 12}}}},
        {2,
         "heavy",
         {{{0, 0, 320, 103},
           {4, 113, 106, 75},
           {120, 117, 72, 67},
           {206, 112, 111, 76},
           {96, 103, 128, 12}}}},
    };
    ASSERT_EQ(cockpitLayouts().size(), 3u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CockpitLayout& l = cockpitLayout(row.kind);
        EXPECT_EQ(l.kind, row.kind);
        EXPECT_STREQ(l.name, row.name);
        // The outer parentheses keep the commas of the array expression from being read as
        // separate macro arguments.
        EXPECT_EQ((std::array<UiRect, 5>{l.view, l.leftPanel, l.centrePanel, l.rightPanel, l.strip}),
                  row.rects);
        // The kind doubles as the index into cockpitLayouts(), and the lookup must return that
        // very entry, so the table cannot be reordered on its own.
        EXPECT_EQ(&cockpitLayouts()[row.kind], &l);
    }
    EXPECT_STREQ(cockpitLayout(7).name, "light");
    EXPECT_STREQ(cockpitLayout(255).name, "light");
}

TEST(CockpitLayout, WeaponListsRowByRowAndTheirRows) {
    using Fields = std::array<std::int64_t, 12>;
    const Fields rows[] = {
        {0, 19, 125, 6, 5, 29, 81, 86, 8, 5, 0, 5},
        {0, 19, 125, 6, 5, 29, 81, 86, 8, 5, 0, 5},
        {1, 233, 112, 6, 5, 243, 295, 300, 8, 5, 3, 10},
    };
    for (std::uint8_t kind = 0; kind < 3; ++kind) {
        const WeaponListLayout& w = weaponListLayout(kind);
        EXPECT_EQ((Fields{w.columnKind, w.lampX, w.firstRowY, w.glyphAdvance, w.glyphWidth, w.nameX,
                          w.ammunitionRightEdge, w.letterX, static_cast<std::int64_t>(w.rowHeight),
                          static_cast<std::int64_t>(w.splitRow), static_cast<std::int64_t>(w.gapAfterSplit),
                          static_cast<std::int64_t>(w.rowCount)}),
                  rows[kind])
            << int(kind);
    }
    // Kinds 0 and 1 hold equal fields, so comparing fields could not show which of them an unknown
    // kind falls back to; comparing addresses does.
    EXPECT_EQ(&weaponListLayout(7), &weaponListLayout(0));
    EXPECT_EQ(sizeof(WeaponListLayout), 64u);

    // The loop runs to the layout's own rowCount, so a wrong count shows up as a list of the wrong
    // length.
    const auto rowsOf = [](std::uint8_t kind) {
        std::vector<std::int32_t> ys;
        for (std::uint64_t row = 0; row < weaponListLayout(kind).rowCount; ++row)
            ys.push_back(weaponListLayout(kind).rowY(row));
        return ys;
    };
    EXPECT_EQ(rowsOf(0), (std::vector<std::int32_t>{125, 133, 141, 149, 157}));
    EXPECT_EQ(rowsOf(1), (std::vector<std::int32_t>{125, 133, 141, 149, 157}));
    // The gap of 3 is added from row 5 on: row 4 is 112 + 4 x 8 = 144, row 5 is 112 + 5 x 8 + 3 =
    // 155. Kinds 0 and 1 have 5 rows and a gap of 0, so they never reach the split.
    EXPECT_EQ(rowsOf(2), (std::vector<std::int32_t>{112, 120, 128, 136, 144, 155, 163, 171, 179, 187}));
}

TEST(CockpitLayout, MapRectangles) {
    EXPECT_EQ(missionStatusViewportRect(), (UiRect{5, 15, 197, 107}));
    // Both sides are odd, which leaves a middle pixel: 62 + 98 = 160 across and 7 + 53 = 60 down.
    EXPECT_EQ(commandMapViewportRect(), (UiRect{62, 7, 197, 107}));
}

TEST(CockpitLayout, SpritePlacements) {
    using P = std::vector<CockpitSpritePlacement>;
    EXPECT_EQ(cockpitSpritePlacements(2), (P{{9, 0, 0}, {10, 288, 0}, {11, 105, 100}}));
    // Vector equality includes the order, so the sequence is part of the expectation: here 7 comes
    // before 6.
    EXPECT_EQ(cockpitSpritePlacements(1),
              (P{{5, 8, 0}, {7, 296, 0}, {6, 8, 89}, {8, 296, 89}, {11, 104, 100}}));
    const P light{{0, 8, 11}, {1, 288, 11}, {2, 8, 73}, {3, 272, 73}, {4, 122, 11}, {11, 104, 100}};
    EXPECT_EQ(cockpitSpritePlacements(0), light);
    EXPECT_EQ(cockpitSpritePlacements(9), light);
}

TEST(CockpitLayout, Crosshairs) {
    // centre x, row y, left x, right x, bottom y, heavy.
    EXPECT_EQ(crosshairLayout(0, 0), (CrosshairLayout{159, 62, 60, 222, 96, false}));
    EXPECT_EQ(crosshairLayout(1, 0), (CrosshairLayout{159, 51, 59, 223, 96, false}));
    EXPECT_EQ(crosshairLayout(2, 0), (CrosshairLayout{160, 51, 53, 221, 96, true}));
    // Each unit of the second argument lifts the row by 3 pixels: 51 - 3 x 4 = 39, and below 62 -
    // 3 x -2 = 68.
    EXPECT_EQ(crosshairLayout(2, 4).rowY, 39);
    EXPECT_EQ(crosshairLayout(0, -2).rowY, 68);
    EXPECT_EQ(crosshairLayout(5, 0), crosshairLayout(0, 0));
    // 62 - 3 x 2000000000 does not fit in 32 bits; the lowest value is expected, not a wrapped
    // one.
    EXPECT_EQ(crosshairLayout(0, 2000000000).rowY, INT32_MIN);
}

TEST(CockpitLayout, DamageDiagramOrigins) {
    // The heavy diagram lies inside the left panel, the other two inside the right panel, all at
    // the same size of 53 by 49.
    EXPECT_EQ(damageDiagramOrigin(2), (DamageDiagramRect{24, 132, 53, 49, 0}));
    EXPECT_EQ(damageDiagramOrigin(0), (DamageDiagramRect{241, 123, 53, 49, 0}));
    EXPECT_EQ(damageDiagramOrigin(1), (DamageDiagramRect{241, 123, 53, 49, 0}));
}

// Fuel is half of capacity (0.75 / 1.5) and the reserve 0.65 of it (0.975 / 1.5), so expected
// gauge values come out as whole pixels.
qz::battle::CombatantSnapshot gaugeWalker(double speed, std::int32_t heat) {
    qz::battle::CombatantSnapshot c = scenetest::combatant(1, "kestrin", 0, "player:0");
    c.speed = speed;
    c.maxForwardSpeed = 100.0;
    c.heat.heat = heat;
    c.jumpFuel = 0.75;
    c.maxJumpFuel = 1.5;
    c.jumpFuelReserve = 0.975;
    return c;
}

TEST(CockpitLayout, BarGauges) {
    const BarGaugeGeometry light = barGaugeGeometry(gaugeWalker(50.0, 900), 0);
    EXPECT_EQ(light.speedBarX, 238);
    EXPECT_EQ(light.speedBarY, 177);
    // Half of the top speed of 100 gives half of 16 steps.
    EXPECT_EQ(light.forwardSteps, 8);
    EXPECT_EQ(light.reverseSteps, 0);
    EXPECT_EQ(light.heatBarX, 198);
    EXPECT_EQ(light.heatBarY, 183);
    EXPECT_EQ(light.heatSteps, 11);
    EXPECT_TRUE(light.jumpGaugeShown);
    EXPECT_EQ(light.jumpBar, (UiRect{299, 132, 7, 40}));
    EXPECT_EQ(light.jumpWarning, (UiRect{301, 124, 3, 3}));
    EXPECT_EQ(light.fuelLevel, 20);
    // The marker is measured up from the bottom of the 40 pixel bar: 0.65 x 40 = 26, so 132 + 40 -
    // 26 = 146.
    EXPECT_EQ(light.fuelMarkerRow, 132 - 26 + 40);

    // Medium takes the light row's right panel too.
    EXPECT_EQ(barGaugeGeometry(gaugeWalker(50.0, 900), 1).jumpBar, (UiRect{299, 132, 7, 40}));
    const BarGaugeGeometry heavy = barGaugeGeometry(gaugeWalker(-50.0, 5000), 2);
    EXPECT_EQ(heavy.speedBarX, 21);
    EXPECT_EQ(heavy.speedBarY, 186);
    EXPECT_EQ(heavy.forwardSteps, 0);
    EXPECT_EQ(heavy.reverseSteps, 8);
    EXPECT_EQ(heavy.heatSteps, 30);
    // The fuel is the same as in the light case, so the kind decides whether the gauge shows; its
    // rectangle is filled in either way.
    EXPECT_FALSE(heavy.jumpGaugeShown);
    EXPECT_EQ(heavy.jumpBar, (UiRect{308, 128, 7, 40}));

    struct Row {
        double speed;
        std::int32_t forward;
        std::int32_t reverse;
    };
    // A fraction of exactly 1 gives 16 steps: the caps of 21 and 9 are never reached forward.
    const Row speeds[] = {{100.0, 16, 0},  {400.0, 16, 0},   {-100.0, 0, 9},
                          {0.00005, 0, 0}, {-0.00005, 0, 0}, {std::nan(""), 0, 0}};
    // A speed of 400 counts as a fraction of 1. Full reverse would be 16 steps but stops at 9, and
    // NaN gives no steps in either direction.
    for (const Row& row : speeds) {
        const BarGaugeGeometry g = barGaugeGeometry(gaugeWalker(row.speed, 0), 0);
        EXPECT_EQ(g.forwardSteps, row.forward) << row.speed;
        EXPECT_EQ(g.reverseSteps, row.reverse) << row.speed;
    }
    EXPECT_EQ(barGaugeGeometry(gaugeWalker(0.0, -90), 0).heatSteps, 0);

    qz::battle::CombatantSnapshot odd = gaugeWalker(0.0, 0);
    odd.jumpFuel = std::nan("");
    odd.maxJumpFuel = 0.0;  // a capacity of 0.001 instead
    odd.jumpFuelReserve = 5.0;
    const BarGaugeGeometry g = barGaugeGeometry(odd, 0);
    // NaN fuel reads as empty. The reserve of 5.0 over 0.001 is held to a full bar, so the marker
    // sits at the top: 132 + 40 - 40 = 132.
    EXPECT_EQ(g.fuelLevel, 0);
    EXPECT_EQ(g.fuelMarkerRow, 132);
}

}  // namespace
