/*
 * Translates a battle snapshot into a self-contained scene of visuals and resource paths for the
 * renderer. buildRenderScene() runs the fill steps in a fixed order, because later ones read what
 * earlier ones stored: the cockpit uses the terrain theme, projectiles and effects the effect
 * model path, muzzle flashes the cockpit's weight class. A step that cannot go on sets the status
 * and ends the build with the scene not ready. At the end two checks compare the scene with the
 * snapshot, one for complete resources and one for matching contents, and both must pass.
 * Exceptions become a status text instead of reaching the caller.
 */
#include "presentation/render_scene.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <numbers>

#include "battle/combatant.h"
#include "battle/snapshot_digest.h"
#include "gamedata/resource_path.h"
#include "mechs/mech_presets.h"
#include "mechs/model_asset_paths.h"
#include "presentation/scene_events.h"
#include "presentation/scene_geometry.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;
using qz::battle::Point3;

std::filesystem::path relativePath(std::initializer_list<std::string_view> parts) {
    std::filesystem::path path;
    for (const std::string_view part : parts)
        path /= std::filesystem::path(part);
    return path;
}

std::filesystem::path resourcePath(const std::filesystem::path& root,
                                   std::initializer_list<std::string_view> parts) {
    return resolveResourcePath(root, relativePath(parts));
}

// The one test for leaving a combatant out of the scene; the fill step and the expected count
// share it, so the two agree.
bool hasEscaped(const CombatantSnapshot& c) {
    return c.status == static_cast<std::int32_t>(qz::battle::kStatusEscaped);
}

// The number of visuals fillCombatants() has to produce, which both closing checks compare with.
std::uint64_t visibleCombatantCount(const BattleSnapshot& snapshot) {
    return static_cast<std::uint64_t>(
        std::count_if(snapshot.combatants.begin(), snapshot.combatants.end(),
                      [](const CombatantSnapshot& c) { return !hasEscaped(c); }));
}

std::uint64_t liveProjectileCount(const BattleSnapshot& snapshot) {
    return static_cast<std::uint64_t>(
        std::count_if(snapshot.projectiles.begin(), snapshot.projectiles.end(),
                      [](const qz::battle::Projectile& p) { return p.active; }));
}

// A negative id wraps to a large unsigned one, -1 to 4294967295; signedIds() in the walker record
// turns it back.
std::vector<std::uint32_t> componentIds(const std::vector<std::int32_t>& ids) {
    std::vector<std::uint32_t> out;
    out.reserve(ids.size());
    for (const std::int32_t id : ids)
        out.push_back(static_cast<std::uint32_t>(id));
    return out;
}

CombatantVisual combatantVisual(const CombatantSnapshot& c, const std::filesystem::path& root) {
    CombatantVisual v;
    v.id = c.id;
    v.team = c.identity.team;
    v.isPlayer = c.isPlayer;
    v.entityKey = c.identity.entityId;
    v.chassisId = c.presetId;
    v.modelPath = chassisModelPath(root, c.presetId);
    v.x = c.position.x;
    v.y = c.position.y;
    v.z = c.position.z;
    v.heading = c.heading;
    v.speed = c.speed;
    v.maxForwardSpeed = c.maxForwardSpeed;
    v.maxReverseSpeed = c.maxReverseSpeed;
    v.torsoYaw = c.torsoYaw;
    v.pitchStep = c.aimPitchSteps;
    v.freeAim = c.mouseAim;
    v.animationName = c.animationName;
    v.animationClock = c.animationClockMs;
    // Follows the death animation flag, not the damage values.
    v.killed = c.deathAnimation;
    v.destroyedComponents = componentIds(c.destroyedComponentIds);
    v.hiddenComponents = componentIds(c.hiddenComponentIds);
    v.removedComponents = componentIds(c.removedComponentIds);
    return v;
}

