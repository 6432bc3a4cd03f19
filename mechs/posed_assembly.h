#pragma once
// Posing turns a model definition and the parsed model table of its chassis into geometry: every
// component gets its mesh, local and world transforms and bounds, the walker gets union bounds,
// and a merged mesh with per-component index ranges serves drawing and hit tests. The same
// machinery measures a chassis' cockpit height and horizontal collision radius in its bind pose.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/legacy_mesh.h"
#include "gamedata/legacy_model_records.h"
#include "mechs/limb_correction_fingerprints.h"
#include "mechs/mesh_bounds.h"
#include "mechs/model_definition.h"

namespace mech3d {

using ModelTable = std::vector<qz::legacy3d::LegacyModelRecord>;

struct MechVisualDamageState;

struct ComponentTransformOverride {
    std::int32_t componentId = 0;
    Transform transform = identityTransform();
};

struct MechPose {
    std::vector<Transform> componentTransforms;  // empty (all identity) or one per component
    std::vector<ComponentTransformOverride> overrides;

    // Replaces the transform of the first override with that id, else appends one.
    void setComponentTransform(std::int32_t componentId, const Transform& transform);
};

struct PosedComponent {
    std::int32_t componentId = 0;
    std::int32_t parentId = -1;
    std::int32_t sourceRecord = 0;
    Transform localTransform = identityTransform();
    Transform worldTransform = identityTransform();
    MeshBounds localBounds;
    MeshBounds worldBounds;
    Vec3f pivot;
    Vec3f worldPivot;
    std::string name;
    std::int32_t kind = 0;
};

struct PosedAssembly {
    std::string name;
    std::vector<ModelComponentDefinition> definitions;
    std::int32_t limbCorrection = 0;
    std::vector<PosedComponent> components;
    MeshBounds bounds;

    // Recomputes transforms, world bounds, world pivots and the union bounds for a new pose, without
    // rebuilding meshes. Throws "model assembly definition/component count mismatch", "mech pose
    // component count does not match model assembly", "component parent not found in model
    // definition", "component parent graph contains a cycle or unresolved parent". A failed pose
    // leaves the assembly to be discarded.
    void applyPose(const MechPose& pose);

    bool isPartVisible(const MechVisualDamageState& state, std::int32_t componentId) const;
};

struct ComponentMeshRange {
    std::int32_t componentId = 0;
    std::int32_t sourceRecord = 0;
    std::int32_t firstVertex = 0;
    std::int32_t vertexCount = 0;
    std::int32_t firstTriangleIndex = 0;
    std::int32_t triangleIndexCount = 0;
    std::int32_t firstLineIndex = 0;
    std::int32_t lineIndexCount = 0;
};

// The merged mesh keeps every vertex in its component's own model coordinates; the range ties the
// vertices to the posed component whose world transform places them.
struct PosedMechMesh : PosedAssembly {
    qz::legacy3d::LegacyMesh mesh;
    std::vector<ComponentMeshRange> componentRanges;
};

// The most parts one component mesh may bring into a merged mesh; each part costs a transform
// entry, so a table that declares more is refused rather than allowed to drive the allocation.
inline constexpr std::int32_t kMaxComponentParts = 4096;
// The most part transforms of one merged mesh (part base plus part count).
inline constexpr std::int32_t kMaxAssemblyParts = 65536;

// Throws "mech model definition has no components", "mech pose component count does not match
// model definition", the errors of applyPose, of the source-record lookup and of the mesh builder.
// The fingerprints are those the limb repair recognises (assemblySourceRecord).
PosedAssembly poseAssemblyComponents(const MechModelDefinition& definition, const ModelTable& table,
                                     const qz::legacy3d::LegacyMeshOptions& options, const MechPose& pose,
                                     const LimbCorrectionFingerprints& limbFingerprints);

PosedMechMesh buildPosedAssembly(const MechModelDefinition& definition, const ModelTable& table,
                                 const qz::legacy3d::LegacyMeshOptions& options, const MechPose& pose,
                                 const LimbCorrectionFingerprints& limbFingerprints);

// One merge step: appends the component's vertices and offset indices, its range, and its part
// transforms at partBase + key (never overwriting). Returns partCount. Throws "mech component part
// count exceeds the assembly limit" or "merged mech mesh exceeds its index range" when the counts
// do not fit.
std::int32_t appendComponentMesh(qz::legacy3d::LegacyMesh& merged, std::vector<ComponentMeshRange>& ranges,
                                 const qz::legacy3d::LegacyMesh& componentMesh,
                                 const PosedComponent& component, std::int32_t partBase,
                                 std::int32_t partCount);

// The body of PosedAssembly::applyPose.
void assembleModelPose(PosedAssembly& assembly, const MechPose& pose);

// Writes the overrides that turn the first "torso" component by the angle about its pivot and turn
// its "leg" children back, so the legs keep their world orientation. Angles of at most 1e-4 in
// magnitude change nothing.
void applyTorsoTwist(MechPose& pose, const PosedAssembly& assembly, double angle);
// The same overrides in a fresh pose.
MechPose applyTorsoTwist(const PosedAssembly& assembly, double angle);

// Bind-pose measurements. Throw "catalog mech assembly has no valid bounds: ", "catalog mech has no
// cockpit component: ", "catalog mech has no bounded cockpit component: ", "catalog mech cockpit
// height is invalid: ", "catalog mech assembly has no valid collision bounds: ", "catalog mech
// horizontal collision radius is invalid: " followed by the identifier.
float catalogCockpitHeight(std::string_view chassisId, const ModelTable& table,
                           const qz::legacy3d::LegacyMeshOptions& options,
                           const LimbCorrectionFingerprints& limbFingerprints);
float catalogCollisionRadius(std::string_view chassisId, const ModelTable& table,
                             const qz::legacy3d::LegacyMeshOptions& options,
                             const LimbCorrectionFingerprints& limbFingerprints);

}  // namespace mech3d
