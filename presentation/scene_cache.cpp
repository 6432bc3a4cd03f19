/*
 * Brings the viewport's cached meshes, walker records, palette and cockpit layers into line with a
 * render scene. rebuildBattleScene runs the steps in an order that matters: terrain comes first
 * because it sets the colour table used for walkers, projectiles and the objective, and smoke
 * follows the walkers because its puffs are built from their records. Most steps compare a key
 * made from the scene with the one stored at the last success, and store the new key only once
 * their work is done. A step reports failure by throwing, which rebuildBattleScene turns into a
 * status text and false.
 */
#include "presentation/scene_cache.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "gamedata/cockpit_palette.h"
#include "platform/wide_string.h"
#include "presentation/battle_gl_viewport.h"
#include "presentation/terrain_scene.h"

namespace {

constexpr std::size_t kFloatsPerVertex = 6;

void updateTerrain(BattleGlViewport& viewport, const BattleRenderScene& scene) {
    SceneCache& cache = viewport.cache;
    const std::string key = terrainCacheKey(scene);
    if (key == cache.terrainKey)
        return;
    // Built into a local first, so a throw in here leaves the old ground and objects whole.
    TerrainScene terrain = buildTerrainScene(scene);
    cache.ground = std::move(terrain.ground);
    cache.terrainObjects = std::move(terrain.terrainObjects);
    cache.terrainObjectsStippled = std::move(terrain.terrainObjectsStippled);
    cache.terrainObjectCount = terrain.objectCount;
    cache.terrainObjectModelCount = terrain.objectModelCount;
    viewport.terrainPalette = loadCockpitPaletteArgb(scene.palettePath);
    if (!viewport.terrainPalette.ok)
        throw std::runtime_error(viewport.terrainPalette.status);
    const SceneColourTable table = paletteFromPal(scene.palettePath);
    // New terrain with the same colours keeps the projectile and objective meshes.
    if (table != cache.colourTable) {
        // Both are coloured through the table; walker records notice the change by their own copy.
        cache.projectileMeshes.clear();
        cache.objectiveKey.clear();
    }
    cache.colourTable = table;
    // Only now: a failure above leaves the old key, so the terrain is tried again next time.
    cache.terrainKey = key;
}

// The records of `current` whose id and pose key match a visual are kept (their visual refreshed
// and their torso turned), the others built anew; unclaimed ones go. A failure part-way puts every
// record back, built or kept, so none is lost before the retry.
void updateWalkers(std::vector<MechRenderRecord>& current, const std::vector<CombatantVisual>& visuals,
                   ModelTableCache& tables, bool anchors, const SceneColourTable& colourTable,
                   const mech3d::LimbCorrectionFingerprints& limbFingerprints) {
    // Holds the records not yet claimed. A claimed id is erased, so a second visual with the same
    // id finds nothing and gets a record of its own.
    std::map<std::int32_t, std::size_t> byId;
    for (std::size_t i = 0; i < current.size(); ++i)
        byId.emplace(current[i].visual.id, i);  // the first record of an id wins
    std::vector<MechRenderRecord> next;
    // The loop pushes one record per visual, so it never has to reallocate.
    next.reserve(visuals.size());
    try {
        for (const CombatantVisual& sceneVisual : visuals) {
            // The key below is taken from the reset visual, so anchor records are matched on their
            // own pose and not on the scene's animation.
            const CombatantVisual visual = anchors ? resetVisualAnimation(sceneVisual) : sceneVisual;
            const std::string key = mechPoseKey(visual);
            const auto found = byId.find(visual.id);
            bool reused = false;
            if (found != byId.end()) {
                MechRenderRecord& old = current[found->second];
                // Anchor records are built without a colour table, so a palette change does not
                // rebuild them.
                const bool coloursMatch =
                    anchors || (old.colourTableApplied && old.colourTable == colourTable);
                // A reload may have brought other fingerprints since the record was posed.
                if (old.poseKey == key && coloursMatch && old.limbFingerprints == limbFingerprints) {
                    // An equal pose key still allows other fields to differ. The visual goes in
                    // before the twist, which takes no arguments and has only the record to work
                    // from.
                    old.visual = visual;
                    old.applyTorsoTwist();
                    next.push_back(std::move(old));
                    // Erased once moved from, or the handler below would put the emptied record
                    // back as well.
                    byId.erase(found);
                    reused = true;
                }
            }
            if (!reused) {
                next.push_back(buildMechRenderRecord(
                    visual, tables, anchors ? std::nullopt : std::optional(colourTable), limbFingerprints));
            }
        }
    } catch (...) {
        // A replaced record is still in byId, so an id can end up twice. If walker 3 is rebuilt
        // and walker 4 then fails, the list becomes new 3, old 3, old 4; the retry takes the first
        // 3, which is the new one.
        for (const auto& [id, index] : byId)
            next.push_back(std::move(current[index]));
        current = std::move(next);
        throw;
    }
    current = std::move(next);
}

void updateSmoke(SceneCache& cache, const BattleRenderScene& scene) {
    cache.smokePuffs = buildSmokePuffs(scene, cache.mechs);
    const std::string path = platform::pathUtf8(scene.effectModelPath);
    // The meshes wait for the first puff, so a battle without smoke does not load them. The path
    // is stored after the whole loop, so a failure part-way repeats all the records.
    if (cache.smokePuffs.empty() || path == cache.smokeMeshPath)
        return;
    for (std::size_t i = 0; i < kSmokeRecords; ++i) {
        cache.smokeMeshes[i] = ImpactCache::buildImpact(
            scene.effectModelPath, kFirstSmokeRecord + static_cast<std::int32_t>(i), cache.modelTables);
    }
    cache.smokeMeshPath = path;
}

bool drawableMesh(const GlMesh& mesh) {
    const std::size_t floats = mesh.vertices.size();
    if (floats == 0 || floats % kFloatsPerVertex != 0)
        return false;
    const std::size_t vertices = floats / kFloatsPerVertex;
    const auto inside = [vertices](std::uint32_t index) { return index < vertices; };
    // Indices must be below the vertex count: 12 floats make 2 vertices, so 0 and 1 pass and 2
    // fails. Empty index lists pass.
    return std::all_of(mesh.triangles.begin(), mesh.triangles.end(), inside) &&
           std::all_of(mesh.lines.begin(), mesh.lines.end(), inside);
}

// Meshes are keyed by model, so visuals with equal keys share one. Each is stored as soon as it is
// built, and a later failure does not lose it. Effect meshes take no colour table and therefore
// outlive a palette change.
void updateMovingMeshes(SceneCache& cache, const BattleRenderScene& scene) {
    for (const ProjectileVisual& projectile : scene.projectiles) {
        const std::string key = projectileModelKey(projectile);
        if (cache.projectileMeshes.count(key) != 0)
            continue;
        GlMesh mesh = buildProjectileMesh(projectile, cache.modelTables, cache.colourTable);
        // Checked before storing, so a rejected mesh never enters the cache and is built again on
        // the next update that needs it.
        if (!drawableMesh(mesh))
            throw std::runtime_error(kProjectileWithoutVertices);
        cache.projectileMeshes.emplace(key, std::move(mesh));
    }
    for (const EffectVisual& effect : scene.effects) {
        const std::string key = modelRecordKey(effect);
        if (cache.effectMeshes.count(key) == 0)
            cache.effectMeshes.emplace(
                key, ImpactCache::buildImpact(effect.modelPath, effect.modelRecord, cache.modelTables));
    }
}

void updateObjective(SceneCache& cache, const BattleRenderScene& scene) {
    const std::string key = objectiveCacheKey(scene);
    if (key == cache.objectiveKey)
        return;
    cache.objectiveMesh = buildObjectiveMesh(scene.objectiveActive, scene.objectiveModel,
                                             scene.objectiveModelPath, cache.colourTable);
    // The extents are measured from the mesh just built, so the two must change together.
    cache.objectiveExtents = meshExtents(cache.objectiveMesh);
    cache.objectiveKey = key;
}

void updateCockpit(BattleGlViewport& viewport, const BattleRenderScene& scene) {
    SceneCache& cache = viewport.cache;
    const std::string key = cockpitLayerKey(scene.cockpit);
    if (key != cache.cockpitLayerKey) {
        cache.cockpitLayers = loadCockpitDynamicLayers(scene.cockpit);
        if (!cache.cockpitLayers.ok)
            throw std::runtime_error(cache.cockpitLayers.status);
        cache.cockpitLayerKey = key;
        viewport.textureKey.clear();  // the frame uploads the new layers
    }
    // Each collision counts once: sequence 5 seen in two updates sets the counter only the first
    // time, and sequence 6 sets it to 2 again rather than adding. Zero never triggers it.
    if (scene.playerCollision && scene.collisionSequence != 0 &&
        scene.collisionSequence != viewport.lastCollisionStamp) {
        viewport.lastCollisionStamp = scene.collisionSequence;
        viewport.redSkyFrames = 2;
    }
}

}  // namespace

