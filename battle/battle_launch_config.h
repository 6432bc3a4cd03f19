#pragma once
// Everything a battle starts from: the generator state, the mission, the scenario and its terrain
// data, the player and both rosters, the rule set with its switches and tuning, the campaign
// context, the opposition plan, the placement record, the objective and the battle area. The
// runtime copies the whole record as its first member.
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "battle/battlefield_boundary.h"
#include "battle/campaign_launch_settings.h"
#include "battle/launch_roster_entry.h"
#include "battle/mission_objective.h"
#include "battle/placement_diagnostic.h"
#include "battle/roster_identity.h"
#include "battle/terrain_collision_data.h"
#include "campaign/drosk_rng.h"
#include "campaign/mission_catalog.h"
#include "campaign/opposing_lance.h"
#include "mechs/hit_profile_records.h"

namespace qz::battle {

inline constexpr std::uint8_t kBehaviourNone = 0;
inline constexpr std::uint8_t kBehaviourSimple = 1;
inline constexpr std::uint8_t kBehaviourStationary = 2;
inline constexpr std::uint8_t kBehaviourReplacement = 11;

struct BattleLaunchConfig {
    DroskRng droskState;
    MissionLaunchParameters missionParameters;
    std::filesystem::path scenarioPath;  // "SNARIO.DAT"; empty: no scenario
    std::uint64_t scenarioIndex = 2;
    std::optional<std::int32_t> terrainType;  // 0 desert, 1 tropic, 2 arctic
    std::uint8_t variantFlag = 0;
    double cellSize = 500.0;

    // The player's start, replaced whole by `commanderEntry` when that is engaged.
    std::string playerChassisId = "kestrin";
    double playerX = 43500.0;
    double playerY = 0.0;
    double playerZ = 23500.0;
    double playerHeading = 0.0;
    std::uint8_t playerTeam = kTeamPlayer;
    std::optional<std::uint8_t> playerHouse;
    std::string playerTeamName;
    std::string sourceTag = "player_start_params";
    std::string playerEntityId = "player:0";
    std::optional<std::uint8_t> playerOriginalSlot;
    std::uint8_t playerGunnery = 1;  // above 1 also gives every walker the leg-armour bonus
    std::uint8_t playerPiloting = 1;
    std::optional<LaunchRosterEntry> commanderEntry;
    std::vector<LaunchRosterEntry> alliedRoster;
    std::vector<LaunchRosterEntry> opposingRoster;

    // Movement.
    double tickSeconds = 0.1;
    double forwardSpeedFactor = 250.0;
    double reverseSpeedFactor = 100.0;
    double acceleration = 500.0;
    double deceleration = 750.0;
    double turnRate = std::numbers::pi / 4.0;  // radians per second

    // Aim and the cockpit eye.
    std::int32_t torsoYawSteps = 7;
    double torsoYawStep = std::numbers::pi / 30.0;
    std::int32_t pitchUpSteps = 9;
    std::int32_t pitchDownSteps = 9;
    double eyeForward = 50.0;
    double eyeHeight = 180.0;

    // Jump jets.
    double jumpFuelSeconds = 1.5;
    double jumpFuelReserve = 0.975;
    double jumpFuelBurnRate = 0.12;
    double jumpFuelRegenRate = 0.072;
    double jumpImpulse = 1200.0;
    double jumpImpulseSeconds = 1.25;
    double sustainedThrust = 760.0;
    double forwardJumpAcceleration = 520.0;
    double gravity = 390.0;
    double hardLandingSpeed = 420.0;

    std::uint8_t auxSwitch1 = 1;  // every tick clamps each walker into the terrain layout's bounds
    std::uint8_t behaviourMode = kBehaviourNone;
    std::uint8_t auxSwitch2 = 0;  // every snapshot carries the catalog component projection
    // The combat rule switches.
    std::uint8_t deterministicCombat = 0;
    std::uint8_t individualWeapons = 0;
    std::uint8_t featureSwitch3 = 0;  // weapons that have one launch projectiles that fly
    std::uint8_t originalHeat = 0;
    std::uint8_t criticalEffects = 0;
    std::uint8_t auxSwitch3 = 0;  // replacement-AI shots hit in range without a fire solution
    std::uint8_t auxSwitch4 = 4;  // player targets: 1 scanner target, 2 or 3 crosshair ray, 4 nearest
    std::uint8_t replacementRetreat = 0;
    std::uint8_t objectiveRuntime = 0;
    std::uint8_t collisionReady = 0;  // collision resolution with the tuning below

    // Terrain collision data of the scenario.
    CollisionGrid collisionGrid;
    TerrainObjectCollision objectCollision;
    TerrainSceneCatalog sceneCatalog;
    std::vector<ChassisCollisionRadius> collisionRadii;
    std::vector<VorraskHitProfile> hitProfiles;
    std::vector<ProjectileCollisionProfile> projectileProfiles;

    // Collision tuning.
    double defaultRadiusFactor = 0.2;
    double collisionFraction = 0.12;
    double walkerSeparation = 80.0;
    double collisionEventCooldownSeconds = 1.0;
    double structureRadius = 450.0;

    // The simple AI and the simple combat.
    double activationRange = 6000.0;
    double attackRange = 650.0;
    double fireRange = 700.0;  // also the range of weapons without a long range
    std::uint64_t fireCooldownTicks = 3;
    std::int32_t hitDamage = 1;
    std::int32_t simpleCombatValue = 3;       // hits that destroy a group
    std::int32_t retreatDamageThreshold = 2;  // core hits that make a walker retreat
    std::int32_t retreatDurabilityPercent = 35;
    std::int32_t objectiveMaxDamage = 3;

    // Combat timing.
    double threatMemorySeconds = 12.0;
    double endingDelaySeconds = 5.0;
    double commanderEndingDelaySeconds = 2.0279219766976038;

    CampaignLaunchSettings campaignSettings;
    OppositionRoster oppositionRoster;
    PlacementDiagnostic placement;
    MissionObjective objective;
    BattlefieldBoundary boundary;

    // Tick seconds, forward and reverse speed factors, acceleration, deceleration and turn rate.
    void setMovementTuning(double tick, double forwardFactor, double reverseFactor, double accelerationRate,
                           double decelerationRate, double turn);

    // The identity of the player's start fields.
    RosterIdentity playerIdentity() const;
};

// The radar and target-scan range of a range step, by its low two bits: 4000, 2000, 1000, 500.
std::uint16_t radarRangeMeters(std::uint32_t step);

}  // namespace qz::battle
