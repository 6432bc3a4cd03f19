// The target-scan key: the player's lock moves to the next walker in range in id order, then to
// the objective, then back to the first.
#include <algorithm>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/status_utilities.h"

namespace qz::battle {

namespace {

// Factor between the unit of targetScan and that of positions: the range is multiplied by it
// before the tests and each distance divided by it before storing, so a range of 100 reaches 500
// and a walker 250 away is stored as 50.
constexpr double kScanRangeFactor = 5.0;

}  // namespace

void BattleRuntime::cycleTarget() {
    // Counted and stamped before the early returns, so a key press that ends without a lock counts
    // too.
    targetScan.changeCount += 1;
    targetScan.lastChangeTick = tick;
    const auto unlock = [this] {
        targetScan.mode = 0;
        targetScan.targetId = 0;
        targetScan.distance = 0.0;
    };
    const Combatant* player = findCombatant(playerId);
    if (player == nullptr) {
        unlock();
        return;
    }
    const double range = static_cast<double>(targetScan.range) * kScanRangeFactor;
    std::vector<const Combatant*> candidates;
    for (const Combatant& c : combatants)
        if (isCombatantWithinRange(*player, c, range))
            candidates.push_back(&c);
    // Sorting by id makes "next" independent of the order of combatants, which stays as it is
    // because only pointers are sorted.
    std::sort(candidates.begin(), candidates.end(),
              [](const Combatant* a, const Combatant* b) { return a->id < b->id; });
    const bool objectiveCandidate = isObjectiveWithinRange(*player, objective, range);
    if (candidates.empty() && !objectiveCandidate) {
        unlock();
        return;
    }

    const Combatant* next = nullptr;
    bool lockObjective = false;
    const auto current = std::find_if(candidates.begin(), candidates.end(),
                                      [this](const Combatant* c) { return c->id == targetScan.targetId; });
    // With candidates 3, 5 and 8, a lock on 5 moves to 8, and a lock on 8 moves to the objective
    // if that is in range, else to 3. A locked walker that left the range is not found, so the
    // cycle starts again at 3.
    if (targetScan.mode == 1 && current != candidates.end() && current + 1 != candidates.end()) {
        next = *(current + 1);
    } else if (targetScan.mode == 1 && current != candidates.end() && objectiveCandidate) {
        lockObjective = true;
    } else if (!candidates.empty()) {
        next = candidates.front();
    } else {
        // The early return above leaves this branch only when the objective is in range.
        lockObjective = true;
    }

    if (lockObjective) {
        targetScan.mode = 2;
        targetScan.targetId = 0;
        targetScan.distance = horizontalDistance(player->position.x, player->position.z, objective.position.x,
                                                 objective.position.z) /
                              kScanRangeFactor;
    } else {
        targetScan.mode = 1;
        targetScan.targetId = next->id;
        targetScan.distance =
            horizontalDistance(player->position.x, player->position.z, next->position.x, next->position.z) /
            kScanRangeFactor;
    }
}

}  // namespace qz::battle
