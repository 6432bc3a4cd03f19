/*
 * Checks that an objective's proof flags, damage counters and depletion outcome agree with one
 * another, and tells whether it may be attacked. An inactive objective gets one test of its own
 * and skips the rest; an active one passes through the damage, proof and outcome rules in turn.
 * Later rules lean on earlier ones, so their order matters. Neither method changes the objective.
 */
#include "battle/mission_objective.h"

#include <stdexcept>

namespace qz::battle {

namespace {

[[noreturn]] void fail(const char* message) {
    throw std::runtime_error(message);
}

}  // namespace

void MissionObjective::validate() const {
    if (!active) {
        // Names, tags outside this list, position and model may stay filled in while inactive. The
        // empty selector is -1 because 0 already means a win.
        const bool carries = transformProven || activeObjectProven || semanticKind != 0 || semanticFlag ||
                             !structureName.empty() || !semanticTag.empty() || bound || semanticsProven ||
                             depletionPolicyProven || depletionWins || depletionLoses || damagePolicyProven ||
                             damageSuppressed || selectorValue != -1 || damage != 0 || maxDamage != 0 ||
                             depleted || lastAttackerId != 0;
        if (carries)
            fail("invalid battle objective cannot carry proven metadata");
        return;
    }
    if (damage < 0 || maxDamage < 0)
        fail("battle objective runtime damage cannot be negative");
    // A maximum of 0 means no damage is tracked, so the counters and the attacker must be clear
    // too.
    if (maxDamage == 0) {
        if (damage != 0 || depleted || lastAttackerId != 0)
            fail("battle objective runtime damage requires a positive maximum damage");
    } else if (damage > maxDamage) {
        fail("battle objective runtime damage cannot exceed maximum damage");
    }
    // Together with the limit above, depleted implies damage equal to the maximum. The reverse is
    // not demanded: 100 of 100 with depleted false passes.
    if (depleted && (maxDamage <= 0 || damage < maxDamage))
        fail("depleted battle objective requires full runtime damage");
    if (activeObjectProven && !transformProven)
        fail("proven battle objective active object requires a proven transform");
    if (semanticFlag) {
        if (semanticKind == 0 || structureName.empty() || semanticTag.empty())
            fail("proven battle objective mission intent requires typed title metadata");
    } else if (semanticKind != 0 || !structureName.empty() || !semanticTag.empty()) {
        fail("unproven battle objective mission intent cannot carry title metadata");
    }
    // With the next rule this makes bound and semanticsProven equal: both set or both clear.
    if (bound && !(semanticFlag && transformProven && activeObjectProven && semanticsProven))
        fail("bound battle objective mission intent requires proven active-object semantics");
    if (semanticsProven && !bound)
        fail("proven battle objective mission semantics require a bound mission intent");
    if (damageSuppressed && !damagePolicyProven)
        fail("suppressed battle objective damage requires a proven policy");
    if (depletionWins || depletionLoses || selectorValue != -1) {
        if (!depletionPolicyProven)
            fail("battle objective depletion outcome requires a proven policy");
        // The win is tested first, so with both outcomes set only selector 0 passes; a loss alone
        // needs 1.
        if (depletionWins) {
            if (selectorValue != 0)
                fail("battle objective depletion result code conflicts with DROSK precedence");
        } else if (depletionLoses) {
            if (selectorValue != 1)
                fail("battle objective depletion result code conflicts with DROSK precedence");
        } else {
            fail("battle objective depletion result requires an outcome condition");
        }
    }
}

// Depletion and suppressed damage play no part here; a caller that cares about them must test them
// itself.
bool MissionObjective::isDamageableTarget() const {
    return active && semanticFlag && bound && semanticsProven && semanticKind == kObjectiveIntentProtect;
}

}  // namespace qz::battle
