#pragma once
// The scene cache of the battle's GL view: everything the frame draws, built from the render scene
// and rebuilt part by part only when that part's key changes, so that a tick where nothing changed
// reads no file and builds no mesh. It makes no GL call: the frame uploads textures.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gamedata/cockpit_layers.h"
#include "gamedata/terrain_grid_mesh.h"
#include "presentation/effect_meshes.h"
#include "presentation/mech_render_record.h"
#include "presentation/model_table_cache.h"
#include "presentation/scene_meshes.h"
#include "presentation/smoke_puffs.h"

struct BattleGlViewport;

inline constexpr const char* kProjectileWithoutVertices =
    "campaign OpenGL projectile produced no valid GPU vertices";

struct SceneCache {
    qz::legacy3d::TerrainGridMesh ground;
    GlMesh terrainObjects;
    GlMesh terrainObjectsStippled;  // drawn under a polygon stipple
    std::uint64_t terrainObjectCount = 0;
    std::uint64_t terrainObjectModelCount = 0;
    std::string terrainKey;
    SceneColourTable colourTable{};
    std::vector<MechRenderRecord> mechs;        // one per combatant visual, in scene order
    std::vector<MechRenderRecord> anchorMechs;  // the same posed idle and undamaged, for anchors
    std::map<std::string, GlMesh> projectileMeshes;
    std::map<std::string, EffectMesh> effectMeshes;
    std::array<EffectMesh, kSmokeRecords> smokeMeshes;  // effect records 10..13
    std::string smokeMeshPath;
    std::vector<SmokePuff> smokePuffs;
    GlMesh objectiveMesh;
    MeshExtents objectiveExtents;
    std::string objectiveKey;
    ModelTableCache modelTables;
    CockpitDynamicLayers cockpitLayers;
    std::string cockpitLayerKey;
};

// weight class ":" palette ":" struts ":" cockpit ":" HUD digits ":" HUD font, paths in UTF-8.
std::string cockpitLayerKey(const CockpitResourcePaths& paths);

// One update of the viewport's cache from a ready scene; true when the viewport can show it (a
// ground, a record for every walker, and in the cockpit view its layers). Never throws: a failure
// is false with its text as the viewport's status, every key kept from before the failing step, so
// that step is repeated on the next update; the viewport's copy of the scene stays as it was.
bool rebuildBattleScene(BattleGlViewport& viewport, const BattleRenderScene& scene);