void fillTerrain(BattleRenderScene& scene, const BattleSnapshot& snapshot,
                 const std::filesystem::path& root) {
    const qz::battle::TerrainLayout& layout = snapshot.terrain;
    // Stricter than the readiness record, which asks just for an active layout: an active layout
    // without tiles passes there but leaves this scene incomplete.
    scene.terrainPresent = layout.active && !layout.tileNames.empty();
    scene.scenarioIndex = layout.scenarioIndex;
    scene.layoutSelector = layout.variant;
    scene.terrainTheme = layout.terrainTheme;
    scene.layoutFlag = layout.variantFlag;
    scene.terrainMinX = layout.minX;
    scene.terrainMaxX = layout.maxX;
    scene.terrainMinZ = layout.minZ;
    scene.terrainMaxZ = layout.maxZ;
    scene.terrainModelPath = resourcePath(root, {"TBL", "viewer8", "TERPCK.TBL"});
    scene.palettePath = resourcePath(root, {"PAL", terrainPaletteName(layout.terrainTheme)});
    scene.grdPaths.reserve(layout.tileNames.size());
    scene.wldPaths.reserve(layout.tileNames.size());
    for (const std::string& tile : layout.tileNames) {
        // A tile name that would leave its folder names no tile; the scene is then incomplete.
        if (!isPlainFileName(tile))
            continue;
        // Both lists grow together, so the same index in each refers to the same tile.
        scene.grdPaths.push_back(resourcePath(root, {"GRD", tile + ".GRD"}));
        scene.wldPaths.push_back(resourcePath(root, {"WLD", tile + ".WLD"}));
    }
}

// The two map modes have screens of their own. The remaining modes, the tactical map and external
// view included, take the screen of the player's weight class, with the heavy one as the fallback.
const char* cockpitScreenName(BattlePresentationMode mode, CockpitWeightClass weightClass) {
    if (mode == kPresentationMissionStatus)
        return "STATUS.SCR";
    if (mode == kPresentationCommandMap)
        return "MAP.SCR";
    switch (weightClass) {
        case CockpitWeightClass::Light:
            return "LIGHT.SCR";
        case CockpitWeightClass::Medium:
            return "MEDIUM.SCR";
        default:
            return "HEAVY.SCR";
    }
}

void fillCockpit(BattleRenderScene& scene, const BattleSnapshot& snapshot, const CombatantSnapshot& player,
                 const std::filesystem::path& root) {
    CockpitResourcePaths& cockpit = scene.cockpit;
    // resourcesComplete() insists on this flag, so even the map modes, whose readiness does not
    // ask for an eye pose, need a valid eye for a ready scene.
    cockpit.enabled = snapshot.eye.valid;
    cockpit.weightClass = chassisWeightClass(player.presetId);
    // Without a valid critical-effects record the display counts as visible.
    scene.displayVisible = !player.criticalEffects.valid || player.criticalEffects.displayVisibleA;
    // The snapshot carries no AWS flag of its own yet, so the read-out stays off.
    scene.awsFlag = false;
    // The runtime's heat block: enabled is the record's presence, the heat its level, and the
    // shutdown above the overheat threshold the reactor's shutdown bit.
    scene.heatStateActive = player.heat.heatEnabled && player.heat.heat != 0;
    // At heat 0 the overheated flag has no effect, because heatStateActive is already false.
    scene.reactorShutDown = scene.heatStateActive && player.heat.overheated;
    cockpit.screenPath = resourcePath(root, {"SCR", cockpitScreenName(scene.mode, cockpit.weightClass)});
    cockpit.palettePath = resourcePath(root, {"PAL", terrainPaletteName(scene.terrainTheme)});
    cockpit.strutsPath = resourcePath(root, {"BMP", "STRUTS.BMP"});
    cockpit.cockpitPath = resourcePath(root, {"BMP", "COCKPIT.BMP"});
    cockpit.hudDigitsPath = resourcePath(root, {"BMP", "HUD_NUMS.BMP"});
    cockpit.hudFontPath = resourcePath(root, {"FNT", "6X6B.FNT"});
    cockpit.statusSpritePath = resourcePath(root, {"BMP", "SM_MECHS.BMP"});
}

