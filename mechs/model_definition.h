#pragma once
// Which model-table records form a walker and how they hang together. The standing definition of a
// chassis comes from its preset; animations derive one definition per frame from it or from a list
// of records. Plain values, built on demand.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mechs/mech_presets.h"
#include "mechs/mech_transforms.h"

namespace mech3d {

struct ModelComponentDefinition {
    std::int32_t componentId = 0;
    std::int32_t parentId = -1;  // -1: a root
    std::int32_t sourceRecord = 0;
    Transform bindTransform = identityTransform();
    Vec3f pivot;
    std::string name;  // searched for "torso" and "leg" when posing
    std::int32_t kind = 0;
};

struct MechModelDefinition {
    std::string name;
    std::vector<ModelComponentDefinition> components;
    std::int32_t limbCorrection = 0;  // 1: repair the two known defective limb records when posing
};

MechModelDefinition buildMechModelDefinition(const MechPreset& preset);
// Throws "unknown mech preset: <id>".
MechModelDefinition mechModelDefinition(std::string_view chassisId);
// One independent root per record, in list order. Throws "mech model definition requires at least
// one source record" for an empty list.
MechModelDefinition modelDefinitionFromRecords(const std::vector<std::int32_t>& sourceRecords,
                                               const std::string& name);

}  // namespace mech3d
