/*
 * Turns one chassis' parsed model table into a battle hit profile. The bind pose and each walk
 * frame go through the same path: the definition is posed and meshed, then the mesh is cut into
 * triangles tagged with component, armour section and exclusion. Cockpit height and weight-class
 * view constants are added beside the poses, the resting hit model is derived from the filled
 * profile, and a digest of poses, animation and constants comes last. That order matters, since
 * each later step reads fields the earlier ones set. The path-taking functions load the table and
 * then run the same calculations.
 */
#include "mechs/battle_model_profile.h"

#include <stdexcept>

#include "mechs/mech_animations.h"
#include "mechs/model_asset_paths.h"
#include "mechs/posed_hit_model.h"

namespace mech3d {
namespace {

using qz::battle::VorraskHitProfile;
using qz::battle::VorraskHitTriangle;

// Component order x, y, z is part of the fingerprint: the digest depends on sequence, so swapping
// two calls changes the value for unchanged geometry.
void mixVec3(qz::FnvDigest& state, Vec3f v) {
    state.mixReal(v.x);
    state.mixReal(v.y);
    state.mixReal(v.z);
}

// Linear search, first match wins, null when the id is absent. The pointer aims into the caller's
// vector, so it holds only while that vector is neither resized nor destroyed.
const PosedComponent* findComponent(const std::vector<PosedComponent>& components, std::int32_t componentId) {
    for (const PosedComponent& component : components) {
        if (component.componentId == componentId)
            return &component;
    }
    return nullptr;
}

// Reads profile.chassisId, so the id must be stored before this is called.
void setViewConstants(VorraskHitProfile& profile) {
    switch (chassisWeightClass(profile.chassisId)) {
        case CockpitWeightClass::Light:
            profile.viewWidth = 297;
            profile.viewHeight = 92;
            break;
        case CockpitWeightClass::Medium:
            profile.viewWidth = 301;
            profile.viewHeight = 103;
            break;
        case CockpitWeightClass::Heavy:
            profile.viewWidth = 320;
            profile.viewHeight = 103;
            break;
    }
    // The halving comes before the conversion to double, so an odd width loses its half column:
    // 297 gives 148.0 and 301 gives 150.0, while 320 gives 160.0.
    profile.crosshairColumn = static_cast<double>(profile.viewWidth / 2);
    profile.horizonRow = 51.0;
    profile.rowsPerPitchStep = 3.0;
    profile.verticalFovDegrees = 45.0;
}

}  // namespace

// Matches by substring, so a longer part name still finds its section. The tests run in order and
// the fallback takes in torso parts as well as names with none of the words: "hip" would give 5,
// the centre torso.
std::uint8_t hitSectionOfPartName(std::string_view partName) {
    const auto has = [&](std::string_view word) { return partName.find(word) != std::string_view::npos; };
    if (has("left_arm"))
        return static_cast<std::uint8_t>(MechArmorSectionId::LeftArm);
    if (has("right_arm"))
        return static_cast<std::uint8_t>(MechArmorSectionId::RightArm);
    if (has("left_leg"))
        return static_cast<std::uint8_t>(MechArmorSectionId::LeftLeg);
    if (has("right_leg"))
        return static_cast<std::uint8_t>(MechArmorSectionId::RightLeg);
    if (has("cockpit"))
        return static_cast<std::uint8_t>(MechArmorSectionId::Head);
    return static_cast<std::uint8_t>(MechArmorSectionId::CentreTorso);
}

// Independent of the section: a torso part gets section 5 and exclusion 1, while an unrecognised
// part such as "hip" also gets section 5 but stays at 0.
std::uint8_t hitExclusionOfPartName(std::string_view partName) {
    return partName.find("torso") != std::string_view::npos ? 1 : 0;
}

MechHitPose buildMechHitPose(const ModelTable& table, const MechModelDefinition& definition,
                             const LimbCorrectionFingerprints& limbFingerprints) {
    // Posed with a default MechPose, so any walk movement has to come in through the definition,
    // as it does for the walk frames.
    PosedMechMesh posed =
        buildPosedAssembly(definition, table, battleMeshOptions(), MechPose{}, limbFingerprints);
    if (!posed.bounds.valid)
        throw std::runtime_error("mech hit pose has no bounds");
    MechHitPose pose;
    // Copies just the PosedAssembly part, components included, into the hit pose. The render mesh
    // stays behind in the local and is reduced to triangles below.
    static_cast<PosedAssembly&>(pose) = static_cast<const PosedAssembly&>(posed);
    const std::vector<float>& vertices = posed.mesh.vertices;
    const auto position = [&](std::uint32_t index) {
        // Vertices are stored six floats apart, with the position in the first three. Index 10
        // reads floats 60 to 62, so the array must hold at least 63 or the check below throws.
        const std::size_t at = static_cast<std::size_t>(index) * 6;
        if (at + 2 >= vertices.size())
            throw std::runtime_error("mech hit triangle index out of range");
        return Vec3d{vertices[at], vertices[at + 1], vertices[at + 2]};
    };
    for (const ComponentMeshRange& range : posed.componentRanges) {
        const PosedComponent* component = findComponent(pose.components, range.componentId);
        if (!component)
            throw std::runtime_error("mech hit component missing");
        // Section and exclusion come from the component's name, so they are worked out once per
        // range and shared by its triangles.
        const std::uint8_t section = hitSectionOfPartName(component->name);
        const std::uint8_t excluded = hitExclusionOfPartName(component->name);
        const auto first = static_cast<std::size_t>(range.firstTriangleIndex);
        const auto count = static_cast<std::size_t>(range.triangleIndexCount);
        // Steps over whole triples; one or two leftover indices are ignored. A count of 7 gives
        // triangles at k = 0 and k = 3.
        for (std::size_t k = 0; k + 3 <= count; k += 3) {
            VorraskHitTriangle triangle;
            for (std::size_t v = 0; v < 3; ++v)
                triangle.vertices[v] = position(posed.mesh.triangles[first + k + v]);
            triangle.componentId = range.componentId;
            triangle.section = section;
            // Excluded triangles are kept and flagged rather than dropped, so they still count in
            // the fingerprint and in the emptiness check below.
            triangle.excluded = excluded;
            pose.triangles.push_back(triangle);
        }
    }
    if (pose.triangles.empty())
        throw std::runtime_error("mech hit pose has no triangles");
    return pose;
}

void hitPoseFingerprint(qz::FnvDigest& state, const MechHitPose& pose) {
    // The count goes in ahead of the items, so the digest records where the triangle list ends and
    // the components begin. The cast fixes the width whatever size_t is on the platform.
    state.mixValue(static_cast<std::uint64_t>(pose.triangles.size()));
    for (const VorraskHitTriangle& triangle : pose.triangles) {
        state.mixValue(triangle.componentId);
        state.mixValue(triangle.section);
        state.mixValue(triangle.excluded);
        for (const Vec3d& vertex : triangle.vertices) {
            state.mixReal(vertex.x);
            state.mixReal(vertex.y);
            state.mixReal(vertex.z);
        }
    }
    state.mixValue(static_cast<std::uint64_t>(pose.components.size()));
    for (const PosedComponent& component : pose.components) {
        state.mixValue(component.componentId);
        state.mixValue(component.parentId);
        state.mixValue(component.sourceRecord);
        for (const float element : component.worldTransform)
            state.mixReal(element);
        mixVec3(state, component.worldBounds.min);
        mixVec3(state, component.worldBounds.max);
        mixVec3(state, component.pivot);
        state.mixText(component.name);
        // The zero closes the name, marking where its characters stop and the next component's
        // values start.
        state.mixValue(std::uint64_t{0});
    }
}

// Order and choice of fields define the value, so adding, dropping or moving a line changes the
// fingerprint of every profile. The chassis id, provenance tag and derived resting triangles are
// not mixed in.
std::uint64_t battleModelProfileFingerprint(const VorraskHitProfile& profile) {
    qz::FnvDigest state(kModelProfileMixing);
    hitPoseFingerprint(state, profile.basePose);
    state.mixValue(static_cast<std::uint64_t>(profile.walkPoses.size()));
    for (const MechHitPose& pose : profile.walkPoses)
        hitPoseFingerprint(state, pose);
    for (const ComponentFrameSequence& sequence : profile.walkAnimation.sequences) {
        state.mixValue(sequence.componentId);
        state.mixValue(sequence.frameDurationMs);
        for (const std::int32_t record : sequence.sourceRecords)
            state.mixValue(record);
    }
    state.mixValue(profile.bobEnabled);
    state.mixReal(profile.cockpitHeight);
    state.mixValue(profile.viewHeight);
    state.mixValue(profile.viewWidth);
    state.mixReal(profile.crosshairColumn);
    state.mixReal(profile.horizonRow);
    state.mixReal(profile.rowsPerPitchStep);
    state.mixReal(profile.verticalFovDegrees);
    // These are constants, not profile fields; mixing them makes a retuned bob show up as a
    // different fingerprint.
    state.mixReal(kWalkBobPeriod);
    state.mixReal(kWalkBobAmplitude);
    return state.value();
}

VorraskHitProfile buildBattleModelProfileFromTable(std::string_view chassisId, const ModelTable& table,
                                                   const LimbCorrectionFingerprints& limbFingerprints) {
    VorraskHitProfile profile;
    profile.chassisId = std::string(chassisId);
    profile.cockpitHeight = catalogCockpitHeight(chassisId, table, battleMeshOptions(), limbFingerprints);
    setViewConstants(profile);
    profile.bobEnabled = true;
    profile.provenanceTag = std::string(kBattleModelProfileTag);

    const MechModelDefinition standing = mechModelDefinition(chassisId);
    profile.basePose = buildMechHitPose(table, standing, limbFingerprints);
    profile.walkAnimation = componentFrameAnimation(chassisId, "walk");
    // An animation without sequences counts as zero frames and is not asked for its frame count;
    // walkPoses then stays empty.
    const std::int32_t frames =
        profile.walkAnimation.sequences.empty() ? 0 : profile.walkAnimation.frameCount();
    for (std::int32_t i = 0; i < frames; ++i) {
        // Each frame starts again from the standing definition, so nothing carries over from one
        // frame to the next.
        profile.walkPoses.push_back(buildMechHitPose(
            table, componentFrameModelDefinition(standing, profile.walkAnimation, i), limbFingerprints));
    }
    // Takes the profile itself as input, so the poses must be in place by now.
    profile.triangles = posedHitModel(profile, false, 0, 0.0, 0.0).triangles;
    profile.fingerprint = battleModelProfileFingerprint(profile);
    // Set last; an exception in any step above leaves the caller with no profile at all.
    profile.valid = true;
    return profile;
}

VorraskHitProfile buildBattleModelProfile(const std::filesystem::path& renderAssetRoot,
                                          std::string_view chassisId,
                                          const LimbCorrectionFingerprints& limbFingerprints) {
    return buildBattleModelProfileFromTable(chassisId, loadChassisModelTable(renderAssetRoot, chassisId),
                                            limbFingerprints);
}

// Uses the same calculation and mesh options as the profile builder, so for the same table and
// fingerprints it agrees with profile.cockpitHeight without building any hit poses.
double measureCockpitHeight(const std::filesystem::path& renderAssetRoot, std::string_view chassisId,
                            const LimbCorrectionFingerprints& limbFingerprints) {
    return catalogCockpitHeight(chassisId, loadChassisModelTable(renderAssetRoot, chassisId),
                                battleMeshOptions(), limbFingerprints);
}

// The radius is not stored in the hit profile, so callers that need it must measure it here.
double measureCollisionRadius(const std::filesystem::path& renderAssetRoot, std::string_view chassisId,
                              const LimbCorrectionFingerprints& limbFingerprints) {
    return catalogCollisionRadius(chassisId, loadChassisModelTable(renderAssetRoot, chassisId),
                                  battleMeshOptions(), limbFingerprints);
}

}  // namespace mech3d