// Returns false when the combatant visuals cannot be built; the status is set.
bool fillCombatants(BattleRenderScene& scene, const BattleSnapshot& snapshot,
                    const std::filesystem::path& root) {
    scene.combatants.reserve(snapshot.combatants.size());
    // Caught here rather than in buildRenderScene(), so a walker whose resources fail gets its own
    // status prefix. One failing combatant ends the whole build; visuals made before it stay in
    // the scene, which is not ready.
    try {
        for (const CombatantSnapshot& c : snapshot.combatants)
            if (!hasEscaped(c))
                scene.combatants.push_back(combatantVisual(c, root));
    } catch (const std::exception& error) {
        scene.status = std::string(kRenderMechResourceUnavailable) + error.what();
        return false;
    }
    for (const CombatantVisual& v : scene.combatants) {
        // Looked up by id, since escaped combatants are missing from the visuals and the indices
        // of the two lists may differ.
        const CombatantSnapshot* c = findCombatantSnapshot(snapshot, v.id);
        if (v.killed) {
            // A killed walker gets this single entry in place of entries for its separate
            // sections.
            scene.destroyedSections.push_back({v.id, 5, 1});
        } else if (c != nullptr && c->damageState.valid) {
            for (std::size_t i = 0; i < c->damageState.internal.size(); ++i) {
                const InternalSectionState& section = c->damageState.internal[i];
                // A section with maximum 0 had nothing to lose and is not reported. With a maximum
                // of 12 and nothing left, section 2 gives {id, 2, 0}.
                if (section.maximum > 0 && section.current == 0)
                    scene.destroyedSections.push_back({v.id, static_cast<std::uint8_t>(i), 0});
            }
        }
        // The same side rule as in the readiness counts, but applied to visuals, so escaped
        // combatants are not included.
        if (v.isPlayer || v.team == qz::battle::kTeamPlayer)
            ++scene.playerSideVisuals;
        else if (v.team == qz::battle::kTeamOpposing)
            ++scene.opposingVisuals;
    }
    return true;
}

// Gives an empty name when the shooter's weapon cannot be found; the projectile is still drawn.
std::string weaponMountName(const BattleSnapshot& snapshot, std::uint32_t shooterId, std::uint32_t weaponId) {
    if (const qz::battle::CombatantWeapon* weapon = findShooterWeapon(snapshot, shooterId, weaponId))
        return weapon->location;
    return {};
}

