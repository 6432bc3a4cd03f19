/*
 * Builds the fixed inputs the battle frames are drawn from: files on disk, a snapshot, a scene and
 * view parameters. The model table written by writeFrameFolder is tied to the rest by record
 * number, since the snapshot's objective and the scene's projectiles and impacts name records that
 * frameEffectTable fills. The folder therefore has to be written at a root before a scene for that
 * root can have its models read. frameScene starts from frameSnapshot and appends visuals whose
 * shooter ids and positions repeat those of the walkers. The numbers are constants, so a change to
 * a walker's place or to a record has to be carried through by hand.
 */
#include "tests/presentation/battle_frame_scene.h"

#include "presentation/hud_colors.h"
#include "tests/presentation/scene_snapshots.h"
#include "tests/support/chassis_model_fixture.h"
#include "tests/support/model_table_writer.h"
#include "tests/support/synthetic_folder.h"

namespace frametest {

namespace {

namespace fs = std::filesystem;
using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;
using testsupport::ModelCommandSpec;
using testsupport::ModelPrimitiveSpec;
using testsupport::ModelRecordSpec;

// One sphere of an effect record, with y as the height. The axes are in drawing order, so
// effectRecord swaps y and z when it stores the vertex.
struct Ball {
    std::int16_t x, y, z;  // output coordinates, twice as stored
    std::uint16_t size;    // the diameter
    std::uint8_t colour;
};

// Points become spheres at their vertex; the stored (x, y, z) is drawn halved as (x, z, y).
ModelRecordSpec effectRecord(const std::vector<Ball>& balls, bool sparks) {
    // Builds a record with one part and one variant: a point command for each ball, then, if
    // sparks is set, one polygon command. An empty ball list would give no points and leave the
    // sparks' vertices starting at 0.
    ModelRecordSpec record;
    testsupport::ModelVariantSpec variant;
    for (const Ball& ball : balls) {
        // The index is taken before the push, so it names the vertex about to be added. It is a
        // single byte in the command, which limits a record to 256 vertices.
        const auto vertex = static_cast<std::uint8_t>(record.vertices.size());
        // Swapping y and z here cancels the swap made in drawing: a ball at (40, 30, 20) is stored
        // as (40, 20, 30) and comes out with 30 as its height again.
        record.vertices.push_back({ball.x, ball.z, ball.y});
        ModelCommandSpec point;
        point.type = 1;
        point.param = ball.size;
        point.paramBytes = {vertex, 0, ball.colour, 0};
        variant.commands.push_back(point);
    }
    if (sparks) {
        // Four rays and a small fan around the first ball.
        const auto first = static_cast<std::uint8_t>(record.vertices.size());
        // These vertices are already in stored order, so the third number is the height. The first
        // is the hub, the next four are the ray ends and the last is the tip of the fan. The hub
        // lies at the origin, which is where the callers that ask for sparks put their ball.
        for (const qz::legacy3d::LegacyVertex& v : std::vector<qz::legacy3d::LegacyVertex>{
                 {0, 0, 0}, {60, 0, 60}, {-60, 0, 50}, {50, 0, -60}, {-40, 0, -50}, {0, 0, 90}})
            record.vertices.push_back(v);
        ModelCommandSpec polygons;
        // With one ball before them the hub is vertex 1, so the rays run 1-2, 1-3, 1-4 and 1-5,
        // and the fan below is the triangle 1, 6, 2.
        for (std::uint8_t ray = 1; ray <= 4; ++ray)
            polygons.primitives.push_back(
                {0x80, {0, 0, 14, 0}, 0, {first, static_cast<std::uint8_t>(first + ray)}});
        polygons.primitives.push_back(
            {0x81,
             {0, 0, 0x1C, 0},
             0,
             {first, static_cast<std::uint8_t>(first + 5), static_cast<std::uint8_t>(first + 1)}});
        variant.commands.push_back(polygons);
    }
    record.parts.push_back({0, {variant}});
    return record;
}

// Records 0 and 1 the projectiles, 2..7 impact spheres, 8 and 9 machine-gun sparks, 10..13 the
// smoke frames (three spheres growing and drifting), 20 the objective's block.
testsupport::ModelTableSpec frameEffectTable() {
    // The count is one more than the highest record assigned below, 20, so that index is still
    // inside the table. Records 14 to 19 are not assigned here.
    testsupport::ModelTableSpec table = testsupport::chassisModelTableSpec(kObjectiveRecord + 1);
    table.records[0] = testsupport::boxModelRecord(12, 12, 40, 4);
    table.records[1] = testsupport::boxModelRecord(10, 10, 50, 4);
    for (int r = 2; r <= 7; ++r) {
        // The larger sphere grows by 10 a record, from a diameter of 90 in record 2 to 140 in
        // record 7, so that neighbouring records differ; the smaller one stays at 50.
        const auto grow = static_cast<std::uint16_t>(10 * (r - 2));
        table.records[static_cast<std::size_t>(r)] =
            effectRecord({{0, 0, 0, static_cast<std::uint16_t>(90 + grow), 14}, {40, 30, 20, 50, 12}}, false);
    }
    for (int r = 8; r <= 9; ++r)
        table.records[static_cast<std::size_t>(r)] = effectRecord({{0, 0, 0, 30, 15}}, true);
    for (int r = 10; r <= 13; ++r) {
        // The step runs from 0 to 3. In record 13 the diameters are 240, 210 and 200, the second
        // sphere has moved out to x 90 and the third has risen to y 130.
        const auto step = static_cast<std::int16_t>(r - 10);
        const auto grow = static_cast<std::uint16_t>(40 * step);
        table.records[static_cast<std::size_t>(r)] = effectRecord(
            {{0, 0, 0, static_cast<std::uint16_t>(120 + grow), 8},
             {static_cast<std::int16_t>(60 + 10 * step), 40, 0, static_cast<std::uint16_t>(90 + grow), 7},
             {-50, static_cast<std::int16_t>(70 + 20 * step), 30, static_cast<std::uint16_t>(80 + grow), 8}},
            false);
    }
    table.records[kObjectiveRecord] = testsupport::boxModelRecord(260, 180, 200, 9);
    return table;
}

// Puts a scene-test combatant on the ground plane, at y 0, with the given heading; the rest stays
// as scenetest::combatant made it.
CombatantSnapshot walker(std::int32_t id, const std::string& chassis, std::uint8_t team,
                         const std::string& key, double x, double z, double heading) {
    CombatantSnapshot c = scenetest::combatant(id, chassis, team, key);
    c.position = {x, 0.0, z};
    c.heading = heading;
    return c;
}

}  // namespace

// Adds the effect table to the synthetic folder. Without it the path frameScene gives its
// projectiles and impacts would name no file.
void writeFrameFolder(const fs::path& root) {
    testsupport::writeSyntheticFolder(root);
    testsupport::writeNamedFiles(root,
                                 {{kEffectTable, testsupport::writeModelTable(frameEffectTable()).bytes}});
}

// Starts from the shared base snapshot and replaces its combatants, so that the ids in the header
// are the ones in use. Fields not set here keep the base's values.
BattleSnapshot frameSnapshot() {
    BattleSnapshot s = scenetest::baseSnapshot();
    s.terrain.tileNames = {"TILE10", "TILE7", "TILE0", "TILE13"};
    s.combatants.clear();

    CombatantSnapshot player = walker(kPlayerId, "kestrin", 0, "player:0", 43500.0, 23500.0, 0.0);
    player.isPlayer = true;
    player.weapons = {scenetest::weapon(1, "medium_laser", "CT"), scenetest::weapon(2, "machine_gun", "RA"),
                      scenetest::weapon(3, "machine_gun", "LA")};
    s.combatants.push_back(player);

    CombatantSnapshot enemy = walker(kEnemyId, "castovane", 1, "opposing:0", 43800.0, 25100.0, 2.6);
    enemy.weapons = {scenetest::weapon(1, "large_laser", "LA"), scenetest::weapon(2, "machine_gun", "RA")};
    enemy.damageState.valid = true;
    // The id of each internal section is set to its array position, so that index 6 and section id
    // 6 are the same section.
    for (std::size_t i = 0; i < enemy.damageState.internal.size(); ++i) {
        enemy.damageState.internal[i].id = static_cast<std::uint8_t>(i);
        enemy.damageState.internal[i].maximum = 20;
        enemy.damageState.internal[i].current = i == 6 ? 0 : 20;  // the left torso is gone
    }
    s.combatants.push_back(enemy);

    s.combatants.push_back(walker(kMateId, "talvek", 0, "player:1", 42600.0, 24300.0, 0.4));
    CombatantSnapshot wreck = walker(kWreckId, "ostrevan", 2, "neutral:0", 42300.0, 26400.0, 1.2);
    wreck.deathAnimation = true;
    s.combatants.push_back(wreck);

    // The target is named by id, so it has to stay the id of a walker in the list above.
    s.targetScan.mode = 1;
    s.targetScan.targetId = kEnemyId;

    // File and record must match what frameEffectTable writes; record 20 is the block of 260 by
    // 180 by 200 put there for it.
    qz::battle::MissionObjective& objective = s.objective;
    objective.active = true;
    objective.position = {45200.0, 0.0, 26800.0, 0.5};
    objective.model.placed = true;
    objective.model.modelFile = kEffectTable;
    objective.model.modelRecord = kObjectiveRecord;

    // The bounds enclose the walkers and the objective, whose x runs from 42300 to 45200 and z
    // from 23500 to 26800. Moving one of them past an edge would change what the boundary means
    // for the frame.
    qz::battle::BattlefieldBoundary& boundary = s.boundary;
    boundary.active = 1;
    boundary.boundsProven = 1;
    boundary.maskSemanticsProven = 1;
    boundary.minX = 6000.0;
    boundary.maxX = 80500.0;
    boundary.minZ = 4000.0;
    boundary.maxZ = 42500.0;
    boundary.playerExitMask = 0x01 | 0x08;  // north and east
    s.placement.valid = 1;
    s.placement.playerMode = 1;
    return s;
}

// Builds the scene as the game does and then appends the short-lived visuals, which are set by
// hand here instead of coming from battle events.
BattleRenderScene frameScene(BattlePresentationMode mode, const fs::path& root) {
    BattleRenderScene scene = buildRenderScene(frameSnapshot(), mode, root);
    const fs::path effects = root / kEffectTable;
    scene.effectModelPath = effects;

    BeamVisual beam;
    beam.eventId = 7;
    beam.shooterId = kEnemyId;
    beam.weaponId = 1;
    beam.mountName = "LA";
    // The beam starts over the enemy's x and z and ends near the player. The coordinates are
    // repeated from frameSnapshot, so moving the enemy there leaves the beam behind.
    beam.startX = 43800.0, beam.startY = 200.0, beam.startZ = 25100.0;
    beam.endX = 43420.0, beam.endY = 140.0, beam.endZ = 23620.0;
    scene.beams.push_back(beam);
    // A copy of the first beam: what is not set again, such as weapon id 1 and the start height of
    // 200, carries over.
    BeamVisual qor = beam;
    qor.eventId = 8;
    qor.shooterId = kMateId;
    qor.mountName = "RA";
    qor.isQor = true;
    qor.startX = 42600.0, qor.startZ = 24300.0;
    qor.endX = 43700.0, qor.endY = 160.0, qor.endZ = 25000.0;
    scene.beams.push_back(qor);

    ProjectileVisual missile;
    missile.id = 11;
    missile.shooterId = kPlayerId;
    missile.modelPath = effects;
    missile.modelRecord = 1;
    missile.x = 43650.0, missile.y = 190.0, missile.z = 24300.0;
    missile.dirX = 0.2, missile.dirY = 0.05, missile.dirZ = 1.0;
    missile.spinDegrees = 45.0;
    scene.projectiles.push_back(missile);
    // The shell keeps the missile's shooter, spin and remaining direction components; it differs
    // in record, place and sideways direction.
    ProjectileVisual shell = missile;
    shell.id = 12;
    shell.modelRecord = 0;
    shell.x = 43300.0, shell.y = 220.0, shell.z = 24700.0;
    shell.dirX = -0.3;
    scene.projectiles.push_back(shell);

    EffectVisual blast;
    blast.eventId = 21;
    blast.modelPath = effects;
    blast.modelRecord = 3;
    blast.impactX = 43760.0, blast.impactY = 150.0, blast.impactZ = 25040.0;
    blast.isBeam = true;
    scene.effects.push_back(blast);
    // The copy keeps the model path, but both kind flags have to be set again, or the sparks would
    // still count as a beam's impact.
    EffectVisual sparks = blast;
    sparks.eventId = 22;
    sparks.modelRecord = 8;
    sparks.isBeam = false;
    sparks.isMachineGun = true;
    sparks.impactX = 44900.0, sparks.impactY = 120.0, sparks.impactZ = 26500.0;
    scene.effects.push_back(sparks);

    MuzzleFlashVisual flash;
    flash.eventId = 30;
    flash.shooterId = kPlayerId;
    flash.weaponId = 2;
    flash.mountName = "LA";
    flash.weaponId = 3;
    flash.sprite = 6;  // light, left mount
    scene.muzzleFlashes.push_back(flash);
    return scene;
}

// The line's start repeats the mate's x and z from frameSnapshot and has to move with it. Members
// not set here, the zoom among them, keep their defaults.
BattleViewParameters frameViewParameters() {
    BattleViewParameters p;
    const NamedColor& colour = hudColorEntry(kStartHudColorIndex);
    p.hudColour = {colour.red, colour.green, colour.blue};
    p.commandMapView.hasLine = 1;
    p.commandMapView.markTarget = 1;
    p.commandMapView.from = {42600.0, 0.0, 24300.0, 1.0};
    p.commandMapView.to = {58000.0, 0.0, 14000.0, 1.0};
    p.commandMapView.lineColour = kArgbYellow;
    p.engagedOpponentIds = {kEnemyId};
    return p;
}

}  // namespace frametest
