// Who can still move and act: the walker predicates the whole runtime uses.
#include <cmath>

#include "battle/combatant.h"
#include "mechs/chassis_combat_tables.h"

namespace qz::battle {

namespace {

constexpr std::size_t kInternalRightLeg = 2;
constexpr std::size_t kInternalLeftLeg = 3;
constexpr double kMotionThreshold = 1e-4;

}  // namespace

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
    if (std::fabs(speed) > kMotionThreshold || std::fabs(turn) > kMotionThreshold)
        return true;
    // A walker the old-rule pipelines move by its slot walks while its slot speed is non-zero.
    if (liveObject.valid && liveObject.moved && liveObject.moveCount > 0 && liveObject.speed != 0)
        return mech3d::mechMobilityPreset(presetId).speedRating > 0;
    return false;
}

}  // namespace qz::battle