// Copies the projectile's state and then works out where its trace ends. A bound projectile ends
// on its target, so the end follows the target from snapshot to snapshot; otherwise the launch
// event supplies the end, if it is valid.
ProjectileVisual projectileVisual(const BattleSnapshot& snapshot, const qz::battle::Projectile& p,
                                  const std::filesystem::path& modelPath) {
    ProjectileVisual v;
    v.id = static_cast<std::int32_t>(p.id);
    v.launchTick = p.launchTick;
    v.shooterId = static_cast<std::int32_t>(p.shooterId);
    v.weaponId = static_cast<std::int32_t>(p.weaponId);
    v.weaponKey = p.weaponName;
    v.mountName = weaponMountName(snapshot, p.shooterId, p.weaponId);
    v.muzzleX = p.shooterPose.x;
    v.muzzleY = p.shooterPose.y;
    v.muzzleZ = p.shooterPose.z;
    v.launchValueA = p.shooterPose.w;
    v.launchValueB = p.torsoYaw;
    v.anchorX = p.mountPoint.x;
    v.anchorY = p.mountPoint.y;
    v.anchorZ = p.mountPoint.z;
    v.hasAnchorPoint = p.mountValid;
    v.modelPath = modelPath;
    v.modelRecord = p.profileRecord;
    v.x = p.position.x;
    v.y = p.position.y;
    v.z = p.position.z;
    v.dirX = p.direction.x;
    v.dirY = p.direction.y;
    v.dirZ = p.direction.z;
    // The trace runs from the discharge's origin; the launch event is the projectile's trace.
    v.hasTrace = p.launchEvent.valid;
    v.traceStartX = p.launchEvent.rayOrigin.x;
    v.traceStartY = p.launchEvent.rayOrigin.y;
    v.traceStartZ = p.launchEvent.rayOrigin.z;
    v.anchored = p.bound;
    v.flightValue = p.launchOffset;
    v.spinDegrees = projectileSpinDegrees(snapshot.tick, p.launchTick);

    std::optional<Point3> end;
    // Target kind 1 is a combatant and kind 2 the objective. This stays null for an unbound
    // projectile, another kind or an unknown id, and the choice below then falls through to the
    // launch event.
    const CombatantSnapshot* anchor =
        p.bound && p.targetKind == 1 ? findCombatantSnapshot(snapshot, static_cast<std::int32_t>(p.targetId))
                                     : nullptr;
    if (anchor != nullptr) {
        end = anchoredPoint(anchor->position, anchor->heading, p.boundOffset);
    } else if (p.bound && p.targetKind == 2 && snapshot.objective.active) {
        // The w of the objective's pose is its heading, used here as the combatant's heading is
        // above.
        const qz::battle::Pose4& o = snapshot.objective.position;
        end = anchoredPoint({o.x, o.y, o.z}, o.w, p.boundOffset);
    } else if (v.hasTrace) {
        // An impact point practically at the world origin is taken as not set, and the end is then
        // projected along the flight direction.
        if (p.bound && squaredLength(p.launchEvent.impactPoint) > kDegenerateLength) {
            end = p.launchEvent.impactPoint;
        } else if (squaredLength(p.direction) > kDegenerateLength) {
            const Point3 d = normalisedDirection(p.direction);
            // The trace reaches at least 500 units. With a weapon range of 300, an origin z of 10
            // and a direction of (0, 0, 2), the direction becomes (0, 0, 1) and the trace ends at
            // z = 10 + 500 = 510.
            const double reach = std::max(500.0, p.launchEvent.weaponRange);
            end = Point3{p.launchEvent.rayOrigin.x + d.x * reach, p.launchEvent.rayOrigin.y + d.y * reach,
                         p.launchEvent.rayOrigin.z + d.z * reach};
        }
    }
    // With neither a target nor a usable direction there is no end, and traceEndValid is left
    // unset.
    if (end) {
        v.traceEndX = end->x;
        v.traceEndY = end->y;
        v.traceEndZ = end->z;
        v.traceEndValid = true;
    }
    return v;
}

// Returns false when a projectile has no model record to be drawn with; the status is set.
bool fillProjectiles(BattleRenderScene& scene, const BattleSnapshot& snapshot) {
    scene.projectiles.reserve(snapshot.projectiles.size());
    for (const qz::battle::Projectile& p : snapshot.projectiles) {
        if (!p.active)
            continue;
        // Records 0 and 1 are the ones a projectile may use. A higher one stops the build instead
        // of dropping the projectile, which would leave the scene short of a live one.
        if (p.profileRecord > 1) {
            scene.status = kRenderProjectileClassUnresolved;
            return false;
        }
        scene.projectiles.push_back(projectileVisual(snapshot, p, scene.effectModelPath));
    }
    return true;
}

void fillFireVisuals(BattleRenderScene& scene, const BattleSnapshot& snapshot) {
    // Room for at least one, because the last fire event may supply a visual when the event list
    // is empty. snapshotConsistent() uses the same limit.
    scene.beams.reserve(std::max<std::size_t>(1, snapshot.fireEvents.size()));
    scene.muzzleFlashes.reserve(std::max<std::size_t>(1, snapshot.fireEvents.size()));
    // With no events in the list the last fire event stands in, and it yields a beam or, failing
    // that, a muzzle flash. An event from the list can yield both.
    if (snapshot.fireEvents.empty()) {
        if (std::optional<BeamVisual> beam = buildBeamVisual(snapshot, snapshot.lastFireEvent))
            scene.beams.push_back(std::move(*beam));
        else if (std::optional<MuzzleFlashVisual> flash =
                     buildMuzzleFlashVisual(snapshot, snapshot.lastFireEvent, scene.cockpit.weightClass))
            scene.muzzleFlashes.push_back(std::move(*flash));
        return;
    }
    for (const qz::battle::FireEvent& event : snapshot.fireEvents) {
        if (std::optional<BeamVisual> beam = buildBeamVisual(snapshot, event))
            scene.beams.push_back(std::move(*beam));
        if (std::optional<MuzzleFlashVisual> flash =
                buildMuzzleFlashVisual(snapshot, event, scene.cockpit.weightClass))
            scene.muzzleFlashes.push_back(std::move(*flash));
    }
}

