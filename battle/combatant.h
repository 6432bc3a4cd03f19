#pragma once
// One walker in a battle: identity and pose, motion, aim, terrain following, contacts, the AI's
// state under both rule sets, jumps, posture, weapons, heat and critical effects, combat counters,
// and the damage state with its visual damage.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_geometry.h"
#include "battle/combatant_weapon.h"
#include "battle/fire_event.h"
#include "battle/heat_state.h"
#include "battle/input_command.h"
#include "battle/launch_roster_entry.h"
#include "battle/mission_objective.h"
#include "battle/original_live_object.h"
#include "battle/posture_state.h"
#include "battle/replacement_ai_state.h"
#include "battle/roster_identity.h"
#include "battle/stationary_fire_record.h"
#include "campaign/drosk_rng.h"
#include "mechs/exact_mech_state.h"
#include "mechs/mech_presets.h"
#include "mechs/visual_damage.h"

namespace qz::battle {

inline constexpr std::uint32_t kStatusActive = 0;
inline constexpr std::uint32_t kStatusDisabled = 1;
inline constexpr std::uint32_t kStatusDestroyed = 2;
inline constexpr std::uint32_t kStatusEscaped = 3;

inline constexpr std::int16_t kFullJumpFuel16 = 800;

// States of the simple approach AI.
inline constexpr std::uint8_t kAiStateNone = 0;
inline constexpr std::uint8_t kAiStateIdle = 1;
inline constexpr std::uint8_t kAiStateApproaching = 2;
inline constexpr std::uint8_t kAiStateAttacking = 3;
inline constexpr std::uint8_t kAiStateOut = 4;  // retreating or out of action

struct Combatant {
    std::int32_t id = 0;
    std::string presetId;
    bool isPlayer = false;
    RosterIdentity identity;
    Point3 position;
    double heading = 0.0;

    // Motion.
    double throttle = 0.0;
    double turn = 0.0;
    double targetSpeed = 0.0;
    double speed = 0.0;
    std::int32_t originalMaxSpeed = 0;
    double maxForwardSpeed = 0.0;
    double maxReverseSpeed = 0.0;

    // Aim.
    std::int32_t aimYawSteps = 0;
    std::int32_t aimPitchSteps = 0;
    bool mouseAim = false;
    double mouseYaw = 0.0;
    double mousePitch = 0.0;
    std::int32_t zoomFactor = 1;

    // Terrain following.
    double groundHeight = 0.0;
    std::int16_t terrainPitch = 0;  // 65536 to the turn
    std::int16_t terrainPitchRate = 0;
    double pitchSubstepSeconds = 0.0;
    std::optional<std::uint64_t> terrainContact;  // scene object index
    std::optional<std::uint8_t> terrainContactLevel;

    // Contacts.
    bool clampedThisTick = false;
    bool collidedThisTick = false;
    std::uint64_t collisionCount = 0;
    std::uint64_t lastCollisionTick = 0;
    std::uint64_t collisionEventCooldown = 0;
    double collisionRadius = 0.0;

    // AI.
    std::uint8_t aiState = 0;  // simple AI: 0 none, 1 idle, 2 approaching, 3 attacking, 4 out
    ReplacementAiState replacementAi;
    bool aiFlight = false;
    std::uint8_t jumpState = 0;  // 0 ground, 1 takeoff, 2 flight, 3 landing
    std::uint8_t takeoffReason = 0;
    std::uint8_t jumpPhase = 0;
    std::uint8_t jumpPhaseCounter = 0;
    double flightSubstepSeconds = 0.0;
    std::int16_t jumpFuel16 = kFullJumpFuel16;
    std::int16_t verticalSpeed16 = 0;
    std::int16_t forwardSpeed16 = 0;
    std::int16_t turnRate16 = 0;
    std::int32_t flightFlagsSum = 0;
    std::uint64_t takeoffRolls = 0;
    std::uint64_t takeoffs = 0;
    std::uint64_t landings = 0;
    std::uint8_t lastTakeoffRoll = 0;
    bool aiMoveIntent = false;
    bool aiPathBlocked = false;
    std::int32_t aiMoveCode = 0;
    Point2 aiDestination;
    OrderBlock orders;
    std::uint8_t aiTargetKind = 0;  // 0 none, 1 a walker, 2 the objective
    std::int32_t aiTargetId = 0;
    Pose4 aiTargetPose;
    double aiTargetDistance = 0.0;
    double aiCadence = 0.0;
    std::uint64_t aiUpdateCount = 0;
    StationaryFireRecord stationaryFire;
    OriginalLiveObject liveObject;

