/*
 * Builds drawable meshes from records of legacy model tables and the text keys that identify them.
 * Projectiles and the objective pick a record, set the mesh options and leave the geometry to
 * buildLegacyMesh. Impact effects are decoded here instead: the record's vertices are converted
 * first, then each part's commands turn them into spheres, lines and triangles. Projectile and
 * impact tables come through the shared ModelTableCache, while the objective's table is parsed on
 * each build. Bad record numbers are reported by exception, and a projectile or objective without
 * a model gives an empty mesh.
 */
#include "presentation/effect_meshes.h"

#include <stdexcept>

#include "gamedata/legacy_model_table.h"
#include "platform/wide_string.h"

namespace {

using qz::legacy3d::LegacyModelRecord;
using qz::legacy3d::LegacyVertex;

// Both bounds are inclusive. Records 2 to 7 yield spheres only, because polygon commands are read
// from record 8 upwards.
constexpr std::int32_t kFirstImpactRecord = 2;
constexpr std::int32_t kLastImpactRecord = 13;
constexpr std::int32_t kFirstPolygonEffectRecord = 8;
constexpr std::int32_t kMissileRecord = 1;

struct Point {
    float x, y, z;
};

// File order x, y, z gives x, z, y, at half size.
Point effectPoint(const LegacyVertex& v) {
    // A stored vertex (10, 20, 30) becomes (5, 15, 10).
    return {static_cast<float>(v.x) * 0.5f, static_cast<float>(v.z) * 0.5f, static_cast<float>(v.y) * 0.5f};
}

// The first byte lands in the lowest bits: bytes 1, 2, 3, 4 give 0x04030201.
std::uint32_t styleWord(const std::array<std::uint8_t, 4>& bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// A bad index throws and so abandons the whole mesh, unlike a point command, which is merely left
// out. The result refers into points and must not outlive it.
const Point& vertexAt(const std::vector<Point>& points, std::uint8_t index) {
    if (index >= points.size())
        throw std::runtime_error(kImpactVertexOutOfRange);
    return points[index];
}

// The number of indices decides the shape: two make a line, more make a fan, and none or one adds
// nothing.
void addPolygons(EffectMesh& mesh, const qz::legacy3d::LegacyCommand& command,
                 const std::vector<Point>& points) {
    for (const qz::legacy3d::LegacyPrimitive& primitive : command.primitives) {
        const std::vector<std::uint8_t>& ix = primitive.indices;
        const std::uint32_t style = styleWord(primitive.colorBytes);
        if (ix.size() == 2) {
            const Point& a = vertexAt(points, ix[0]);
            const Point& b = vertexAt(points, ix[1]);
            mesh.lines.push_back({a.x, a.y, a.z, b.x, b.y, b.z, style});
        } else if (ix.size() > 2) {
            // Checks the whole primitive before its first triangle is added, which is what allows
            // the plain subscripts below.
            for (const std::uint8_t index : ix)
                vertexAt(points, index);
            const Point& first = points[ix[0]];
            // Each triangle joins the first vertex to two neighbours, so n indices give n - 2
            // triangles: 4, 5, 6, 7 become (4, 5, 6) and (4, 6, 7).
            for (std::size_t i = 1; i + 1 < ix.size(); ++i) {
                const Point& b = points[ix[i]];
                const Point& c = points[ix[i + 1]];
                mesh.triangles.push_back({first.x, first.y, first.z, b.x, b.y, b.z, c.x, c.y, c.z, style});
            }
        }
    }
}

}  // namespace

EffectMesh ImpactCache::buildImpact(const std::filesystem::path& tablePath, std::int32_t recordIndex,
                                    ModelTableCache& tables) {
    // Tested before the table is fetched, so a record number outside the effect range or an empty
    // path does not load anything.
    if (recordIndex < kFirstImpactRecord || recordIndex > kLastImpactRecord || tablePath.empty())
        throw std::runtime_error(kImpactRecordInvalid);
    const mech3d::ModelTable& table = tables.get(tablePath);
    if (static_cast<std::size_t>(recordIndex) >= table.size())
        throw std::runtime_error(kImpactRecordOutOfRange);
    const LegacyModelRecord& record = table[static_cast<std::size_t>(recordIndex)];
    // Converted up front because the commands of all parts index this one list.
    std::vector<Point> points;
    points.reserve(record.vertices.size());
    for (const LegacyVertex& v : record.vertices)
        points.push_back(effectPoint(v));

    EffectMesh mesh;
    mesh.recordIndex = recordIndex;
    for (const qz::legacy3d::LegacyPart& part : record.parts) {
        for (const qz::legacy3d::LegacyCommand& command : part.commands) {
            if (command.type == 1) {
                const std::uint8_t vertex = command.paramBytes[0];
                // A point naming no vertex of the record is left out.
                if (command.param != 0 && vertex < points.size()) {
                    const Point& p = points[vertex];
                    // The radius is halved like the coordinates, so a param of 6 gives radius 3.
                    // The other three parameter bytes are passed on unchanged.
                    mesh.spheres.push_back({p.x, p.y, p.z, static_cast<float>(command.param) * 0.5f,
                                            command.paramBytes[1], command.paramBytes[2],
                                            command.paramBytes[3]});
                }
            } else if (command.type == 0 && recordIndex >= kFirstPolygonEffectRecord) {
                addPolygons(mesh, command, points);
            }
        }
    }
    // A record that yields nothing is an error, so a returned mesh holds at least one primitive.
    // Records 2 to 7 with polygon commands alone end here too.
    if (mesh.spheres.empty() && mesh.lines.empty() && mesh.triangles.empty())
        throw std::runtime_error(kImpactNoPrimitives);
    return mesh;
}

GlMesh buildProjectileMesh(const ProjectileVisual& projectile, ModelTableCache& tables,
                           const SceneColourTable& colourTable) {
    if (projectile.modelRecord < 0 || projectile.modelPath.empty())
        return GlMesh{};
    const mech3d::ModelTable& table = tables.get(projectile.modelPath);
    if (static_cast<std::size_t>(projectile.modelRecord) >= table.size())
        throw std::runtime_error(kProjectileRecordOutOfRange);
    qz::legacy3d::LegacyMeshOptions options;  // as the walkers': raw, stored, "xzy", lines and edges
    // Other records keep the default options, so the scene's colour table has no effect on them.
    if (projectile.modelRecord == kMissileRecord) {
        options.slotColors = colourTable;
        options.useSlotColors = true;
        options.egaHighNibble = false;
    }
    return qz::legacy3d::buildLegacyMesh(table[static_cast<std::size_t>(projectile.modelRecord)], options);
}

GlMesh buildObjectiveMesh(bool objectiveActive, const ObjectiveModelRef& model,
                          const std::filesystem::path& modelPath, const SceneColourTable& colourTable) {
    // Returns before the file is read, so an inactive or unplaced objective needs no valid path.
    if (!objectiveActive || !model.placed)
        return GlMesh{};
    const std::vector<LegacyModelRecord> table = qz::legacy3d::parseLegacyModelTable(modelPath);
    if (model.modelRecord < 0 || static_cast<std::size_t>(model.modelRecord) >= table.size())
        throw std::runtime_error(kObjectiveRecordOutOfRange);
    qz::legacy3d::LegacyMeshOptions options;
    options.slotColors = colourTable;
    options.useSlotColors = true;
    options.egaHighNibble = false;
    // Axis order and scale belong to the model reference here, whereas projectiles use the option
    // defaults.
    options.axisOrder = model.axisOrder;
    options.scale = static_cast<float>(model.scale);
    return qz::legacy3d::buildLegacyMesh(table[static_cast<std::size_t>(model.modelRecord)], options);
}

std::string projectileModelKey(const ProjectileVisual& projectile) {
    return platform::pathUtf8(projectile.modelPath) + ":" + std::to_string(projectile.modelRecord);
}

std::string modelRecordKey(const EffectVisual& effect) {
    return platform::pathUtf8(effect.modelPath) + ":" + std::to_string(effect.modelRecord);
}

// Both flags are part of the key because either one alone decides whether the mesh is empty. An
// active, placed objective with path p and record 4 gives "1:1:p:4".
std::string objectiveCacheKey(const BattleRenderScene& scene) {
    return std::string(scene.objectiveActive ? "1" : "0") + ":" + (scene.objectiveModel.placed ? "1" : "0") +
           ":" + platform::pathUtf8(scene.objectiveModelPath) + ":" +
           std::to_string(scene.objectiveModel.modelRecord);
}