void fillEffects(BattleRenderScene& scene, const BattleSnapshot& snapshot) {
    scene.effects.reserve(snapshot.impactEffects.size());
    for (const qz::battle::ImpactEffect& e : snapshot.impactEffects) {
        // An effect from the current tick waits for a later snapshot, so the age passed on below
        // is at least 1 and the subtraction cannot go below zero.
        if (!e.valid || e.tick >= snapshot.tick)
            continue;
        // An effect whose shooter or weapon is no longer found in the snapshot is left out.
        if (findShooterWeapon(snapshot, e.shooterId, e.weaponId) == nullptr)
            continue;
        const std::optional<std::int32_t> record = impactEffectModelRecord(e.kind, snapshot.tick - e.tick);
        // No record means that nothing is drawn for this kind at this age.
        if (!record)
            continue;
        EffectVisual v;
        v.eventId = e.eventId;
        v.eventTick = e.tick;
        v.targetKind = e.targetKind;
        v.targetId = static_cast<std::int32_t>(e.targetId);
        v.impactX = e.point.x;
        v.impactY = e.point.y;
        v.impactZ = e.point.z;
        v.modelPath = scene.effectModelPath;
        v.modelRecord = *record;
        v.isMachineGun = e.kind == kImpactMachineGun;
        v.isObjectiveHit = e.kind == kImpactTerrain;
        // Decided by exclusion: any kind other than machine gun and terrain counts as a beam hit.
        v.isBeam = !v.isMachineGun && !v.isObjectiveHit;
        v.isMachineGunAgain = v.isMachineGun;
        scene.effects.push_back(std::move(v));
    }
}

void fillObjective(BattleRenderScene& scene, const BattleSnapshot& snapshot,
                   const std::filesystem::path& root) {
    // The values are copied whether or not the objective is active, so readers have to look at
    // objectiveActive first.
    const qz::battle::MissionObjective& objective = snapshot.objective;
    scene.objectiveActive = objective.active;
    scene.objectiveDamageable = objective.isDamageableTarget();
    scene.objectiveX = objective.position.x;
    scene.objectiveY = objective.position.y;
    scene.objectiveZ = objective.position.z;
    scene.objectiveHeading = objective.position.w;
    scene.objectiveModel = objective.model;
    scene.objectiveValueA = objective.damage;
    scene.objectiveValueB = objective.maxDamage;
    scene.objectiveFlag = objective.depleted ? 1 : 0;
    // The table name comes from the record: one that would leave the model folder stays unresolved,
    // which leaves an active objective's scene incomplete.
    if (objective.model.placed && isPlainFileName(objective.model.modelFile))
        scene.objectiveModelPath = resourcePath(root, {"TBL", "viewer8", objective.model.modelFile});
}

// Tests that paths are set and counts match; it opens no file itself.
bool resourcesComplete(const BattleRenderScene& scene, const BattleSnapshot& snapshot) {
    const std::size_t tiles = snapshot.terrain.tileNames.size();
    // Compared with the snapshot's tile names, so a rejected name shows up here: 9 names of which
    // one is refused give 8 paths and an incomplete scene.
    if (!scene.terrainPresent || scene.terrainModelPath.empty() || scene.palettePath.empty() ||
        scene.grdPaths.size() != tiles || scene.wldPaths.size() != tiles)
        return false;
    if (scene.combatants.size() != visibleCombatantCount(snapshot))
        return false;
    // An id of 0 counts as missing, here as well as for projectiles and effect events.
    for (const CombatantVisual& v : scene.combatants)
        if (v.id == 0 || v.modelPath.empty())
            return false;
    if (scene.projectiles.size() != liveProjectileCount(snapshot))
        return false;
    for (const ProjectileVisual& v : scene.projectiles)
        if (v.id == 0 || v.modelRecord < 0 || v.modelPath.empty())
            return false;
    // Effects use records 2 to 9 of the model table whose records 0 and 1 serve the projectiles.
    for (const EffectVisual& v : scene.effects)
        if (v.eventId == 0 || v.modelRecord < 2 || v.modelRecord > 9 || v.modelPath.empty())
            return false;
    const CockpitResourcePaths& cockpit = scene.cockpit;
    // Just the screen, the palette and the status sprites are required; the other cockpit paths
    // are not tested.
    if (!cockpit.enabled || cockpit.screenPath.empty() || cockpit.palettePath.empty() ||
        cockpit.statusSpritePath.empty())
        return false;
    // An objective that is inactive or has no placed model needs no model path.
    return !(scene.objectiveActive && scene.objectiveModel.placed && scene.objectiveModelPath.empty());
}

