#pragma once
// What the runtime exports after construction and after every tick: a self-contained value copy
// of everything the driver, the outcome code and the presentation read. Nothing outside the
// runtime reads the runtime itself.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_geometry.h"
#include "battle/battle_outcome.h"
#include "battle/battlefield_boundary.h"
#include "battle/campaign_launch_settings.h"
#include "battle/collision_event.h"
#include "battle/combatant_weapon.h"
#include "battle/fire_event.h"
#include "battle/heat_state.h"
#include "battle/input_command.h"
#include "battle/launch_roster_entry.h"
#include "battle/mission_objective.h"
#include "battle/original_live_object.h"
#include "battle/placement_diagnostic.h"
#include "battle/posture_state.h"
#include "battle/projectile.h"
#include "battle/radar_state.h"
#include "battle/replacement_ai_state.h"
#include "battle/roster_identity.h"
#include "battle/stationary_fire_record.h"
#include "battle/terrain_layout.h"
#include "campaign/drosk_rng.h"
#include "campaign/mission_catalog.h"
#include "campaign/opposing_lance.h"
#include "mechs/exact_mech_state.h"

namespace qz::battle {

inline constexpr const char* kReplacementRuleTag =
    "replacement:phase14_wiki_five_scenarios_v13_damage_retreat";
inline constexpr const char* kCatalogProjectionTag = "catalog_component_runtime_projection_v0";

// The cockpit eye of the player's walker.
struct EyePose {
    bool valid = false;
    std::int32_t entityId = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double heading = 0.0;  // body heading plus torso yaw
    double forwardOffset = 0.0;
    double height = 0.0;
    double posturePitch = 0.0;
    double mouseLookPitch = 0.0;
    double ridgePitch = 0.0;
    bool operator==(const EyePose&) const = default;
};

// Kinds: 1 core, 2 cockpit, 3 mobility, 4 weapon mounts, 5 jump jets. Status: 0 intact,
// 1 damaged, 2 out with the walker, 3 destroyed.
struct ComponentStatusGroup {
    std::string key;
    std::string label;
    std::uint8_t kind = 0;
    std::uint8_t status = 0;
    std::int32_t hitCount = 0;
    std::int32_t hitThreshold = 0;
    std::vector<std::int32_t> componentIds;
    bool lostWithWalker = false;
    bool secondFlag = false;

