/*
 * Checks how an animation's lists of destroyed, hidden and removed components become one damage
 * state, and how that state decides what is drawn. A destroyed component either kills the mech or
 * disappears, depending on the chassis kill flags. The visibility tests then combine such a state
 * with a hierarchy of ids and parents, since a component can vanish because of an ancestor.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mechs/model_definition.h"
#include "mechs/visual_damage.h"

namespace {

using namespace mech3d;
using Ids = std::vector<std::int32_t>;

// The fixed names "walk" and "death" let the tests tell the animation that was playing from the
// one that replaces it on a kill.
MechVisualDamageState stateOf(const Ids& destroyed, const Ids& hidden = {}, const Ids& removed = {}) {
    MechAnimationVisual visual;
    visual.assignName("walk");
    visual.destroyedComponentIds = destroyed;
    visual.hiddenComponentIds = hidden;
    visual.removedComponentIds = removed;
    return makeVisualDamageState(visual, chassisComponentKillFlags("castovane"), "death");
}

// The hierarchy of a preset-based assembly, without meshes.
PosedAssembly castovaneHierarchy() {
    PosedAssembly assembly;
    for (const ModelComponentDefinition& definition : mechModelDefinition("castovane").components) {
        PosedComponent component;
        component.componentId = definition.componentId;
        component.parentId = definition.parentId;
        assembly.components.push_back(component);
    }
    return assembly;
}

TEST(VisualDamage, DestroyedPartsKillOrDisappear) {
    const MechVisualDamageState arm = stateOf({1});
    EXPECT_FALSE(arm.killed);
    EXPECT_FALSE(arm.animationReplaced);
    EXPECT_EQ(arm.animationName, "walk");
    EXPECT_EQ(arm.visualStateName, "walk");
    // Component 1 carries no kill flag, so its destruction enters it in the hidden, removed and
    // invisible lists.
    EXPECT_EQ(arm.hiddenComponentIds, Ids{1});
    EXPECT_EQ(arm.removedComponentIds, Ids{1});
    EXPECT_EQ(arm.invisibleComponentIds, Ids{1});
    EXPECT_TRUE(arm.valid);

    const MechVisualDamageState torso = stateOf({2});
    EXPECT_TRUE(torso.killed);
    EXPECT_TRUE(torso.animationReplaced);
    // Component 2 is fatal: the death animation takes over, while visualStateName keeps the
    // original name. The component stays out of the lists, so it is still drawn during that
    // animation.
    EXPECT_EQ(torso.animationName, "death");
    EXPECT_EQ(torso.visualStateName, "walk");
    EXPECT_TRUE(torso.hiddenComponentIds.empty());
    EXPECT_TRUE(torso.removedComponentIds.empty());
    EXPECT_TRUE(torso.invisibleComponentIds.empty());

    const MechVisualDamageState both = stateOf({1, 2});
    EXPECT_TRUE(both.killed);
    EXPECT_EQ(both.hiddenComponentIds, Ids{1});
    EXPECT_EQ(both.invisibleComponentIds, Ids{1});

    // An id without a kill flag entry is treated as not fatal and is simply removed.
    const MechVisualDamageState unknown = stateOf({9});
    EXPECT_FALSE(unknown.killed);
    EXPECT_EQ(unknown.removedComponentIds, Ids{9});
}

TEST(VisualDamage, ListsDropRepeatedIds) {
    const MechVisualDamageState state = stateOf({}, {4, 4}, {4, 0});
    EXPECT_EQ(state.hiddenComponentIds, (Ids{4}));
    EXPECT_EQ(state.removedComponentIds, (Ids{4, 0}));
    // The invisible list joins hidden {4} and removed {4, 0} and keeps the first occurrence of an
    // id.
    EXPECT_EQ(state.invisibleComponentIds, (Ids{4, 0}));
    EXPECT_EQ(stateOf({5, 5, 1}).destroyedComponentIds, (Ids{5, 1}));

    MechAnimationVisual visual;
    markComponentHidden(visual, 3);
    markComponentHidden(visual, 3);
    markComponentDestroyed(visual, 1);
    markComponentRemoved(visual, 0);
    markComponentRemoved(visual, 0);
    EXPECT_EQ(visual.hiddenComponentIds, Ids{3});
    EXPECT_EQ(visual.destroyedComponentIds, Ids{1});
    EXPECT_EQ(visual.removedComponentIds, Ids{0});
    EXPECT_EQ(copyComponentIdList({7, 3, 7, 3, 1}), (Ids{7, 3, 1}));
}

TEST(VisualDamage, InvisibleAncestorsHideTheirDescendants) {
    const PosedAssembly assembly = castovaneHierarchy();
    // Hiding the torso, id 2, hides all six, because the other five descend from it.
    const MechVisualDamageState torsoGone = stateOf({}, {2});
    for (const std::int32_t id : {0, 1, 2, 3, 4, 5})
        EXPECT_FALSE(assembly.isPartVisible(torsoGone, id)) << id;

    const MechVisualDamageState legGone = stateOf({}, {4});
    EXPECT_FALSE(assembly.isPartVisible(legGone, 4));
    for (const std::int32_t id : {0, 1, 2, 3, 5})
        EXPECT_TRUE(assembly.isPartVisible(legGone, id)) << id;
    EXPECT_TRUE(assembly.isPartVisible(legGone, 99));  // no such component

    MechVisualDamageState unchecked = torsoGone;
    // Without the valid mark, id 2 is still hidden by its own entry, but ancestors are no longer
    // followed, so its descendant 1 shows.
    unchecked.valid = false;
    EXPECT_FALSE(isComponentVisible(assembly, unchecked, 2));
    EXPECT_TRUE(isComponentVisible(assembly, unchecked, 1));

    // A cyclic chain ends after one step per component.
    PosedAssembly cyclic = assembly;
    // Components 2 and 3 become each other's parent and the rest hang from 2. The walk from 1
    // never meets the hidden 4, so only a step limit can end it.
    for (PosedComponent& c : cyclic.components)
        c.parentId = c.componentId == 2 ? 3 : 2;
    EXPECT_TRUE(isComponentVisible(cyclic, legGone, 1));
}

}  // namespace
