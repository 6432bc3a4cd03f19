/*
 * Holds the runtime's clock conversion, the commitment of the final outcome and the walker lookup
 * by id.
 */
#include "battle/battle_runtime.h"

#include <cmath>
#include <stdexcept>

namespace qz::battle {

std::uint64_t BattleRuntime::tickMilliseconds() const {
    // The tests below are negated comparisons, so a NaN tick throws too; 0.1 gives 100.
    const double milliseconds = config.tickSeconds * 1000.0;
    // A tick too long for the millisecond clock is refused like one that is not positive.
    if (!(config.tickSeconds > 0.0) || !(milliseconds < 9.0e18))
        throw std::runtime_error("battle fixed tick duration must be positive");
    return static_cast<std::uint64_t>(std::llround(milliseconds));
}

void BattleRuntime::commitOutcome(const BattleOutcome& outcome) {
    if (!outcome.valid)
        return;
    // Thrown before the first assignment, so a refused outcome leaves the pending ending and the
    // result untouched.
    if (outcome.result < kResultVictory || outcome.result > kResultUnsupported)
        throw std::runtime_error("battle result must use a terminal mission runtime state");
    pendingEnding = PendingEnding{};
    terminalResult = outcome.result;
    finalOutcomeState = outcome;
}

Combatant* BattleRuntime::findCombatant(std::int32_t id) {
    // The pointer leads into the vector, so appending a walker can invalidate it; callers must
    // handle null.
    for (Combatant& c : combatants)
        if (c.id == id)
            return &c;
    return nullptr;
}

const Combatant* BattleRuntime::findCombatant(std::int32_t id) const {
    for (const Combatant& c : combatants)
        if (c.id == id)
            return &c;
    return nullptr;
}

}  // namespace qz::battle
