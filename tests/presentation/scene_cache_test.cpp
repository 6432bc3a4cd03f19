/*
 * Builds battle scenes from snapshots against a temporary folder of synthetic files and checks
 * what a rebuild leaves in the viewport. In most tests a snapshot becomes a render scene, the
 * rebuild moves it into the viewport's cache, and the test then compares keys, status texts and
 * mesh buffers. Two rules run through the tests: an unchanged key keeps the mesh it stands for,
 * and a failed update reports a status while the earlier good contents stay. The impact, terrain
 * key and mesh helper checks call their builders directly, and the last two need no folder at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/terrain_themes.h"
#include "presentation/battle_gl_viewport.h"
#include "presentation/scene_cache.h"
#include "presentation/terrain_scene.h"
#include "tests/presentation/scene_snapshots.h"
#include "tests/support/cockpit_writer.h"
#include "tests/support/model_table_writer.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using qz::battle::BattleSnapshot;

// The tiles of the synthetic scenario 2.
const std::vector<std::string> kTiles{"TILE10", "TILE7", "TILE0", "TILE13"};

// The tile names have to match files in the synthetic folder, since the scene turns them into
// paths that the rebuild opens.
BattleSnapshot syntheticSnapshot() {
    BattleSnapshot s = scenetest::baseSnapshot();
    s.terrain.tileNames = kTiles;
    return s;
}

// The helper takes a folder and a list of named files, so the path is split into its parent and
// its file name.
void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    testsupport::writeNamedFiles(path.parent_path(), {{path.filename().string(), bytes}});
}

// Every test works on a copy of the synthetic folder, so it may change or remove files.
class SceneCacheTest : public ::testing::Test {
  protected:
    // One folder serves the whole suite and is treated as a master copy: tests copy from it and
    // change their own folder instead. It is a pointer so that its life ends in TearDownTestSuite,
    // not at program exit.
    static inline testsupport::TempFolder* synthetic = nullptr;
    static void SetUpTestSuite() {
        synthetic = new testsupport::TempFolder();
        testsupport::writeSyntheticFolder(synthetic->path());
    }
    static void TearDownTestSuite() {
        delete synthetic;
        synthetic = nullptr;
    }

    // GoogleTest makes a new fixture object for each test, so the folder starts empty and the
    // viewport starts with nothing cached. Checks for empty keys after a first failed update
    // depend on this.
    testsupport::TempFolder folder;
    BattleGlViewport viewport;

    void SetUp() override {
        // The copy is flat: copy_file reports an error for a directory, so the synthetic folder
        // must hold plain files without subfolders.
        for (const fs::directory_entry& entry : fs::directory_iterator(synthetic->path()))
            fs::copy_file(entry.path(), folder.path() / entry.path().filename());
    }
    fs::path root() const { return folder.path(); }
    // Paths in the scene lead into this test's own copy, so a test can swap or delete a file and
    // see the effect. The check inside is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    BattleRenderScene scene(BattlePresentationMode mode,
                            const BattleSnapshot& s = syntheticSnapshot()) const {
        BattleRenderScene built = buildRenderScene(s, mode, root());
        EXPECT_TRUE(built.ready) << built.status;
        return built;
    }
    // Goes through every rebuild of the fixture, so each call also proves that the returned value
    // and the viewport's own ready flag agree.
    bool rebuild(const BattleRenderScene& s) {
        const bool ready = rebuildBattleScene(viewport, s);
        EXPECT_EQ(ready, viewport.sceneReady);
        return ready;
    }
};

TEST_F(SceneCacheTest, TheFirstUpdateBuildsTheWholeScene) {
    const BattleRenderScene s = scene(kPresentationCockpit);
    ASSERT_TRUE(rebuild(s)) << viewport.status;
    const SceneCache& cache = viewport.cache;
    EXPECT_TRUE(viewport.status.empty());
    // The ground is a grid of 174 by 94 vertices. That leaves 173 by 93 squares between them, and
    // each square takes two triangles, or 6 indices.
    EXPECT_EQ(cache.ground.vertices.size(), 174u * 94u);
    EXPECT_EQ(cache.ground.triangles.size(), 173u * 93u * 6u);
    EXPECT_FALSE(cache.terrainObjects.vertices.empty());
    EXPECT_FALSE(cache.terrainObjectsStippled.vertices.empty());
    EXPECT_GT(cache.terrainObjectCount, 0u);
    EXPECT_GT(cache.terrainObjectModelCount, 0u);
    EXPECT_LE(cache.terrainObjectModelCount, cache.terrainObjectCount);
    EXPECT_EQ(cache.terrainKey, terrainCacheKey(s));
    EXPECT_TRUE(viewport.terrainPalette.ok);
    EXPECT_EQ(cache.colourTable, paletteFromPal(s.palettePath));

    ASSERT_EQ(cache.mechs.size(), 2u);
    EXPECT_EQ(cache.mechs[0].visual, s.combatants[0]);
    EXPECT_EQ(cache.mechs[1].visual, s.combatants[1]);
    // Drawn walkers carry the terrain colours. Anchor walkers are built without them and from a
    // visual whose animation is reset, so neither a palette nor a pose change affects them.
    EXPECT_TRUE(cache.mechs[0].colourTableApplied);
    EXPECT_EQ(cache.mechs[0].colourTable, cache.colourTable);
    ASSERT_EQ(cache.anchorMechs.size(), 2u);
    EXPECT_FALSE(cache.anchorMechs[1].colourTableApplied);
    EXPECT_EQ(cache.anchorMechs[1].visual, resetVisualAnimation(s.combatants[1]));
    // The player's record is a pointer into the walker list, not a copy, so it must not be held
    // across a change to that list.
    EXPECT_EQ(viewport.playerMechRecord(), &cache.mechs[0]);

    EXPECT_TRUE(cache.cockpitLayers.ok);
    EXPECT_EQ(cache.cockpitLayerKey, cockpitLayerKey(s.cockpit));
    // The objective key is stored even when there is no objective to draw, as the empty mesh on
    // the next line shows.
    EXPECT_EQ(cache.objectiveKey, objectiveCacheKey(s));
    EXPECT_TRUE(cache.objectiveMesh.vertices.empty());
    EXPECT_TRUE(cache.smokePuffs.empty());
    EXPECT_EQ(viewport.scene.digest, s.digest);
    EXPECT_EQ(viewport.scene.mode, kPresentationCockpit);
    // Ready to show once the viewport has its window as well.
    EXPECT_FALSE(isViewportShowingScene(viewport));
    EXPECT_EQ(cache.modelTables.size(), 2u);
}

TEST_F(SceneCacheTest, AnUnchangedSceneReadsNoFileAndBuildsNoMesh) {
    const BattleRenderScene s = scene(kPresentationCockpit);
    ASSERT_TRUE(rebuild(s)) << viewport.status;
    const SceneCache& cache = viewport.cache;
    // Buffer addresses serve as the identity of the meshes. A mesh that was built anew and moved
    // into the cache would bring another buffer with it, even if its contents were equal.
    const auto* ground = cache.ground.vertices.data();
    const auto* objects = cache.terrainObjects.vertices.data();
    const auto* walker = cache.mechs[1].mesh.mesh.vertices.data();
    const auto* anchor = cache.anchorMechs[1].mesh.mesh.vertices.data();
    const auto* struts = cache.cockpitLayers.struts.data();
    // A marker value: loading new cockpit layers empties this key, so finding it intact after the
    // update shows that the layers were left alone.
    viewport.textureKey = "uploaded";
    fs::remove_all(root());  // any read now fails

    ASSERT_TRUE(rebuild(s)) << viewport.status;
    EXPECT_EQ(cache.ground.vertices.data(), ground);
    EXPECT_EQ(cache.terrainObjects.vertices.data(), objects);
    EXPECT_EQ(cache.mechs[1].mesh.mesh.vertices.data(), walker);
    EXPECT_EQ(cache.anchorMechs[1].mesh.mesh.vertices.data(), anchor);
    EXPECT_EQ(cache.cockpitLayers.struts.data(), struts);
    EXPECT_EQ(viewport.textureKey, "uploaded");

    // A walker that only moves keeps its posed mesh and takes the new visual.
    BattleRenderScene movedScene = s;
    // The position is not part of the pose key, so a step of 700 units changes the visual without
    // posing the mesh again.
    movedScene.combatants[1].x += 700.0;
    ASSERT_TRUE(rebuild(movedScene)) << viewport.status;
    EXPECT_EQ(cache.mechs[1].mesh.mesh.vertices.data(), walker);
    EXPECT_EQ(cache.mechs[1].visual.x, s.combatants[1].x + 700.0);
    EXPECT_EQ(viewport.scene.combatants[1].x, s.combatants[1].x + 700.0);

    // A new frame needs the model table, which is parsed already: no file either.
    movedScene.combatants[1].animationName = "walk";
    movedScene.combatants[1].speed = 30.0;
    movedScene.combatants[1].animationClock = 400;
    ASSERT_TRUE(rebuild(movedScene)) << viewport.status;
    EXPECT_NE(cache.mechs[1].poseKey, cache.anchorMechs[1].poseKey);
    // The key joins chassis, animation, frame and direction. A clock of 400 at speed 30 ends in
    // frame 2, forward.
    EXPECT_EQ(cache.mechs[1].poseKey, "castovane:walk:2:forward");
    // The anchor's animation is reset before it is posed, so the walk does not reach it and its
    // buffer is still the first one.
    EXPECT_EQ(cache.anchorMechs[1].mesh.mesh.vertices.data(), anchor);
}

TEST_F(SceneCacheTest, AFailedTerrainKeepsItsOldKeyAndIsTriedAgain) {
    BattleRenderScene s = scene(kPresentationExternal);
    BattleRenderScene threeTiles = s;
    // This scene has three GRD tiles but still four WLD files, so both counts are off. The message
    // shows that the tile count is checked first.
    threeTiles.grdPaths.pop_back();
    EXPECT_FALSE(rebuild(threeTiles));
    EXPECT_EQ(viewport.status, "campaign OpenGL terrain requires four GRD tiles");
    EXPECT_TRUE(viewport.cache.terrainKey.empty());
    // The viewport takes over the scene after a successful rebuild; until then its digest keeps
    // the starting value 0.
    EXPECT_EQ(viewport.scene.digest, 0u);  // the copy is not replaced

    BattleRenderScene threeWorlds = s;
    threeWorlds.wldPaths.pop_back();
    EXPECT_FALSE(rebuild(threeWorlds));
    EXPECT_EQ(viewport.status, "campaign OpenGL terrain requires one WLD file per GRD tile");

    ASSERT_TRUE(rebuild(s)) << viewport.status;
    EXPECT_TRUE(viewport.status.empty());
    EXPECT_EQ(viewport.cache.terrainKey, terrainCacheKey(s));

    // A missing tile after a good terrain: the old ground stays, the key too, and the walkers are
    // not touched by the failed update.
    BattleRenderScene missing = s;
    // The scenario index and the tile paths are both part of the terrain key, so the cached ground
    // no longer matches and the rebuild has to open the missing tile.
    missing.scenarioIndex = 5;
    missing.grdPaths[2] = root() / "NOPE.GRD";
    EXPECT_FALSE(rebuild(missing));
    EXPECT_FALSE(viewport.status.empty());
    // Key and ground stay a pair. If the new key were stored beside the old ground, the next
    // update would take the terrain as built and not try it again.
    EXPECT_EQ(viewport.cache.terrainKey, terrainCacheKey(s));
    EXPECT_FALSE(viewport.cache.ground.vertices.empty());
    EXPECT_EQ(viewport.cache.mechs.size(), 2u);
}

TEST_F(SceneCacheTest, ASnowTerrainNeedsTheSnowRemapInBankOne) {
    BattleSnapshot snow = syntheticSnapshot();
    // Theme 2 selects the arctic palette and the snow theme, as the two checks after the rebuild
    // confirm.
    snow.terrain.terrainTheme = 2;
    BattleRenderScene s = scene(kPresentationExternal, snow);
    ASSERT_TRUE(rebuild(s)) << viewport.status;
    EXPECT_EQ(s.palettePath.filename(), "ARCTIC.PAL");
    EXPECT_EQ(buildTerrainScene(s).themeName, "snow");

    // Bank 1 of a PAL file must equal the remap of the scene's theme. The scene stays snow while
    // the file is the tropical one, so the terrain builder throws, and the rebuild turns that into
    // a status and a false result. The palette path is in the terrain key, so the good terrain
    // from before is not reused.
    s.palettePath = root() / "TROPIC.PAL";
    EXPECT_FALSE(rebuild(s));
    EXPECT_EQ(viewport.status, "campaign terrain PAL bank 1 differs from prototype palette mapping");
    EXPECT_THROW(buildTerrainScene(s), std::runtime_error);
}

TEST_F(SceneCacheTest, AnotherPaletteRebuildsEveryWalkerAndTheColouredMeshes) {
    BattleRenderScene s = scene(kPresentationExternal);
    ProjectileVisual missile;
    missile.id = 9;
    missile.modelPath = s.effectModelPath;
    // Record 1 is the missile, the projectile whose colours come from the terrain palette, so its
    // mesh depends on the file that is swapped below.
    missile.modelRecord = 1;
    s.projectiles.push_back(missile);
    ASSERT_TRUE(rebuild(s)) << viewport.status;
    const SceneCache& cache = viewport.cache;
    ASSERT_EQ(cache.projectileMeshes.count(projectileModelKey(missile)), 1u);
    const auto* player = cache.mechs[0].mesh.mesh.vertices.data();
    const auto* enemy = cache.mechs[1].mesh.mesh.vertices.data();
    const auto* anchor = cache.anchorMechs[0].mesh.mesh.vertices.data();
    const SceneColourTable before = cache.colourTable;

    // The new file has to differ from the first one and still be accepted by the terrain builder.
    // Bank 0 therefore runs backwards, with entry 2 holding 13, while bank 1 keeps the green remap
    // that the scene's theme requires.
    testsupport::CockpitPaletteBanks banks = testsupport::inventedPaletteBanks(13);
    banks[0] = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    banks[1] = qz::legacy3d::terrainThemeRemap("green");
    const fs::path other = root() / "OTHER.PAL";
    const ByteImage file = testsupport::cockpitPalFile(banks);
    writeBytes(other, std::vector<std::uint8_t>(file.begin(), file.end()));
    s.palettePath = other;
    ASSERT_TRUE(rebuild(s)) << viewport.status;
    EXPECT_NE(cache.colourTable, before);
    // The walkers' visuals are the same as before. The colour table alone makes their meshes out
    // of date, because the colours are built into the vertices.
    EXPECT_NE(cache.mechs[0].mesh.mesh.vertices.data(), player);
    EXPECT_NE(cache.mechs[1].mesh.mesh.vertices.data(), enemy);
    EXPECT_EQ(cache.mechs[1].colourTable, cache.colourTable);
    // The anchors take no colours and stay.
    EXPECT_EQ(cache.anchorMechs[0].mesh.mesh.vertices.data(), anchor);
    // This key is made from the projectile alone, so it is the same under both palettes.
    EXPECT_EQ(cache.projectileMeshes.count(projectileModelKey(missile)), 1u);
}

TEST_F(SceneCacheTest, OnlyTheMissileTakesTheTerrainColours) {
    ModelTableCache tables;
    ProjectileVisual p;
    p.modelPath = root() / "OTHPCK.TBL";
    SceneColourTable red{}, blue{};
    // Each table holds one value in all its entries, so whichever entry a mesh looks up, red and
    // blue give different vertices.
    red.fill(0x0C);
    blue.fill(0x09);
    p.modelRecord = 1;
    EXPECT_NE(buildProjectileMesh(p, tables, red).vertices, buildProjectileMesh(p, tables, blue).vertices);
    // Record 0 ignores the table. The check that its mesh is not empty matters, since two empty
    // meshes would be equal as well.
    p.modelRecord = 0;
    EXPECT_EQ(buildProjectileMesh(p, tables, red).vertices, buildProjectileMesh(p, tables, blue).vertices);
    EXPECT_FALSE(buildProjectileMesh(p, tables, red).vertices.empty());
    p.modelRecord = 500;
    EXPECT_THROW(buildProjectileMesh(p, tables, red), std::runtime_error);
    // A negative record means no model: the builder returns an empty mesh here, while a record
    // past the end of the table throws.
    p.modelRecord = -1;
    EXPECT_TRUE(buildProjectileMesh(p, tables, red).vertices.empty());

    // In the cache, a projectile without a model is refused outright, as is one out of range.
    BattleRenderScene s = scene(kPresentationExternal);
    // The projectile still has record -1. What the builder accepts as an empty mesh is an error
    // for the rebuild, which wants vertices for each projectile it draws.
    s.projectiles.push_back(p);
    EXPECT_FALSE(rebuild(s));
    EXPECT_EQ(viewport.status, "campaign OpenGL projectile produced no valid GPU vertices");
    s.projectiles.back().modelRecord = 500;
    EXPECT_FALSE(rebuild(s));
    EXPECT_EQ(viewport.status, "campaign OpenGL projectile record is out of range");
}

// An effect table of 14 records: each has a sized point on vertex 0 and, behind it, a point on a
// vertex it lacks; records 8 and up also a line and a four-sided fan. Record 3 has polygons only.
testsupport::ModelTableSpec effectTableSpec(bool badPolygonVertex) {
    testsupport::ModelTableSpec spec;
    // Records are numbered 0 to 13, and 13 is the highest impact record the builder accepts.
    for (int r = 0; r < 14; ++r) {
        testsupport::ModelRecordSpec record;
        record.vertices = {{10, 20, 30}, {0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
        testsupport::ModelVariantSpec variant;
        if (r != 3) {
            testsupport::ModelCommandSpec point;
            // The parameter 16 becomes a radius of 8. The first parameter byte names the vertex,
            // and the other three come out as byte5, colour and byte7.
            point.type = 1;
            point.param = 16;
            point.paramBytes = {0, 5, 12, 7};
            variant.commands.push_back(point);
            // The record has five vertices, 0 to 4, so a point on vertex 40 has nowhere to sit.
            point.paramBytes = {40, 5, 12, 7};
            variant.commands.push_back(point);
        }
        // Each record gets these polygons, including those below 8. It is the impact builder that
        // passes over them there, which lets the tests tell a skipped polygon from an absent one.
        testsupport::ModelCommandSpec polygons;
        polygons.primitives.push_back({0x80, {1, 2, 14, 4}, 0, {1, 2}});
        // Vertex 60 does not exist in a record of five vertices, so the bad variant breaks the
        // last corner of the fan and nothing else.
        polygons.primitives.push_back(
            {0x81, {1, 2, 9, 4}, 0, {1, 2, 3, static_cast<std::uint8_t>(badPolygonVertex ? 60 : 4)}});
        variant.commands.push_back(polygons);
        record.parts.push_back({0, {variant}});
        spec.records.push_back(record);
    }
    return spec;
}

TEST_F(SceneCacheTest, ImpactsTakeTheirPointsAndFromRecordEightTheirPolygons) {
    const fs::path table = root() / "EFFECTS.TBL";
    writeBytes(table, testsupport::writeModelTable(effectTableSpec(false)).bytes);
    ModelTableCache tables;
    // Impact records run from 2 to 13. The numbers here lie just below, just above and under zero,
    // and are refused before the size of the table matters.
    for (const int record : {1, 14, -3}) {
        SCOPED_TRACE(record);
        try {
            ImpactCache::buildImpact(table, record, tables);
            // EXPECT_THROW cannot compare the message, so the text is checked in the catch block
            // and this line fails the test when nothing was thrown.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "campaign OpenGL impact record is invalid");
        }
    }
    EXPECT_THROW(ImpactCache::buildImpact(fs::path(), 5, tables), std::runtime_error);

    const EffectMesh five = ImpactCache::buildImpact(table, 5, tables);
    EXPECT_EQ(five.recordIndex, 5);
    ASSERT_EQ(five.spheres.size(), 1u);  // the point on a missing vertex is left out
    // Stored coordinates are halved and the last two change places, so that the stored z becomes
    // the height. Vertex 0 at 10, 20, 30 therefore ends at x 5, y 15, z 10.
    EXPECT_FLOAT_EQ(five.spheres[0].x, 5.0f);
    EXPECT_FLOAT_EQ(five.spheres[0].y, 15.0f);
    EXPECT_FLOAT_EQ(five.spheres[0].z, 10.0f);
    EXPECT_FLOAT_EQ(five.spheres[0].radius, 8.0f);
    EXPECT_EQ(five.spheres[0].byte5, 5);
    EXPECT_EQ(five.spheres[0].colour, 12);
    EXPECT_EQ(five.spheres[0].byte7, 7);
    // Record 5 does have polygons in the table, but below record 8 they are not used.
    EXPECT_TRUE(five.lines.empty());
    EXPECT_TRUE(five.triangles.empty());

    const EffectMesh ten = ImpactCache::buildImpact(table, 10, tables);
    EXPECT_EQ(ten.spheres.size(), 1u);
    ASSERT_EQ(ten.lines.size(), 1u);
    // The four style bytes 1, 2, 14, 4 are packed with the first one lowest, which gives
    // 0x040E0201.
    EXPECT_EQ(ten.lines[0].style, 0x040E0201u);
    EXPECT_FLOAT_EQ(ten.lines[0].x1, 50.0f);
    // A fan of four corners splits into two triangles that share its first corner: vertices 1, 2,
    // 3 and then 1, 3, 4.
    ASSERT_EQ(ten.triangles.size(), 2u);
    EXPECT_EQ((ten.triangles[0].style >> 16) & 0xFF, 9u);
    EXPECT_FLOAT_EQ(ten.triangles[1].z1, 50.0f);  // vertex 3, its stored y 100 as z

    try {
        // Record 3 has no points, and its polygons do not count below record 8, so a valid number
        // still yields nothing to draw.
        ImpactCache::buildImpact(table, 3, tables);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "campaign OpenGL impact record has no supported primitives");
    }

    // Each variant of the table gets a file name of its own, because the table cache is shared by
    // all these calls and keeps what it has parsed.
    const fs::path bad = root() / "BADFX.TBL";
    writeBytes(bad, testsupport::writeModelTable(effectTableSpec(true)).bytes);
    // Record 7 passes although its fan names vertex 60, since its polygons are not looked at.
    // Record 9 uses them and throws. A point on a missing vertex is dropped, but a polygon on one
    // stops the build.
    EXPECT_NO_THROW(ImpactCache::buildImpact(bad, 7, tables));
    try {
        ImpactCache::buildImpact(bad, 9, tables);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "campaign OpenGL impact primitive vertex is out of range");
    }
    // Twelve records end at number 11. Record 13 is a valid impact number that this table lacks,
    // which gives a different message from a number outside 2 to 13.
    testsupport::ModelTableSpec short12 = effectTableSpec(false);
    short12.records.resize(12);
    const fs::path shortTable = root() / "SHORTFX.TBL";
    writeBytes(shortTable, testsupport::writeModelTable(short12).bytes);
    try {
        ImpactCache::buildImpact(shortTable, 13, tables);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "campaign OpenGL impact record is out of range");
    }
}

// The synthetic effect table draws every impact: beam impacts (records 2 to 7) and objective hits
// (5 to 7) from their points, machine-gun impacts and smoke (8 and up) from their polygons.
TEST_F(SceneCacheTest, EveryImpactOfTheSyntheticEffectTableBuilds) {
    const fs::path table = root() / "OTHPCK.TBL";
    ModelTableCache tables;
    for (int record = 2; record <= 13; ++record) {
        SCOPED_TRACE(record);
        const EffectMesh mesh = ImpactCache::buildImpact(table, record, tables);
        if (record < 8) {
            ASSERT_FALSE(mesh.spheres.empty());
            EXPECT_FLOAT_EQ(mesh.spheres[0].x, 0.0f);  // on the impact point
            EXPECT_FLOAT_EQ(mesh.spheres[0].y, 0.0f);
            EXPECT_FLOAT_EQ(mesh.spheres[0].z, 0.0f);
            EXPECT_GT(mesh.spheres[0].radius, 0.0f);
        } else {
            // These records are drawn from polygons alone in the synthetic table, so there is no
            // sphere to place.
            EXPECT_TRUE(mesh.spheres.empty());
            EXPECT_FALSE(mesh.triangles.empty());
        }
    }

    // A beam impact of every age and an objective hit in the scene: it stays ready.
    BattleRenderScene s = scene(kPresentationExternal);
    for (int record = 2; record <= 7; ++record) {
        EffectVisual beam;
        beam.eventId = static_cast<std::uint64_t>(record);
        beam.modelPath = table;
        beam.modelRecord = record;
        beam.isBeam = true;
        s.effects.push_back(beam);
    }
    // A copy of the last beam, so it uses record 7 as well and differs in its event number and its
    // kind.
    EffectVisual objective = s.effects.back();
    objective.eventId = 20;
    objective.isBeam = false;
    objective.isObjectiveHit = true;
    s.effects.push_back(objective);
    ASSERT_TRUE(rebuild(s)) << viewport.status;
    // Seven effects need six meshes: they are cached by model, and the objective hit shares record
    // 7 with a beam.
    EXPECT_EQ(viewport.cache.effectMeshes.size(), 6u);
}

TEST_F(SceneCacheTest, ARedSkyStartsOnceForEachNewCollisionInTheCockpit) {
    BattleRenderScene s = scene(kPresentationCockpit);
    s.playerCollision = true;
    s.collisionSequence = 7;
    ASSERT_TRUE(rebuild(s)) << viewport.status;
    // A new collision number asks for two red frames and is remembered, so that the same collision
    // cannot start them again.
    EXPECT_EQ(viewport.redSkyFrames, 2);
    EXPECT_EQ(viewport.lastCollisionStamp, 7u);
    viewport.redSkyFrames = 0;  // the frames drew them
    ASSERT_TRUE(rebuild(s));
    EXPECT_EQ(viewport.redSkyFrames, 0);
    // Number 0 differs from the remembered 7 and still starts nothing, so it stands for no
    // collision.
    s.collisionSequence = 0;
    ASSERT_TRUE(rebuild(s));
    EXPECT_EQ(viewport.redSkyFrames, 0);

    BattleRenderScene outside = scene(kPresentationExternal);
    outside.playerCollision = true;
    outside.collisionSequence = 8;
    ASSERT_TRUE(rebuild(outside));
    EXPECT_EQ(viewport.redSkyFrames, 0);
    // Outside the cockpit the number is not even recorded: 8 leaves the stamp at 7.
    EXPECT_EQ(viewport.lastCollisionStamp, 7u);
}

TEST_F(SceneCacheTest, TheCockpitLayersCountOnlyInTheCockpit) {
    BattleRenderScene s = scene(kPresentationExternal);
    // The file does not exist. The external view succeeds all the same, which shows that it does
    // not try to load the layers.
    s.cockpit.strutsPath = root() / "NOSTRUTS.BMP";
    ASSERT_TRUE(rebuild(s)) << viewport.status;
    EXPECT_TRUE(viewport.cache.cockpitLayerKey.empty());
    EXPECT_FALSE(viewport.cache.cockpitLayers.ok);

    BattleRenderScene cockpit = scene(kPresentationCockpit);
    cockpit.cockpit.strutsPath = s.cockpit.strutsPath;
    EXPECT_FALSE(rebuild(cockpit));
    EXPECT_FALSE(viewport.status.empty());
    // The failed load leaves no key behind, so the next cockpit update tries the layers again.
    EXPECT_TRUE(viewport.cache.cockpitLayerKey.empty());

    viewport.textureKey = "old";
    ASSERT_TRUE(rebuild(scene(kPresentationCockpit))) << viewport.status;
    EXPECT_TRUE(viewport.textureKey.empty());  // the frame uploads the new layers
}

TEST_F(SceneCacheTest, TheObjectiveIsBuiltFromItsOwnTableWhenItsKeyChanges) {
    BattleRenderScene s = scene(kPresentationExternal);
    // The objective needs to be both active and placed. The model record and the table path then
    // say which mesh to take.
    s.objectiveActive = true;
    s.objectiveModel.placed = true;
    s.objectiveModel.modelRecord = 4;
    s.objectiveModelPath = root() / "OTHPCK.TBL";
    ASSERT_TRUE(rebuild(s)) << viewport.status;
    const SceneCache& cache = viewport.cache;
    EXPECT_FALSE(cache.objectiveMesh.vertices.empty());
    ASSERT_TRUE(cache.objectiveExtents.valid);
    EXPECT_FLOAT_EQ(cache.objectiveExtents.minX, -100.0f);  // the synthetic torso box
    EXPECT_FLOAT_EQ(cache.objectiveExtents.maxY, 280.0f);
    // The key holds the two flags as 1 and 1, then the table path in UTF-8 and the record number,
    // so a change in any of them leads to a new build.
    EXPECT_EQ(cache.objectiveKey, "1:1:" + platform::pathUtf8(s.objectiveModelPath) + ":4");

    s.objectiveModel.modelRecord = 400;
    EXPECT_FALSE(rebuild(s));
    EXPECT_EQ(viewport.status, "campaign OpenGL objective record is out of range");
    // The record is still 400, but an inactive objective is not looked up, so the rebuild succeeds
    // and clears the mesh together with its extents.
    s.objectiveActive = false;
    ASSERT_TRUE(rebuild(s));
    EXPECT_TRUE(cache.objectiveMesh.vertices.empty());
    EXPECT_FALSE(cache.objectiveExtents.valid);
}

TEST_F(SceneCacheTest, AMissingWalkerTableLeavesTheSceneUnreadyAndKeepsTheOtherRecords) {
    BattleRenderScene s = scene(kPresentationExternal);
    ASSERT_TRUE(rebuild(s));
    BattleRenderScene third = s;
    CombatantVisual extra = s.combatants[1];
    // The extra walker has its own id and chassis, so it cannot be served from an existing record
    // and its missing table must be opened.
    extra.id = 7;
    extra.chassisId = "mordakel";
    extra.modelPath = root() / "MISSING.TBL";
    third.combatants.push_back(extra);
    EXPECT_FALSE(rebuild(third));
    EXPECT_FALSE(viewport.status.empty());
    // The walker list is not left half grown: the failed third walker adds nothing, and the two
    // good records serve the next rebuild.
    ASSERT_EQ(viewport.cache.mechs.size(), 2u);
    ASSERT_TRUE(rebuild(s));
}

TEST(TerrainCacheKey, NamesEveryFileAndNumberInItsOrder) {
    BattleRenderScene s;
    s.scenarioIndex = 7;
    s.terrainMinX = -0.5;
    s.terrainMaxX = 86500.0;
    s.terrainMinZ = 1234567.0;
    s.terrainMaxZ = 46500.75;
    s.layoutFlag = 9;
    s.palettePath = "P.PAL";
    s.grdPaths = {"A.GRD", "B.GRD"};
    s.terrainModelPath = "T.TBL";
    s.wldPaths = {"A.WLD"};
    // Numbers are written with six significant digits, so 1234567 reads 1.23457e+06 and 46500.75
    // reads 46500.8. The -1 after the four bounds is the default theme, and the files follow as
    // palette, tiles, object table and worlds.
    EXPECT_EQ(terrainCacheKey(s), "7:-0.5:86500:1.23457e+06:46500.8:-1:9:P.PAL:A.GRD:B.GRD:T.TBL:A.WLD");
    s.terrainTheme = 2;
    EXPECT_EQ(terrainCacheKey(s).substr(0, 40), "7:-0.5:86500:1.23457e+06:46500.8:2:9:P.P");
    // Paths in UTF-8 on both builds.
    s.palettePath = fs::path(u8"TERR\u00C4IN.PAL");
    EXPECT_NE(terrainCacheKey(s).find("TERR\xC3\x84IN.PAL"), std::string::npos);
}

TEST(MeshHelpers, AnObjectStandsCentredOnItsPlacementWithItsZMirrored) {
    GlMesh model;
    // A vertex is six floats: a position and three more that placing leaves unchanged. The
    // positions span x 0 to 20, y 10 to 30 and z 0 to 40.
    model.vertices = {0, 10, 0, 1, 0, 0, 20, 10, 40, 0, 1, 0, 20, 30, 0, 0, 0, 1};
    model.triangles = {0, 1, 2};
    model.lines = {0, 2};
    const MeshExtents e = meshExtents(model);
    EXPECT_EQ(e, (MeshExtents{true, 0, 10, 0, 20, 30, 40}));
    GlMesh placed;
    placed.vertices = std::vector<float>(6, 0.0f);  // one vertex already there
    qz::legacy3d::RawPlacementCell cell;
    cell.x = 1000.0f;
    cell.z = 2000.0f;
    buildTerrainObjectVertices(placed, model, e, cell);
    // The centre of the model, x 10 and z 20, lands on the cell and its lowest point on height 0.
    // For the second vertex, x is 1000 + (20 - 10) = 1010, y is 10 - 10 = 0 and z is 2000 - (40 -
    // 20) = 1980.
    EXPECT_EQ(placed.vertices, (std::vector<float>{0,    0,  0,    0, 0, 0,     //
                                                   990,  0,  2020, 1, 0, 0,     //
                                                   1010, 0,  1980, 0, 1, 0,     //
                                                   1010, 20, 2020, 0, 0, 1}));  //
    // Indices move up by the one vertex already there. Mirroring z turns a triangle inside out, so
    // its last two corners are swapped: 0, 1, 2 becomes 1, 3, 2. Lines have no facing and keep
    // their order.
    EXPECT_EQ(placed.triangles, (std::vector<std::uint32_t>{1, 3, 2}));
    EXPECT_EQ(placed.lines, (std::vector<std::uint32_t>{1, 3}));
    // Without valid extents, or without vertices, nothing is appended: the mesh stays at 4
    // vertices of 6 floats.
    buildTerrainObjectVertices(placed, model, MeshExtents{}, cell);
    buildTerrainObjectVertices(placed, GlMesh{}, e, cell);
    EXPECT_EQ(placed.vertices.size(), 24u);
    EXPECT_FALSE(meshExtents(GlMesh{}).valid);
}

}  // namespace
