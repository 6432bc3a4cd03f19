#pragma once
// What the battle view draws, built from one battle snapshot: the resolved paths of every file the
// drawing loads, one visual per walker, projectile, beam, muzzle flash and impact effect, the
// objective, the cockpit state, and whether the scene is complete and agrees with its snapshot.
// The renderer reads this and never the battle runtime.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_snapshot.h"
#include "gamedata/cockpit_resource_paths.h"
#include "mechs/limb_correction_fingerprints.h"
#include "presentation/presentation_mode.h"

// The objective's model as the objective record carries it: placed (present), model name, table
// file name, record index, axis order, scale and the flag bytes.
using ObjectiveModelRef = qz::battle::ObjectiveModel;

struct CombatantVisual {
    std::int32_t id = 0;
    std::uint8_t team = 0;  // 0 player side, 1 opposing, 2 neutral
    bool isPlayer = false;
    std::string entityKey;  // "player:1", "opposing:1", ...
    std::string chassisId;
    std::filesystem::path modelPath;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double heading = 0.0;
    double speed = 0.0;  // negative backwards
    double maxForwardSpeed = 0.0;
    double maxReverseSpeed = 0.0;
    double torsoYaw = 0.0;  // relative to the body
    std::int32_t pitchStep = 0;
    bool freeAim = false;
    std::string animationName;
    std::uint64_t animationClock = 0;
    bool killed = false;
    std::vector<std::uint32_t> destroyedComponents;
    std::vector<std::uint32_t> hiddenComponents;
    std::vector<std::uint32_t> removedComponents;

    friend bool operator==(const CombatantVisual&, const CombatantVisual&) = default;
};

struct ProjectileVisual {
    std::int32_t id = 0;
    std::uint64_t launchTick = 0;
    std::int32_t shooterId = 0;
    std::int32_t weaponId = 0;
    std::string weaponKey;
    std::string mountName;  // empty when the shooter or its weapon is not in the snapshot
    double muzzleX = 0.0;   // the shooter's position at launch
    double muzzleY = 0.0;
    double muzzleZ = 0.0;
    double launchValueA = 0.0;  // the shooter's heading at launch
    double launchValueB = 0.0;  // and its torso yaw
    double anchorX = 0.0;       // the weapon mount at launch, used instead of the muzzle anchor
    double anchorY = 0.0;
    double anchorZ = 0.0;
    bool hasAnchorPoint = false;
    std::filesystem::path modelPath;
    std::int32_t modelRecord = -1;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double dirX = 0.0;
    double dirY = 0.0;
    double dirZ = 0.0;
    double traceStartX = 0.0;
    double traceStartY = 0.0;
    double traceStartZ = 0.0;
    bool hasTrace = false;
    double traceEndX = 0.0;
    double traceEndY = 0.0;
    double traceEndZ = 0.0;
    bool traceEndValid = false;
    bool anchored = false;  // bound to a combatant or the objective
    double flightValue = 0.0;
    double spinDegrees = 0.0;
    std::uint8_t flagA = 1;
    std::uint8_t flagB = 0;
    std::uint8_t flagC = 0;

    friend bool operator==(const ProjectileVisual&, const ProjectileVisual&) = default;
};

struct BeamVisual {
    std::uint64_t eventId = 0;
    std::uint64_t eventTick = 0;
    std::int32_t shooterId = 0;
    std::int32_t weaponId = 0;
    std::string weaponKey;
    std::string mountName;
    double startX = 0.0;
    double startY = 0.0;
    double startZ = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    double endZ = 0.0;
    double width = 21.0;
    bool isQor = false;
    std::uint8_t flagA = 1;
    std::uint8_t flagB = 0;
    std::uint8_t flagC = 0;
    std::uint8_t flagD = 1;
    std::uint8_t flagE = 0;

    friend bool operator==(const BeamVisual&, const BeamVisual&) = default;
};

struct MuzzleFlashVisual {
    std::uint64_t eventId = 0;
    std::uint64_t eventTick = 0;
    std::int32_t shooterId = 0;
    std::int32_t weaponId = 0;
    std::string mountName;
    std::int32_t sprite = 0;  // 6 + weight class on a left mount, 9 + weight class on a right one
    bool isRight = false;
    std::uint8_t flagA = 1;
    std::uint8_t flagB = 0;
    std::uint8_t flagC = 0;

    friend bool operator==(const MuzzleFlashVisual&, const MuzzleFlashVisual&) = default;
};

struct EffectVisual {
    std::uint64_t eventId = 0;
    std::uint64_t eventTick = 0;
    std::uint8_t targetKind = 0;
    std::int32_t targetId = 0;
    double impactX = 0.0;
    double impactY = 0.0;
    double impactZ = 0.0;
    std::filesystem::path modelPath;
    std::int32_t modelRecord = 0;  // 2..9
    bool isMachineGun = false;
    bool isObjectiveHit = false;  // the terrain impact of a fire event
    std::uint8_t flagA = 1;
    bool isBeam = false;  // neither of the two above
    bool isMachineGunAgain = false;
    std::uint8_t flagB = 0;
    std::uint8_t flagC = 0;

    friend bool operator==(const EffectVisual&, const EffectVisual&) = default;
};

struct DestroyedSectionMarker {
    std::int32_t combatantId = 0;
    std::uint8_t sectionId = 0;    // internal section 0..7, 5 for a whole walker
    std::uint8_t wholeWalker = 0;  // 1: the walker was killed

    friend bool operator==(const DestroyedSectionMarker&, const DestroyedSectionMarker&) = default;
};

