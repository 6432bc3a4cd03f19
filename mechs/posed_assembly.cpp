/*
 * Builds a mesh per component, resolves the parent graph into world transforms and bounds, and can
 * then join the meshes into one. Meshing happens once in poseWithMeshes; applyPose can afterwards
 * be repeated on the assembly, because it keeps its definitions and local bounds. The merge then
 * walks meshes, declared part counts and components by the same index, so these lists must stay
 * parallel. The chassis measurements run the whole path with an empty pose and read the resulting
 * bounds.
 */
#include "mechs/posed_assembly.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "mechs/assembly_source_record.h"

namespace mech3d {
namespace {

using qz::legacy3d::LegacyMesh;
using qz::legacy3d::LegacyMeshOptions;

// The pose plus the component meshes it was built from, so that the merge need not mesh twice.
struct PosedWithMeshes {
    // Entry i of the two lists below belongs to assembly.components[i].
    PosedAssembly assembly;
    std::vector<LegacyMesh> meshes;
    std::vector<std::int32_t> declaredPartCounts;
};

PosedWithMeshes poseWithMeshes(const MechModelDefinition& definition, const ModelTable& table,
                               const LegacyMeshOptions& options, const MechPose& pose,
                               const LimbCorrectionFingerprints& limbFingerprints) {
    if (definition.components.empty())
        throw std::runtime_error("mech model definition has no components");
    // An empty list means identity throughout. Checking the size here, ahead of the loop, makes a
    // mismatched pose fail before any mesh is built.
    if (!pose.componentTransforms.empty() &&
        pose.componentTransforms.size() != definition.components.size()) {
        throw std::runtime_error("mech pose component count does not match model definition");
    }
    PosedWithMeshes result;
    result.assembly.name = definition.name;
    // The assembly takes its own copy of the definitions so that applyPose can run again later
    // without the model definition.
    result.assembly.definitions = definition.components;
    result.assembly.limbCorrection = definition.limbCorrection;
    for (const ModelComponentDefinition& component : definition.components) {
        const qz::legacy3d::LegacyModelRecord record =
            assemblySourceRecord(table, component.sourceRecord, definition.limbCorrection, limbFingerprints);
        LegacyMesh mesh = qz::legacy3d::buildLegacyMesh(record, options);
        PosedComponent posed;
        posed.componentId = component.componentId;
        posed.parentId = component.parentId;
        posed.sourceRecord = component.sourceRecord;
        posed.pivot = component.pivot;
        posed.name = component.name;
        posed.kind = component.kind;
        // Bounds have to be taken before the mesh is moved into the result below. They are never
        // recomputed on a new pose, as a pose moves a component without changing its mesh.
        posed.localBounds = meshBounds(mesh);
        result.assembly.components.push_back(std::move(posed));
        result.meshes.push_back(std::move(mesh));
        result.declaredPartCounts.push_back(record.partCount);
    }
    // Runs last because world bounds and world pivots are derived from the local bounds and
    // component list filled in above.
    result.assembly.applyPose(pose);
    return result;
}

// Ranges store signed 32-bit values while containers count in size_t. 2147483647 passes and
// 2147483648 throws, so a count is refused rather than wrapped to a negative number.
std::int32_t checkedIndex(std::size_t value) {
    if (value > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::runtime_error("merged mech mesh exceeds its index range");
    }
    return static_cast<std::int32_t>(value);
}

// Returns the first match or null. The pointer refers into the vector and lasts only as long as
// its elements stay in place.
const PosedComponent* findComponent(const std::vector<PosedComponent>& components, std::int32_t componentId) {
    for (const PosedComponent& component : components) {
        if (component.componentId == componentId)
            return &component;
    }
    return nullptr;
}

// A default MechPose has neither transforms nor overrides, so each component rests on its bind
// transform alone.
PosedMechMesh bindPoseMesh(std::string_view chassisId, const ModelTable& table,
                           const LegacyMeshOptions& options,
                           const LimbCorrectionFingerprints& limbFingerprints) {
    return buildPosedAssembly(mechModelDefinition(chassisId), table, options, MechPose{}, limbFingerprints);
}

}  // namespace

void MechPose::setComponentTransform(std::int32_t componentId, const Transform& transform) {
    // assembleModelPose stops at the first override with a matching id, so a second entry appended
    // for the same id would have no effect. Replacing in place lets the latest call win.
    for (ComponentTransformOverride& entry : overrides) {
        if (entry.componentId == componentId) {
            entry.transform = transform;
            return;
        }
    }
    overrides.push_back({componentId, transform});
}

void PosedAssembly::applyPose(const MechPose& pose) {
    assembleModelPose(*this, pose);
}

// Works in two phases: first each component is reset and given its local transform, then world
// values are resolved from the roots downwards. Names and local bounds are left alone. A throw in
// the second phase leaves some components resolved and others at identity.
void assembleModelPose(PosedAssembly& assembly, const MechPose& pose) {
    const std::vector<ModelComponentDefinition>& definitions = assembly.definitions;
    std::vector<PosedComponent>& components = assembly.components;
    // Both lists are read with one index below, so unequal sizes would read past the shorter one.
    if (definitions.size() != components.size()) {
        throw std::runtime_error("model assembly definition/component count mismatch");
    }
    if (!pose.componentTransforms.empty() && pose.componentTransforms.size() != components.size()) {
        throw std::runtime_error("mech pose component count does not match model assembly");
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        const ModelComponentDefinition& definition = definitions[i];
        Transform poseTransform =
            pose.componentTransforms.empty() ? identityTransform() : pose.componentTransforms[i];
        // An override replaces the positional transform instead of combining with it. It is
        // matched by component id, whereas componentTransforms is matched by list position.
        for (const ComponentTransformOverride& entry : pose.overrides) {
            if (entry.componentId == definition.componentId) {
                poseTransform = entry.transform;
                break;
            }
        }
        PosedComponent& component = components[i];
        component.componentId = definition.componentId;
        component.parentId = definition.parentId;
        component.sourceRecord = definition.sourceRecord;
        component.pivot = definition.pivot;
        component.kind = definition.kind;
        // The pose stands on the right, so it acts on the mesh first and the bind transform then
        // places the result, just as a parent's world transform stands left of the child's local
        // one below.
        component.localTransform = multiplyTransforms(definition.bindTransform, poseTransform);
        component.worldTransform = identityTransform();
        component.worldBounds = MeshBounds{};
        component.worldPivot = Vec3f{};
    }

    // Parents may follow their children; each pass finishes whatever it can, and a component
    // finished in a pass already serves the later components of that pass.
    std::vector<bool> finished(components.size(), false);
    std::size_t left = components.size();
    // Each pass finishes at least one component or throws, so there are at most as many passes as
    // components. With 0 as root, 1 under 0 and 2 under 1, the stored order 2, 1, 0 takes three
    // passes, while 0, 1, 2 takes one.
    while (left > 0) {
        bool progressed = false;
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (finished[i])
                continue;
            PosedComponent& component = components[i];
            // Every negative parent id counts as a root, not only -1.
            if (component.parentId < 0) {
                component.worldTransform = component.localTransform;
            } else {
                // The list size serves as the "not found" mark, as no valid index can equal it. If
                // ids repeat, the first component with the id is the parent.
                std::size_t parent = components.size();
                for (std::size_t p = 0; p < components.size(); ++p) {
                    if (components[p].componentId == component.parentId) {
                        parent = p;
                        break;
                    }
                }
                if (parent == components.size()) {
                    throw std::runtime_error("component parent not found in model definition");
                }
                // The parent exists but has no world transform yet, so this component waits for a
                // later position or pass. Using the parent now would apply its reset identity.
                if (!finished[parent])
                    continue;
                component.worldTransform =
                    multiplyTransforms(components[parent].worldTransform, component.localTransform);
            }
            component.worldBounds = transformBounds(component.localBounds, component.worldTransform);
            component.worldPivot = transformPoint(component.worldTransform, component.pivot);
            finished[i] = true;
            --left;
            progressed = true;
        }
        // A full pass without progress means that the remaining components wait on each other, for
        // instance 4 under 5 and 5 under 4, or a component that is its own parent. Without this
        // exit the loop would never end.
        if (!progressed && left > 0) {
            throw std::runtime_error("component parent graph contains a cycle or unresolved parent");
        }
    }
    // The union needs the world bounds of all components, so it has to follow the loop.
    assembly.bounds = assemblyBounds(components);
}

