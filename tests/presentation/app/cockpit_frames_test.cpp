// The cockpit frame and the command map's unit panel through the App on the synthetic folder:
// what is read and logged, the fall-backs, and golden 320x200 frames of each weight class with and
// without the retreat prompt and of the unit panel. The goldens in tests/presentation/app/golden/
// were recorded from this code's own output (QZ_UPDATE_GOLDEN=1) after the frames were checked by
// eye against the instrument rules, which the unit tests assert; they guard against regressions.
#include <gtest/gtest.h>

#include "presentation/cockpit_layout.h"
#include "presentation/command_map.h"
#include "presentation/unit_status_panel.h"
#include "tests/presentation/lance_snapshots.h"
#include "tests/screens/frames/loaded_app.h"
#include "tests/support/cockpit_writer.h"
#include "tests/support/png_golden.h"

namespace {

using lancetest::byId;
using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

std::filesystem::path golden(const std::string& name) {
    return std::filesystem::path(QZ_SOURCE_DIR) / "tests" / "presentation" / "app" / "golden" /
           (name + ".png");
}

// Status sprites the damage diagram can use: 56 x 49, a frame of nibble 15 round a body of 0, with
// a band of nibble 3 (always black) through the middle.
std::vector<PicsImage> diagramSprites() {
    std::vector<PicsImage> sprites;
    for (std::int32_t index = 0; index <= 8; ++index) {
        PicsImage p;
        p.index = index;
        p.width = 56;
        p.height = 49;
        p.stride = 28;
        p.pixels.assign(28 * 49, 0x00);
        for (std::int32_t y = 0; y < 49; ++y)
            for (std::int32_t x = 0; x < 56; ++x) {
                std::uint8_t nibble = 0;
                if (x == 0 || y == 0 || x == 55 || y == 48)
                    nibble = 15;
                else if (y == 24 + index % 3)
                    nibble = 3;
                std::uint8_t& byte = p.pixels[static_cast<std::size_t>(y * 28 + x / 2)];
                byte = static_cast<std::uint8_t>(x % 2 == 0 ? (byte & 0x0F) | (nibble << 4)
                                                            : (byte & 0xF0) | nibble);
            }
        sprites.push_back(p);
    }
    return sprites;
}

qz::battle::CombatantWeapon weapon(const char* label, const char* location, char range, bool ammunition,
                                   std::int32_t rounds) {
    qz::battle::CombatantWeapon w;
    w.label = label;
    w.location = location;
    w.rangeClass = static_cast<std::uint8_t>(range);
    w.usesAmmunition = ammunition;
    w.ammunitionAvailable = ammunition;
    w.ammunitionCount = rounds;
    w.hasLongRange = true;
    w.maxRange = 7680.0;
    return w;
}

class CockpitFrames : public LoadedApp {
  protected:
    CockpitFrames() {
        const ByteImage bmp = testsupport::cockpitBmpFile(diagramSprites());
        testsupport::writeNamedFiles(root,
                                     {{"SM_MECHS.BMP", std::vector<std::uint8_t>(bmp.begin(), bmp.end())}});
        openLog();
    }

    // The player in the given chassis mid-battle: moving, warm, a jump under way, four weapons, a
    // damaged target ahead, a lance mate, a wreck and the objective on the radar.
    static BattleSnapshot cockpitSnapshot(const char* chassis) {
        BattleSnapshot s = lancetest::orderSnapshot();
        s.tick = 37;
        s.terrain.tileNames = {"TILE0", "TILE1", "TILE2", "TILE3"};
        s.terrain.terrainTheme = 1;
        s.boundary.boundsProven = 1;
        s.boundary.minX = 40000.0;
        s.boundary.maxX = 60000.0;
        s.boundary.minZ = 18000.0;
        s.boundary.maxZ = 34000.0;
        s.boundary.maskSemanticsProven = 1;
        s.boundary.playerExitMask = 1;
        s.placement.valid = 1;
        s.placement.playerMode = 1;
        s.eye.valid = true;
        s.eye.entityId = lancetest::kPlayer;

        CombatantSnapshot& p = byId(s, lancetest::kPlayer);
        p.presetId = chassis;
        p.heading = 0.0;
        p.speed = 55.0;
        p.heat.heat = 1240;
        p.hasJumpJets = true;
        p.jumpFuel = 0.9;
        p.maxJumpFuel = 1.5;
        p.jumpFuelReserve = 0.45;
        p.groupFireMode = true;
        p.weapons = {weapon("M LAS", "CT", 'M', false, 0), weapon("MG", "RA", 'S', true, 125),
                     weapon("YW/5", "LT", 'L', true, 12), weapon("L LAS", "RA", 'L', false, 0)};
        p.weapons[0].selected = true;
        p.weapons[1].groupMember = true;
        p.weapons[2].cooldownRemaining = 3;
        p.weapons[3].status = qz::battle::kWeaponDestroyed;
        p.damageState.criticals[2].level = 1;
        p.damageState.criticals[1].level = 2;

        CombatantSnapshot& target = byId(s, lancetest::kEnemyA);
        target.position = {lancetest::kCentreX + 800.0, 0.0, lancetest::kCentreZ + 4000.0};
        target.damageState.armor[4].current = 4;   // the head badly hit
        target.damageState.armor[1].current = 14;  // the left arm lightly
        byId(s, lancetest::kEnemyB).status = 1;
        s.targetScan.mode = 1;
        s.targetScan.targetId = lancetest::kEnemyA;
        s.targetScan.distance = 820.0;
        s.objective.position = {lancetest::kCentreX - 6000.0, 0.0, lancetest::kCentreZ + 3000.0, 0.0};
        return s;
    }

