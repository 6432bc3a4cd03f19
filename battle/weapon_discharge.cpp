// One trigger pull of one weapon: costs, target, hit or miss, and the delivery of the shot.
#include <algorithm>
#include <optional>
#include <string>

#include "battle/battle_runtime.h"
#include "battle/fire_solution.h"
#include "battle/projectile_flight.h"
#include "battle/ray_tests.h"
#include "battle/status_utilities.h"
#include "battle/weapon_mounts.h"

namespace qz::battle {

namespace {

constexpr std::uint8_t kStationaryFireCode = 18;
constexpr std::uint8_t kPlanObjective = 2;
constexpr std::uint8_t kRoleProtect = 4;
constexpr std::uint8_t kRoleEngagement = 5;
constexpr std::uint8_t kOrderEngaging = 3;
constexpr std::uint8_t kOrderTargetObjective = 2;
constexpr std::int32_t kScenarioDestroyTarget = 4;

constexpr std::uint8_t kPolicyScanner = 1;
constexpr std::uint8_t kPolicyCrosshair = 2;
constexpr std::uint8_t kPolicyCrosshairCampaign = 3;
constexpr std::uint8_t kPolicyNearest = 4;

constexpr std::uint8_t kSectionCentreTorso = 5;
constexpr std::uint8_t kSectionCentreTorsoRear = 6;
constexpr std::uint8_t kSectionRightTorso = 7;
constexpr std::uint8_t kSectionLeftTorso = 8;

constexpr const char* kRayMissedTag = ":ray_missed_visible_component_mesh";

// Matched by exact id. Only these three can shoot down a missile, and only under a crosshair
// policy.
bool isBeam(const std::string& weaponId) {
    return weaponId == "small_laser" || weaponId == "medium_laser" || weaponId == "large_laser";
}

// A disabled or dying walker is no target for any of the policies.
bool isLiveWalker(const Combatant& c) {
    return c.status == kStatusActive && !isDestroyedOrDying(c);
}

// Asked by the replacement, scanner and crosshair policies before they take the objective as
// target.
bool isLiveObjective(const MissionObjective& o) {
    return o.active && o.maxDamage >= 1 && !o.depleted && o.damagePolicyProven && !o.damageSuppressed;
}

// Whom the replacement rules let fire on the objective: an opposing walker assaulting what the
// player protects, or a companion sent by the command map against a structure it must destroy.
bool mayAttackObjective(const BattleRuntime& runtime, const Combatant& s) {
    if (s.identity.team == kTeamOpposing)
        return s.replacementAi.aiRole == kRoleProtect;
    if (s.identity.team == kTeamPlayer)
        return s.orders.aiStatus == kOrderEngaging &&
               s.orders.order.orderTargetMode == kOrderTargetObjective &&
               runtime.config.missionParameters.kind == kScenarioDestroyTarget &&
               !runtime.objective.isDamageableTarget();
    return false;
}

const char* replacementProvenance(const Combatant& s) {
    // Only text for the event; the shot's outcome does not depend on it.
    switch (s.replacementAi.aiRole) {
        case kRoleEngagement:
            return "replacement_phase14_balanced_opponent_common_pipeline";
        case kRoleProtect:
            return s.identity.team == kTeamOpposing
                       ? "replacement_phase14_garrison_assault_common_pipeline"
                       : "replacement_phase14_assigned_defense_threat_common_pipeline";
        default:
            return "replacement_phase14_assigned_obstruction_common_pipeline";
    }
}

// The armour section of a hit on the torso: its thirds across the model, the middle one front or
// rear by the side the ray comes from.
std::uint8_t torsoPartition(const VorraskHitProfile& profile, const MeshRayHit& hit) {
    // Falls back to the centre when the torso has no usable width. With x from -3 to 3 a third is
    // 2, so hits below -1 are right torso and hits above 1 left torso.
    const TriangleBounds torso = hitTriangleBounds(profile, torsoTriangles());
    if (!torso.valid || !(torso.max.x > torso.min.x))
        return kSectionCentreTorso;
    const double third = (torso.max.x - torso.min.x) / 3.0;
    if (hit.modelPoint.x < torso.min.x + third)
        return kSectionRightTorso;
    if (hit.modelPoint.x > torso.max.x - third)
        return kSectionLeftTorso;
    // Only the middle third tells front from rear: a ray moving towards +z in model space has come
    // from behind.
    return hit.modelDirection.z > 0.0 ? kSectionCentreTorsoRear : kSectionCentreTorso;
}

// What a shot is aimed at once its pipeline has looked.
struct ShotTarget {
    // Not the same as having no target. An unresolved shot ends as such and delivers nothing,
    // while an empty target may still become a missed ray and launch a projectile.
    bool unresolved = false;
    Combatant* combatant = nullptr;
    bool objective = false;
    // An index rather than a pointer, since adding to the pool may move its elements. It holds
    // only for this trigger pull.
    std::optional<std::size_t> projectile;  // index in the pool
    double projectileDistance = 0.0;
    bool rayHit = false;  // the crosshair ray found the combatant
    double rayDistance = 0.0;
    // Kept so that interceptMissile can use the ray resolveCrosshair already built; empty when the
    // objective was taken without one.
    std::optional<CrosshairRay> ray;
    FireSolution solution;