PosedAssembly poseAssemblyComponents(const MechModelDefinition& definition, const ModelTable& table,
                                     const LegacyMeshOptions& options, const MechPose& pose,
                                     const LimbCorrectionFingerprints& limbFingerprints) {
    return poseWithMeshes(definition, table, options, pose, limbFingerprints).assembly;
}

PosedMechMesh buildPosedAssembly(const MechModelDefinition& definition, const ModelTable& table,
                                 const LegacyMeshOptions& options, const MechPose& pose,
                                 const LimbCorrectionFingerprints& limbFingerprints) {
    PosedWithMeshes posed = poseWithMeshes(definition, table, options, pose, limbFingerprints);
    PosedMechMesh result;
    // Moves only the base part across; the merged mesh and ranges start empty. The component
    // meshes in posed are untouched by this move and are still read below.
    static_cast<PosedAssembly&>(result) = std::move(posed.assembly);
    std::int32_t partBase = 0;
    for (std::size_t i = 0; i < result.components.size(); ++i) {
        const LegacyMesh& mesh = posed.meshes[i];
        // A component occupies at least one part slot, and enough slots to cover its highest
        // transform key. Declared 0 with no transforms gives 1; declared 3 with highest key 5
        // gives 6. The 64-bit sum keeps key + 1 from overflowing before the limit test.
        std::int64_t partCount = std::max<std::int64_t>(1, posed.declaredPartCounts[i]);
        if (!mesh.partTransforms.empty()) {
            partCount =
                std::max<std::int64_t>(partCount, std::int64_t{mesh.partTransforms.rbegin()->first} + 1);
        }
        if (partCount > kMaxComponentParts) {
            throw std::runtime_error("mech component part count exceeds the assembly limit");
        }
        // The returned count moves the base on, so part keys of different components cannot
        // collide: counts 6 and 2 give bases 0 and 6, and the next component starts at 8.
        partBase += appendComponentMesh(result.mesh, result.componentRanges, mesh, result.components[i],
                                        partBase, static_cast<std::int32_t>(partCount));
    }
    return result;
}

