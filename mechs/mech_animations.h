#pragma once
// A walker's animations are extra records of its model table (bind pose 0..5, walk cycle 6..53,
// death frames from 54). A component-frame animation swaps the record of single components and
// keeps the hierarchy; an assembly-frame animation replaces the whole walker, frame by frame, by a
// set of independent roots. Frame n of either becomes a model definition to pose.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mechs/mech_presets.h"
#include "mechs/model_definition.h"

namespace mech3d {

enum class MechAnimationClass : std::int32_t {
    Idle = 0,  // no frames: the standing model
    ComponentFrame = 1,
    AssemblyFrame = 2,
};

inline constexpr std::int32_t kMechFrameDurationMs = 180;
inline constexpr std::int32_t kMechMotionFrameDurationMs = 50;  // jump, fall and stand-up

struct ComponentFrameSequence {
    std::int32_t componentId = 0;
    std::vector<std::int32_t> sourceRecords;
    std::int32_t frameDurationMs = kMechFrameDurationMs;
    std::string label;
};

struct ComponentFrameAnimation {
    std::string name;
    std::vector<ComponentFrameSequence> sequences;

    // The longest sequence. Throws "model animation definition has no frames" or "component frame
    // sequence has no source records".
    std::int32_t frameCount() const;
    // (t / duration of the first sequence) mod frameCount, in unsigned 64-bit arithmetic. Throws
    // "component frame sequence duration must be positive".
    std::int32_t frameAt(std::uint64_t elapsedMs) const;
};

struct AssemblyFrame {
    std::vector<std::int32_t> sourceRecords;  // one per slot
    std::string label;
};

struct AssemblyFrameAnimation {
    std::string name;
    std::vector<std::int32_t> componentIds;  // identity of slot j in every frame
    std::vector<AssemblyFrame> frames;
    std::int32_t frameDurationMs = kMechFrameDurationMs;

    // Throws "assembly-frame animation definition has no frames" or "assembly-frame animation frame
    // has no source records".
    std::int32_t frameCount() const;
    // Throws "assembly-frame animation duration must be positive".
    std::int32_t frameAt(std::uint64_t elapsedMs) const;
};

// Throws "unknown mech animation: <id>/<name>".
MechAnimationClass classifyMechAnimation(std::string_view chassisId, std::string_view animationName);
// Throws "unknown component-frame mech animation: <id>/<name>".
ComponentFrameAnimation componentFrameAnimation(std::string_view chassisId, std::string_view animationName);
// Throws "unknown assembly-frame mech animation: <id>/<name>".
AssemblyFrameAnimation assemblyFrameAnimation(std::string_view chassisId, std::string_view animationName);

ComponentFrameAnimation buildWalkAnimation(const MechPreset& preset);
// Throws "death animation index out of range" for k at or past the preset's variant count.
ComponentFrameAnimation buildSlotProbeAnimation(const MechPreset& preset, std::int32_t deathVariant);
AssemblyFrameAnimation buildDeathAnimation(const MechPreset& preset, std::int32_t deathVariant);

// first, first + 1, ..., first + count - 1.
std::vector<std::int32_t> consecutiveRecordIds(std::int32_t first, std::int32_t count);

// The standing definition with the records of frame `frameIndex` (negative indices wrap). Throws
// "animation sequence component not found in model definition" and the frame-count errors.
MechModelDefinition componentFrameModelDefinition(const MechModelDefinition& definition,
                                                  const ComponentFrameAnimation& animation,
                                                  std::int32_t frameIndex);
// Throws "assembly-frame animation component identity count mismatch" and the frame-count errors.
MechModelDefinition assemblyFrameModelDefinition(const AssemblyFrameAnimation& animation,
                                                 std::int32_t frameIndex);

}  // namespace mech3d