    ComponentStatusGroup() = default;
    ComponentStatusGroup(std::string groupKey, std::string groupLabel, std::uint8_t groupKind,
                         std::vector<std::int32_t> ids, std::uint8_t groupStatus, std::int32_t hits,
                         std::int32_t threshold, bool lost, bool second)
        : key(std::move(groupKey)),
          label(std::move(groupLabel)),
          kind(groupKind),
          status(groupStatus),
          hitCount(hits),
          hitThreshold(threshold),
          componentIds(std::move(ids)),
          lostWithWalker(lost),
          secondFlag(second) {}
    bool operator==(const ComponentStatusGroup&) const = default;
};

struct CatalogComponentProjection {
    bool valid = false;
    std::string tag;
    bool destroyed = false;
    bool mobilityOk = false;
    bool cockpitOk = false;
    bool weaponsOk = false;
    bool jumpJetsOk = false;
    std::vector<ComponentStatusGroup> groups;
    bool operator==(const CatalogComponentProjection&) const = default;
};

struct CombatantSnapshot {
    std::int32_t id = 0;
    std::string presetId;
    bool hitProfileBound = false;
    std::uint64_t hitProfileFingerprint = 0;
    bool isPlayer = false;
    RosterIdentity identity;
    Point3 position;
    double heading = 0.0;
    double throttle = 0.0;
    double turn = 0.0;
    double targetSpeed = 0.0;
    double speed = 0.0;
    std::int32_t originalMaxSpeed = 0;
    double maxForwardSpeed = 0.0;
    double maxReverseSpeed = 0.0;
    std::int32_t aimYawSteps = 0;
    double torsoYaw = 0.0;
    std::int32_t aimPitchSteps = 0;
    bool mouseAim = false;
    double mouseYaw = 0.0;
    double mousePitch = 0.0;
    std::int32_t zoomFactor = 1;
    double groundHeight = 0.0;
    std::int16_t terrainPitch = 0;
    std::int16_t terrainPitchRate = 0;
    double pitchSubstepSeconds = 0.0;
    std::optional<std::uint64_t> terrainContact;
    std::optional<std::uint8_t> terrainContactLevel;
    bool clampedThisTick = false;
    bool collidedThisTick = false;
    std::uint64_t collisionCount = 0;
    std::uint64_t lastCollisionTick = 0;
    std::uint64_t collisionEventCooldown = 0;
    double collisionRadius = 0.0;
    std::uint8_t aiState = 0;
    ReplacementAiState replacementAi;
    bool aiFlight = false;
    std::uint8_t jumpState = 0;
    std::uint8_t takeoffReason = 0;
    std::uint8_t jumpPhase = 0;
    std::uint8_t jumpPhaseCounter = 0;
    double flightSubstepSeconds = 0.0;
    std::int16_t jumpFuel16 = 800;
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
    std::uint8_t aiTargetKind = 0;
    std::int32_t aiTargetId = 0;
    Pose4 aiTargetPose;
    double aiTargetDistance = 0.0;
    double aiCadence = 0.0;
    std::uint64_t aiUpdateCount = 0;
    StationaryFireRecord stationaryFire;
    OriginalLiveObject liveObject;
    std::uint64_t animationClockMs = 0;
    bool deathAnimation = false;
    bool thrusting = false;
    bool hasJumpJets = false;
    std::int32_t jumpRange = 0;
    std::int32_t jumpRating = 0;
    bool jumpReady = false;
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
    std::int32_t status = 0;  // 2 while destroyed or dying
    bool keepActive = false;
    std::uint8_t carriedFlagB = 0;
    std::uint64_t cooldownTicks = 0;
    std::uint64_t shotsFired = 0;
    std::uint64_t hitsScored = 0;
    std::int32_t lastTargetId = 0;
    std::uint8_t lastHitRegion = 0;
    std::int32_t lastAttackerId = 0;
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
    WorseningRecord worsening;
    std::string visualStateName;
    std::string animationName;
    bool dying = false;
    std::vector<std::int32_t> destroyedComponentIds;
    std::vector<std::int32_t> hiddenComponentIds;
    std::vector<std::int32_t> removedComponentIds;
    CatalogComponentProjection components;
    DetailedMechState damageState;
    ExactMechState entryState;

    // A lance mate that can take orders: player side, not the player, active and not dying.
    bool isActiveCompanion() const;
};

struct BattleSnapshot {
    DroskRng rng;
    std::uint64_t tick = 0;
    std::uint64_t elapsedMs = 0;
    std::uint8_t behaviourMode = 0;
    std::string ruleTag;
    MissionLaunchParameters missionLaunch;
    CampaignLaunchSettings campaignSettings;
    OppositionRoster opposition;
    TerrainLayout terrain;
    PlacementDiagnostic placement;
    MissionObjective objective;
    RetrievalContactState retrievalContact;
    BattlefieldBoundary boundary;
    BattleResult terminalResult = kResultInProgress;
    BattleOutcome outcome;
    PendingEnding pendingEnding;
    EyePose eye;
    std::vector<CombatantSnapshot> combatants;
    std::vector<Projectile> projectiles;
    std::vector<FireEvent> fireEvents;
    std::vector<ImpactEffect> impactEffects;
    FireEvent lastFireEvent;
    CollisionEvent lastCollision;
    RadarState radar;
    TargetScanState targetScan;
    std::vector<InputCommand> pendingOrders;

    // The first combatant flagged as the player's, or none.
    const CombatantSnapshot* findPlayerCombatant() const;

    // The queries of the command map and the HUD (battle/snapshot_queries.cpp). A command-map order
    // passes only in behaviour mode 11 while the battle runs, from the player to an active
    // companion, to a place inside the battlefield or to an engaged opponent or the dedicated
    // objective.
    bool isValidCommandOrder(const InputCommand& command) const;
    // An active, live opposing walker within 20000 of an active, live, seeing walker of the player's
    // side (the player's own included).
    bool isEngagedByPlayerSide(std::int32_t entityId) const;
    // A live objective of a destroy-a-target scenario that is not a structure to protect.
    bool hasDedicatedObjectiveMarker() const;
};

}  // namespace qz::battle
