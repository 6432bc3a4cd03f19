/*
 * Checks that buildRenderScene turns a snapshot, a mode and an asset root into a complete scene:
 * file paths, walkers, projectiles with their traces, the objective, collision and head bob. A
 * typical test changes scenetest::baseSnapshot, builds the scene and compares fields, looking at
 * ready and status first where later checks depend on success. Paths are composed without the
 * files having to exist, so an otherwise empty temporary folder serves as the root. The small
 * helpers for palettes, weight classes, directions and file names are also tested on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "battle/snapshot_digest.h"
#include "presentation/render_scene.h"
#include "tests/presentation/scene_snapshots.h"
#include "tests/support/temp_folder.h"

namespace {

using qz::battle::BattleSnapshot;
using std::filesystem::path;

// googletest makes a new fixture object for each test, so a file written into the folder by one
// test is not seen by another.
class RenderScene : public ::testing::Test {
  protected:
    testsupport::TempFolder folder;
    path root() const { return folder.path(); }
    // Joins the parts below the root one at a time, so that expected values are built as paths and
    // do not depend on the platform's separator.
    path under(std::initializer_list<const char*> parts) const {
        path p = root();
        for (const char* part : parts)
            p /= part;
        return p;
    }
};

TEST_F(RenderScene, ModesPickTheirCockpitScreenAndAllAreReady) {
    // Modes 0 and 1 have screens of their own. The other three take theirs from the player's
    // weight class, which is light for the base snapshot's kestrin.
    const std::pair<BattlePresentationMode, const char*> rows[] = {
        {0, "STATUS.SCR"}, {1, "MAP.SCR"}, {2, "LIGHT.SCR"}, {3, "LIGHT.SCR"}, {4, "LIGHT.SCR"}};
    const BattleSnapshot s = scenetest::baseSnapshot();
    for (const auto& [mode, screen] : rows) {
        SCOPED_TRACE(int(mode));
        const BattleRenderScene scene = buildRenderScene(s, mode, root());
        EXPECT_TRUE(scene.ready) << scene.status;
        EXPECT_EQ(scene.status, "");
        EXPECT_TRUE(scene.resourcesComplete);
        EXPECT_TRUE(scene.snapshotConsistent);
        EXPECT_EQ(scene.mode, mode);
        EXPECT_EQ(scene.cockpit.screenPath, under({"SCR", screen}));
    }
}

TEST_F(RenderScene, CopiesTheSnapshotAndResolvesEveryPath) {
    // The values set here are meant to differ from one another, such as variant 1, variantFlag 9
    // and scenarioIndex 7, so that a field copied from the wrong source shows up in the checks.
    BattleSnapshot s = scenetest::baseSnapshot();
    s.terrain.terrainTheme = 0;
    s.terrain.variant = 1;
    s.terrain.variantFlag = 9;
    s.terrain.scenarioIndex = 7;
    s.targetScan.mode = 1;
    s.targetScan.targetId = scenetest::kEnemyId;
    s.missionLaunch.title = "PATROL 3";
    s.boundary.active = 1;
    s.boundary.minX = 5.0;
    scenetest::player(s).criticalEffects.valid = true;
    scenetest::player(s).criticalEffects.displayVisibleA = false;
    scenetest::player(s).heat.heatEnabled = true;
    scenetest::player(s).heat.heat = 1700;
    scenetest::player(s).heat.overheated = true;
    s.elapsedMs = 2000;

    const BattleRenderScene scene = buildRenderScene(s, 3, root());
    ASSERT_TRUE(scene.ready) << scene.status;
    EXPECT_EQ(scene.digest, qz::battle::snapshotDigest(s));
    EXPECT_EQ(scene.tick, scenetest::kTick);
    EXPECT_EQ(scene.clockMs, 2000u);
    EXPECT_EQ(scene.eyePose, s.eye);
    EXPECT_EQ(scene.launchHeader.title, "PATROL 3");
    EXPECT_EQ(scene.boundary, s.boundary);
    EXPECT_EQ(scene.targetKind, 1);
    EXPECT_EQ(scene.targetId, scenetest::kEnemyId);
    EXPECT_EQ(scene.scenarioIndex, 7u);
    EXPECT_EQ(scene.layoutSelector, 1);
    EXPECT_EQ(scene.layoutFlag, 9);
    EXPECT_EQ(scene.terrainMaxX, 86500.0);
    // The display goes dark because criticalEffects is marked valid and displayVisibleA is false,
    // and the shutdown comes from the overheated flag.
    EXPECT_FALSE(scene.displayVisible);
    EXPECT_TRUE(scene.heatStateActive);
    EXPECT_TRUE(scene.reactorShutDown);
    EXPECT_FALSE(scene.awsFlag);

    // No table lies directly in the root here, so each model path points into TBL/viewer8. The
    // next test covers the other case.
    EXPECT_EQ(scene.terrainModelPath, under({"TBL", "viewer8", "TERPCK.TBL"}));
    EXPECT_EQ(scene.effectModelPath, under({"TBL", "viewer8", "OTHPCK.TBL"}));
    EXPECT_EQ(scene.palettePath, under({"PAL", "DESERT.PAL"}));
    // Both lists follow the order of the snapshot's tile names, so the same index in grdPaths and
    // wldPaths belongs to the same tile.
    EXPECT_EQ(scene.grdPaths, (std::vector<path>{under({"GRD", "A1.GRD"}), under({"GRD", "A2.GRD"}),
                                                 under({"GRD", "B1.GRD"}), under({"GRD", "B2.GRD"})}));
    EXPECT_EQ(scene.wldPaths, (std::vector<path>{under({"WLD", "A1.WLD"}), under({"WLD", "A2.WLD"}),
                                                 under({"WLD", "B1.WLD"}), under({"WLD", "B2.WLD"})}));
    const CockpitResourcePaths& cockpit = scene.cockpit;
    EXPECT_TRUE(cockpit.enabled);
    EXPECT_EQ(cockpit.weightClass, CockpitWeightClass::Light);
    EXPECT_EQ(cockpit.palettePath, scene.palettePath);
    EXPECT_EQ(cockpit.strutsPath, under({"BMP", "STRUTS.BMP"}));
    EXPECT_EQ(cockpit.cockpitPath, under({"BMP", "COCKPIT.BMP"}));
    EXPECT_EQ(cockpit.hudDigitsPath, under({"BMP", "HUD_NUMS.BMP"}));
    EXPECT_EQ(cockpit.hudFontPath, under({"FNT", "6X6B.FNT"}));
    EXPECT_EQ(cockpit.statusSpritePath, under({"BMP", "SM_MECHS.BMP"}));

    ASSERT_EQ(scene.combatants.size(), 2u);
    const CombatantVisual& p = scene.combatants[0];
    EXPECT_EQ(p.id, scenetest::kPlayerId);
    EXPECT_TRUE(p.isPlayer);
    EXPECT_EQ(p.entityKey, "player:0");
    EXPECT_EQ(p.chassisId, "kestrin");
    EXPECT_EQ(p.modelPath, under({"TBL", "viewer8", "KESPCK.TBL"}));
    EXPECT_EQ(scene.combatants[1].team, 1);
    EXPECT_EQ(scene.playerSideVisuals, 1u);
    EXPECT_EQ(scene.opposingVisuals, 1u);
}

TEST_F(RenderScene, AModelTableAtTheRootIsTakenFromThere) {
    // The choice is made file by file: OTHPCK.TBL exists at the root and is taken from there,
    // while OSTPCK.TBL does not and keeps its TBL/viewer8 path.
    testsupport::writeFile(folder / "OTHPCK.TBL", "x");
    const BattleRenderScene scene = buildRenderScene(scenetest::baseSnapshot(), 2, root());
    EXPECT_EQ(scene.effectModelPath, folder / "OTHPCK.TBL");
    EXPECT_EQ(chassisModelPath(root(), "ostrevan"), under({"TBL", "viewer8", "OSTPCK.TBL"}));
}

TEST_F(RenderScene, PalettesAndWeightClasses) {
    // A missing theme and the unlisted number -4 both end in the same palette as theme 1, so a
    // snapshot without a usable theme still gets a file name.
    const std::pair<std::optional<std::int32_t>, const char*> palettes[] = {{std::nullopt, "TROPIC.PAL"},
                                                                            {0, "DESERT.PAL"},
                                                                            {1, "TROPIC.PAL"},
                                                                            {2, "ARCTIC.PAL"},
                                                                            {-4, "TROPIC.PAL"}};
    for (const auto& [theme, name] : palettes)
        EXPECT_STREQ(terrainPaletteName(theme), name);
    // Ids are matched exactly, including case. Anything unmatched counts as heavy, which is why
    // "Kestrin" and the empty id land there although "kestrin" is light.
    const std::pair<const char*, CockpitWeightClass> classes[] = {
        {"kestrin", CockpitWeightClass::Light},   {"talvek", CockpitWeightClass::Light},
        {"brenlet", CockpitWeightClass::Light},   {"ostrevan", CockpitWeightClass::Medium},
        {"dravelin", CockpitWeightClass::Medium}, {"grathmoor", CockpitWeightClass::Medium},
        {"castovane", CockpitWeightClass::Heavy}, {"Kestrin", CockpitWeightClass::Heavy},
        {"", CockpitWeightClass::Heavy},
    };
    for (const auto& [id, weight] : classes)
        EXPECT_EQ(chassisWeightClass(id), weight) << id;

    BattleSnapshot s = scenetest::baseSnapshot();
    scenetest::player(s).presetId = "ostrevan";
    EXPECT_EQ(buildRenderScene(s, 4, root()).cockpit.screenPath, under({"SCR", "MEDIUM.SCR"}));
    scenetest::player(s).presetId = "castovane";
    EXPECT_EQ(buildRenderScene(s, 3, root()).cockpit.screenPath, under({"SCR", "HEAVY.SCR"}));
    // The map screen wins over the weight class: the player is still the heavy castovane, which
    // gave HEAVY.SCR in mode 3.
    EXPECT_EQ(buildRenderScene(s, 1, root()).cockpit.screenPath, under({"SCR", "MAP.SCR"}));
}

// One way to make a scene fail: a change to the base snapshot, or an empty path in place of the
// root, with the exact status text expected from it.
struct FailureRow {
    const char* name;
    std::function<void(BattleSnapshot&)> change;
    bool emptyRoot;
    const char* status;
};

TEST_F(RenderScene, FailuresEndInOneStatusWord) {
    // A failed readiness check passes its own reason through as the status, and an unknown chassis
    // adds its id after the colon. Several other defects share campaign_render_scene_not_ready, so
    // that text alone does not tell which part was at fault.
    const FailureRow rows[] = {
        {"no player", [](BattleSnapshot& s) { s.combatants.clear(); }, false,
         "campaign_presentation_not_ready:tactical_map"},
        {"empty root", [](BattleSnapshot&) {}, true, "campaign_render_asset_root_missing"},
        {"unknown chassis", [](BattleSnapshot& s) { scenetest::enemy(s).presetId = "plasmavore"; }, false,
         "campaign_render_mech_resource_unavailable:unknown mech preset: plasmavore"},
        {"projectile class 2",
         [](BattleSnapshot& s) {
             qz::battle::Projectile p;
             p.active = true;
             p.id = 4;
             // Records 0 and 1 are accepted for live projectiles in ProjectilesAndTheirTraces; 2
             // has no visual and fails the whole scene instead of dropping the one projectile.
             p.profileRecord = 2;
             s.projectiles.push_back(p);
         },
         false, "campaign_render_projectile_visual_class_unresolved"},
        {"no terrain", [](BattleSnapshot& s) { s.terrain.active = false; }, false,
         "campaign_render_scene_not_ready"},
        {"no tiles", [](BattleSnapshot& s) { s.terrain.tileNames.clear(); }, false,
         "campaign_render_scene_not_ready"},
        {"a tile name leaving its folder", [](BattleSnapshot& s) { s.terrain.tileNames[2] = "../B1"; }, false,
         "campaign_render_scene_not_ready"},
        {"no eye, tactical map", [](BattleSnapshot& s) { s.eye.valid = false; }, false,
         "campaign_render_scene_not_ready"},
        {"a combatant without an id", [](BattleSnapshot& s) { scenetest::enemy(s).id = 0; }, false,
         "campaign_render_scene_not_ready"},
    };
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.name);
        BattleSnapshot s = scenetest::baseSnapshot();
        row.change(s);
        const BattleRenderScene scene = buildRenderScene(s, 2, row.emptyRoot ? path() : root());
        EXPECT_FALSE(scene.ready);
        EXPECT_EQ(scene.status, row.status);
        // What was filled before the failure stays.
        EXPECT_EQ(scene.tick, scenetest::kTick);
    }
}

TEST_F(RenderScene, WalkersEscapedKilledAndDamaged) {
    BattleSnapshot s = scenetest::baseSnapshot();
    qz::battle::CombatantSnapshot escaped = scenetest::combatant(3, "talvek", 1, "opposing:1");
    escaped.status = 3;
    s.combatants.push_back(escaped);
    // Both references are taken after the push_back above, since growing the container may move
    // its elements and leave earlier references dangling.
    qz::battle::CombatantSnapshot& e = scenetest::enemy(s);
    e.deathAnimation = true;
    e.status = 2;
    e.damageState.valid = true;
    // In these slots the second number is the sum of the last two, as in 20 = 3 + 17 below. A
    // section counts as destroyed when the second is above zero and the third has reached zero.
    e.damageState.internal[2] = {2, 10, 0, 10};
    qz::battle::CombatantSnapshot& p = scenetest::player(s);
    p.damageState.valid = true;
    p.damageState.internal[1] = {1, 8, 0, 8};
    p.damageState.internal[6] = {6, 12, 0, 12};
    p.damageState.internal[4] = {4, 0, 0, 0};  // no structure to lose
    p.damageState.internal[5] = {5, 20, 3, 17};
    p.destroyedComponentIds = {7, 8};
    p.hiddenComponentIds = {9};

    const BattleRenderScene scene = buildRenderScene(s, 2, root());
    ASSERT_TRUE(scene.ready) << scene.status;
    // Three walkers went in and two come out. The escaped one, with status 3, is left out of the
    // visuals and of opposingVisuals, while the killed one stays so that it can still be drawn.
    ASSERT_EQ(scene.combatants.size(), 2u);
    EXPECT_TRUE(scene.combatants[1].killed);
    EXPECT_EQ(scene.combatants[0].destroyedComponents, (std::vector<std::uint32_t>{7, 8}));
    EXPECT_EQ(scene.combatants[0].hiddenComponents, (std::vector<std::uint32_t>{9}));
    // Markers come walker by walker, then slot by slot. The player's slots 1 and 6 keep their
    // numbers and end in 0, but the enemy's slot 2 is reported as section 5 with a 1. Slot 5 of
    // the player still has 3 left and gives no marker.
    EXPECT_EQ(scene.destroyedSections, (std::vector<DestroyedSectionMarker>{
                                           {scenetest::kPlayerId, 1, 0},
                                           {scenetest::kPlayerId, 6, 0},
                                           {scenetest::kEnemyId, 5, 1},
                                       }));
    EXPECT_EQ(scene.opposingVisuals, 1u);
}

TEST_F(RenderScene, TheObjectivePresentOrNot) {
    struct Row {
        const char* name;
        bool active;
        bool placed;
        const char* file;
        bool ready;
        bool hasPath;
    };
    // The model name is checked just when the objective is both active and placed. A refused or
    // empty name then fails the scene, yet the same kind of name on an inactive objective is
    // ignored and the scene stays ready.
    const Row rows[] = {
        {"no objective", false, false, "", true, false},
        {"active without a model", true, false, "", true, false},
        {"active with a model", true, true, "OBJPCK.TBL", true, true},
        {"a model name with a separator", true, true, "sub/OBJPCK.TBL", false, false},
        {"a model name climbing out", true, true, "..", false, false},
        {"a model name with a backslash", true, true, "a\\b.TBL", false, false},
        {"an empty model name", true, true, "", false, false},
        {"inactive with a refused name", false, true, "../x", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BattleSnapshot s = scenetest::baseSnapshot();
        s.objective.active = row.active;
        s.objective.position = {1000.0, 20.0, 2000.0, 0.5};
        s.objective.model.placed = row.placed;
        s.objective.model.modelFile = row.file;
        s.objective.damage = 4;
        s.objective.maxDamage = 30;
        s.objective.depleted = true;
        const BattleRenderScene scene = buildRenderScene(s, 2, root());
        EXPECT_EQ(scene.ready, row.ready) << scene.status;
        // The objective's own values are copied whatever the outcome, so these checks hold for
        // refused and inactive rows too. The path is the part that stays empty.
        EXPECT_EQ(scene.objectiveActive, row.active);
        EXPECT_EQ(scene.objectiveModelPath, row.hasPath ? under({"TBL", "viewer8", "OBJPCK.TBL"}) : path());
        EXPECT_EQ(scene.objectiveModel, s.objective.model);
        EXPECT_EQ(scene.objectiveX, 1000.0);
        EXPECT_EQ(scene.objectiveHeading, 0.5);
        EXPECT_EQ(scene.objectiveValueA, 4);
        EXPECT_EQ(scene.objectiveValueB, 30);
        EXPECT_EQ(scene.objectiveFlag, 1);
    }
}

TEST_F(RenderScene, ProjectilesAndTheirTraces) {
    BattleSnapshot s = scenetest::baseSnapshot();
    qz::battle::CombatantSnapshot& e = scenetest::enemy(s);
    e.position = {1000.0, 10.0, 2000.0};
    e.heading = std::numbers::pi / 2;  // facing +x

    qz::battle::Projectile bound;
    bound.active = true;
    bound.id = 5;
    bound.launchTick = 16;
    bound.shooterId = scenetest::kPlayerId;
    bound.weaponId = scenetest::kPlayerRightGun;
    bound.weaponName = "tav5";
    bound.shooterPose = {43500.0, 0.0, 23500.0, 0.25};
    bound.torsoYaw = 0.125;
    bound.mountPoint = {43530.0, 150.0, 23510.0};
    bound.mountValid = true;
    bound.bound = true;
    bound.targetKind = 1;
    bound.targetId = scenetest::kEnemyId;
    bound.boundOffset = {10.0, 100.0, 20.0};
    bound.position = {1.0, 2.0, 3.0};
    bound.direction = {0.0, 0.0, 1.0};
    bound.profileRecord = 1;
    bound.launchOffset = 405.0;
    bound.launchEvent = scenetest::discharge(11, 16, scenetest::kPlayerId, scenetest::kPlayerRightGun);
    s.projectiles.push_back(bound);

    // The later projectiles are copies of the first with a few fields changed, so whatever is not
    // set again, such as the trace start and weapon name, is shared with it.
    qz::battle::Projectile straight = bound;
    straight.id = 6;
    straight.launchTick = 20;
    straight.bound = false;
    straight.mountValid = false;
    straight.shooterId = 9;  // not in the snapshot
    straight.direction = {0.0, 3.0, 4.0};
    straight.profileRecord = 0;
    s.projectiles.push_back(straight);

    qz::battle::Projectile noTrace = straight;
    noTrace.id = 7;
    noTrace.launchEvent.valid = false;
    s.projectiles.push_back(noTrace);

    // Four projectiles go in and three come out. An inactive one has to be skipped before its
    // record is examined, or its unsupported record would fail the scene.
    qz::battle::Projectile spent = straight;
    spent.id = 8;
    spent.active = false;
    spent.profileRecord = 9;  // a dead record is not looked at
    s.projectiles.push_back(spent);

    const BattleRenderScene scene = buildRenderScene(s, 2, root());
    ASSERT_TRUE(scene.ready) << scene.status;
    ASSERT_EQ(scene.projectiles.size(), 3u);

    const ProjectileVisual& a = scene.projectiles[0];
    EXPECT_EQ(a.id, 5);
    // The mount name is looked up through the shooter and its weapon id, while the weapon key is
    // the projectile's own weaponName. That is why the second projectile, whose shooter 9 is
    // absent, has an empty mount name.
    EXPECT_EQ(a.mountName, "RA");
    EXPECT_EQ(a.weaponKey, "tav5");
    EXPECT_EQ(a.modelRecord, 1);
    EXPECT_EQ(a.modelPath, scene.effectModelPath);
    EXPECT_EQ(a.muzzleX, 43500.0);
    EXPECT_EQ(a.launchValueA, 0.25);
    EXPECT_EQ(a.launchValueB, 0.125);
    EXPECT_TRUE(a.hasAnchorPoint);
    EXPECT_EQ(a.anchorX, 43530.0);
    EXPECT_TRUE(a.hasTrace);
    EXPECT_TRUE(a.anchored);
    // The trace starts at the point held in launchEvent, not at the mount point, whose z is 23510,
    // nor at the shooter's z of 23500.
    EXPECT_EQ(a.traceStartZ, 23550.0);
    EXPECT_EQ(a.flightValue, 405.0);
    // Four steps of -22.5 give -90 for a launch at tick 16. The projectile launched at tick 20 has
    // not turned at all.
    EXPECT_EQ(a.spinDegrees, 4 * -22.5);
    // The offset turned by the target's heading: x = 1000 + 10 cos h + 20 sin h, z = 2000 - 10 sin h + 20 cos
    // h.
    EXPECT_TRUE(a.traceEndValid);
    // With h at a quarter turn, cos h is 0 and sin h is 1, so x = 1000 + 20 and z = 2000 - 10.
    // Height is a plain sum, 10 + 100, and can be compared exactly; the other two carry the
    // rounding error of cos.
    EXPECT_NEAR(a.traceEndX, 1020.0, 1e-9);
    EXPECT_EQ(a.traceEndY, 110.0);
    EXPECT_NEAR(a.traceEndZ, 1990.0, 1e-9);
    EXPECT_EQ((std::array<std::uint8_t, 3>{a.flagA, a.flagB, a.flagC}),
              (std::array<std::uint8_t, 3>{1, 0, 0}));

    const ProjectileVisual& b = scene.projectiles[1];
    EXPECT_EQ(b.mountName, "");
    EXPECT_EQ(b.modelRecord, 0);
    EXPECT_EQ(b.spinDegrees, 0.0);
    EXPECT_TRUE(b.traceEndValid);  // 500 along the unit flight direction, the range being shorter
    EXPECT_EQ(b.traceEndX, 43500.0);
    // The direction {0, 3, 4} has length 5 and must be scaled to {0, 0.6, 0.8} first; 500 times
    // that adds 300 to y and 400 to z. Used unscaled, it would put the end five times too far
    // away.
    EXPECT_NEAR(b.traceEndY, 180.0 + 300.0, 1e-9);
    EXPECT_NEAR(b.traceEndZ, 23550.0 + 400.0, 1e-9);

    // Without a valid launchEvent there is no start point, so neither a trace nor an end is
    // offered, although the projectile itself is still listed.
    EXPECT_FALSE(scene.projectiles[2].hasTrace);
    EXPECT_FALSE(scene.projectiles[2].traceEndValid);
}

TEST_F(RenderScene, ProjectilesBoundToTheObjectiveOrAGoneTarget) {
    BattleSnapshot s = scenetest::baseSnapshot();
    s.objective.active = true;
    s.objective.position = {500.0, 0.0, 700.0, 0.0};
    qz::battle::Projectile p;
    p.active = true;
    p.id = 3;
    p.bound = true;
    // Kind 2 binds to the objective and kind 1 to the walker named by targetId. The objective's
    // heading is 0 here, so the offset is added unturned: 500 + 1, 0 + 2 and 700 + 3.
    p.targetKind = 2;
    p.boundOffset = {1.0, 2.0, 3.0};
    p.launchEvent = scenetest::discharge(11, 18, scenetest::kPlayerId, scenetest::kPlayerLaser);
    p.launchEvent.impactPoint = {9.0, 9.0, 9.0};
    s.projectiles.push_back(p);
    // push_back stored a copy, so p can be altered and added again without touching the first
    // projectile.
    p.id = 4;
    p.targetKind = 1;
    p.targetId = 77;  // gone: the stored end point of the trace
    s.projectiles.push_back(p);

    const BattleRenderScene scene = buildRenderScene(s, 2, root());
    ASSERT_TRUE(scene.ready) << scene.status;
    EXPECT_EQ(scene.projectiles[0].traceEndX, 501.0);
    EXPECT_EQ(scene.projectiles[0].traceEndY, 2.0);
    EXPECT_EQ(scene.projectiles[0].traceEndZ, 703.0);
    EXPECT_EQ(scene.projectiles[1].traceEndX, 9.0);
    EXPECT_TRUE(scene.projectiles[1].traceEndValid);
}

TEST_F(RenderScene, CollisionOfThePlayer) {
    struct Row {
        const char* name;
        bool collided;
        std::uint64_t count;
        bool recorded;
        std::int32_t first;
        std::int32_t second;
        bool expected;
    };
    // Four things must hold together: the player collided this tick, its count is above zero, a
    // record exists, and the player is one of the two participants, in either place. The failing
    // rows each break one of them.
    const Row rows[] = {
        {"first participant", true, 1, true, scenetest::kPlayerId, 0, true},
        {"second participant", true, 3, true, scenetest::kEnemyId, scenetest::kPlayerId, true},
        {"not this tick", false, 3, true, scenetest::kPlayerId, 0, false},
        {"never counted", true, 0, true, scenetest::kPlayerId, 0, false},
        {"no record", true, 1, false, scenetest::kPlayerId, 0, false},
        {"other walkers", true, 1, true, scenetest::kEnemyId, 3, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BattleSnapshot s = scenetest::baseSnapshot();
        scenetest::player(s).collidedThisTick = row.collided;
        scenetest::player(s).collisionCount = row.count;
        s.lastCollision.recorded = row.recorded;
        s.lastCollision.sequence = 42;
        s.lastCollision.firstId = row.first;
        s.lastCollision.secondId = row.second;
        const BattleRenderScene scene = buildRenderScene(s, 2, root());
        EXPECT_EQ(scene.playerCollision, row.expected);
        // The sequence is passed on just with a reported collision. Otherwise it is 0, even though
        // the snapshot still holds 42.
        EXPECT_EQ(scene.collisionSequence, row.expected ? 42u : 0u);
    }
}

TEST_F(RenderScene, HeadBobOnlyInTheCockpitWhileMoving) {
    // One snapshot is changed step by step, so the order matters: each condition that stops the
    // bob is undone before the next is tried, or a later zero could come from an earlier cause.
    BattleSnapshot s = scenetest::baseSnapshot();
    EXPECT_EQ(buildRenderScene(s, 3, root()).headBob, 0.0);  // standing
    scenetest::player(s).speed = 50.0;
    scenetest::player(s).animationClockMs = 180;  // a quarter swing: sin = 1
    EXPECT_EQ(buildRenderScene(s, 4, root()).headBob, 0.0);
    // The swing reaches 45 at full speed and scales with the share of top speed, so half speed
    // gives 22.5. Mode 4 gave 0 for the same walker just above.
    EXPECT_NEAR(buildRenderScene(s, 3, root()).headBob, 45.0 * 0.5, 1e-9);
    scenetest::player(s).speed = -100.0;  // backwards at twice the reverse top speed: held at 1
    EXPECT_NEAR(buildRenderScene(s, 3, root()).headBob, 45.0, 1e-9);
    scenetest::player(s).deathAnimation = true;
    EXPECT_EQ(buildRenderScene(s, 3, root()).headBob, 0.0);
    scenetest::player(s).deathAnimation = false;
    // The speed is still -100, so the reverse limit is the divisor; at zero the bob has to be 0
    // and not an infinite or NaN value. A NaN speed ends in 0 as well.
    scenetest::player(s).maxReverseSpeed = 0.0;
    EXPECT_EQ(buildRenderScene(s, 3, root()).headBob, 0.0);
    scenetest::player(s).maxReverseSpeed = 50.0;
    scenetest::player(s).speed = std::nan("");
    EXPECT_EQ(buildRenderScene(s, 3, root()).headBob, 0.0);
}

TEST(RenderSceneHelpers, NormalisedDirectionAndPlainNames) {
    const qz::battle::Point3 unit = normalisedDirection({3.0, 0.0, 4.0});
    EXPECT_EQ(unit, (qz::battle::Point3{0.6, 0.0, 0.8}));
    // A vector too short to have a usable direction, or one holding NaN, becomes the unit vector
    // along +z, so callers get a length of 1 and no division by almost nothing.
    EXPECT_EQ(normalisedDirection({0.0, 0.0, 0.0}), (qz::battle::Point3{0.0, 0.0, 1.0}));
    EXPECT_EQ(normalisedDirection({1e-17, 0.0, 0.0}), (qz::battle::Point3{0.0, 0.0, 1.0}));
    EXPECT_EQ(normalisedDirection({std::nan(""), 0.0, 0.0}), (qz::battle::Point3{0.0, 0.0, 1.0}));
    for (const char* good : {"OBJPCK.TBL", "A1", "x.y"})
        EXPECT_TRUE(isPlainFileName(good)) << good;
    // A plain name must stay inside the folder it is joined to. Both kinds of slash and the colon
    // are refused on every platform, and so is "..TBL", although it is not the parent folder
    // itself.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "C:x", "..TBL"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
}

}  // namespace
