/*
 * Builds the posed, coloured mesh of a walker from a combatant's visual. The animation name and
 * component lists first become a damage state, which together with the clock and speed picks a
 * frame; that frame then yields both the pose key and the model definition the mesh is assembled
 * from. mechPoseKey() and buildMechRenderRecord() go through the same steps, so a fresh key can be
 * compared with the one stored in a record. Torso yaw is not part of the key: it is applied to the
 * finished mesh, so turning the torso calls for no new assembly.
 */
#include "presentation/mech_render_record.h"

#include <algorithm>

#include "mechs/mech_animations.h"
#include "mechs/mech_presets.h"
#include "mechs/model_definition.h"

namespace {

using mech3d::MechAnimationClass;

// Walking backwards plays the walk frames in reverse, but only at a speed that shows.
constexpr double kReverseWalkSpeed = -0.0001;

// Undoes the widening done by componentIds() in the render scene: an id of 4294967295 comes back
// as -1.
std::vector<std::int32_t> signedIds(const std::vector<std::uint32_t>& ids) {
    std::vector<std::int32_t> out;
    out.reserve(ids.size());
    for (const std::uint32_t id : ids)
        out.push_back(static_cast<std::int32_t>(id));
    return out;
}

std::string effectiveAnimation(const mech3d::MechVisualDamageState& damage) {
    return damage.animationName.empty() ? std::string("idle") : damage.animationName;
}

// The frame a visual is posed in, and the model definition of that frame.
struct PosedFrame {
    std::string animation;
    MechAnimationClass animationClass = MechAnimationClass::Idle;
    // Stays 0 for idle and for classes without frames, so their pose key does not change as the
    // clock runs.
    std::int32_t frame = 0;
    std::optional<mech3d::MechModelDefinition> model;  // the chassis' own when empty
};

// Takes the animation from the damage state rather than the visual, so a walker killed by a lost
// component is posed in its death frames. Without withModel just the frame number is worked out,
// which is all a pose key needs.
PosedFrame posedFrame(const CombatantVisual& visual, const mech3d::MechVisualDamageState& damage,
                      bool withModel) {
    PosedFrame f;
    f.animation = effectiveAnimation(damage);
    // Idle returns before any catalog lookup, so a chassis need not define an animation of that
    // name.
    if (f.animation == "idle")
        return f;
    f.animationClass = mech3d::classifyMechAnimation(visual.chassisId, f.animation);
    if (f.animationClass == MechAnimationClass::ComponentFrame) {
        const mech3d::ComponentFrameAnimation animation =
            mech3d::componentFrameAnimation(visual.chassisId, f.animation);
        f.frame = animation.frameAt(visual.animationClock);
        // Mirrors the frame within the cycle: with 8 frames, frame 2 becomes 8 - 1 - 2 = 5. Other
        // component-frame animations run forwards whatever the speed.
        if (f.animation == "walk" && visual.speed < kReverseWalkSpeed)
            f.frame = animation.frameCount() - 1 - f.frame;
        if (withModel) {
            // A component frame is laid over the chassis' own definition, whereas an assembly
            // frame further down supplies a definition without it.
            f.model = mech3d::componentFrameModelDefinition(mech3d::mechModelDefinition(visual.chassisId),
                                                            animation, f.frame);
        }
    } else if (f.animationClass == MechAnimationClass::AssemblyFrame) {
        const mech3d::AssemblyFrameAnimation animation =
            mech3d::assemblyFrameAnimation(visual.chassisId, f.animation);
        f.frame = animation.frameAt(visual.animationClock);
        if (withModel)
            f.model = mech3d::assemblyFrameModelDefinition(animation, f.frame);
    }
    return f;
}

std::string poseKeyOf(const CombatantVisual& visual, const PosedFrame& frame) {
    // The direction is split at exactly 0, not at kReverseWalkSpeed, so a speed of -0.00005 is
    // keyed "reverse" while its frames still run forwards. Ids are appended in list order, so the
    // same ids in another order make a different key.
    std::string key = visual.chassisId + ":" + frame.animation + ":" + std::to_string(frame.frame) + ":" +
                      (visual.speed < 0.0 ? "reverse" : "forward");
    for (const std::uint32_t id : visual.destroyedComponents)
        key += ":d" + std::to_string(id);
    for (const std::uint32_t id : visual.hiddenComponents)
        key += ":h" + std::to_string(id);
    for (const std::uint32_t id : visual.removedComponents)
        key += ":x" + std::to_string(id);
    return key;
}

qz::legacy3d::LegacyMeshOptions walkerMeshOptions() {
    return qz::legacy3d::LegacyMeshOptions{};  // raw, stored, "xzy", scale 1, lines and edges
}

// NaN counts as different, as it compares unequal.
bool sameVertices(const std::vector<float>& a, const std::vector<float>& b) {
    // The sizes must be compared first, because this form of std::equal reads as many elements
    // from b as a holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace

MechRenderRecord makeMechRenderRecord() {
    return MechRenderRecord{};
}

mech3d::MechVisualDamageState mechVisualDamage(const CombatantVisual& visual) {
    mech3d::MechAnimationVisual animation;
    animation.animationName = visual.animationName.empty() ? std::string("idle") : visual.animationName;
    animation.destroyedComponentIds = signedIds(visual.destroyedComponents);
    animation.hiddenComponentIds = signedIds(visual.hiddenComponents);
    animation.removedComponentIds = signedIds(visual.removedComponents);
    return mech3d::makeVisualDamageState(animation, mech3d::chassisComponentKillFlags(visual.chassisId),
                                         kMechKilledAnimation);
}

std::string mechPoseKey(const CombatantVisual& visual) {
    return poseKeyOf(visual, posedFrame(visual, mechVisualDamage(visual), false));
}

MechRenderRecord buildMechRenderRecord(const CombatantVisual& visual, ModelTableCache& tables,
                                       const std::optional<SceneColourTable>& colourTable,
                                       const mech3d::LimbCorrectionFingerprints& limbFingerprints) {
    MechRenderRecord record = makeMechRenderRecord();
    record.visual = visual;
    record.damage = mechVisualDamage(visual);
    // Needs record.damage filled in, since the effective animation and the kill state come from
    // there.
    const PosedFrame frame = posedFrame(visual, record.damage, true);
    record.poseKey = poseKeyOf(visual, frame);
    record.limbFingerprints = limbFingerprints;
    // The reference points into the cache, so the table is not copied for each walker.
    const mech3d::ModelTable& table = tables.get(visual.modelPath);
    const mech3d::MechModelDefinition model =
        frame.model ? *frame.model : mech3d::mechModelDefinition(visual.chassisId);

    qz::legacy3d::LegacyMeshOptions options = walkerMeshOptions();
    if (colourTable) {
        options.slotColors = *colourTable;
        options.useSlotColors = true;
        options.egaHighNibble = false;
        record.colourTable = *colourTable;
        record.colourTableApplied = true;
    }
    record.mesh = mech3d::buildPosedAssembly(model, table, options, mech3d::MechPose{}, limbFingerprints);
    if (colourTable) {
        // The nibble choice is the one option that changes between the two builds, so any
        // difference in the vertices comes from the colours. Both are compared before the torso
        // twist touches the primary mesh.
        options.egaHighNibble = true;
        mech3d::PosedMechMesh dither =
            mech3d::buildPosedAssembly(model, table, options, mech3d::MechPose{}, limbFingerprints);
        if (!sameVertices(dither.mesh.vertices, record.mesh.mesh.vertices))
            record.damageOverlayMesh = std::move(dither.mesh);
    }
    // The class is already known here, which spares an assembly-frame walker the second lookup in
    // applyTorsoTwist().
    if (frame.animationClass != MechAnimationClass::AssemblyFrame)
        record.applyTorsoTwist();
    return record;
}

void MechRenderRecord::applyTorsoTwist() {
    if (damage.killed)
        return;
    // Kill state and animation are read from the stored damage state, the yaw from the visual, so
    // a kept record can be turned after refreshing just its visual.
    const std::string animation = effectiveAnimation(damage);
    if (animation != "idle" &&
        mech3d::classifyMechAnimation(visual.chassisId, animation) == MechAnimationClass::AssemblyFrame)
        return;
    mesh.applyPose(mech3d::applyTorsoTwist(mesh, visual.torsoYaw));
}

const mech3d::PosedComponent* MechRenderRecord::findPart(std::string_view text) const {
    for (const mech3d::PosedComponent& part : mesh.components) {
        // A matching part that the damage state hides is passed over and the search goes on to the
        // next match. The returned pointer refers into mesh.components and lasts as long as that
        // vector is left alone.
        if (part.name.size() >= text.size() && part.name.find(text) != std::string::npos &&
            mesh.isPartVisible(damage, part.componentId))
            return &part;
    }
    return nullptr;
}

CombatantVisual resetVisualAnimation(const CombatantVisual& visual) {
    // Identity, chassis, model path, position and heading are kept from the copy.
    CombatantVisual idle = visual;
    idle.speed = 0.0;
    idle.torsoYaw = 0.0;
    idle.animationName = "idle";
    idle.animationClock = 0;
    idle.killed = false;
    idle.destroyedComponents.clear();
    idle.hiddenComponents.clear();
    idle.removedComponents.clear();
    return idle;
}

const MechRenderRecord* findMechRenderRecord(const std::vector<MechRenderRecord>& records, std::int32_t id) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [id](const MechRenderRecord& r) { return r.visual.id == id; });
    // Points into the caller's vector, so it must not be held across a change that moves the
    // records.
    return found == records.end() ? nullptr : &*found;
}
