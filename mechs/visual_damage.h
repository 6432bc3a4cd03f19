#pragma once
// Which model components of a walker were lost, and what follows from that: whether the walker is
// killed (it plays its death animation) and which components are no longer drawn. Each list holds
// an id at most once, in order of first insertion.
#include <cstdint>
#include <string>
#include <vector>

#include "mechs/mech_presets.h"
#include "mechs/posed_assembly.h"

namespace mech3d {

// The record the battle keeps per walker.
struct MechAnimationVisual {
    std::string animationName;
    std::vector<std::int32_t> destroyedComponentIds;
    std::vector<std::int32_t> hiddenComponentIds;
    std::vector<std::int32_t> removedComponentIds;

    void assignName(const std::string& name) { animationName = name; }
};

struct MechVisualDamageState {
    std::string visualStateName;
    std::string animationName;
    bool killed = false;
    bool animationReplaced = false;
    std::vector<std::int32_t> destroyedComponentIds;
    std::vector<std::int32_t> hiddenComponentIds;
    std::vector<std::int32_t> removedComponentIds;
    std::vector<std::int32_t> invisibleComponentIds;  // hidden, then removed ids not yet listed
    bool valid = false;                               // enables the ancestor rule of the visibility test
};

void addUniqueComponentId(std::vector<std::int32_t>& list, std::int32_t componentId);
std::vector<std::int32_t> copyComponentIdList(const std::vector<std::int32_t>& list);

void markComponentDestroyed(MechAnimationVisual& visual, std::int32_t componentId);
void markComponentHidden(MechAnimationVisual& visual, std::int32_t componentId);
void markComponentRemoved(MechAnimationVisual& visual, std::int32_t componentId);

// A destroyed part that kills the walker leaves it visible and switches to the death animation; a
// destroyed part that can only be disabled (or has no kill flag) is hidden and removed.
MechVisualDamageState makeVisualDamageState(const MechAnimationVisual& visual,
                                            const std::vector<ComponentKillFlag>& killFlags,
                                            const std::string& deathAnimationName);

// A component is invisible when it or, for a valid state, one of its ancestors is invisible.
bool isComponentVisible(const PosedAssembly& assembly, const MechVisualDamageState& state,
                        std::int32_t componentId);

}  // namespace mech3d