std::int32_t appendComponentMesh(LegacyMesh& merged, std::vector<ComponentMeshRange>& ranges,
                                 const LegacyMesh& componentMesh, const PosedComponent& component,
                                 std::int32_t partBase, std::int32_t partCount) {
    // The sum is formed in 64 bits so that a large base cannot overflow past the test.
    if (partBase < 0 || partCount < 0 || partCount > kMaxComponentParts ||
        std::int64_t{partBase} + partCount > kMaxAssemblyParts) {
        throw std::runtime_error("mech component part count exceeds the assembly limit");
    }
    // Keys are tested before anything is appended, so a refused component leaves the merged mesh
    // and the ranges as they were.
    for (const auto& entry : componentMesh.partTransforms) {
        if (entry.first < 0 || entry.first >= kMaxComponentParts) {
            throw std::runtime_error("mech component part count exceeds the assembly limit");
        }
    }
    // Six values make one vertex, so 60 stored values mean that the next component starts at
    // vertex 10.
    const std::size_t firstVertex = merged.vertices.size() / 6;
    const std::size_t vertexCount = componentMesh.vertices.size() / 6;
    ComponentMeshRange range;
    range.componentId = component.componentId;
    range.sourceRecord = component.sourceRecord;
    range.firstVertex = checkedIndex(firstVertex);
    range.vertexCount = checkedIndex(vertexCount);
    range.firstTriangleIndex = checkedIndex(merged.triangles.size());
    range.triangleIndexCount = checkedIndex(componentMesh.triangles.size());
    range.firstLineIndex = checkedIndex(merged.lines.size());
    range.lineIndexCount = checkedIndex(componentMesh.lines.size());
    // Start and length may each fit while their sum does not, so the end positions are tested as
    // well.
    checkedIndex(firstVertex + vertexCount);
    checkedIndex(merged.triangles.size() + componentMesh.triangles.size());
    checkedIndex(merged.lines.size() + componentMesh.lines.size());

    merged.vertices.insert(merged.vertices.end(), componentMesh.vertices.begin(),
                           componentMesh.vertices.end());
    // Component indices count from that component's own first vertex. With 10 vertices already
    // merged, index 3 becomes 13. The offset comes from firstVertex, measured before the insert;
    // the size after it would point past the component.
    const auto offset = static_cast<std::uint32_t>(firstVertex);
    for (const std::uint32_t index : componentMesh.triangles)
        merged.triangles.push_back(index + offset);
    for (const std::uint32_t index : componentMesh.lines)
        merged.lines.push_back(index + offset);
    ranges.push_back(range);

    // The component's own transforms go in first, because try_emplace keeps an existing entry and
    // the identity fill below must not take their place.
    for (const auto& [key, transform] : componentMesh.partTransforms)
        merged.partTransforms.try_emplace(partBase + key, transform);
    if (componentMesh.partTransforms.empty())
        merged.partTransforms.try_emplace(partBase, identityTransform());
    // Fills the gaps so that each slot in the component's block has an entry. With keys 0 and 2
    // and a count of 4, slots 1 and 3 become identity.
    for (std::int32_t k = 0; k < partCount; ++k)
        merged.partTransforms.try_emplace(partBase + k, identityTransform());
    return partCount;
}