struct BattleRenderScene {
    bool ready = false;
    std::string status;
    BattlePresentationMode mode = kPresentationTacticalMap;
    std::uint64_t digest = 0;
    std::uint64_t tick = 0;
    std::uint64_t clockMs = 0;
    bool playerRecentlyHit = false;  // an impact on the player at most 3 ticks old
    bool playerCollision = false;
    std::uint64_t collisionSequence = 0;
    qz::battle::EyePose eyePose;
    MissionLaunchParameters launchHeader;  // the launch record's mission block, carried only
    qz::battle::PlacementDiagnostic placement;
    qz::battle::BattlefieldBoundary boundary;
    double headBob = 0.0;
    bool displayVisible = false;
    bool awsFlag = false;
    bool heatStateActive = false;
    bool reactorShutDown = false;
    bool terrainPresent = false;
    std::uint64_t scenarioIndex = 0;
    std::uint8_t layoutSelector = 0;
    std::optional<std::int32_t> terrainTheme;  // 0 desert, 2 arctic, anything else green
    std::uint8_t layoutFlag = 0;
    double terrainMinX = 0.0;
    double terrainMaxX = 0.0;
    double terrainMinZ = 0.0;
    double terrainMaxZ = 0.0;
    std::filesystem::path terrainModelPath;
    std::filesystem::path palettePath;
    std::vector<std::filesystem::path> grdPaths;
    std::vector<std::filesystem::path> wldPaths;
    CockpitResourcePaths cockpit;
    std::uint8_t targetKind = 0;  // 0 none, 1 combatant, 2 objective
    std::int32_t targetId = 0;
    std::vector<CombatantVisual> combatants;
    std::vector<ProjectileVisual> projectiles;
    std::vector<BeamVisual> beams;
    std::vector<MuzzleFlashVisual> muzzleFlashes;
    std::vector<EffectVisual> effects;
    std::filesystem::path effectModelPath;
    mech3d::LimbCorrectionFingerprints limbFingerprints;  // the walkers are posed with these
    std::vector<DestroyedSectionMarker> destroyedSections;
    bool objectiveActive = false;
    bool objectiveDamageable = false;
    double objectiveX = 0.0;
    double objectiveY = 0.0;
    double objectiveZ = 0.0;
    double objectiveHeading = 0.0;
    ObjectiveModelRef objectiveModel;
    std::filesystem::path objectiveModelPath;  // empty when it has no model
    std::int32_t objectiveValueA = 0;          // the objective's damage
    std::int32_t objectiveValueB = 0;          // and its maximum damage
    std::uint8_t objectiveFlag = 0;            // its depleted flag
    std::uint64_t playerSideVisuals = 0;
    std::uint64_t opposingVisuals = 0;
    bool interpolated = false;
    std::uint64_t previousTick = 0;
    std::uint64_t currentTick = 0;
    double alpha = 1.0;
    std::uint64_t interpolatedCombatants = 0;
    std::uint64_t interpolatedProjectiles = 0;
    bool resourcesComplete = false;
    bool snapshotConsistent = false;

    // The eye-height offset of a walking player in the cockpit view; 0 in every other mode.
    double cockpitHeadBob() const;
    // The event's beam, unless the scene already holds a beam of the same event.
    void addFireEventVisual(const qz::battle::BattleSnapshot& current, const qz::battle::FireEvent& event);
};

// Status words of a scene that is not ready (besides the readiness reason).
inline constexpr const char* kRenderAssetRootMissing = "campaign_render_asset_root_missing";
inline constexpr const char* kRenderPlayerMissing = "campaign_render_player_missing";
inline constexpr const char* kRenderMechResourceUnavailable = "campaign_render_mech_resource_unavailable:";
inline constexpr const char* kRenderProjectileClassUnresolved =
    "campaign_render_projectile_visual_class_unresolved";
inline constexpr const char* kRenderSceneNotReady = "campaign_render_scene_not_ready";
inline constexpr const char* kRenderSceneFailed = "campaign_render_scene_failed:";

// Never throws: every failure is a scene that is not ready, with its status word. Resolves one
// path per file it names under the root; the files need not exist.
BattleRenderScene buildRenderScene(const qz::battle::BattleSnapshot& snapshot, BattlePresentationMode mode,
                                   const std::filesystem::path& root);

// TBL/viewer8/<the chassis table's file name> under the root. Throws "unknown mech preset: <id>".
std::filesystem::path chassisModelPath(const std::filesystem::path& root, std::string_view chassisId);

// kestrin, talvek, brenlet light; ostrevan, dravelin, grathmoor medium; any other id heavy.
CockpitWeightClass chassisWeightClass(std::string_view chassisId);

// "DESERT.PAL" for 0, "ARCTIC.PAL" for 2, "TROPIC.PAL" for anything else or none.
const char* terrainPaletteName(const std::optional<std::int32_t>& theme);

// A file name taken from a record may name a file of its folder only: no separator, no "..".
bool isPlainFileName(std::string_view name);

const qz::battle::CombatantSnapshot* findCombatantSnapshot(const qz::battle::BattleSnapshot& snapshot,
                                                           std::int32_t id);

// v divided by its length; (0, 0, 1) when the length is at most 2^-52.
qz::battle::Point3 normalisedDirection(const qz::battle::Point3& v);

// A discharge's beam: the event 1 or 2 ticks old, a laser or "qor" of a shooter in the snapshot.
std::optional<BeamVisual> buildBeamVisual(const qz::battle::BattleSnapshot& snapshot,
                                          const qz::battle::FireEvent& event);
// The player's machine-gun flash, exactly one tick after the discharge.
std::optional<MuzzleFlashVisual> buildMuzzleFlashVisual(const qz::battle::BattleSnapshot& snapshot,
                                                        const qz::battle::FireEvent& event,
                                                        CockpitWeightClass weightClass);
