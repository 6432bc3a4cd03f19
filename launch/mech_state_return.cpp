#include "launch/mech_state_return.h"

#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint32_t> componentList(const std::vector<std::int32_t>& ids) {
    std::vector<std::uint32_t> list;
    list.reserve(ids.size());
    for (const std::int32_t id : ids)
        list.push_back(static_cast<std::uint32_t>(id));
    return list;
}

}  // namespace

ExactMechState exactStateFromCombatant(const qz::battle::CombatantSnapshot& combatant) {
    ExactMechState state = combatant.entryState;
    if (!combatant.damageState.valid)
        return state;
    state.valid = true;
    DetailedMechState detailed = combatant.damageState;
    // The combatant's own destroyed flag and status decide, not the record's flag from before.
    detailed.destroyed = combatant.dying || combatant.status == 2;
    detailed.disabled = combatant.status == 1;
    detailed.destroyedComponents = componentList(combatant.destroyedComponentIds);
    detailed.hiddenComponents = componentList(combatant.hiddenComponentIds);
    detailed.removedComponents = componentList(combatant.removedComponentIds);
    state.detailed = std::move(detailed);
    summaryFromDetailedState(state, combatant.presetId, true);
    return state;
}
