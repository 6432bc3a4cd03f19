#pragma once
// The built-in rows of the eight chassis that have a model: which model table holds the chassis,
// how its six bind-pose records hang together, which animations it offers and where its death
// frames lie. Compiled in and looked up by the exact chassis identifier.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "mechs/mech_transforms.h"

namespace mech3d {

struct ComponentBinding {
    std::int32_t componentId = 0;
    std::int32_t parentId = -1;  // -1: the root
    std::int32_t sourceRecord = 0;
    Vec3f pivot;  // model-table units; the torso twist turns about it
    std::string partName;
    std::int32_t kind = 0;       // 2 arms, torso and cockpit; 1 legs
    std::int32_t killsMech = 0;  // 1: losing the part destroys the walker
};

struct MechPreset {
    std::string id;
    std::string label;
    std::string modelTableFile;
    std::array<ComponentBinding, 6> bindings;
    std::array<std::string, 8> animationNames;
    std::int32_t animationNameCount = 0;
    std::array<std::string, 4> assemblyFrameNames;
    std::int32_t assemblyFrameNameCount = 0;
    std::array<std::string, 3> componentFrameNames;  // index k stands for death variant k
    std::int32_t componentFrameNameCount = 0;
    std::array<std::int32_t, 2> deathRecordBase{};
    std::array<std::int32_t, 2> deathFrameCount{};
    std::int32_t deathVariantCount = 1;

    // Whether an assembly-frame name plays death variant 1. Throws "unknown assembly-frame mech
    // animation: <id>/<name>" for a name outside assemblyFrameNames.
    bool isSecondDeathAnimation(std::string_view animationName) const;

    bool hasAssemblyFrameName(std::string_view name) const;
    // Index of the name in componentFrameNames, or -1.
    std::int32_t componentFrameNameIndex(std::string_view name) const;
};

struct MechPresetListing {
    std::string id;
    std::string label;
    std::filesystem::path modelTablePath;  // "Sorted Original Files"/"TBL"/"viewer8"/file
    std::vector<std::string> animationNames;
};

struct ComponentKillFlag {
    std::int32_t componentId = 0;
    std::int32_t killsMech = 0;
    std::string name;  // e.g. castovane_right_arm_can_be_disabled, castovane_torso_kills_mech
};

// Throws "unknown mech preset: <id>".
const MechPreset& findMechPreset(std::string_view chassisId);
std::vector<MechPresetListing> listMechPresets();
std::filesystem::path mechPresetModelTablePath(std::string_view chassisId);

// The identifier followed by "_".
std::string chassisRecordPrefix(const MechPreset& preset);

// Throws "unknown mech preset: <id>" or "catalog mech has no cockpit component: <id>".
std::int32_t catalogCockpitComponentId(std::string_view chassisId);

std::vector<ComponentKillFlag> mechComponentKillFlags(const MechPreset& preset);
std::vector<ComponentKillFlag> chassisComponentKillFlags(std::string_view chassisId);

}  // namespace mech3d