    bool any() const { return combatant != nullptr || objective || projectile.has_value(); }
    // Leaves the ray, its distance and the fire solution in place; only the choice of target is
    // cleared.
    void drop() {
        combatant = nullptr;
        objective = false;
        projectile.reset();
    }
    void unresolve() {
        drop();
        unresolved = true;
    }
};

// The record already names the target, so only whether it still lives is checked here, not its
// side.
void resolveStationary(BattleRuntime& runtime, const Combatant& s, FireEvent& e, ShotTarget& target) {
    e.provenance = "phase13_original_stationary_single_target_ai_common_pipeline";
    Combatant* c = runtime.findCombatant(s.stationaryFire.targetId);
    if (c != nullptr && isLiveWalker(*c))
        target.combatant = c;
    else
        target.unresolve();
}

// Takes the target from the walker's plan and then checks the shot against the present positions.
// fireWeapon calls this only for the planned weapon of an active walker that is not the player's.
void resolveReplacement(BattleRuntime& runtime, const Combatant& s, const CombatantWeapon& w, FireEvent& e,
                        ShotTarget& target) {
    const ReplacementAiState& ai = s.replacementAi;
    if (ai.planKind == kPlanObjective) {
        e.provenance = "replacement_phase14_protect_objective_assault_common_pipeline";
        if (isLiveObjective(runtime.objective) && mayAttackObjective(runtime, s))
            target.objective = true;
        else
            target.unresolve();
    } else {
        e.provenance = replacementProvenance(s);
        Combatant* c = runtime.findCombatant(ai.planTargetId);
        // The plan may be older than this tick, so the target's side and state are checked again.
        if (c != nullptr && c->identity.team != s.identity.team && isLiveWalker(*c))
            target.combatant = c;
        else
            target.unresolve();
    }
    // With auxSwitch3 set neither a fire solution nor a gunnery roll is made, and the shot hits
    // whenever it is in range.
    if (runtime.config.auxSwitch3 != 0 || target.unresolved)
        return;
    target.solution =
        fireSolution(runtime, s, w, target.combatant, target.objective ? &runtime.objective : nullptr);
    const FireSolution& solution = target.solution;
    // Arc and clear line count only in a valid solution, so the event never shows them set for an
    // invalid one.
    e.solutionValid = solution.valid;
    e.solutionClearLine = solution.valid && solution.clearLine;
    e.solutionInArc = solution.valid && solution.inArc;
    e.gunnery = s.identity.gunnery;
    if (solution.valid) {
        e.rayOrigin = solution.origin;
        e.rayDirection = solution.direction;
        // Taken as if the shot will hit; fireWeapon clears it when the roll misses.
        e.impactPoint = solution.targetPoint;
        e.rayHit = false;
    }
    // The walker moved or turned since its plan: the shot it planned is not there any more.
    if (!(solution.valid && solution.inArc && solution.clearLine)) {
        // The event keeps the ray and the solution flags, which show what had changed.
        target.unresolve();
        e.provenance += ":replacement_fire_solution_changed_before_delivery";
    }
}

// Modes other than 1 and 2 leave the target empty, which gives the no-target outcome, while a
// selected target that no longer qualifies is unresolved.
void resolveScanner(BattleRuntime& runtime, FireEvent& e, ShotTarget& target) {
    e.provenance = "phase12_selected_scanner_target_provisional_stationary_lab";
    const TargetScanState& scan = runtime.targetScan;
    if (scan.mode == 1) {
        Combatant* c = runtime.findCombatant(scan.targetId);
        if (c != nullptr && c->identity.team == kTeamOpposing && isLiveWalker(*c))
            target.combatant = c;
        else
            target.unresolve();
    } else if (scan.mode == 2) {
        if (isLiveObjective(runtime.objective))
            target.objective = true;
        else
            target.unresolve();
    }
}

// Prefers a wanted live objective, which needs no ray test. Otherwise it casts the crosshair ray
// at the walkers' meshes and takes the nearest hit, along with its armour section.
void resolveCrosshair(BattleRuntime& runtime, const Combatant& s, FireEvent& e, ShotTarget& target) {
    e.provenance = "phase12_crosshair_visible_combatant_component_ray_provisional_projection";
    // The player's wish comes from the scanner mode, other walkers' from their own target kind. If
    // the objective is no longer live, the ray is tried instead.
    const bool objectiveWanted =
        s.isPlayer ? runtime.targetScan.mode == 2 : s.aiTargetKind == kTargetObjective;
    if (objectiveWanted && isLiveObjective(runtime.objective)) {
        target.objective = true;
        return;
    }
    // The ray is built from the shooter's own profile, so without one the shot cannot be aimed.
    const VorraskHitProfile* own = runtime.findChassis(s.presetId);
    if (own == nullptr) {
        target.unresolve();
        e.provenance += ":missing_shooter_catalog_hit_profile";
        return;
    }
    target.ray = crosshairRay(runtime, s, *own);
    e.rayOrigin = target.ray->origin;
    e.rayDirection = target.ray->direction;
    e.rayHit = false;

    MeshRayHit best;
    const VorraskHitProfile* bestProfile = nullptr;
    for (Combatant& c : runtime.combatants) {
        // The player's ray can strike a walker of its own side; the others look past theirs.
        if (c.id == s.id || !isLiveWalker(c) || (!s.isPlayer && c.identity.team == s.identity.team))
            continue;
        const VorraskHitProfile* profile = runtime.findChassis(c.presetId);
        if (profile == nullptr)
            continue;
        const MeshRayHit hit =
            rayVsCombatantMesh(Ray{target.ray->origin, target.ray->direction}, c, *profile, runtime);
        // Keeps the nearest hit; at equal distance the walker earlier in the list stays.
        if (!hit.hit || (target.combatant != nullptr && !(hit.distance < best.distance)))
            continue;
        best = hit;
        bestProfile = profile;
        target.combatant = &c;
    }
    if (target.combatant == nullptr)
        return;
    target.rayHit = true;
    target.rayDistance = best.distance;
    e.impactPoint = best.point;
    e.hitComponentId = best.triangle.componentId;
    e.targetProfileFingerprint = bestProfile->fingerprint;
    // An excluded triangle does not use its own section: the hit is placed by torso thirds and not
    // marked as resolved. Other triangles name their section directly.
    if (best.triangle.excluded != 0) {
        e.locationMethod = 3;
        e.hitSection = torsoPartition(*bestProfile, best);
    } else {
        e.locationMethod = 2;
        e.locationResolved = true;
        e.hitSection = best.triangle.section;
    }
    e.hitRegion = sectionStatusGroup(e.hitSection);
    if (s.isPlayer && target.combatant->identity.team == s.identity.team)
        e.provenance += ":DROSK_47f7_player_visible_friendly_component";
}

// Measures on the ground plane only, without line of sight or arc. At equal distance the earlier
// walker is kept.
void resolveNearest(BattleRuntime& runtime, const Combatant& s, FireEvent& e, ShotTarget& target) {
    e.provenance = "phase12_typed_legacy_nearest_opposing_diagnostic";
    double nearest = 0.0;
    for (Combatant& c : runtime.combatants) {
        // A walker of the opposing side firing under this policy would otherwise find itself first.
        if (c.id == s.id || c.identity.team != kTeamOpposing || !isLiveWalker(c))
            continue;
        const double d = horizontalDistance(s.position.x, s.position.z, c.position.x, c.position.z);
        if (target.combatant == nullptr || d < nearest) {
            target.combatant = &c;
            nearest = d;
        }
    }
}

// A beam that passes through a missile nearer than what it was aimed at destroys the missile.
void interceptMissile(BattleRuntime& runtime, const Combatant& s, FireEvent& e, ShotTarget& target) {
    // There is no ray yet when the crosshair took the objective. When the shooter's profile was
    // missing this returns as well, so an unresolved shot never gains a missile as target.
    if (!target.ray) {
        const VorraskHitProfile* own = runtime.findChassis(s.presetId);
        if (own == nullptr)
            return;
        target.ray = crosshairRay(runtime, s, *own);
    }
    const CrosshairRay& ray = *target.ray;
    std::optional<std::size_t> found;
    double nearest = 0.0;
    Point3 point;
    for (std::size_t i = 0; i < runtime.projectiles.size(); ++i) {
        const Projectile& p = runtime.projectiles[i];
        if (!p.active || !p.interceptable)
            continue;
        const ProjectileCollisionProfile* collision =
            projectileCollisionProfile(runtime.config, p.profileRecord);
        if (collision == nullptr || collision->triangles.empty())
            continue;
        // A bound missile's pose takes its aim point into account; an unbound one is posed without
        // it.
        const std::optional<Point3> aim = p.bound ? boundAimPoint(runtime, p, false) : std::nullopt;
        const ProjectileModelFrame frame(p, projectilePose(p, aim.has_value(), aim.value_or(Point3{})),
                                         runtime.tick);
        for (const VorraskHitTriangle& model : collision->triangles) {
            // A copy is moved into the world, where the ray lies, because the profile's triangles
            // must stay in model space for other missiles and later shots.
            VorraskHitTriangle posed = model;
            for (mech3d::Vec3d& v : posed.vertices) {
                const Point3 world = frame.place(v);
                v = mech3d::Vec3d{world.x, world.y, world.z};
            }
            const std::optional<double> t = rayTriangle(ray.origin, ray.direction, posed);
            // One nearest value runs over all missiles and all their triangles, so the first
            // surface along the ray wins.
            if (!t || (found && !(*t < nearest)))
                continue;
            found = i;
            nearest = *t;
        }
    }
    // With a walker hit at 300, a missile at 120 takes its place and one at 350 does not. An
    // objective has no ray distance, so a missile on the ray always comes before it.
    if (!found || (target.rayHit && !(nearest < target.rayDistance)))
        return;
    point = Point3{ray.origin.x + nearest * ray.direction.x, ray.origin.y + nearest * ray.direction.y,
                   ray.origin.z + nearest * ray.direction.z};
    // Drops the earlier target so that only the missile remains, then clears the location details
    // the walker's hit had left in the event.
    target.drop();
    target.projectile = found;
    target.projectileDistance = nearest;
    e.impactPoint = point;
    e.hitComponentId = -1;
    e.locationMethod = 0;
    e.locationResolved = false;
    e.hitRegion = 0;
    e.targetProfileFingerprint = runtime.projectiles[*found].profileDigest;
    e.provenance += ":laser_ray_exact_OTHPCK_missile_model_intersection_spin_compatibility_timing";
}

// When any of these fails, the weapon delivers its hit at once, within the same trigger pull.
bool firesProjectiles(const BattleLaunchConfig& config, const CombatantWeapon& w) {
    return config.featureSwitch3 != 0 && w.hasProjectile && w.projectileEnabled && w.projectileKind >= 0 &&
           w.projectileValues[0] != 0 && w.projectileValues[1] != 0;
}

}  // namespace

// Spends the shot's costs, finds a target by the one policy that applies, settles the outcome and
// the hit location, and only then delivers. After the ready check nothing returns early, so each
// shot that is paid for leaves exactly one event.
void BattleRuntime::fireWeapon(Combatant& s, CombatantWeapon& w) {
    // The ready check below relies on this being current. A refused pull still leaves its tick and
    // weapon id, marked as not fired.
    refreshWeaponStatus(s);
    s.lastTriggerTick = tick;
    s.lastTriggerWeaponId = static_cast<std::uint32_t>(w.id);
    s.lastTriggerFired = false;
    if (w.status != kWeaponReady)
        return;
    s.lastTriggerFired = true;

    // A reference, so the fire tick written below is also in the copy the event takes later.
    const StationaryFireRecord& record = s.stationaryFire;
    // The record counts only in the tick it was made and for the weapon it names; an older one
    // falls through to the general policy.
    const bool stationary = config.behaviourMode == kBehaviourStationary && record.valid &&
                            record.code == kStationaryFireCode && record.tick == tick &&
                            record.weaponId == w.id;
    if (stationary)
        s.stationaryFire.fireTick = tick;
    const ReplacementAiState& ai = s.replacementAi;
    const bool replacement = config.behaviourMode == kBehaviourReplacement && ai.aiActive && !s.isPlayer &&
                             w.id == ai.plannedWeaponId && ai.planKind != 0;
    const std::uint8_t policy = config.auxSwitch4;
    const bool crosshair =
        !stationary && !replacement && (policy == kPolicyCrosshair || policy == kPolicyCrosshairCampaign);

    // Paid before any target is sought, so a shot without a target also costs cooldown, heat and
    // ammunition.
    s.shotsFired += 1;
    w.shotsFired += 1;
    w.cooldownRemaining = w.cooldownTicks;
    if (s.heat.heatEnabled) {
        // The tick's sum takes the weapon's full heat, even when the walker's own heat is cut off
        // at the maximum.
        s.heat.weaponHeatThisTick += w.heat;
        s.heat.heat = std::clamp(s.heat.heat + static_cast<std::int32_t>(w.heat), 0, kHeatMaximum);
    }
    // The kind is checked as an index before use, and the count stops at 0.
    if (w.usesAmmunition && w.ammunitionKind >= 0 &&
        static_cast<std::size_t>(w.ammunitionKind) < s.ammunition.size()) {
        std::int32_t& shots = s.ammunition[static_cast<std::size_t>(w.ammunitionKind)];
        if (shots > 0)
            shots -= 1;
    }

    FireEvent e;
    e.valid = true;
    e.eventId = ++fireEventCounter;
    e.tick = tick;
    e.shooterId = static_cast<std::uint32_t>(s.id);
    e.weaponId = static_cast<std::uint32_t>(w.id);
    e.weaponRange = w.maxRange;
    e.weaponDamage = w.damage;
    e.weaponHasDamage = w.hasDamage;
    if (stationary)
        e.stationaryFire = s.stationaryFire;

    ShotTarget target;
    // The stationary record and the replacement plan come before the general policy, which is read
    // only when neither applies. An unknown policy leaves the shot unresolved.
    if (stationary) {
        resolveStationary(*this, s, e, target);
    } else if (replacement) {
        resolveReplacement(*this, s, w, e, target);
    } else if (policy == kPolicyScanner) {
        resolveScanner(*this, e, target);
    } else if (crosshair) {
        resolveCrosshair(*this, s, e, target);
    } else if (policy == kPolicyNearest) {
        resolveNearest(*this, s, e, target);
    } else {
        e.provenance = "phase12_unresolved_target_policy_fail_closed";
        target.unresolve();
    }
    // Has to follow resolveCrosshair, because a missile is compared with the distance of the
    // walker it found.
    if (crosshair && isBeam(w.weaponId))
        interceptMissile(*this, s, e, target);

    if (target.projectile) {
        e.targetKind = kTargetProjectile;
        e.targetId = 0;
        e.targetProjectileId = projectiles[*target.projectile].id;
        e.distance = target.projectileDistance;
    } else if (target.combatant != nullptr) {
        e.targetKind = kTargetCombatant;
        e.targetId = static_cast<std::uint32_t>(target.combatant->id);
        // Uses the record's own distance, so that the range test below agrees with the limits
        // stored beside it.
        e.distance = stationary ? record.targetDistance
                                : horizontalDistance(s.position.x, s.position.z, target.combatant->position.x,
                                                     target.combatant->position.z);
    } else if (target.objective) {
        e.targetKind = kTargetObjective;
        e.distance =
            horizontalDistance(s.position.x, s.position.z, objective.position.x, objective.position.z);
    } else {
        e.targetKind = kTargetNone;
    }

    // The walker's decision count, not the battle's random generator, seeds both the roll and the
    // spread of a miss.
    const std::uint64_t seed = ai.aiDecisionCount;
    std::optional<GunneryRoll> gunnery;
    // An unresolved shot has no target kind and so gets no roll. For the objective the combatant
    // passed on is null.
    if (replacement && config.auxSwitch3 == 0 &&
        (e.targetKind == kTargetCombatant || e.targetKind == kTargetObjective)) {
        gunnery = gunneryRoll(s, target.combatant, w, e.distance, seed);
        e.toHitNumber = gunnery->toHitNumber;
        e.roll = gunnery->roll;
    }

    // Tested first, because an unresolved shot also has no target kind and would otherwise read as
    // a plain no-target or a missed ray.
    if (target.unresolved) {
        e.outcome = kOutcomeUnresolved;
    } else if (crosshair && !target.any()) {
        e.outcome = kOutcomeRayMissed;
        e.provenance += kRayMissedTag;
    } else if (e.targetKind == kTargetNone) {
        e.outcome = kOutcomeNoTarget;
    } else if (stationary) {
        // Both limits are exclusive here: with 100 and 300, a distance of 300 is out of range. The
        // general test below still accepts a distance equal to the weapon's range.
        e.inRange = record.rangeFlag && record.minRange < e.distance && e.distance < record.maxRange;
        e.hit = e.inRange && record.hit;
        e.outcome = !e.inRange ? kOutcomeOutOfRange : (e.hit ? kOutcomeHit : kOutcomeMiss);
    } else {
        e.inRange = e.distance <= w.maxRange;
        if (!e.inRange) {
            e.outcome = kOutcomeOutOfRange;
        } else if (crosshair) {
            if (target.objective || target.projectile || target.rayHit) {
                e.hit = true;
                e.outcome = kOutcomeHit;
            } else {
                e.outcome = kOutcomeRayMissed;
                e.provenance += kRayMissedTag;
            }
        } else if (gunnery) {
            e.hit = gunnery->hit;
            e.outcome = e.hit ? kOutcomeHit : kOutcomeMiss;
            if (!e.hit) {
                // The objective has no combatant id, so a fixed key takes its place in the spread.
                const std::uint32_t key = target.combatant != nullptr
                                              ? static_cast<std::uint32_t>(target.combatant->id)
                                              : kNoTargetKey;
                e.rayDirection =
                    shotDispersion(target.solution.direction, s, key, seed, gunnery->toHitNumber);
                // The point stored earlier lay on the target, which this shot misses.
                e.impactPoint = Point3{};
            }
            e.provenance += ":replacement_gunnery_range_motion_2d6";
        } else if (config.auxSwitch3 != 0) {
            e.hit = true;
            e.outcome = kOutcomeHit;
        } else {
            // Without a ray, a roll or auxSwitch3, a shot in range is a miss; the scanner and
            // nearest policies end here when that switch is off.
            e.outcome = kOutcomeMiss;
        }
    }

    if (e.hit && e.targetKind == kTargetCombatant) {
        // A crosshair hit already has its section from the ray and is left as it is. Recorded and
        // rolled hits bring their own, and the remaining policies use the centre torso.
        if (stationary || gunnery) {
            e.locationMethod = 4;
            e.locationResolved = true;
            e.hitSection = stationary ? record.section : gunnery->location;
            e.hitRegion = sectionStatusGroup(e.hitSection);
        } else if (!crosshair) {
            e.locationMethod = 1;
            e.hitSection = kSectionCentreTorso;
            e.hitRegion = 1;
        }
    }

    if (firesProjectiles(config, w)) {
        // A miss also launches, so the projectile is seen to fly; unresolved shots and those
        // without a target do not. No damage is applied in this branch.
        if (e.hit || e.outcome == kOutcomeMiss || e.outcome == kOutcomeOutOfRange ||
            e.outcome == kOutcomeRayMissed) {
            // Kept on purpose: a full pool refuses the shot after its heat and ammunition are spent,
            // and gives neither back.
            if (projectiles.size() < kProjectilePoolSize) {
                projectiles.push_back(launchProjectile(*this, s, w, e));
                nextProjectileId += 1;
            } else {
                e.hit = false;
                e.outcome = kOutcomePoolFull;
                e.delivery = 0;
                e.provenance += ":DROSK_5654_32_record_pool_full_fail_closed";
            }
        }
    } else if (e.hit) {
        if (target.projectile) {
            Projectile& p = projectiles[*target.projectile];
            e.outcome = kOutcomeProjectileDestroyed;
            e.delivery = 5;
            e.deliveryTick = tick;
            e.projectileId = 0;
            e.damage = 0;
            e.damageResult = 7;
            e.damageBefore = 0;
            e.damageAfter = 0;
            // Switched off but not erased here, so the other indices into the pool stay as they
            // are.
            p.active = false;
            p.bound = false;
            e.provenance += ":missile_airburst_removed_without_damage";
        } else if (target.combatant != nullptr) {
            e.delivery = 1;
            e.deliveryTick = tick;
            e.damage = w.damage;
            // The location must be settled by now, since the event goes along with the damage.
            applySectionDamage(rng, s, *target.combatant, w.damage, e);
        } else if (target.objective) {
            e.delivery = 1;
            e.deliveryTick = tick;
            e.damage = w.damage;
            e.damageResult = 8;
            // Read on both sides of the call, so the applied damage is the real change: from 40 to
            // 52 it is 12, whatever the weapon's own damage.
            e.damageBefore = objective.damage;
            s.applyObjectiveDamage(objective, w.damage);
            e.damageAfter = objective.damage;
            e.damageApplied = e.damageAfter - e.damageBefore;
        }
    }

    // Stored as copies once everything is filled in; later changes to e would not reach them.
    fireEvents.push_back(e);
    lastFireEvent = e;
    // Cooldown, heat and ammunition have changed since the first refresh, so the status would be
    // out of date without this one.
    refreshWeaponStatus(s);
}

}  // namespace qz::battle
