/*
 * Builds the rows of eight chassis once, on first use, and answers lookups by exact identifier
 * from that one static table. Each row joins a short recipe (identifier, label, table file, side
 * naming, pivots) to a part skeleton shared by all chassis. The side-naming flag also selects the
 * row's animation names and death record ranges. The listing, the cockpit lookup and the kill
 * flags all read these finished rows, which nothing here changes afterwards. An unknown chassis
 * ends in a runtime_error, while the two plain name searches report a miss as false or -1.
 */
#include "mechs/mech_presets.h"

#include <stdexcept>

namespace mech3d {
namespace {

struct PresetRowSpec {
    const char* id;
    const char* label;
    const char* file;
    bool mirroredNames;           // the first four bindings name the left side first
    // Index 4 belongs to the torso, so skellion's torso pivot is (6.5, 292.5, 123).
    std::array<Vec3f, 6> pivots;  // in binding order
};

// Every row shares the binding skeleton: the torso (component 2, record 4) is the root and the
// other five hang directly from it.
struct BindingSkeleton {
    std::int32_t componentId;
    std::int32_t parentId;
    std::int32_t sourceRecord;
    std::int32_t kind;
    std::int32_t killsMech;
    const char* name;
    const char* mirroredName;
};

// Entry s uses source record s, but the component ids follow another order: entry 0 is component 1
// and entry 3 is component 0. Code that holds a component id must therefore search the bindings
// instead of indexing them. Mirroring swaps names only: component 1 is right_arm or left_arm, with
// the same parent, record and kill flag.
constexpr BindingSkeleton kSkeleton[6] = {
    {1, 2, 0, 2, 0, "right_arm", "left_arm"}, {5, 2, 1, 2, 0, "left_arm", "right_arm"},
    {4, 2, 2, 1, 1, "right_leg", "left_leg"}, {0, 2, 3, 1, 1, "left_leg", "right_leg"},
    {2, -1, 4, 2, 1, "torso", "torso"},       {3, 2, 5, 2, 1, "cockpit", "cockpit"},
};

// A zero pivot turns rotateAboutPivot into the bare rotation about the model origin.
constexpr std::array<Vec3f, 6> kNoPivots{};

// Copies the recipe's strings into the preset and pairs skeleton entry s with pivot s, so the two
// arrays must keep the same order.
MechPreset buildRow(const PresetRowSpec& recipe) {
    MechPreset preset;
    preset.id = recipe.id;
    preset.label = recipe.label;
    preset.modelTableFile = recipe.file;
    for (std::size_t s = 0; s < 6; ++s) {
        const BindingSkeleton& skeleton = kSkeleton[s];
        preset.bindings[s] = ComponentBinding{skeleton.componentId,
                                              skeleton.parentId,
                                              skeleton.sourceRecord,
                                              recipe.pivots[s],
                                              recipe.mirroredNames ? skeleton.mirroredName : skeleton.name,
                                              skeleton.kind,
                                              skeleton.killsMech};
    }
    // The flag decides more than part names: unmirrored rows get one death variant and mirrored
    // rows get two. A new chassis whose names and animation set do not go together this way needs
    // a second flag. Each count must equal the number of names listed above it, because the
    // searches stop at the count.
    if (!recipe.mirroredNames) {
        preset.animationNames = {"idle",      "walk", "destroyed_slot_probe", "damage_or_destroyed",
                                 "destroyed", "death"};
        preset.animationNameCount = 6;
        preset.assemblyFrameNames = {"damage_or_destroyed", "destroyed", "death"};
        preset.assemblyFrameNameCount = 3;
        preset.componentFrameNames = {"destroyed_slot_probe"};
        preset.componentFrameNameCount = 1;
        // The second place stays zero because this row has one variant; a reader must keep its
        // variant index below deathVariantCount.
        preset.deathRecordBase = {54, 0};
        preset.deathFrameCount = {5, 0};
        preset.deathVariantCount = 1;
    } else {
        preset.animationNames = {"idle",
                                 "walk",
                                 "death_forward_slot_probe",
                                 "death_backward_slot_probe",
                                 "death",
                                 "death_forward",
                                 "death_backward"};
        preset.animationNameCount = 7;
        preset.assemblyFrameNames = {"death", "death_forward", "death_backward"};
        preset.assemblyFrameNameCount = 3;
        // The order here must match deathRecordBase and deathFrameCount: forward is variant 0
        // (base 54, six frames) and backward is variant 1 (base 90, five frames).
        preset.componentFrameNames = {"death_forward_slot_probe", "death_backward_slot_probe"};
        preset.componentFrameNameCount = 2;
        preset.deathRecordBase = {54, 90};
        preset.deathFrameCount = {6, 5};
        preset.deathVariantCount = 2;
    }
    return preset;
}

// The function-local static is initialised once, even with concurrent first calls, and then stays
// in place, so references to its rows remain valid until the program's static objects are
// destroyed.
const std::vector<MechPreset>& presetTable() {
    static const std::vector<MechPreset> table = [] {
        const std::array<Vec3f, 6> skellion = {Vec3f{-194.5f, 112.5f, 24.0f},  Vec3f{194.5f, 112.5f, 7.5f},
                                               Vec3f{-134.0f, -111.0f, 77.5f}, Vec3f{133.5f, -124.0f, 77.5f},
                                               Vec3f{6.5f, 292.5f, 123.0f},    Vec3f{-28.0f, 217.5f, 216.0f}};
        const std::array<Vec3f, 6> kestrin = {Vec3f{-141.0f, 240.0f, -3.5f},  Vec3f{138.0f, 240.0f, -27.5f},
                                              Vec3f{-101.0f, -53.5f, -38.0f}, Vec3f{100.0f, -75.0f, 15.0f},
                                              Vec3f{0.0f, 195.0f, 17.0f},     Vec3f{11.5f, 120.0f, 59.0f}};
        // This order is also the order in which listMechPresets reports the chassis.
        const PresetRowSpec rows[8] = {
            {"castovane", "Castovane model mapping v1", "CZTPCK.TBL", false, kNoPivots},
            {"mordakel", "Mordakel model mapping v1", "MRDPCK.TBL", false, kNoPivots},
            {"skellion", "Skellion model mapping v1", "SKLPCK.TBL", false, skellion},
            {"kestrin", "Kestrin model mapping v1", "KESPCK.TBL", false, kestrin},
            {"tessarin", "Tessarin model mapping v1", "TESPCK.TBL", false, kNoPivots},
            {"talvek", "Talvek model mapping v1", "TALPCK.TBL", true, kNoPivots},
            {"ostrevan", "Ostrevan model mapping v1", "OSTPCK.TBL", true, kNoPivots},
            {"dravelin", "Dravelin model mapping v1", "DRVPCK.TBL", true, kNoPivots},
        };
        std::vector<MechPreset> built;
        for (const PresetRowSpec& row : rows)
            built.push_back(buildRow(row));
        return built;
    }();
    return table;
}

std::filesystem::path listingPath(const MechPreset& preset) {
    return std::filesystem::path("Sorted Original Files") / "TBL" / "viewer8" / preset.modelTableFile;
}

}  // namespace

// Looks only at the filled places. The unused ones hold empty strings, so searching the whole
// array would make an empty name match.
bool MechPreset::hasAssemblyFrameName(std::string_view name) const {
    for (std::int32_t k = 0; k < assemblyFrameNameCount; ++k) {
        if (assemblyFrameNames[static_cast<std::size_t>(k)] == name)
            return true;
    }
    return false;
}

// For example, "death_backward_slot_probe" gives 1 for talvek and -1 for castovane, which does not
// offer it.
std::int32_t MechPreset::componentFrameNameIndex(std::string_view name) const {
    for (std::int32_t k = 0; k < componentFrameNameCount; ++k) {
        if (componentFrameNames[static_cast<std::size_t>(k)] == name)
            return k;
    }
    return -1;
}

bool MechPreset::isSecondDeathAnimation(std::string_view animationName) const {
    // The membership test comes first so that a misspelt name, or a component-frame name, throws
    // instead of passing for variant 0.
    if (!hasAssemblyFrameName(animationName)) {
        throw std::runtime_error("unknown assembly-frame mech animation: " + id + "/" +
                                 std::string(animationName));
    }
    // For a mirrored row "death" and "death_forward" both give false and so share variant 0; only
    // "death_backward" gives true. Unmirrored rows give false for each of their three names.
    return deathVariantCount > 1 && animationName == "death_backward";
}

// The comparison is case-sensitive, so "Talvek" throws. The result refers into the static table;
// callers need no copy to keep it.
const MechPreset& findMechPreset(std::string_view chassisId) {
    for (const MechPreset& preset : presetTable()) {
        if (preset.id == chassisId)
            return preset;
    }
    throw std::runtime_error("unknown mech preset: " + std::string(chassisId));
}

std::vector<MechPresetListing> listMechPresets() {
    std::vector<MechPresetListing> listing;
    for (const MechPreset& preset : presetTable()) {
        // The entry owns copies of the strings, so a caller may change the listing without
        // touching the table.
        MechPresetListing entry{preset.id, preset.label, listingPath(preset), {}};
        for (std::int32_t k = 0; k < preset.animationNameCount; ++k) {
            entry.animationNames.push_back(preset.animationNames[static_cast<std::size_t>(k)]);
        }
        listing.push_back(std::move(entry));
    }
    return listing;
}

// Builds the complete listing on each call and copies the path out before that temporary list is
// destroyed.
std::filesystem::path mechPresetModelTablePath(std::string_view chassisId) {
    for (const MechPresetListing& entry : listMechPresets()) {
        if (entry.id == chassisId)
            return entry.modelTablePath;
    }
    throw std::runtime_error("unknown mech preset: " + std::string(chassisId));
}

std::string chassisRecordPrefix(const MechPreset& preset) {
    return preset.id + "_";
}

// Searches by part name, which works for both namings because the skeleton calls the cockpit the
// same in each. With the present skeleton the answer is 3 for all eight chassis.
std::int32_t catalogCockpitComponentId(std::string_view chassisId) {
    const MechPreset& preset = findMechPreset(chassisId);
    for (const ComponentBinding& binding : preset.bindings) {
        if (binding.partName == "cockpit")
            return binding.componentId;
    }
    throw std::runtime_error("catalog mech has no cockpit component: " + std::string(chassisId));
}

std::vector<ComponentKillFlag> mechComponentKillFlags(const MechPreset& preset) {
    std::vector<ComponentKillFlag> flags;
    for (const ComponentBinding& binding : preset.bindings) {
        // For talvek, component 1 gives flag 0 and the name talvek_left_arm_can_be_disabled. The
        // suffix tests for exactly 1, so another non-zero flag would still be named
        // can_be_disabled.
        flags.push_back({binding.componentId, binding.killsMech,
                         chassisRecordPrefix(preset) + binding.partName + "_" +
                             (binding.killsMech == 1 ? "kills_mech" : "can_be_disabled")});
    }
    return flags;
}

std::vector<ComponentKillFlag> chassisComponentKillFlags(std::string_view chassisId) {
    return mechComponentKillFlags(findMechPreset(chassisId));
}

}  // namespace mech3d
