// Falls and stand-ups in the tick: the status rolls before the commands are applied, and the
// player's stand-up command with its roll.
#include <algorithm>

#include "battle/battle_runtime.h"

namespace qz::battle {

namespace {

// The two arrays order the legs differently: right before left in internal, left before right in
// criticals, so each needs its own pair of indices.
constexpr std::size_t kInternalRightLeg = 2;
constexpr std::size_t kInternalLeftLeg = 3;
constexpr std::size_t kCriticalLeftLegActuator = 7;
constexpr std::size_t kCriticalRightLegActuator = 8;
constexpr std::uint16_t kPlayerStandUpBound = 12;
constexpr std::uint16_t kAiStandUpBound = 5;

struct Legs {
    std::uint16_t left;
    std::uint16_t right;
    std::uint8_t leftActuator;
    std::uint8_t rightActuator;
};

Legs legsOf(const Combatant& c) {
    const DetailedMechState& d = c.damageState;
    return {d.internal[kInternalLeftLeg].current, d.internal[kInternalRightLeg].current,
            d.criticals[kCriticalLeftLegActuator].current, d.criticals[kCriticalRightLegActuator].current};
}

}  // namespace

// A walker with either leg at zero falls here unless it is airborne, and this comes before the
// player is skipped, so the player's walker falls too but gets no AI roll.
void BattleRuntime::rollStatuses() {
    for (Combatant& c : combatants) {
        if (!c.damageState.valid || isDestroyedOrDying(c))
            continue;
        const Legs legs = legsOf(c);
        if ((legs.left == 0 || legs.right == 0) && !c.airborne) {
            c.posture.startFall(tick);
            c.status = kStatusDisabled;
        }
        if (c.id == playerId)
            continue;
        std::uint8_t roll = 0;
        if (statusRollDue(c.posture, c.status, legs.left, legs.right, legs.leftActuator, legs.rightActuator,
                          tick) != 0) {
            // Higher piloting lowers the bound: 0 gives 5, 2 gives 3, and 3 or more gives 2. The
            // cap at 3 keeps the subtraction from reaching zero or wrapping.
            const auto bound =
                static_cast<std::uint16_t>(kAiStandUpBound - std::min<std::uint8_t>(c.identity.piloting, 3));
            roll = static_cast<std::uint8_t>(rng.draw(bound));
        }
        c.posture.tickAi(tick, c.status, legs.left, legs.right, legs.leftActuator, legs.rightActuator, roll);
    }
}

// Asks standUpOutcome with a zero roll first and draws only on a nonzero answer, so the random
// sequence does not advance otherwise and tryStandUp then gets roll 0.
void BattleRuntime::standUp(Combatant& c) {
    const Legs legs = legsOf(c);
    std::uint8_t roll = 0;
    if (standUpOutcome(c.posture, legs.left, legs.right, legs.leftActuator, legs.rightActuator, 0) != 0)
        roll = static_cast<std::uint8_t>(rng.draw(kPlayerStandUpBound));
    c.posture.tryStandUp(tick, legs.left, legs.right, legs.leftActuator, legs.rightActuator, roll);
}

}  // namespace qz::battle
