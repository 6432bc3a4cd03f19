/*
 * Collects component damage as id lists, condenses them into a state for drawing, and answers
 * whether a component still shows. The mark functions only record ids; makeVisualDamageState
 * decides what destruction means, and isComponentVisible applies the result along the parent
 * chain. Lists keep first-seen order without duplicates.
 */
#include "mechs/visual_damage.h"

#include <algorithm>

namespace mech3d {
namespace {

bool contains(const std::vector<std::int32_t>& list, std::int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void addUniqueComponentId(std::vector<std::int32_t>& list, std::int32_t componentId) {
    if (!contains(list, componentId))
        list.push_back(componentId);
}

std::vector<std::int32_t> copyComponentIdList(const std::vector<std::int32_t>& list) {
    std::vector<std::int32_t> copy;
    for (const std::int32_t id : list)
        addUniqueComponentId(copy, id);
    return copy;
}

// Changes the visual alone. A damage state made earlier holds copies and does not see the new id
// until it is made again.
void markComponentDestroyed(MechAnimationVisual& visual, std::int32_t componentId) {
    addUniqueComponentId(visual.destroyedComponentIds, componentId);
}

void markComponentHidden(MechAnimationVisual& visual, std::int32_t componentId) {
    addUniqueComponentId(visual.hiddenComponentIds, componentId);
}

void markComponentRemoved(MechAnimationVisual& visual, std::int32_t componentId) {
    addUniqueComponentId(visual.removedComponentIds, componentId);
}

MechVisualDamageState makeVisualDamageState(const MechAnimationVisual& visual,
                                            const std::vector<ComponentKillFlag>& killFlags,
                                            const std::string& deathAnimationName) {
    MechVisualDamageState state;
    state.visualStateName = visual.animationName;
    state.animationName = visual.animationName;
    state.destroyedComponentIds = copyComponentIdList(visual.destroyedComponentIds);
    state.hiddenComponentIds = copyComponentIdList(visual.hiddenComponentIds);
    state.removedComponentIds = copyComponentIdList(visual.removedComponentIds);
    // The loop appends to the hidden and removed lists but never to the one it walks, so its
    // iteration stays valid.
    for (const std::int32_t id : state.destroyedComponentIds) {
        const auto flag =
            std::find_if(killFlags.begin(), killFlags.end(),
                         [id](const ComponentKillFlag& entry) { return entry.componentId == id; });
        // A destroyed component that kills the walker is not hidden on that account; it stays for
        // the death animation. With 3 and 7 destroyed and only 7 flagged, 3 is hidden and removed
        // while 7 sets killed. A component without a flag entry is treated like 3.
        if (flag != killFlags.end() && flag->killsMech == 1) {
            state.killed = true;
        } else {
            addUniqueComponentId(state.hiddenComponentIds, id);
            addUniqueComponentId(state.removedComponentIds, id);
        }
    }
    if (state.killed) {
        // visualStateName keeps the name the visual was playing, so the replaced animation can
        // still be told.
        state.animationName = deathAnimationName;
        state.animationReplaced = true;
    }
    // Built after the loop, since destroyed components have only now joined the hidden and removed
    // lists.
    state.invisibleComponentIds = state.hiddenComponentIds;
    for (const std::int32_t id : state.removedComponentIds)
        addUniqueComponentId(state.invisibleComponentIds, id);
    state.valid = true;
    return state;
}

bool isComponentVisible(const PosedAssembly& assembly, const MechVisualDamageState& state,
                        std::int32_t componentId) {
    // Tested before validity, so a listed component is hidden even in a state not marked valid.
    // Hiding through a parent needs a valid state.
    if (contains(state.invisibleComponentIds, componentId))
        return false;
    if (!state.valid)
        return true;
    std::int32_t current = componentId;
    // At most one step per component, which also ends a cyclic parent chain.
    for (std::size_t step = 0; step < assembly.components.size(); ++step) {
        const auto found =
            std::find_if(assembly.components.begin(), assembly.components.end(),
                         [current](const PosedComponent& c) { return c.componentId == current; });
        // Reaching a root, or an id the assembly does not hold, ends the search with nothing
        // hidden above it.
        if (found == assembly.components.end() || found->parentId < 0)
            return true;
        // An invisible ancestor hides the whole branch: with 1 listed, 2 under 1 and 3 under 2 are
        // hidden too.
        if (contains(state.invisibleComponentIds, found->parentId))
            return false;
        current = found->parentId;
    }
    return true;
}

bool PosedAssembly::isPartVisible(const MechVisualDamageState& state, std::int32_t componentId) const {
    return isComponentVisible(*this, state, componentId);
}

}  // namespace mech3d
