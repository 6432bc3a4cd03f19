/*
 * Translates animation names into lists of model records and picks the records to show at a given
 * time. A component-frame animation gives each component its own record sequence and is applied to
 * an existing model definition; an assembly-frame animation lists whole poses, and each pose
 * becomes a new definition. The usual path is to classify the name, build the matching animation,
 * ask frameAt for a frame index and pass that to the matching model definition function. Idle
 * yields an empty animation, on which frameCount and frameAt throw, so callers must handle it
 * beforehand.
 */
#include "mechs/mech_animations.h"

#include <stdexcept>

#include "mechs/chassis_combat_tables.h"

namespace mech3d {
namespace {

std::runtime_error unknownAnimation(const char* phrase, std::string_view chassisId, std::string_view name) {
    return std::runtime_error(phrase + std::string(chassisId) + "/" + std::string(name));
}

bool isJumpName(std::string_view name) {
    return name == "jump_start" || name == "jump_land";
}

bool isFallName(std::string_view name) {
    return name == "fall" || name == "stand_up" || name == "stand_fail";
}

// Wraps any index, negative ones included, into 0 to count - 1: for 8 frames, -1 becomes (-1 + 8)
// % 8 = 7. The 64-bit arithmetic keeps the addition from overflowing. The count must not be zero;
// the callers here take it from frameCount, which throws when there are no frames.
std::int64_t wrappedFrame(std::int32_t index, std::int32_t count) {
    const std::int64_t n = count;
    return ((static_cast<std::int64_t>(index) % n) + n) % n;
}

// Keeps the order of the bindings, because the ids are later paired with records by position.
std::vector<std::int32_t> bindingComponentIds(const MechPreset& preset) {
    std::vector<std::int32_t> ids;
    for (const ComponentBinding& binding : preset.bindings)
        ids.push_back(binding.componentId);
    return ids;
}

// Jump, fall and stand-up: one frame per list value f; slot s shows base + stride x s + f.
AssemblyFrameAnimation motionAnimation(const MechPreset& preset, std::string_view name,
                                       const std::vector<std::int32_t>& frameValues, std::int32_t base,
                                       std::int32_t stride) {
    const std::string prefix = chassisRecordPrefix(preset);
    AssemblyFrameAnimation animation;
    animation.name = prefix + std::string(name);
    animation.componentIds = bindingComponentIds(preset);
    animation.frameDurationMs = kMechMotionFrameDurationMs;
    // A value that appears twice in the list holds its pose for two frames. For a jump with base
    // 54 and stride 6, f = 2 gives the records 56, 62, 68, 74, 80 and 86, one for each slot.
    for (const std::int32_t f : frameValues) {
        AssemblyFrame frame;
        for (std::int32_t s = 0; s < 6; ++s)
            frame.sourceRecords.push_back(base + stride * s + f);
        frame.label = prefix + std::string(name) + "_" + std::to_string(f);
        animation.frames.push_back(std::move(frame));
    }
    return animation;
}

// Runs before the variant is cast and used as an index into the preset's death tables, where a
// negative number would become a huge one.
void requireDeathVariant(const MechPreset& preset, std::int32_t deathVariant) {
    if (deathVariant < 0 || deathVariant >= preset.deathVariantCount) {
        throw std::runtime_error("death animation index out of range");
    }
}

}  // namespace

// A count of zero or less gives an empty list.
std::vector<std::int32_t> consecutiveRecordIds(std::int32_t first, std::int32_t count) {
    std::vector<std::int32_t> ids;
    for (std::int32_t k = 0; k < count; ++k)
        ids.push_back(first + k);
    return ids;
}

// Tells the caller which of the two builders takes the name, so its conditions must stay in step
// with componentFrameAnimation and assemblyFrameAnimation. A name accepted here but not there
// would only fail when the animation is built.
MechAnimationClass classifyMechAnimation(std::string_view chassisId, std::string_view animationName) {
    const MechPreset& preset = findMechPreset(chassisId);
    if (animationName == "idle")
        return MechAnimationClass::Idle;
    if (animationName == "walk" || preset.componentFrameNameIndex(animationName) >= 0) {
        return MechAnimationClass::ComponentFrame;
    }
    if (preset.hasAssemblyFrameName(animationName))
        return MechAnimationClass::AssemblyFrame;
    // On a chassis without jump capacity the jump names fall through and end in the exception,
    // unless the preset itself lists them.
    if (isJumpName(animationName) && mechMobilityPreset(chassisId).jumpCapacity > 0) {
        return MechAnimationClass::AssemblyFrame;
    }
    if (isFallName(animationName))
        return MechAnimationClass::AssemblyFrame;
    // With several death variants the plain name would be ambiguous, so it is accepted only when
    // there is exactly one.
    if (animationName == "destroyed" && preset.deathVariantCount == 1)
        return MechAnimationClass::AssemblyFrame;
    throw unknownAnimation("unknown mech animation: ", chassisId, animationName);
}

// Each slot owns eight consecutive records, starting at 6: slot 0 walks through 6 to 13 and slot 5
// through 46 to 53. The preset must have at least six bindings, since they are indexed without a
// check.
ComponentFrameAnimation buildWalkAnimation(const MechPreset& preset) {
    const std::string prefix = chassisRecordPrefix(preset);
    ComponentFrameAnimation animation;
    animation.name = prefix + "walk";
    for (std::int32_t s = 0; s < 6; ++s) {
        const ComponentBinding& binding = preset.bindings[static_cast<std::size_t>(s)];
        animation.sequences.push_back({binding.componentId, consecutiveRecordIds(6 + 8 * s, 8),
                                       kMechFrameDurationMs, prefix + binding.partName + "_walk"});
    }
    return animation;
}

// Presents a death variant as one sequence per component instead of whole poses. The records run
// in stored order, without the reversal that buildDeathAnimation applies to some variants.
ComponentFrameAnimation buildSlotProbeAnimation(const MechPreset& preset, std::int32_t deathVariant) {
    requireDeathVariant(preset, deathVariant);
    const std::int32_t base = preset.deathRecordBase[static_cast<std::size_t>(deathVariant)];
    const std::int32_t n = preset.deathFrameCount[static_cast<std::size_t>(deathVariant)];
    const std::string prefix = chassisRecordPrefix(preset);
    ComponentFrameAnimation animation;
    animation.name = prefix + "death_" + std::to_string(deathVariant) + "_slot_probe";
    for (std::int32_t s = 0; s < 6; ++s) {
        const ComponentBinding& binding = preset.bindings[static_cast<std::size_t>(s)];
        // The records are grouped by slot, n for each. With a base of 120 and n = 10, slot 2 gets
        // 140 to 149.
        animation.sequences.push_back({binding.componentId, consecutiveRecordIds(base + s * n, n),
                                       kMechFrameDurationMs, prefix + binding.partName + "_destroyed_slot"});
    }
    return animation;
}

// Reads the same record layout as the slot probe but across the slots: every frame takes one
// record from each of the six groups.
AssemblyFrameAnimation buildDeathAnimation(const MechPreset& preset, std::int32_t deathVariant) {
    requireDeathVariant(preset, deathVariant);
    const std::int32_t base = preset.deathRecordBase[static_cast<std::size_t>(deathVariant)];
    const std::int32_t n = preset.deathFrameCount[static_cast<std::size_t>(deathVariant)];
    const std::string name = chassisRecordPrefix(preset) + "death_" + std::to_string(deathVariant);
    // Death variant 0 of a chassis with two variants is stored in reverse playing order.
    const bool backwards = preset.deathVariantCount > 1 && deathVariant == 0;
    AssemblyFrameAnimation animation;
    animation.name = name;
    animation.frameDurationMs = kMechFrameDurationMs;
    animation.componentIds = bindingComponentIds(preset);
    for (std::int32_t i = 0; i < n; ++i) {
        // Played backwards with n = 5, frame 0 takes source 4 and frame 4 takes source 0. The
        // label below carries both numbers, so a frame can be traced to its stored position.
        const std::int32_t source = backwards ? n - 1 - i : i;
        AssemblyFrame frame;
        // With a base of 120, n = 5 and source 4, the slots get 124, 129, 134, 139, 144 and 149.
        for (std::int32_t s = 0; s < 6; ++s)
            frame.sourceRecords.push_back(s * n + source + base);
        frame.label = name + "_frame_" + std::to_string(i) + "_source_" + std::to_string(source);
        animation.frames.push_back(std::move(frame));
    }
    return animation;
}

ComponentFrameAnimation componentFrameAnimation(std::string_view chassisId, std::string_view animationName) {
    const MechPreset& preset = findMechPreset(chassisId);
    if (animationName == "idle")
        return {};
    if (animationName == "walk")
        return buildWalkAnimation(preset);
    // The position of the name in the preset's list serves directly as the death variant, which
    // buildSlotProbeAnimation checks against the variant count.
    const std::int32_t k = preset.componentFrameNameIndex(animationName);
    if (k >= 0)
        return buildSlotProbeAnimation(preset, k);
    throw unknownAnimation("unknown component-frame mech animation: ", chassisId, animationName);
}

AssemblyFrameAnimation assemblyFrameAnimation(std::string_view chassisId, std::string_view animationName) {
    const MechPreset& preset = findMechPreset(chassisId);
    if (animationName == "idle")
        return {};
    // The values select among six stored poses, 0 to 5. The six slots therefore take up records 54
    // to 89, directly after the walk records.
    if (isJumpName(animationName) && mechMobilityPreset(chassisId).jumpCapacity > 0) {
        const std::vector<std::int32_t> values = animationName == "jump_start"
                                                     ? std::vector<std::int32_t>{0, 1, 2, 2, 3, 4, 5}
                                                     : std::vector<std::int32_t>{5, 4, 4, 5};
        return motionAnimation(preset, animationName, values, 54, 6);
    }
    if (isFallName(animationName)) {
        // With a jumpRange above zero the fall records start at 90, just past the jump records;
        // otherwise they take the place at 54. The stride is 5 because a fall has five poses.
        const std::int32_t base = mechMobilityPreset(chassisId).jumpRange > 0 ? 90 : 54;
        // All three motions share the fall poses. Standing up plays the first four backwards, and
        // a failed attempt rises to pose 2, holds it for a second frame and drops back to 4.
        const std::vector<std::int32_t> values =
            animationName == "fall"       ? std::vector<std::int32_t>{0, 1, 2, 3, 4}
            : animationName == "stand_up" ? std::vector<std::int32_t>{3, 2, 1, 0}
                                          : std::vector<std::int32_t>{3, 2, 2, 3, 4};
        return motionAnimation(preset, animationName, values, base, 5);
    }
    if (animationName == "destroyed" && preset.deathVariantCount == 1)
        return buildDeathAnimation(preset, 0);
    // A second death animation asks for variant 1, which buildDeathAnimation refuses with an
    // exception if the preset has only one variant.
    if (preset.hasAssemblyFrameName(animationName)) {
        return buildDeathAnimation(preset, preset.isSecondDeathAnimation(animationName) ? 1 : 0);
    }
    throw unknownAnimation("unknown assembly-frame mech animation: ", chassisId, animationName);
}

// The longest sequence sets the length; shorter ones repeat within it when
// componentFrameModelDefinition picks their record. Empty input throws, so a returned count is at
// least 1 and can be used as a divisor.
std::int32_t ComponentFrameAnimation::frameCount() const {
    if (sequences.empty())
        throw std::runtime_error("model animation definition has no frames");
    std::size_t longest = 0;
    for (const ComponentFrameSequence& sequence : sequences) {
        if (sequence.sourceRecords.empty())
            throw std::runtime_error("component frame sequence has no source records");
        if (sequence.sourceRecords.size() > longest)
            longest = sequence.sourceRecords.size();
    }
    return static_cast<std::int32_t>(longest);
}

// Loops endlessly, and the first sequence's duration sets the pace for all of them. At 100 ms per
// frame and 8 frames, 950 ms gives 9 % 8 = 1.
std::int32_t ComponentFrameAnimation::frameAt(std::uint64_t elapsedMs) const {
    const std::int32_t n = frameCount();
    const std::int32_t d = sequences.front().frameDurationMs;
    // A zero duration would divide by zero, and a negative one would turn into a huge unsigned
    // divisor.
    if (d <= 0)
        throw std::runtime_error("component frame sequence duration must be positive");
    return static_cast<std::int32_t>((elapsedMs / static_cast<std::uint64_t>(d)) %
                                     static_cast<std::uint64_t>(n));
}

// One frame without records makes the whole animation unusable, even if that frame would not be
// shown yet.
std::int32_t AssemblyFrameAnimation::frameCount() const {
    if (frames.empty())
        throw std::runtime_error("assembly-frame animation definition has no frames");
    for (const AssemblyFrame& frame : frames) {
        if (frame.sourceRecords.empty())
            throw std::runtime_error("assembly-frame animation frame has no source records");
    }
    return static_cast<std::int32_t>(frames.size());
}

std::int32_t AssemblyFrameAnimation::frameAt(std::uint64_t elapsedMs) const {
    const std::int32_t n = frameCount();
    if (frameDurationMs <= 0)
        throw std::runtime_error("assembly-frame animation duration must be positive");
    return static_cast<std::int32_t>((elapsedMs / static_cast<std::uint64_t>(frameDurationMs)) %
                                     static_cast<std::uint64_t>(n));
}

// Works on a copy, so the caller's definition stays unchanged even when a later sequence throws.
// Components that no sequence names keep their record and name.
MechModelDefinition componentFrameModelDefinition(const MechModelDefinition& definition,
                                                  const ComponentFrameAnimation& animation,
                                                  std::int32_t frameIndex) {
    const std::int32_t n = animation.frameCount();
    const std::int64_t f = wrappedFrame(frameIndex, n);
    MechModelDefinition result = definition;
    for (const ComponentFrameSequence& sequence : animation.sequences) {
        if (sequence.sourceRecords.empty())
            throw std::runtime_error("component frame sequence has no source records");
        // The index is wrapped again by this sequence's own length: frame 5 of an animation shows
        // entry 1 of a sequence with four records.
        const std::int32_t record =
            sequence.sourceRecords[static_cast<std::size_t>(f) % sequence.sourceRecords.size()];
        ModelComponentDefinition* target = nullptr;
        for (ModelComponentDefinition& component : result.components) {
            if (component.componentId == sequence.componentId) {
                target = &component;
                break;
            }
        }
        if (!target)
            throw std::runtime_error("animation sequence component not found in model definition");
        target->sourceRecord = record;
        // An empty label leaves the component's existing name in place.
        if (!sequence.label.empty()) {
            target->name =
                sequence.label + "_record_" + std::to_string(record) + "_frame_" + std::to_string(f);
        }
    }
    return result;
}

MechModelDefinition assemblyFrameModelDefinition(const AssemblyFrameAnimation& animation,
                                                 std::int32_t frameIndex) {
    const std::int32_t n = animation.frameCount();
    const std::int64_t f = wrappedFrame(frameIndex, n);
    const AssemblyFrame& frame = animation.frames[static_cast<std::size_t>(f)];
    const std::string label = frame.label.empty() ? "assembly_frame_" + std::to_string(f) : frame.label;
    // The whole definition is built from the frame's records, so unlike the component-frame case
    // no base definition is needed.
    MechModelDefinition definition =
        modelDefinitionFromRecords(frame.sourceRecords, animation.name + "_" + label);
    // Ids are matched to components by position, so a different count would give parts the wrong
    // identity and is refused. Without a list, the ids set by modelDefinitionFromRecords remain.
    if (!animation.componentIds.empty()) {
        if (animation.componentIds.size() != definition.components.size()) {
            throw std::runtime_error("assembly-frame animation component identity count mismatch");
        }
        for (std::size_t j = 0; j < definition.components.size(); ++j) {
            definition.components[j].componentId = animation.componentIds[j];
        }
    }
    // Runs after the ids are assigned because each name includes the final component id.
    for (std::size_t j = 0; j < definition.components.size(); ++j) {
        ModelComponentDefinition& component = definition.components[j];
        component.name = label + "_slot_" + std::to_string(j) + "_component_" +
                         std::to_string(component.componentId) + "_record_" +
                         std::to_string(component.sourceRecord);
    }
    return definition;
}

}  // namespace mech3d