// Guards against a scene that does not mirror its snapshot. Combatants and projectiles must match
// in number, while beams, flashes and effects have upper limits, as an event may yield no visual.
bool snapshotConsistent(const BattleRenderScene& scene, const BattleSnapshot& snapshot,
                        const PresentationReadiness& readiness) {
    const std::size_t fireVisualLimit = std::max<std::size_t>(1, snapshot.fireEvents.size());
    return readiness.usable && scene.digest == readiness.digest && scene.tick == snapshot.tick &&
           scene.targetKind == snapshot.targetScan.mode && scene.targetId == snapshot.targetScan.targetId &&
           scene.boundary.active == snapshot.boundary.active &&
           scene.combatants.size() == visibleCombatantCount(snapshot) &&
           scene.projectiles.size() == liveProjectileCount(snapshot) &&
           scene.beams.size() <= fireVisualLimit && scene.muzzleFlashes.size() <= fireVisualLimit &&
           scene.effects.size() <= snapshot.impactEffects.size() &&
           scene.objectiveActive == snapshot.objective.active &&
           scene.objectiveDamageable == snapshot.objective.isDamageableTarget();
}

void buildScene(BattleRenderScene& scene, const BattleSnapshot& snapshot, BattlePresentationMode mode,
                const std::filesystem::path& root) {
    // These fields are copied before the first early return, so a scene that is not ready still
    // tells which snapshot and mode it was made for.
    scene.mode = mode;
    scene.digest = qz::battle::snapshotDigest(snapshot);
    scene.tick = snapshot.tick;
    scene.clockMs = snapshot.elapsedMs;
    scene.eyePose = snapshot.eye;
    scene.launchHeader = snapshot.missionLaunch;
    scene.placement = snapshot.placement;
    scene.boundary = snapshot.boundary;
    scene.targetKind = snapshot.targetScan.mode;
    scene.targetId = snapshot.targetScan.targetId;

    // Passes on the digest just taken, so that it is not computed a second time.
    const PresentationReadiness readiness = presentationReadiness(snapshot, mode, scene.digest);
    if (!readiness.ready) {
        scene.status = readiness.reason;
        return;
    }
    if (root.empty()) {
        scene.status = kRenderAssetRootMissing;
        return;
    }
    // Must come before fillCockpit(), which picks its palette by scene.terrainTheme.
    fillTerrain(scene, snapshot, root);

    const CombatantSnapshot* player = snapshot.findPlayerCombatant();
    if (player == nullptr) {
        scene.status = kRenderPlayerMissing;
        return;
    }
    const qz::battle::CollisionEvent& collision = snapshot.lastCollision;
    // The snapshot's last collision may be between two other combatants, so it counts for the
    // player only if the player collided this tick and is named in the record.
    if (player->collidedThisTick && player->collisionCount > 0 && collision.recorded &&
        (collision.firstId == player->id || collision.secondId == player->id)) {
        scene.playerCollision = true;
        scene.collisionSequence = collision.sequence;
    }
    scene.playerRecentlyHit = isPlayerRecentlyHit(snapshot, player->id);
    fillCockpit(scene, snapshot, *player, root);
    // Must be set before projectiles and effects are filled, as each of their visuals takes a copy
    // of this path.
    scene.effectModelPath = resourcePath(root, {"TBL", "viewer8", "OTHPCK.TBL"});

    if (!fillCombatants(scene, snapshot, root))
        return;
    if (!fillProjectiles(scene, snapshot))
        return;
    // Relies on the weight class that fillCockpit() stored, which the muzzle flashes are built
    // with.
    fillFireVisuals(scene, snapshot);
    fillEffects(scene, snapshot);
    fillObjective(scene, snapshot, root);

    scene.resourcesComplete = resourcesComplete(scene, snapshot);
    scene.snapshotConsistent = snapshotConsistent(scene, snapshot, readiness);
    scene.ready = scene.resourcesComplete && scene.snapshotConsistent;
    if (!scene.ready)
        scene.status = kRenderSceneNotReady;
    // Needs the combatants in place, as it searches them for the player's visual.
    scene.headBob = scene.cockpitHeadBob();
}

}  // namespace

