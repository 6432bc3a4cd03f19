// The cockpit's software instruments at their edge values, on hand-built snapshots; colours and
// positions are the ones the cockpit tables give.
#include "presentation/cockpit_instruments.h"

#include <gtest/gtest.h>

#include "presentation/cockpit_layout.h"
#include "presentation/hud_colors.h"
#include "screens/palette_colors.h"
#include "tests/presentation/lance_snapshots.h"
#include "tests/support/fnt_writer.h"

namespace {

using lancetest::byId;
using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

constexpr std::uint32_t kUntouched = 0x01020304u;

class Instruments : public ::testing::Test {
  protected:
    Instruments() { frame.pixels.assign(FrameBuffer::pixelCount, kUntouched); }

    CombatantSnapshot& player() { return byId(snapshot, lancetest::kPlayer); }
    std::uint32_t at(int x, int y) const { return frame.at(x, y); }
    std::size_t count(std::uint32_t colour, int x0 = 0, int y0 = 0, int x1 = 320, int y1 = 200) const {
        std::size_t n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += frame.at(x, y) == colour ? 1 : 0;
        return n;
    }

    FrameBuffer frame;
    PictureSet ega;
    FntFont small = testsupport::inventedFont(6, 6);
    FntFont cockpitFont = testsupport::inventedFont(6, 6);
    CockpitCanvas canvas{frame, ega, small};
    BattleSnapshot snapshot = lancetest::orderSnapshot();
};

TEST_F(Instruments, SpeedBarAtZeroAndAtTheMaximum) {
    // Light cockpit: the bar starts at (238, 177); 29 grey columns every 2 pixels, the zero mark at +18.
    player().speed = 0.0;
    drawCockpitBarGauges(canvas, snapshot, kCockpitLight);
    EXPECT_EQ(count(kArgbGrey, 0, 177, 320, 178), 28u);  // one of the 29 is the zero mark's
    EXPECT_EQ(at(256, 177), kArgbWhite);
    EXPECT_EQ(count(kArgbYellow, 256, 178, 257, 184), 6u);
    EXPECT_EQ(count(kArgbBrightGreen), 0u);
    EXPECT_EQ(count(kArgbLightRed, 0, 177, 320, 178), 0u);

    // At the maximum: 16 forward steps from x + 20 to x + 50, never more.
    player().speed = player().maxForwardSpeed;
    drawCockpitBarGauges(canvas, snapshot, kCockpitLight);
    EXPECT_EQ(count(kArgbBrightGreen, 0, 177, 320, 178), 16u);
    EXPECT_EQ(at(238 + 50, 177), kArgbBrightGreen);
    EXPECT_EQ(at(238 + 52, 177), kArgbGrey);
    EXPECT_EQ(count(kArgbGreen, 288, 178, 289, 184), 6u);

    // Backwards in the heavy cockpit: reverse steps run left from x + 16 at (21, 186).
    frame.pixels.assign(FrameBuffer::pixelCount, kUntouched);
    player().speed = -player().maxForwardSpeed;
    drawCockpitBarGauges(canvas, snapshot, kCockpitHeavy);
    EXPECT_EQ(count(kArgbLightRed, 0, 186, 320, 187), 9u);
    EXPECT_EQ(at(21 + 16, 186), kArgbLightRed);
    EXPECT_EQ(at(21 + 16 - 16, 186), kArgbLightRed);
    EXPECT_EQ(at(21 + 18, 186), kArgbWhite);
}

TEST_F(Instruments, HeatBarAtAndOverTheLimit) {
    struct Row {
        std::int32_t heat;
        std::int64_t steps;
    };
    for (const Row row : {Row{0, 0}, Row{79, 0}, Row{1600, 20}, Row{2400, 30}, Row{9000, 30}, Row{-50, 0}}) {
        frame.pixels.assign(FrameBuffer::pixelCount, kUntouched);
        player().heat.heat = row.heat;
        drawCockpitBarGauges(canvas, snapshot, kCockpitMedium);
        // Each step a row of 11 pixels from (198, 183) upwards, 2 apart, light red at +3, +9, +10.
        EXPECT_EQ(count(kArgbRed, 198, 0, 209, 200), static_cast<std::size_t>(8 * row.steps)) << row.heat;
        EXPECT_EQ(count(kArgbLightRed, 198, 0, 209, 200), static_cast<std::size_t>(3 * row.steps))
            << row.heat;
        if (row.steps > 0) {
            EXPECT_EQ(at(201, 183 - 2 * (row.steps - 1)), kArgbLightRed);
            EXPECT_EQ(at(198, 183 - 2 * (row.steps - 1)), kArgbRed);
            EXPECT_EQ(at(198, 183 - 2 * row.steps), kUntouched);
        }
    }
}

TEST_F(Instruments, JumpGauge) {
    player().hasJumpJets = true;
    player().jumpFuel = 0.75;
    player().maxJumpFuel = 1.5;
    player().jumpFuelReserve = 0.375;
    player().jumpReady = false;
    drawCockpitBarGauges(canvas, snapshot, kCockpitLight);
    const BarGaugeGeometry g = barGaugeGeometry(player(), kCockpitLight);
    ASSERT_EQ(g.fuelLevel, 20);
    // 20 rows of fuel, of which the marker row (40 - 10 from the top) is drawn over.
    EXPECT_EQ(count(kArgbLightBlue, g.jumpBar.x, g.jumpBar.y, g.jumpBar.x + 6, g.jumpBar.y + 40), 6u * 19u);
    EXPECT_EQ(at(g.jumpBar.x + 6, g.jumpBar.y + 39), kArgbCyan);
    EXPECT_EQ(at(g.jumpBar.x - 1, g.fuelMarkerRow), kArgbRed);
    EXPECT_EQ(at(g.jumpBar.x + 7, g.fuelMarkerRow), kArgbLightRed);
    // Not ready: three light red and six red pixels.
    EXPECT_EQ(
        count(kArgbLightRed, g.jumpWarning.x, g.jumpWarning.y, g.jumpWarning.x + 3, g.jumpWarning.y + 3), 3u);
    EXPECT_EQ(count(kArgbRed, g.jumpWarning.x, g.jumpWarning.y, g.jumpWarning.x + 3, g.jumpWarning.y + 3),
              6u);
    EXPECT_EQ(at(g.jumpWarning.x + 2, g.jumpWarning.y + 1), kArgbLightRed);

    // The heavy cockpit and walkers without jets show no gauge; nothing at all without a player.
    for (const std::uint8_t kind : {kCockpitHeavy, kCockpitLight}) {
        frame.pixels.assign(FrameBuffer::pixelCount, kUntouched);
        player().hasJumpJets = kind == kCockpitHeavy;
        drawCockpitBarGauges(canvas, snapshot, kind);
        EXPECT_EQ(count(kArgbLightBlue), 0u);
    }
    frame.pixels.assign(FrameBuffer::pixelCount, kUntouched);
    player().isPlayer = false;
    drawCockpitBarGauges(canvas, snapshot, kCockpitLight);
    EXPECT_EQ(count(kUntouched), FrameBuffer::pixelCount);
}

TEST_F(Instruments, StatusLampsInEveryDamageState) {
    CockpitDynamicLayers layers;
    layers.font = cockpitFont;
    RgbaPicture lamp{0, 8, 7, std::vector<std::uint8_t>(8 * 7 * 4, 0)};
    const std::size_t centre = (8 * 3 + 4) * 4;
    lamp.pixels[centre] = 0x12;
    lamp.pixels[centre + 1] = 0x34;
    lamp.pixels[centre + 2] = 0x56;
    layers.cockpit = {RgbaPicture{1, 2, 2, std::vector<std::uint8_t>(16, 0xFF)}, lamp};
    const std::uint32_t functional = 0xFF123456u;

    // S sensors, G gyros, E engine, L life support at x 136, 146, 156, 166 from row 107.
    DetailedMechState& d = player().damageState;
    d.criticals[2].level = 1;           // sensors: light damage
    d.criticals[1].level = 2;           // gyros: heavy
    d.criticals[0].functional = false;  // engine: gone
    d.criticals[3].hits = 0;            // life support intact
    drawCockpitStatusPanel(canvas, snapshot, layers);
    EXPECT_EQ(at(143, 107 + 6), kArgbYellow);
    EXPECT_EQ(at(153, 113), kArgbLightRed);
    EXPECT_EQ(at(163, 113), kArgbBlack);
    EXPECT_EQ(at(173, 113), functional);
    EXPECT_EQ(at(174, 113), kUntouched);
    EXPECT_GT(count(kArgbBlack, 136, 108, 144, 114), 0u);  // the letter S in black

    // Hits on an intact system light it yellow too; no damage state shows every lamp functional.
    d.criticals[3].hits = 1;
    drawCockpitStatusPanel(canvas, snapshot, layers);
    EXPECT_EQ(at(173, 113), kArgbYellow);
    d.valid = false;
    drawCockpitStatusPanel(canvas, snapshot, layers);
    EXPECT_EQ(at(143, 113), functional);

    // Without the lamp picture nothing is drawn.
    frame.pixels.assign(FrameBuffer::pixelCount, kUntouched);
    layers.cockpit.pop_back();
    drawCockpitStatusPanel(canvas, snapshot, layers);
    EXPECT_EQ(count(kUntouched), FrameBuffer::pixelCount);
}

TEST_F(Instruments, WeaponList) {
    qz::battle::CombatantWeapon w;
    w.label = "LONGNAMEGUN";
    w.rangeClass = 'L';
    w.usesAmmunition = true;
    w.ammunitionAvailable = true;
    w.ammunitionCount = 125;
    w.selected = true;
    player().weapons = {w, w, w, w};

    // The heavy list has ten lamp rows whatever the walker carries; rows 5 to 9 sit 3 pixels lower.
    drawCockpitWeaponList(canvas, snapshot, kCockpitHeavy, cockpitFont);
    const WeaponListLayout& heavy = weaponListLayout(kCockpitHeavy);
    for (std::uint64_t r = 0; r < 10; ++r)
        EXPECT_EQ(at(heavy.lampX - 1, heavy.rowY(r) - 1), kArgbDarkGrey) << r;
    EXPECT_EQ(heavy.rowY(5), heavy.rowY(4) + 8 + 3);
    EXPECT_EQ(at(heavy.lampX, heavy.rowY(0)), kArgbBrightGreen);  // selected
    EXPECT_EQ(at(heavy.lampX, heavy.rowY(4)), kArgbLightBlue);    // no weapon

    // Light: 125 rounds start at 81 - 17 = 64; the name stops where a glyph would pass 80.
    frame.pixels.assign(FrameBuffer::pixelCount, kUntouched);
    player().weapons.resize(1);
    drawCockpitWeaponList(canvas, snapshot, kCockpitLight, cockpitFont);
    const std::int32_t y = weaponListLayout(kCockpitLight).rowY(0);
    EXPECT_GT(count(kArgbBrightGreen, 64, y, 65 + 5, y + 6), 0u);
    EXPECT_EQ(count(kArgbBrightGreen, 58, y, 64, y + 6), 0u);
    EXPECT_GT(count(kArgbWhite, 29, y, 35, y + 6), 0u);  // the name in white
    EXPECT_EQ(count(kArgbWhite, 83, y, 86, y + 6), 0u);  // nothing of the name beyond x + 5 <= 80
    EXPECT_GT(count(kArgbBlack, 86, y, 92, y + 6), 0u);  // the range letter: no target, black

    // A negative count shows 0; no feed, no count.
    frame.pixels.assign(FrameBuffer::pixelCount, kUntouched);
    player().weapons[0].ammunitionCount = -4;
    drawCockpitWeaponList(canvas, snapshot, kCockpitLight, cockpitFont);
    EXPECT_EQ(count(kArgbBrightGreen, 60, y, 76, y + 6), 0u);
    EXPECT_GT(count(kArgbBrightGreen, 76, y, 81, y + 6), 0u);
}

TEST_F(Instruments, TopDownRadar) {
    // Scope (120, 117, 72, 67) centred on (156, 150), 500 units a pixel, x right and z down.
    byId(snapshot, lancetest::kEnemyA).position = {lancetest::kCentreX + 1000.0, 0.0, lancetest::kCentreZ};
    byId(snapshot, lancetest::kEnemyB).position = {lancetest::kCentreX, 0.0, lancetest::kCentreZ + 1500.0};
    byId(snapshot, lancetest::kEnemyB).status = 1;
    byId(snapshot, lancetest::kMateA).position = {lancetest::kCentreX - 500.0, 0.0, lancetest::kCentreZ};
    snapshot.objective.position = {lancetest::kCentreX, 0.0, lancetest::kCentreZ - 1000.0, 0.0};
    drawTopDownRadar(canvas, snapshot, nullptr, nullptr, std::nullopt);
    EXPECT_EQ(at(158, 150), 0xFFDB0000u);  // 1000 east: two pixels right
    EXPECT_EQ(at(156, 153), 0xFF6B0000u);  // north (greater z) shows below the centre; disabled
    EXPECT_EQ(at(155, 150), kArgbWhite);
    EXPECT_EQ(at(156, 148), 0xFF00DBDBu);
    EXPECT_EQ(at(156, 150), kArgbBlack);
    EXPECT_EQ(at(120, 117), 0xFF009400u);

    // The battle area's edges, dashed in the cockpit palette's colours 15 and 11 (4 on desert).
    snapshot.boundary.boundsProven = 1;
    snapshot.boundary.minX = lancetest::kCentreX - 5000.0;
    snapshot.boundary.maxX = lancetest::kCentreX + 5000.0;
    snapshot.boundary.minZ = lancetest::kCentreZ - 5000.0;
    snapshot.boundary.maxZ = lancetest::kCentreZ + 5000.0;
    snapshot.boundary.maskSemanticsProven = 1;
    snapshot.boundary.playerExitMask = 1;
    snapshot.placement.valid = 1;
    snapshot.placement.playerMode = 1;
    snapshot.tick = 4;
    CockpitPaletteArgb palette;
    palette.ok = true;
    for (std::size_t i = 0; i < 16; ++i)
        palette.colors[i] = 0xFF000000u + static_cast<std::uint32_t>(i);
    drawTopDownRadar(canvas, snapshot, nullptr, &palette, 0);
    EXPECT_EQ(at(150, 140), 4u + 0xFF000000u);  // the top edge is the player's exit: highlight
    EXPECT_EQ(at(150, 160), 15u + 0xFF000000u);

    // Blind sensors leave only the green fill.
    frame.pixels.assign(FrameBuffer::pixelCount, kUntouched);
    player().criticalEffects.valid = true;
    player().criticalEffects.sensorsWorkingA = false;
    drawTopDownRadar(canvas, snapshot, nullptr, &palette, 0);
    EXPECT_EQ(count(0xFF009400u), 72u * 67u);
}

TEST_F(Instruments, RangeRadar) {
    snapshot.radar.range = 500;
    player().heading = 0.0;  // facing +z
    CombatantSnapshot& e = byId(snapshot, lancetest::kEnemyA);
    e.position = {lancetest::kCentreX, 0.0, lancetest::kCentreZ + 2600.0};
    byId(snapshot, lancetest::kEnemyB).status = 3;
    byId(snapshot, lancetest::kMateA).status = 3;
    byId(snapshot, lancetest::kMateB).status = 3;
    drawRangeRadar(canvas, snapshot, cockpitFont);
    EXPECT_EQ(count(kArgbLightRed), 0u);  // beyond 5 x 500
    EXPECT_EQ(at(120, 117), kArgbGreen);  // the cone's left line starts in the corner
    EXPECT_EQ(at(155, 152), kArgbGreen);
    EXPECT_EQ(at(157, 152), kArgbGreen);
    const std::size_t label = count(kArgbGreen, 120, 176, 192, 182);
    EXPECT_GT(label, 0u);

    e.position.z = lancetest::kCentreZ + 2500.0;
    drawRangeRadar(canvas, snapshot, cockpitFont);
    EXPECT_EQ(at(156, 117), kArgbLightRed);  // straight ahead at the range's edge

    // Blind sensors keep the scope, cone and label but lose the blips.
    player().criticalEffects.valid = true;
    player().criticalEffects.sensorsWorkingB = false;
    drawRangeRadar(canvas, snapshot, cockpitFont);
    EXPECT_EQ(count(kArgbLightRed), 0u);
    EXPECT_EQ(count(kArgbGreen, 120, 176, 192, 182), label);
}

TEST_F(Instruments, DamageDiagramOfTheObjective) {
    IndexedSpriteArchive sprites;
    sprites.ok = true;
    PicsImage objective;
    objective.index = 8;
    objective.width = 56;
    objective.height = 49;
    objective.stride = 28;
    objective.pixels.assign(28 * 49, 0x00);
    objective.pixels[0] = 0x30;  // pixel (0, 0) nibble 3: colour 0; (1, 0) nibble 0
    sprites.pictures = {objective};
    CockpitPaletteArgb palette;
    palette.ok = true;
    for (std::size_t i = 0; i < 16; ++i)
        palette.colors[i] = 0xFF000000u + static_cast<std::uint32_t>(i);
    snapshot.targetScan.mode = 2;

    // Light and medium at (241, 123); 53 x 49 pixels.
    drawDamageDiagram(canvas, snapshot, kCockpitLight, sprites, palette);
    EXPECT_EQ(at(241, 123), 0xFF000000u);
    EXPECT_EQ(at(242, 123), 0xFF000007u);  // undamaged
    EXPECT_EQ(count(0xFF000007u), 53u * 49u - 1u);
    snapshot.objective.damage = 3;
    snapshot.objective.maxDamage = 10;
    drawDamageDiagram(canvas, snapshot, kCockpitHeavy, sprites, palette);
    EXPECT_EQ(at(25, 132), 0xFF00000Eu);  // damaged, at the heavy cockpit's (24, 132)
    snapshot.objective.depleted = true;
    drawDamageDiagram(canvas, snapshot, kCockpitHeavy, sprites, palette);
    EXPECT_EQ(at(25, 132), 0xFF000000u);

    // A picture that is not 56 x 49 is not drawn; nor is anything without a target.
    frame.pixels.assign(FrameBuffer::pixelCount, kUntouched);
    sprites.pictures[0].width = 55;
    drawDamageDiagram(canvas, snapshot, kCockpitHeavy, sprites, palette);
    EXPECT_EQ(count(kUntouched), FrameBuffer::pixelCount);
}

TEST_F(Instruments, DamageDiagramOfAWalker) {
    IndexedSpriteArchive sprites;
    sprites.ok = true;
    PicsImage castovane;
    castovane.index = 7;  // castovane
    castovane.width = 56;
    castovane.height = 49;
    castovane.stride = 28;
    castovane.pixels.assign(28 * 49, 0x00);
    sprites.pictures = {castovane};
    CockpitPaletteArgb palette;
    palette.ok = true;
    for (std::size_t i = 0; i < 16; ++i)
        palette.colors[i] = 0xFF000000u + static_cast<std::uint32_t>(i);
    snapshot.targetScan.mode = 1;
    snapshot.targetScan.targetId = lancetest::kEnemyA;
    // Castovane's head box (26, 4, 5 x 8): pixel (26, 5) is the head; half its armour is gone.
    CombatantSnapshot& e = byId(snapshot, lancetest::kEnemyA);
    e.damageState.armor[4].current = 5;
    e.damageState.internal[4].current = 5;
    drawDamageDiagram(canvas, snapshot, kCockpitLight, sprites, palette);
    EXPECT_EQ(at(241 + 26, 123 + 5), 0xFF000004u);   // more than half gone: colour 4
    EXPECT_EQ(at(241 + 26, 123 + 20), 0xFF000007u);  // the centre torso is whole
    EXPECT_EQ(at(241, 123), 0xFF000000u);            // outside every section
    e.dying = true;
    drawDamageDiagram(canvas, snapshot, kCockpitLight, sprites, palette);
    EXPECT_EQ(at(241 + 26, 123 + 20), 0xFF000000u);
    snapshot.targetScan.targetId = 99;
    frame.pixels.assign(FrameBuffer::pixelCount, kUntouched);
    drawDamageDiagram(canvas, snapshot, kCockpitLight, sprites, palette);
    EXPECT_EQ(count(kUntouched), FrameBuffer::pixelCount);
}

TEST_F(Instruments, RetreatPrompt) {
    CockpitDynamicLayers layers;
    drawRetreatPrompt(canvas, layers);  // no picture: a black box with the two lines
    EXPECT_EQ(at(107, 87), paletteColor(ega, 0));
    EXPECT_GT(count(paletteColor(ega, 7), 118, 94, 214, 100), 0u);

    // A picture larger than the frame's rest is cut at the frame's edges.
    frame.pixels.assign(FrameBuffer::pixelCount, kUntouched);
    layers.retreatPrompt.ok = true;
    layers.retreatPrompt.width = 400;
    layers.retreatPrompt.height = 300;
    layers.retreatPrompt.pixels.assign(400 * 300, 0xFFABCDEFu);
    drawRetreatPrompt(canvas, layers);
    EXPECT_EQ(count(0xFFABCDEFu), static_cast<std::size_t>((320 - 107) * (200 - 87)));
    EXPECT_EQ(at(106, 87), kUntouched);
}

}  // namespace