void applyTorsoTwist(MechPose& pose, const PosedAssembly& assembly, double angle) {
    // Overrides already in the pose stay as they are here, so a pose reused from an earlier twist
    // remains twisted. Returning to straight takes a fresh pose.
    if (std::fabs(angle) <= 1e-4)
        return;
    const PosedComponent* torso = nullptr;
    for (const PosedComponent& component : assembly.components) {
        if (containsIgnoreCase(component.name, "torso")) {
            torso = &component;
            break;
        }
    }
    if (!torso)
        return;
    const std::int32_t torsoId = torso->componentId;
    // This is the pivot in model coordinates, not worldPivot, because the override acts before the
    // bind and parent transforms.
    const Vec3f pivot = torso->pivot;
    pose.setComponentTransform(torsoId, rotateYAboutPivot(pivot, static_cast<float>(angle)));
    for (const PosedComponent& component : assembly.components) {
        // Only direct children of the torso are turned back. Anything below such a leg inherits
        // the correction through its parent, and a second one would turn it too far. Both
        // rotations share the torso pivot so that they cancel: 0.3 on the torso meets -0.3 on the
        // leg.
        if (component.parentId == torsoId && containsIgnoreCase(component.name, "leg")) {
            pose.setComponentTransform(component.componentId,
                                       rotateYAboutPivot(pivot, static_cast<float>(-angle)));
        }
    }
}

MechPose applyTorsoTwist(const PosedAssembly& assembly, double angle) {
    MechPose pose;
    applyTorsoTwist(pose, assembly, angle);
    return pose;
}

float catalogCockpitHeight(std::string_view chassisId, const ModelTable& table,
                           const LegacyMeshOptions& options,
                           const LimbCorrectionFingerprints& limbFingerprints) {
    const PosedMechMesh posed = bindPoseMesh(chassisId, table, options, limbFingerprints);
    const std::string id(chassisId);
    if (!posed.bounds.valid)
        throw std::runtime_error("catalog mech assembly has no valid bounds: " + id);
    const std::int32_t cockpitId = catalogCockpitComponentId(chassisId);
    const PosedComponent* cockpit = findComponent(posed.components, cockpitId);
    if (!cockpit || !cockpit->worldBounds.valid) {
        throw std::runtime_error("catalog mech has no bounded cockpit component: " + id);
    }
    // Measured from the lowest point of the whole walker, not from the model origin: a cockpit
    // centre at y 9 over a minimum of -1 gives 10.
    const float height = cockpit->worldBounds.centre.y - posed.bounds.min.y;
    // Written as a negated comparison so that NaN fails too; infinity is left to isfinite.
    if (!(height > 0.0f) || !std::isfinite(height)) {
        throw std::runtime_error("catalog mech cockpit height is invalid: " + id);
    }
    return height;
}

float catalogCollisionRadius(std::string_view chassisId, const ModelTable& table,
                             const LegacyMeshOptions& options,
                             const LimbCorrectionFingerprints& limbFingerprints) {
    const PosedMechMesh posed = bindPoseMesh(chassisId, table, options, limbFingerprints);
    const std::string id(chassisId);
    if (!posed.bounds.valid)
        throw std::runtime_error("catalog mech assembly has no valid collision bounds: " + id);
    const float extentZ = posed.bounds.max.z - posed.bounds.min.z;
    const float extentX = posed.bounds.max.x - posed.bounds.min.x;
    // Half the longer horizontal side of the bounding box, not half its diagonal. A box of 6 by 4
    // gives 3, although its corners lie about 3.6 from the centre.
    const float radius = 0.5f * std::max(extentZ, extentX);
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        throw std::runtime_error("catalog mech horizontal collision radius is invalid: " + id);
    }
    return radius;
}

}  // namespace mech3d
