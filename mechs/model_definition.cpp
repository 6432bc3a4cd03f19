/*
 * Turns a chassis preset or a bare record list into a flat component list that posing later walks.
 * Links between components are ids rather than pointers, and list order matters because
 * per-component pose transforms are matched by position. Bind transforms are left at identity by
 * both builders.
 */
#include "mechs/model_definition.h"

#include <stdexcept>

#include "mechs/assembly_source_record.h"

namespace mech3d {

MechModelDefinition buildMechModelDefinition(const MechPreset& preset) {
    MechModelDefinition definition;
    definition.name = preset.id + "_model_mapping_v1";
    // Copied into the posed assembly and passed to each source-record lookup, so other chassis get
    // their records with 0.
    definition.limbCorrection = preset.id == kLimbCorrectionChassisId ? 1 : 0;
    for (const ComponentBinding& binding : preset.bindings) {
        ModelComponentDefinition component;
        component.componentId = binding.componentId;
        component.parentId = binding.parentId;
        component.sourceRecord = binding.sourceRecord;
        component.pivot = binding.pivot;
        component.kind = binding.kind;
        // The part name must survive in here, since the torso twist finds its components by
        // searching this text.
        component.name = chassisRecordPrefix(preset) + binding.partName + "_bind_record_" +
                         std::to_string(binding.sourceRecord);
        definition.components.push_back(std::move(component));
    }
    return definition;
}

MechModelDefinition mechModelDefinition(std::string_view chassisId) {
    return buildMechModelDefinition(findMechPreset(chassisId));
}

MechModelDefinition modelDefinitionFromRecords(const std::vector<std::int32_t>& sourceRecords,
                                               const std::string& name) {
    if (sourceRecords.empty())
        throw std::runtime_error("mech model definition requires at least one source record");
    MechModelDefinition definition;
    definition.name = name;
    for (std::size_t i = 0; i < sourceRecords.size(); ++i) {
        ModelComponentDefinition component;
        // The position is the id, so a repeated record stays distinct: {40, 40} gives components 0
        // and 1, both named record_40.
        component.componentId = static_cast<std::int32_t>(i);
        component.parentId = -1;
        component.sourceRecord = sourceRecords[i];
        component.name = "record_" + std::to_string(sourceRecords[i]);
        definition.components.push_back(std::move(component));
    }
    return definition;
}

}  // namespace mech3d