    std::uint64_t animationClockMs = 0;
    bool deathAnimation = false;

    // Jumps.
    bool thrusting = false;
    bool hasJumpJets = false;
    std::int32_t jumpRange = 0;
    std::int32_t jumpRating = 0;
    bool thrustHold = false;
    bool forwardThrust = false;
    bool airborne = false;
    bool hardLanding = false;
    bool landingFall = false;
    PostureState posture;
    double jumpFuel = 1.5;
    double maxJumpFuel = 1.5;
    double jumpFuelReserve = 0.975;
    double verticalSpeed = 0.0;
    double jumpImpulseLeft = 0.0;
    double landingSpeed = 0.0;

    std::uint32_t status = kStatusActive;
    bool keepActive = false;
    std::uint8_t carriedFlagB = 0;

    // Weapons.
    bool fireRequested = false;
    bool groupFireRequested = false;
    std::int32_t selectedWeaponId = 0;
    bool groupFireMode = false;
    std::vector<CombatantWeapon> weapons;
    bool ammunitionTracked = false;
    std::array<std::int32_t, kAmmunitionCounts> ammunition{};
    std::uint64_t lastTriggerTick = 0;
    std::uint32_t lastTriggerWeaponId = 0;
    bool lastTriggerFired = false;

    HeatState heat;
    CriticalSystemEffects criticalEffects;
    std::uint64_t worseningCount = 0;
    WorseningRecord worsening;

    // Combat counters.
    std::uint64_t cooldownTicks = 0;
    std::uint64_t shotsFired = 0;
    std::uint64_t hitsScored = 0;
    std::uint32_t lastTargetId = 0;
    std::uint8_t lastHitRegion = 0;
    std::int32_t lastAttackerId = 0;

    ExactMechState entryState;
    mech3d::MechAnimationVisual visual;
    DetailedMechState damageState;
    std::vector<mech3d::ComponentKillFlag> componentKillFlags;

    // Predicates of the whole runtime.
    bool isMoving() const;
    bool isImmobile() const;
    // The length of the chassis's death animation in milliseconds, 0 without one.
    std::uint64_t deathAnimationTicks() const;
    // When the walker is destroyed: status 2, stopped, and its death animation started once.
    void markDestroyed();
    // Damage to the mission objective by this walker's shot; a depleted objective takes none.
    void applyObjectiveDamage(MissionObjective& objective, std::int32_t damage);
    // The side of the target this walker attacks from, for the hit-location table: 0 front, 1 rear,
    // 2 and 3 the sides.
    std::uint8_t hitArc(const Combatant& target) const;

    // The 2d6 check of a breach into live structure of internal section `internalIndex`, and the
    // critical hits it gives. Throws "deterministic critical selection exceeded original reroll
    // guard" and the generator's errors.
    void rollCriticalHits(std::uint8_t internalIndex, FireEvent& event, DroskRng& rng);
    // One weighted pick among the section's items: kCriticalApplied, kCriticalNothingToHit or
    // kCriticalRollAgain.
    std::uint8_t selectCriticalSlot(std::uint8_t internalIndex, FireEvent& event, DroskRng& rng);
    // Picks until something is hit or nothing can be; true when nothing could be hit.
    bool selectCriticalWithRerollGuard(std::uint8_t internalIndex, FireEvent& event, DroskRng& rng);
};

// The visual damage state projected with the death animation "death".
mech3d::MechVisualDamageState projectedVisualState(const Combatant& combatant);

// Killed in its visual state, centre torso structure gone, or destroyed.
bool isDestroyedOrDying(const Combatant& combatant);

}  // namespace qz::battle
