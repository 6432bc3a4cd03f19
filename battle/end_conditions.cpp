// Who can still move and act: the walker predicates the whole runtime uses.
#include <cmath>

#include "battle/battle_runtime.h"
#include "battle/combatant.h"
#include "battle/status_utilities.h"
#include "mechs/chassis_combat_tables.h"

namespace qz::battle {

namespace {

constexpr std::size_t kInternalRightLeg = 2;
constexpr std::size_t kInternalLeftLeg = 3;
constexpr double kMotionThreshold = 1e-4;
constexpr std::uint8_t kGroupCore = 1;
constexpr std::uint8_t kGroupLegs = 3;
constexpr std::uint8_t kGroupArms = 4;
constexpr std::uint8_t kLifeSupportLost = 2;

}  // namespace

// One leg without structure is enough, and the legs count just while the damage state is valid. A
// shutdown from overheating also immobilises, but passes once the flag clears.
bool Combatant::isImmobile() const {
    if (damageState.valid && (damageState.internal[kInternalLeftLeg].current == 0 ||
                              damageState.internal[kInternalRightLeg].current == 0))
        return true;
    if (posture.state != kPostureStanding || status == kStatusDestroyed)
        return true;
    if (heat.heatEnabled && heat.overheated)
        return true;
    return criticalEffects.valid && criticalEffects.immobilised;
}

bool Combatant::isMoving() const {
    if (status != kStatusActive || deathAnimation || airborne || posture.state != kPostureStanding)
        return false;
    // Absolute values, so walking backwards and turning on the spot count as moving.
    if (std::fabs(speed) > kMotionThreshold || std::fabs(turn) > kMotionThreshold)
        return true;
    // A walker the old-rule pipelines move by its slot walks while its slot speed is non-zero.
    if (liveObject.valid && liveObject.moved && liveObject.moveCount > 0 && liveObject.speed != 0)
        return mech3d::mechMobilityPreset(presetId).speedRating > 0;
    return false;
}

// The player may act while not standing; other walkers may not.
bool BattleRuntime::canAct(const Combatant& c) const {
    if (!c.isPlayer && c.posture.state != kPostureStanding)
        return false;
    if (c.status != kStatusActive || isDestroyedOrDying(c))
        return false;
    if (c.heat.heatEnabled && c.heat.overheated)
        return false;
    if (c.criticalEffects.valid &&
        (c.criticalEffects.engineDestroyed || c.criticalEffects.lifeSupportDestroyed))
        return false;
    // A simpleCombatValue of 0 switches the arm rule off; at 3, an arms value of 3 already stops
    // the walker.
    return !(config.simpleCombatValue >= 1 &&
             damageGroupValue(c.damageState, kGroupArms) >= config.simpleCombatValue);
}

// Two rules share the first checks: the replacement behaviour goes by the durability left, the
// other by the damage value of the core group. The negated comparison also turns away a speed that
// is not a number.
bool BattleRuntime::isRetreatDue(const Combatant& c) const {
    if (config.replacementRetreat == 0 || c.status != kStatusActive || isDestroyedOrDying(c) ||
        !(c.maxForwardSpeed > 0.0))
        return false;
    if (config.behaviourMode == kBehaviourReplacement) {
        if (c.isImmobile())
            return false;
        std::int64_t current = 0;
        std::int64_t maximum = 0;
        if (c.damageState.valid) {
            for (const ArmorSectionState& a : c.damageState.armor) {
                current += a.current;
                maximum += a.maximum;
            }
            for (const InternalSectionState& i : c.damageState.internal) {
                current += i.current;
                maximum += i.maximum;
            }
        }
        // Rounded down and compared inclusively: 51 of 200 is 25 percent and meets a threshold of
        // 25. A walker without a valid state or with no maxima counts as 100 percent, which also
        // avoids dividing by zero.
        const std::int64_t percent = maximum == 0 ? 100 : (100 * current) / maximum;
        return percent <= config.retreatDurabilityPercent;
    }
    // Legs damaged this far rule out a retreat, however badly the core is hit.
    if (config.simpleCombatValue > 0 &&
        damageGroupValue(c.damageState, kGroupLegs) >= config.simpleCombatValue)
        return false;
    // A threshold of 0 disables this retreat instead of making it due at once.
    return config.retreatDamageThreshold > 0 &&
           damageGroupValue(c.damageState, kGroupCore) >= config.retreatDamageThreshold;
}

bool isPlayerCommanderLost(const BattleRuntime& runtime) {
    const Combatant* player = runtime.findCombatant(runtime.playerId);
    if (player == nullptr || !player->damageState.valid)
        return false;
    const DetailedMechState& d = player->damageState;
    // Level 2 is also where initDamageState marks life support as failed.
    return d.cockpitHit || d.criticals[kCriticalLifeSupport].level == kLifeSupportLost;
}

}  // namespace qz::battle