    FrameBuffer cockpit(const BattleSnapshot& s, bool promptOpen) {
        return cockpit(s, buildRenderScene(s, kPresentationCockpit, root), promptOpen);
    }
    FrameBuffer cockpit(const BattleSnapshot& s, const BattleRenderScene& scene, bool promptOpen) {
        app->frame.clear();
        app->battle.context.retreatPromptOpen = promptOpen;
        app->drawCockpitOverlay(s, scene);
        return app->frame;
    }
};

TEST_F(CockpitFrames, EachWeightClassWithAndWithoutThePrompt) {
    const std::pair<const char*, const char*> classes[] = {
        {"kestrin", "light"}, {"ostrevan", "medium"}, {"castovane", "heavy"}};
    for (const auto& [chassis, name] : classes) {
        BattleSnapshot s = cockpitSnapshot(chassis);
        if (std::string(name) == "heavy")
            s.radar.enabled = true;  // the heavy frame shows the range radar
        const BattleRenderScene scene = buildRenderScene(s, kPresentationCockpit, root);
        ASSERT_TRUE(scene.cockpit.enabled) << scene.status;
        EXPECT_TRUE(testsupport::matchesGoldenPng(cockpit(s, false), golden(std::string("cockpit_") + name)))
            << name;
        EXPECT_TRUE(testsupport::matchesGoldenPng(cockpit(s, true),
                                                  golden(std::string("cockpit_") + name + "_prompt")))
            << name;
    }
    EXPECT_TRUE(app->battle.cockpit.minimap.ok) << app->battle.cockpit.minimap.status;
    EXPECT_TRUE(app->battle.cockpit.sprites.ok);
}

TEST_F(CockpitFrames, TheBackdropAndLayersAreReadOncePerChange) {
    const BattleSnapshot s = cockpitSnapshot("kestrin");
    const BattleRenderScene scene = buildRenderScene(s, kPresentationCockpit, root);
    const FrameBuffer first = cockpit(s, scene, false);
    std::filesystem::remove(root / "LIGHT.SCR");
    std::filesystem::remove(root / "STRUTS.BMP");
    EXPECT_EQ(cockpit(s, scene, false).pixels, first.pixels);  // drawn from what was kept

    // A backdrop that cannot be read: the blocked page, logged once however many frames follow.
    BattleRenderScene missing = scene;
    missing.cockpit.screenPath = root / "NOWHERE.SCR";
    cockpit(s, missing, false);
    const FrameBuffer blocked = cockpit(s, missing, true);
    EXPECT_EQ(blocked.at(0, 0), color(0));
    EXPECT_GT(countInRows(blocked, 94, 100, color(12)), 0u);
    EXPECT_EQ(countInRows(blocked, 87, 114, color(7)), 0u);  // no prompt on the blocked page
    std::size_t lines = 0;
    for (const WideString& line : app->debugLog.recentLines())
        lines += line.find(u"Phase 11 campaign cockpit backdrop blocked: ") != WideString::npos ? 1 : 0;
    EXPECT_EQ(lines, 1u);
}

TEST_F(CockpitFrames, TacticalMapPanel) {
    const BattleSnapshot s = cockpitSnapshot("kestrin");
    app->frame.clear();
    app->drawTacticalMapPanel(s, {24, 42, 176, 132});
    EXPECT_EQ(app->frame.at(24 + 10, 42), color(14));  // the player's exit over the minimum z: the top
    EXPECT_EQ(app->frame.at(24 + 10, 42 + 131), color(7));
}

TEST_F(CockpitFrames, UnitStatusPanel) {
    BattleSnapshot s = cockpitSnapshot("kestrin");
    s.combatants.push_back(lancetest::walker(6, "talvek", 0, "player:3", 47000.0, 28000.0));
    CombatantSnapshot& mate = byId(s, lancetest::kMateA);
    mate.orders.orderCount = 1;
    mate.orders.aiStatus = 1;
    mate.orders.order.orderCommand = 4;
    mate.orders.order.orderTargetMode = 3;
    mate.damageState = lancetest::damageState(12, 20);
    mate.weapons = {weapon("L LAS", "RA", 'L', false, 0), weapon("MG", "LA", 'S', true, 40)};
    mate.weapons[1].damageLevel = 2;
    byId(s, 6).status = 2;
    byId(s, 6).dying = true;
    byId(s, lancetest::kMateB).aiTargetKind = 1;
    byId(s, lancetest::kMateB).aiTargetId = lancetest::kEnemyA;
    const CrewNames crew = {{"player:1", "Ilse Varrow"}, {"player:2", "Tomas Quell"}};

    const BattleRenderScene scene = buildRenderScene(s, kPresentationCommandMap, root);
    ASSERT_TRUE(app->ensureCockpitBackdrop(scene));
    ASSERT_TRUE(app->ensureCockpitLayers(scene));
    const auto page = [&](const CommandMapState& state) {
        app->frame.pixels = app->battle.cockpit.backdrop.pixels;
        drawUnitStatusPanel(app->frame, app->battle.cockpit.layers.font, s, state, crew);
        return app->frame;
    };
    CommandMapState lines;
    lines.selectedUnitId = lancetest::kMateA;
    lines.lineCursor = 1;
    EXPECT_TRUE(testsupport::matchesGoldenPng(page(lines), golden("unit_panel_lines")));
    CommandMapState weapons = lines;
    weapons.stage = kCommandStageWeapons;
    EXPECT_TRUE(testsupport::matchesGoldenPng(page(weapons), golden("unit_panel_weapons")));
}

}  // namespace
