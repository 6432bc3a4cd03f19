/*
 * Copies a running battle into a BattleSnapshot without changing it. The export fills the
 * battle-wide fields, places the eye of the player's walker and then builds one record per
 * combatant in the runtime's order. Each record is mostly a plain copy, but its status, hit
 * profile, jump readiness, animation and component groups are worked out here. The projected
 * visual state is taken once per combatant and serves both the animation and the component groups,
 * so the two agree within a snapshot.
 */
#include "battle/snapshot_export.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/battle_runtime.h"
#include "battle/damage_model.h"
#include "battle/status_utilities.h"
#include "gamedata/battle_math.h"

namespace qz::battle {

namespace {

// Turns frame counts into clock time: posture frame 3 becomes 150 ms.
constexpr std::uint64_t kFrameMs = 50;
// The comparison is strict, so a fuel of 500 is not yet ready and 501 is.
constexpr std::int16_t kJumpReadyFuel16 = 500;

// One group of the kind with status 0 is enough. A kind with no group gives false, so a walker
// without jump jets never reports them as working.
bool hasGroupOk(const CatalogComponentProjection& projection, std::uint8_t kind) {
    return std::any_of(projection.groups.begin(), projection.groups.end(),
                       [kind](const ComponentStatusGroup& g) { return g.kind == kind && g.status == 0; });
}

}  // namespace

// Appends the groups in a fixed order, kinds 1 to 4 and then 5 where there are jump jets. The
// working flags are read back from those groups, so they have to be set after the last append.
CatalogComponentProjection projectCatalogComponents(const BattleRuntime& runtime, const Combatant& c,
                                                    const mech3d::MechVisualDamageState& visual) {
    CatalogComponentProjection projection;
    projection.valid = true;
    projection.tag = kCatalogProjectionTag;
    projection.destroyed = visual.killed;
    // The part lists are moved into the groups one after another, so none of them may be read
    // again after its call.
    ModelPartGroups parts = modelPartGroups(c);
    appendComponentStatusGroup(projection, runtime, c, visual, "core", "Torso/Core", 1,
                               std::move(parts.torso), true, true);
    appendComponentStatusGroup(projection, runtime, c, visual, "cockpit", "Cockpit", 2,
                               std::move(parts.cockpit), false, true);
    appendComponentStatusGroup(projection, runtime, c, visual, "mobility", "Legs/Mobility", 3,
                               std::move(parts.legs), true, false);
    appendComponentStatusGroup(projection, runtime, c, visual, "weapons", "Arms/Weapon Mounts", 4,
                               std::move(parts.arms), false, true);
    // Jump jets have no model parts of their own, hence the empty list. Their status follows the
    // whole walker: 2 once it is killed, otherwise 0, whatever the group's damage value is.
    if (c.hasJumpJets) {
        projection.groups.emplace_back("jump_jets", "Jump Jets", 5, std::vector<std::int32_t>{},
                                       static_cast<std::uint8_t>(visual.killed ? 2 : 0),
                                       damageGroupValue(c.damageState, 5), runtime.config.simpleCombatValue,
                                       true, false);
    }
    // For a destroyed walker the four flags keep their default values, even if a group still has
    // status 0.
    if (!projection.destroyed) {
        projection.mobilityOk = hasGroupOk(projection, 3);
        projection.cockpitOk = hasGroupOk(projection, 2);
        projection.weaponsOk = hasGroupOk(projection, 4);
        projection.jumpJetsOk = hasGroupOk(projection, 5);
    }
    return projection;
}

// Works in up to three stages: the standing eye, the posture's shift, then the tilt of the ground.
// Forward is (sin yaw, cos yaw) in x and z, so a yaw of 0 looks along positive z.
EyePose eyePose(const BattleRuntime& runtime, const Combatant* c) {
    EyePose eye;
    if (!c)
        return eye;
    const double forward = runtime.config.eyeForward;
    const double height = runtime.config.eyeHeight;
    eye.valid = true;
    eye.entityId = c->id;
    eye.forwardOffset = forward;
    eye.height = height;
    eye.mouseLookPitch = c->mouseAim ? c->mousePitch : 0.0;
    // The terrain pitch is an integer angle in which 32768 stands for half a turn, and the sign is
    // flipped: 8192 becomes minus a quarter of pi.
    eye.ridgePitch = -static_cast<double>(c->terrainPitch) * std::numbers::pi / 32768.0;
    const double yaw = torsoYawAngle(runtime, *c) + c->heading;
    eye.heading = yaw;
    eye.x = qz::battlemath::sin(yaw) * forward + c->position.x;
    eye.y = c->position.y + height;
    eye.z = qz::battlemath::cos(yaw) * forward + c->position.z;
    // The three offsets are forward, height and pitch, the last in the same integer angle as the
    // terrain pitch.
    if (c->posture.animation != kPostureAnimationIdle) {
        const std::array<std::int16_t, 3> offsets =
            posturePoseOffsets(c->posture.animation, c->posture.frame);
        const double dF = static_cast<double>(offsets[0]);
        const double dH = static_cast<double>(offsets[1]);
        // A low posture cannot bring the eye below a tenth of its standing height: with a height
        // of 100 and an offset of -95 it stays at 10, not 5.
        eye.height = std::max(height + dH, 0.1 * height);
        eye.forwardOffset = forward + dF;
        eye.y = c->position.y + eye.height;
        // The standing forward offset is already in x and z, so just the posture's share is added.
        eye.x += qz::battlemath::sin(yaw) * dF;
        eye.z += qz::battlemath::cos(yaw) * dF;
        eye.posturePitch = static_cast<double>(offsets[2]) * std::numbers::pi / 32768.0;
    }
    // Turns the pair of forward offset and height about the walker's position and replaces x, y
    // and z outright. It must follow the posture step, because it starts from the adjusted
    // offsets. With a negative ridge pitch and a positive forward offset, the forward part lifts
    // the eye while the height part draws it back.
    if (eye.ridgePitch != 0.0) {
        const double r = eye.ridgePitch;
        eye.y =
            eye.height * qz::battlemath::cos(r) + c->position.y - qz::battlemath::sin(r) * eye.forwardOffset;
        const double d = eye.height * qz::battlemath::sin(r) + qz::battlemath::cos(r) * eye.forwardOffset;
        eye.x = d * qz::battlemath::sin(yaw) + c->position.x;
        eye.z = d * qz::battlemath::cos(yaw) + c->position.z;
    }
    return eye;
}

// Starts from a default record, so a field added to the combatant stays at its default here until
// it is copied too. The animation choice at the end relies on the status and clock set earlier.
CombatantSnapshot buildCombatantSnapshot(const BattleRuntime& runtime, const Combatant& c) {
    const mech3d::MechVisualDamageState visual = projectedVisualState(c);
    CombatantSnapshot s;
    // A walker that is still dying is already reported as destroyed, whatever its own status says.
    s.status = isDestroyedOrDying(c) ? static_cast<std::int32_t>(kStatusDestroyed)
                                     : static_cast<std::int32_t>(c.status);
    s.id = c.id;
    s.presetId = c.presetId;
    // The first valid profile for the preset wins. Without a match the record stays unbound and
    // the fingerprint keeps its default.
    for (const VorraskHitProfile& profile : runtime.config.hitProfiles) {
        if (profile.valid && profile.chassisId == c.presetId) {
            s.hitProfileBound = true;
            s.hitProfileFingerprint = profile.fingerprint;
            break;
        }
    }
    s.isPlayer = c.isPlayer;
    s.identity = c.identity;
    s.position = c.position;
    s.heading = c.heading;
    s.throttle = c.throttle;
    s.turn = c.turn;
    s.targetSpeed = c.targetSpeed;
    s.speed = c.speed;
    s.originalMaxSpeed = c.originalMaxSpeed;
    s.maxForwardSpeed = c.maxForwardSpeed;
    s.maxReverseSpeed = c.maxReverseSpeed;
    s.aimYawSteps = c.aimYawSteps;
    s.torsoYaw = torsoYawAngle(runtime, c);
    s.aimPitchSteps = c.aimPitchSteps;
    s.mouseAim = c.mouseAim;
    s.mouseYaw = c.mouseYaw;
    s.mousePitch = c.mousePitch;
    s.zoomFactor = c.zoomFactor;
    s.groundHeight = c.groundHeight;
    s.terrainPitch = c.terrainPitch;
    s.terrainPitchRate = c.terrainPitchRate;
    s.pitchSubstepSeconds = c.pitchSubstepSeconds;
    s.terrainContact = c.terrainContact;
    s.terrainContactLevel = c.terrainContactLevel;
    s.clampedThisTick = c.clampedThisTick;
    s.collidedThisTick = c.collidedThisTick;
    s.collisionCount = c.collisionCount;
    s.lastCollisionTick = c.lastCollisionTick;
    s.collisionEventCooldown = c.collisionEventCooldown;
    s.collisionRadius = c.collisionRadius;
    s.aiState = c.aiState;
    s.replacementAi = c.replacementAi;
    s.aiFlight = c.aiFlight;
    s.jumpState = c.jumpState;
    s.takeoffReason = c.takeoffReason;
    s.jumpPhase = c.jumpPhase;
    s.jumpPhaseCounter = c.jumpPhaseCounter;
    s.flightSubstepSeconds = c.flightSubstepSeconds;
    s.jumpFuel16 = c.jumpFuel16;
    s.verticalSpeed16 = c.verticalSpeed16;
    s.forwardSpeed16 = c.forwardSpeed16;
    s.turnRate16 = c.turnRate16;
    s.flightFlagsSum = c.flightFlagsSum;
    s.takeoffRolls = c.takeoffRolls;
    s.takeoffs = c.takeoffs;
    s.landings = c.landings;
    s.lastTakeoffRoll = c.lastTakeoffRoll;
    s.aiMoveIntent = c.aiMoveIntent;
    s.aiPathBlocked = c.aiPathBlocked;
    s.aiMoveCode = c.aiMoveCode;
    s.aiDestination = c.aiDestination;
    s.orders = c.orders;
    s.aiTargetKind = c.aiTargetKind;
    s.aiTargetId = c.aiTargetId;
    s.aiTargetPose = c.aiTargetPose;
    s.aiTargetDistance = c.aiTargetDistance;
    s.aiCadence = c.aiCadence;
    s.aiUpdateCount = c.aiUpdateCount;
    s.stationaryFire = c.stationaryFire;
    s.liveObject = c.liveObject;
    s.animationClockMs = c.animationClockMs;
    s.deathAnimation = c.deathAnimation;
    s.thrusting = c.thrusting;
    s.hasJumpJets = c.hasJumpJets;
    s.jumpRange = c.jumpRange;
    s.jumpRating = c.jumpRating;
    const bool immobile = c.isImmobile();
    // Two fuel scales are in use. AI flight needs a jump state of 0 and integer fuel above the
    // threshold; other walkers need jets and fuel up to the configured reserve. The slack of
    // 0.0001 absorbs rounding: 9.99995 against a reserve of 10 still counts as ready.
    s.jumpReady = c.aiFlight
                      ? (!immobile && c.jumpState == 0 && c.jumpFuel16 > kJumpReadyFuel16)
                      : (!immobile && c.hasJumpJets && c.jumpFuel + 0.0001 >= runtime.config.jumpFuelReserve);
    s.thrustHold = c.thrustHold;
    s.forwardThrust = c.forwardThrust;
    s.airborne = c.airborne;
    s.hardLanding = c.hardLanding;
    s.landingFall = c.landingFall;
    s.posture = c.posture;
    s.jumpFuel = c.jumpFuel;
    s.maxJumpFuel = c.maxJumpFuel;
    s.jumpFuelReserve = c.jumpFuelReserve;
    s.verticalSpeed = c.verticalSpeed;
    s.jumpImpulseLeft = c.jumpImpulseLeft;
    s.landingSpeed = c.landingSpeed;
    s.keepActive = c.keepActive;
    s.carriedFlagB = c.carriedFlagB;
    s.cooldownTicks = c.cooldownTicks;
    s.shotsFired = c.shotsFired;
    s.hitsScored = c.hitsScored;
    s.lastTargetId = static_cast<std::int32_t>(c.lastTargetId);
    s.lastHitRegion = c.lastHitRegion;
    s.lastAttackerId = c.lastAttackerId;
    s.selectedWeaponId = c.selectedWeaponId;
    s.groupFireMode = c.groupFireMode;
    s.weapons = c.weapons;
    s.ammunitionTracked = c.ammunitionTracked;
    s.ammunition = c.ammunition;
    s.lastTriggerTick = c.lastTriggerTick;
    s.lastTriggerWeaponId = c.lastTriggerWeaponId;
    s.lastTriggerFired = c.lastTriggerFired;
    s.heat = c.heat;
    s.criticalEffects = c.criticalEffects;
    s.worsening = c.worsening;

    s.visualStateName = visual.visualStateName;
    s.animationName = visual.animationName;
    // The order of the branches is the precedence: death, then posture, then AI flight, then
    // standing or walking. A walker that is knocked into a posture in mid-flight therefore shows
    // the posture.
    s.dying = s.status == static_cast<std::int32_t>(kStatusDestroyed);
    if (s.dying) {
        s.animationName = "death";
    } else if (c.posture.animation != kPostureAnimationIdle) {
        s.animationName = postureName(c.posture);
        // The frame is capped before it becomes time, so the clock holds at 150 ms for standing up
        // and at 200 ms for other postures, however long the posture lasts.
        const std::uint64_t cap = c.posture.animation == kPostureAnimationStandUp ? 3 : 4;
        s.animationClockMs = std::min<std::uint64_t>(c.posture.frame, cap) * kFrameMs;
    } else if (c.aiFlight && c.jumpPhase != 0) {
        // Phase 2 is the start of a jump; every other phase but 0 shows as the landing.
        s.animationName = c.jumpPhase == 2 ? "jump_start" : "jump_land";
        s.animationClockMs = static_cast<std::uint64_t>(c.jumpPhaseCounter) * kFrameMs;
    } else if (!c.isMoving()) {
        // Lack of movement overrides the projected name. While moving, just the name "idle" is
        // replaced, so a more specific projected name survives.
        s.animationName = "idle";
    } else if (s.animationName == "idle") {
        s.animationName = "walk";
    }
    s.destroyedComponentIds = visual.destroyedComponentIds;
    s.hiddenComponentIds = visual.hiddenComponentIds;
    s.removedComponentIds = visual.removedComponentIds;
    // With both switches off the components keep their default, which differs from a projection
    // whose groups are all intact.
    if (runtime.config.auxSwitch2 || runtime.config.deterministicCombat)
        s.components = projectCatalogComponents(runtime, c, visual);
    s.damageState = c.damageState;
    s.entryState = c.entryState;
    return s;
}

// Everything is taken from one moment of the runtime, so it should run between changes to the
// battle, not in the middle of one.
BattleSnapshot BattleRuntime::exportSnapshot() const {
    BattleSnapshot snapshot;
    snapshot.rng = rng;
    snapshot.tick = tick;
    snapshot.elapsedMs = clockMs;
    snapshot.behaviourMode = config.behaviourMode;
    if (config.behaviourMode == kBehaviourReplacement)
        snapshot.ruleTag = kReplacementRuleTag;
    snapshot.missionLaunch = config.missionParameters;
    snapshot.campaignSettings = config.campaignSettings;
    snapshot.opposition = config.oppositionRoster;
    snapshot.terrain = terrainLayout;
    snapshot.placement = config.placement;
    snapshot.objective = objective;
    snapshot.retrievalContact = retrievalContact;
    snapshot.boundary = config.boundary;
    snapshot.terminalResult = terminalResult;
    // Until a final outcome exists, the snapshot's outcome keeps its default value.
    if (finalOutcomeState)
        snapshot.outcome = *finalOutcomeState;
    snapshot.pendingEnding = pendingEnding;
    // If the player's walker is not found, the null pointer yields an invalid eye, not a failure.
    snapshot.eye = eyePose(*this, findCombatant(playerId));
    snapshot.combatants.reserve(combatants.size());
    for (const Combatant& c : combatants)
        snapshot.combatants.push_back(buildCombatantSnapshot(*this, c));
    snapshot.projectiles = projectiles;
    snapshot.fireEvents = fireEvents;
    snapshot.impactEffects = impactEffects;
    snapshot.lastFireEvent = lastFireEvent;
    snapshot.lastCollision = lastCollisionEvent;
    snapshot.radar = radar;
    snapshot.targetScan = targetScan;
    // Queued commands without an order are left out. The others keep their queue order and also
    // remain in the queue.
    for (const InputCommand& command : inputQueue)
        if (command.hasOrder)
            snapshot.pendingOrders.push_back(command);
    return snapshot;
}

}  // namespace qz::battle