BattleRenderScene buildRenderScene(const BattleSnapshot& snapshot, BattlePresentationMode mode,
                                   const std::filesystem::path& root) {
    BattleRenderScene scene;
    try {
        buildScene(scene, snapshot, mode, root);
    } catch (const std::exception& error) {
        // The scene keeps whatever was filled in before the exception, so callers must go by ready
        // and status, not by the contents.
        scene.ready = false;
        scene.status = std::string(kRenderSceneFailed) + error.what();
    }
    return scene;
}

std::filesystem::path chassisModelPath(const std::filesystem::path& root, std::string_view chassisId) {
    // Just the file name of the preset's table path is used; the folder is replaced by the one
    // under the asset root.
    const std::filesystem::path table = mech3d::mechPresetModelTablePath(chassisId);
    return resolveResourcePath(root, std::filesystem::path("TBL") / "viewer8" / table.filename());
}

CockpitWeightClass chassisWeightClass(std::string_view chassisId) {
    // A cast by number, so both enumerations must give each weight class the same value.
    return static_cast<CockpitWeightClass>(mech3d::chassisWeightClass(chassisId));
}

const char* terrainPaletteName(const std::optional<std::int32_t>& theme) {
    // An empty theme compares unequal to every number and ends up with the tropic palette, as does
    // any theme other than 0 and 2.
    if (theme == 0)
        return "DESERT.PAL";
    if (theme == 2)
        return "ARCTIC.PAL";
    return "TROPIC.PAL";
}

bool isPlainFileName(std::string_view name) {
    // Two dots are refused anywhere in the name, so "A..B" fails as well as "..".
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos)
        return false;
    // The colon is refused along with the separators, which rules out drive prefixes such as
    // "C:X".
    return name.find_first_of("/\\:") == std::string_view::npos;
}

const CombatantSnapshot* findCombatantSnapshot(const BattleSnapshot& snapshot, std::int32_t id) {
    for (const CombatantSnapshot& c : snapshot.combatants)
        if (c.id == id)
            return &c;
    return nullptr;
}

Point3 normalisedDirection(const Point3& v) {
    const double length = std::sqrt(squaredLength(v));
    // The negated comparison also catches a NaN length. Such a vector and one of almost no length
    // become the unit vector along +z, so callers never divide by zero; (3, 0, 4) has length 5 and
    // gives (0.6, 0, 0.8).
    if (!(length > kDegenerateLength))
        return {0.0, 0.0, 1.0};
    return {v.x / length, v.y / length, v.z / length};
}

double BattleRenderScene::cockpitHeadBob() const {
    // Outside the cockpit mode the bob is 0, as it is when no visual is flagged as the player.
    if (mode != kPresentationCockpit)
        return 0.0;
    for (const CombatantVisual& v : combatants)
        if (v.isPlayer)
            return cockpitWalkBob(v.speed, v.maxForwardSpeed, v.maxReverseSpeed, v.animationClock, v.killed);
    return 0.0;
}

// Adds the beam of one more fire event to a scene already built. Events are told apart by id, so
// passing the same one again adds no second beam; an event that yields no beam changes nothing.
void BattleRenderScene::addFireEventVisual(const BattleSnapshot& current,
                                           const qz::battle::FireEvent& event) {
    const bool known = std::any_of(beams.begin(), beams.end(),
                                   [&](const BeamVisual& beam) { return beam.eventId == event.eventId; });
    if (known)
        return;
    if (std::optional<BeamVisual> beam = buildBeamVisual(current, event))
        beams.push_back(std::move(*beam));
}
