// The AI stage of the tick: the AI of the launch's behaviour mode, and the simple approach AI that
// walks the opposing walkers straight at the player's side and stops to attack in range.
#include <stdexcept>

#include "battle/battle_runtime.h"
#include "battle/damage_model.h"
#include "gamedata/battle_math.h"

namespace qz::battle {

namespace {

constexpr std::uint8_t kObjectiveTarget = 2;
constexpr std::uint8_t kWalkerTarget = 1;

// Leaves the AI state, heading and turn alone; both callers set the state just before.
void clearTarget(Combatant& c) {
    c.aiTargetKind = 0;
    c.aiTargetId = 0;
    c.aiTargetPose = Pose4{};
    c.throttle = 0.0;
    c.aiTargetDistance = 0.0;
}

// The protected structure draws the attack when the set-up has proven all of it.
bool objectiveDrawsAttack(const MissionObjective& o) {
    // One unset flag is enough to send the opponents after a walker instead.
    return o.active && o.semanticKind == kObjectiveIntentProtect && o.bound && o.semanticsProven &&
           o.transformProven && o.activeObjectProven;
}

void checkSimpleAiTuning(const BattleLaunchConfig& config) {
    if (config.activationRange < 0.0 || config.attackRange < 0.0)
        throw std::runtime_error("battle enemy activation and attack ranges must be non-negative");
    // The activation test runs before the attack test, so with ranges 600 and 650 a walker 630
    // away from its target would idle although it could attack. Equal ranges pass and leave no
    // approach band.
    if (config.attackRange > config.activationRange)
        throw std::runtime_error("battle enemy activation range must not be smaller than attack range");
    if (config.replacementRetreat != 0 && config.retreatDamageThreshold <= 0)
        throw std::runtime_error("battle enemy retreat damage threshold must be positive");
}

// Re-decided every tick from the walker's own fields; the heading is set outright and the movement
// step walks it.
void runSimpleAi(BattleRuntime& runtime) {
    const BattleLaunchConfig& config = runtime.config;
    checkSimpleAiTuning(config);
    const Combatant* playerSide = nullptr;
    // Takes the first active walker in creation order, not the nearest, and every opponent is
    // given this same one. The pointer stays null when the side has none left.
    for (const Combatant& c : runtime.combatants) {
        if (c.identity.team == kTeamPlayer && c.status == kStatusActive) {
            playerSide = &c;
            break;
        }
    }
    const bool chaseObjective = objectiveDrawsAttack(runtime.objective);

    for (Combatant& c : runtime.combatants) {
        // A walker that is not standing keeps the AI fields of its last decision, throttle
        // included.
        if (c.isPlayer || c.identity.team != kTeamOpposing || c.posture.state != kPostureStanding)
            continue;
        if (c.status != kStatusActive) {
            c.aiState = kAiStateOut;
            clearTarget(c);
            continue;
        }
        // The objective outranks the walkers, and is told apart by its kind because its target id
        // is 0.
        if (chaseObjective) {
            c.aiTargetKind = kObjectiveTarget;
            c.aiTargetId = 0;
            c.aiTargetPose = runtime.objective.position;
        } else if (playerSide != nullptr) {
            c.aiTargetKind = kWalkerTarget;
            c.aiTargetId = playerSide->id;
            c.aiTargetPose = {playerSide->position.x, playerSide->position.y, playerSide->position.z,
                              playerSide->heading};
        } else {
            c.aiState = kAiStateIdle;
            clearTarget(c);
            continue;
        }
        const double dx = c.aiTargetPose.x - c.position.x;
        const double dz = c.aiTargetPose.z - c.position.z;
        c.aiTargetDistance =
            horizontalDistance(c.position.x, c.position.z, c.aiTargetPose.x, c.aiTargetPose.z);
        c.turn = 0.0;
        // Retreat is tested before the distances, so a damaged walker flees even from inside
        // attack range. It applies to walker targets only; against the objective the same walker
        // keeps attacking.
        if (c.aiTargetKind == kWalkerTarget && runtime.isRetreatDue(c)) {
            c.aiState = kAiStateOut;
            // The differences run from target to walker, the reverse of dx and dz, which turns the
            // heading away. With the walker at the origin and the target at z 1000, approaching
            // gives atan2(0, 1000) = 0 and fleeing atan2(0, -1000), half a turn.
            c.heading =
                qz::battlemath::atan2(c.position.x - c.aiTargetPose.x, c.position.z - c.aiTargetPose.z);
            c.throttle = 1.0;
        } else if (!chaseObjective && c.aiTargetDistance > config.activationRange) {
            // Only a walker target can be too far away; the objective is approached from any
            // distance. With the default ranges, 7000 idles, 3000 approaches and 650 attacks. The
            // target fields stay filled while idle.
            c.aiState = kAiStateIdle;
            c.throttle = 0.0;
        } else if (c.aiTargetDistance <= config.attackRange) {
            c.aiState = kAiStateAttacking;
            c.heading = qz::battlemath::atan2(dx, dz);
            c.throttle = 0.0;
        } else {
            c.aiState = kAiStateApproaching;
            c.heading = qz::battlemath::atan2(dx, dz);
            c.throttle = 1.0;
        }
    }
}

}  // namespace

void BattleRuntime::dispatchAi() {
    switch (config.behaviourMode) {
        case kBehaviourSimple:
            runSimpleAi(*this);
            break;
        case kBehaviourReplacement:
            runReplacementScenarioAi(*this);
            break;
        default:
            // Modes 0 and 2 fall through without any action in this stage.
            if (config.behaviourMode >= 3 && config.behaviourMode <= 10)
                runOriginalCompanionAi(*this);
            break;
    }
}

}  // namespace qz::battle