// Only the weight class and the paths go in, so a change to any of them reloads all the layers,
// while new contents under the same path go unnoticed.
std::string cockpitLayerKey(const CockpitResourcePaths& paths) {
    return std::to_string(static_cast<int>(paths.weightClass)) + ":" + platform::pathUtf8(paths.palettePath) +
           ":" + platform::pathUtf8(paths.strutsPath) + ":" + platform::pathUtf8(paths.cockpitPath) + ":" +
           platform::pathUtf8(paths.hudDigitsPath) + ":" + platform::pathUtf8(paths.hudFontPath);
}

bool rebuildBattleScene(BattleGlViewport& viewport, const BattleRenderScene& scene) {
    SceneCache& cache = viewport.cache;
    try {
        updateTerrain(viewport, scene);
        updateWalkers(cache.mechs, scene.combatants, cache.modelTables, false, cache.colourTable,
                      scene.limbFingerprints);
        updateSmoke(cache, scene);
        updateWalkers(cache.anchorMechs, scene.combatants, cache.modelTables, true, cache.colourTable,
                      scene.limbFingerprints);
        updateMovingMeshes(cache, scene);
        updateObjective(cache, scene);
        if (scene.mode == kPresentationCockpit)
            updateCockpit(viewport, scene);
        // Copied only after every step has succeeded, so the stored scene matches the cache it is
        // drawn with.
        viewport.scene = scene;
        viewport.sceneReady = !cache.ground.vertices.empty() &&
                              cache.mechs.size() == viewport.scene.combatants.size() &&
                              (viewport.scene.mode != kPresentationCockpit || cache.cockpitLayers.ok);
        // Cleared even when sceneReady is false, so false with an empty status means that nothing
        // threw but a required part, such as the ground, is absent.
        viewport.status.clear();
        return viewport.sceneReady;
    } catch (const std::exception& error) {
        viewport.sceneReady = false;
        viewport.status = error.what();
        return false;
    }
}
