#pragma once
// The meshes of the battle's moving things, each built once per model record and kept: projectiles
// (coloured through the terrain's colour table when they are the missile), impact and smoke effects
// (spheres, lines and triangles of an effect record), and the objective structure.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "presentation/model_table_cache.h"
#include "presentation/render_scene.h"
#include "presentation/scene_meshes.h"

struct EffectSphere {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
    std::uint8_t byte5 = 0;
    std::uint8_t colour = 0;  // byte 6 of the point command: the EGA colour index drawn
    std::uint8_t byte7 = 0;
};

// The style is the primitive's descriptor bytes 1 to 4 as one little-endian word; its third byte is
// the EGA colour index drawn.
struct EffectLine {
    float x0 = 0.0f, y0 = 0.0f, z0 = 0.0f;
    float x1 = 0.0f, y1 = 0.0f, z1 = 0.0f;
    std::uint32_t style = 0;
};

struct EffectTriangle {
    float x0 = 0.0f, y0 = 0.0f, z0 = 0.0f;
    float x1 = 0.0f, y1 = 0.0f, z1 = 0.0f;
    float x2 = 0.0f, y2 = 0.0f, z2 = 0.0f;
    std::uint32_t style = 0;
};

struct EffectMesh {
    std::int32_t recordIndex = -1;
    std::vector<EffectSphere> spheres;
    std::vector<EffectLine> lines;
    std::vector<EffectTriangle> triangles;

    void resetRenderSlot() { *this = EffectMesh{}; }
};

inline constexpr const char* kImpactRecordInvalid = "campaign OpenGL impact record is invalid";
inline constexpr const char* kImpactRecordOutOfRange = "campaign OpenGL impact record is out of range";
inline constexpr const char* kImpactVertexOutOfRange =
    "campaign OpenGL impact primitive vertex is out of range";
inline constexpr const char* kImpactNoPrimitives =
    "campaign OpenGL impact record has no supported primitives";
inline constexpr const char* kProjectileRecordOutOfRange =
    "campaign OpenGL projectile record is out of range";
inline constexpr const char* kObjectiveRecordOutOfRange = "campaign OpenGL objective record is out of range";

struct ImpactCache {
    // Records 2..13 of an effect table: a sphere per sized point; for records 8..13 also a line per
    // two-vertex primitive and a fan per larger one. Coordinates are halved, y and z exchanged.
    // Throws the texts above and the table's errors.
    static EffectMesh buildImpact(const std::filesystem::path& tablePath, std::int32_t recordIndex,
                                  ModelTableCache& tables);
};

// Empty without a model; record 1 (the missile) through the colour table, any other in its stored
// colours. Throws kProjectileRecordOutOfRange and the table's errors.
GlMesh buildProjectileMesh(const ProjectileVisual& projectile, ModelTableCache& tables,
                           const SceneColourTable& colourTable);

// Empty unless the objective is active and has a model; its table is read directly. Throws
// kObjectiveRecordOutOfRange and the table's errors.
GlMesh buildObjectiveMesh(bool objectiveActive, const ObjectiveModelRef& model,
                          const std::filesystem::path& modelPath, const SceneColourTable& colourTable);

// Cache keys: modelPath ":" record; the objective's active ":" present ":" path ":" record.
std::string projectileModelKey(const ProjectileVisual& projectile);
std::string modelRecordKey(const EffectVisual& effect);
std::string objectiveCacheKey(const BattleRenderScene& scene);
