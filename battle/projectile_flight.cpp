/*
 * Turns a weapon's discharge into a projectile and answers geometric questions about it while it
 * flies. launchProjectile fixes the flight line and stores the aim point in the target's own
 * frame; boundAimPoint turns that offset back into the world later, so the aim follows a target
 * that moves or turns. projectilePose shifts the simulated position onto a line from the weapon
 * mount, and ProjectileModelFrame sets model vertices at that pose. The runtime is only read here,
 * while the launch also rewrites the event it is given. The damage lookup needs nothing but its
 * arguments.
 */
#include "battle/projectile_flight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "battle/battle_runtime.h"
#include "battle/ray_tests.h"
#include "battle/status_utilities.h"
#include "battle/weapon_mounts.h"
#include "gamedata/battle_math.h"

namespace qz::battle {

namespace {

// Aim height as a share of the target's cockpit height when the event has no impact point: a
// cockpit at 400 is aimed at 220 above the walker's position.
constexpr double kTargetHeightShare = 0.55;
// How far ahead of the weapon a projectile of each model appears: the rear extent of the shell and
// of the missile model.
constexpr double kShellLaunchOffset = 45.0;
constexpr double kMissileLaunchOffset = 405.0;
constexpr std::uint16_t kShellRecord = 0;
constexpr std::uint16_t kMissileRecord = 1;
// Sixteen ticks make one full turn; the sign sets the direction of the roll.
constexpr double kSpinPerTick = -22.5 * std::numbers::pi / 180.0;

constexpr const char* kLaunchClippedTag = ":launch_offset_clipped_to_terrain_contact";

// Hits per roll 0..10 of the cluster codes 6..9, and the points of each hit.
constexpr std::array<std::array<std::uint8_t, 11>, 4> kClusterHits = {{
    {1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5},
    {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2},
    {1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4},
    {2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6},
}};
// Indexed by the same row as kClusterHits, so both tables must keep the same code order.
constexpr std::array<std::uint8_t, 4> kClusterPoints = {1, 2, 2, 2};
constexpr std::uint16_t kShellDamageCode = 5;
constexpr std::uint16_t kShellDamage = 5;
constexpr std::uint16_t kFirstClusterCode = 6;

Point3 minus(const Point3& a, const Point3& b) {
    return Point3{a.x - b.x, a.y - b.y, a.z - b.z};
}

double length(const Point3& v) {
    return qz::battlemath::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// An exact test, because the launch takes an all-zero point or direction to mean that none was
// given.
bool isZero(const Point3& p) {
    return p.x == 0.0 && p.y == 0.0 && p.z == 0.0;
}

// A world point into the frame of a pose: x across, z ahead of its heading.
Point3 intoFrame(const Point3& point, const Pose4& pose) {
    // Heading 0 looks along +z and grows towards +x. At a quarter turn (c = 0, s = 1) a point 10
    // along world x gives (0, y, 10), straight ahead.
    const double c = qz::battlemath::cos(pose.w);
    const double s = qz::battlemath::sin(pose.w);
    const double dx = point.x - pose.x;
    const double dz = point.z - pose.z;
    return Point3{c * dx - s * dz, point.y - pose.y, c * dz + s * dx};
}

// The inverse of intoFrame for the same pose; a sign changed in one must be changed in the other,
// or bound projectiles aim beside their target. Height is only shifted, as a pose has no tilt.
Point3 outOfFrame(const Point3& offset, const Pose4& pose) {
    const double c = qz::battlemath::cos(pose.w);
    const double s = qz::battlemath::sin(pose.w);
    return Point3{pose.x + offset.x * c + offset.z * s, pose.y + offset.y,
                  pose.z - offset.x * s + offset.z * c};
}

Pose4 poseOf(const Combatant& c) {
    return Pose4{c.position.x, c.position.y, c.position.z, c.heading};
}

}  // namespace

// The pointer refers into the config's own list, so it must not be kept beyond a change to that
// list.
const ProjectileCollisionProfile* projectileCollisionProfile(const BattleLaunchConfig& config,
                                                             std::uint16_t recordId) {
    for (const ProjectileCollisionProfile& profile : config.projectileProfiles)
        if (profile.valid && profile.recordId == recordId)
            return &profile;
    return nullptr;
}

// The runtime is const, so nextProjectileId is read but not advanced: two launches with no change
// to the counter between them would share an id.
Projectile launchProjectile(const BattleRuntime& runtime, const Combatant& s, const CombatantWeapon& w,
                            FireEvent& e) {
    Projectile p;
    p.active = true;
    p.id = static_cast<std::uint32_t>(runtime.nextProjectileId);
    p.launchTick = runtime.tick;
    p.shooterId = static_cast<std::uint32_t>(s.id);
    p.weaponId = static_cast<std::uint32_t>(w.id);
    p.weaponName = w.weaponId;
    p.shooterPose = poseOf(s);
    p.torsoYaw = torsoYawAngle(runtime, s);
    p.targetKind = e.targetKind;
    p.targetId = e.targetId;
    // Only a shot already decided as a hit on a walker or an objective homes. A miss keeps its
    // target kind and id but flies straight.
    p.bound = e.hit && (e.targetKind == kTargetCombatant || e.targetKind == kTargetObjective);
    p.projectileKind = static_cast<std::uint8_t>(w.projectileKind);
    p.speed = w.projectileValues[0];
    p.lifetime = w.projectileValues[1];
    p.lifeLeft = p.lifetime;
    p.damageCode = w.projectileValues[2];
    p.profileRecord = w.projectileValues[3];
    // Without a valid profile the digest stays 0 and the projectile cannot be intercepted.
    if (const ProjectileCollisionProfile* collision =
            projectileCollisionProfile(runtime.config, p.profileRecord)) {
        p.profileDigest = collision->digest;
        p.profileFlag = collision->flagA;
        p.interceptable = p.profileRecord == kMissileRecord && !collision->triangles.empty();
    }

    const VorraskHitProfile* profile = runtime.findChassis(s.presetId);
    // If no chassis or mount is found, mountValid stays false and projectilePose leaves the
    // projectile on its plain flight line.
    if (profile != nullptr) {
        const Transform pose{s.position.x, s.position.y, s.position.z, s.heading};
        if (const std::optional<BattleHitPoint> mount =
                battleModelWeaponMount(*profile, w.location, pose, p.torsoYaw)) {
            p.mountPoint = Point3{mount->x, mount->y, mount->z};
            p.mountValid = true;
        }
    }

    // The torso's twist adds to the heading; this yaw serves the fallback origin and the
    // last-resort direction below.
    const double yaw = s.heading + p.torsoYaw;
    const double sinYaw = qz::battlemath::sin(yaw);
    const double cosYaw = qz::battlemath::cos(yaw);
    Point3 origin = e.rayOrigin;
    // With no ray origin in the event, the shot starts at the eye: eyeForward ahead of the walker
    // along the yaw, at cockpit height, or at the walker's own height without a chassis profile.
    if (isZero(origin)) {
        const double forward = runtime.config.eyeForward;
        const double height = profile != nullptr ? profile->cockpitHeight : 0.0;
        origin =
            Point3{s.position.x + sinYaw * forward, s.position.y + height, s.position.z + cosYaw * forward};
    }

    Point3 aim = e.impactPoint;
    if (p.targetKind == kTargetCombatant) {
        if (const Combatant* target = runtime.findCombatant(e.targetId)) {
            if (isZero(aim)) {
                const VorraskHitProfile* targetProfile = runtime.findChassis(target->presetId);
                const double height =
                    targetProfile != nullptr ? kTargetHeightShare * targetProfile->cockpitHeight : 0.0;
                aim = Point3{target->position.x, target->position.y + height, target->position.z};
            }
            // Kept in the target's frame as it stands at launch, so boundAimPoint can find the
            // same spot after the target has moved.
            p.boundOffset = intoFrame(aim, poseOf(*target));
        }
    } else if (p.targetKind == kTargetObjective) {
        const Pose4& o = runtime.objective.position;
        if (isZero(aim))
            aim = Point3{o.x, o.y, o.z};
        p.boundOffset = intoFrame(aim, o);
    }

    // The direction is chosen in steps: a bound shot goes from origin to aim, an unbound one or
    // one with no distance to cover takes the event's ray, and if that is zero too it flies level
    // along the yaw.
    p.direction = normalize3(minus(aim, origin));
    if (!p.bound || isZero(p.direction))
        p.direction = normalize3(e.rayDirection);
    if (isZero(p.direction))
        p.direction = Point3{sinYaw, 0.0, cosYaw};

    double offset = p.profileRecord == kShellRecord     ? kShellLaunchOffset
                    : p.profileRecord == kMissileRecord ? kMissileLaunchOffset
                                                        : 0.0;
    // Keeps a bound projectile from appearing past its target by leaving at least one sub-step to
    // fly where there is room. A missile with speed 100 and its aim 300 away starts at min(405,
    // 200) = 200; with the aim 80 away it starts at the origin.
    if (p.bound)
        offset = std::min(offset, std::max(length(minus(aim, origin)) - static_cast<double>(p.speed), 0.0));
    Point3 start{origin.x + p.direction.x * offset, origin.y + p.direction.y * offset,
                 origin.z + p.direction.z * offset};
    p.provenance = kProjectileProvenance;
    // A weapon pressed against a wall or a slope fires from where the line meets it.
    const TerrainContact contact = segmentVsTerrain(runtime, origin, start);
    if (contact.hit) {
        // The offset shrinks with the line: 405 with contact at fraction 0.4 becomes 162.
        offset *= contact.fraction;
        start = contact.point;
        p.provenance += kLaunchClippedTag;
    }
    p.launchOffset = offset;
    p.segmentStart = start;
    p.position = start;
    // Keeps the binding as it was at launch, since bound is cleared when the target is lost in
    // flight.
    p.boundCopy = p.bound;

    // Damage is settled on arrival, so the launch event carries zeros in its damage results;
    // weaponDamage is left alone because the impact may need it.
    e.delivery = 2;
    e.projectileId = p.id;
    e.deliveryTick = 0;
    e.damage = 0;
    e.damageResult = 0;
    e.damageBefore = 0;
    e.damageApplied = 0;
    e.damageAfter = 0;
    e.provenance += ":DROSK_original_projectile_pool_launch_compatibility_tick_scale";
    // Copied after all the changes above, because each ending event starts as a copy of this one.
    p.launchEvent = e;
    return p;
}

// Goes by the target kind and id and does not look at the bound flag, so a caller that cares must
// test it first.
std::optional<Point3> boundAimPoint(const BattleRuntime& runtime, const Projectile& p, bool liveOnly) {
    if (p.targetKind == kTargetCombatant) {
        const Combatant* target = runtime.findCombatant(static_cast<std::int32_t>(p.targetId));
        if (target == nullptr ||
            (liveOnly && (target->status != kStatusActive || isDestroyedOrDying(*target))))
            return std::nullopt;
        return outOfFrame(p.boundOffset, poseOf(*target));
    }
    if (p.targetKind == kTargetObjective) {
        const MissionObjective& o = runtime.objective;
        if (!o.active || (liveOnly && (o.maxDamage <= 0 || o.depleted)))
            return std::nullopt;
        return outOfFrame(p.boundOffset, o.position);
    }
    return std::nullopt;
}

ProjectilePose projectilePose(const Projectile& p, bool followTarget, const Point3& aim) {
    return projectilePose(p, p.position, followTarget, aim);
}

ProjectilePose projectilePose(const Projectile& p, const Point3& position, bool followTarget,
                              const Point3& aim) {
    ProjectilePose pose{position, normalize3(p.direction)};
    if (!p.mountValid || !p.launchEvent.valid)
        return pose;
    const Point3& rayOrigin = p.launchEvent.rayOrigin;
    // An unbound projectile keeps its direction, and its whole line is moved by the gap between
    // ray origin and mount.
    if (!p.bound || !followTarget) {
        // The flight line, shifted to start at the weapon mount.
        pose.position = Point3{pose.position.x + p.mountPoint.x - rayOrigin.x,
                               pose.position.y + p.mountPoint.y - rayOrigin.y,
                               pose.position.z + p.mountPoint.z - rayOrigin.z};
        return pose;
    }
    const double v = length(minus(aim, rayOrigin));
    // Ray origin and aim nearly coincide, so the share of the way flown cannot be worked out by
    // division.
    if (v <= 1e-9)
        return pose;
    // The share of the way flown, carried over to the line from mount to aim. With 1000 between
    // ray origin and aim and 250 left, f is 0.75, so both lines meet at the aim. The clamp holds
    // the pose between mount and aim.
    const double f = std::clamp(1.0 - length(minus(aim, position)) / v, 0.0, 1.0);
    const Point3 toAim = minus(aim, p.mountPoint);
    pose.position =
        Point3{p.mountPoint.x + f * toAim.x, p.mountPoint.y + f * toAim.y, p.mountPoint.z + f * toAim.z};
    pose.direction = normalize3(toAim);
    return pose;
}

ProjectileModelFrame::ProjectileModelFrame(const Projectile& p, const ProjectilePose& pose,
                                           std::uint64_t tick)
    : origin(pose.position) {
    // A tick before the launch counts as age 0; the unsigned subtraction would wrap otherwise.
    const std::uint64_t age = tick > p.launchTick ? tick - p.launchTick : 0;
    const double spin = static_cast<double>(age) * kSpinPerTick;
    cosSpin = qz::battlemath::cos(spin);
    sinSpin = qz::battlemath::sin(spin);
    const Point3& d = pose.direction;
    // Rounding can push a unit vector's y just past 1, where asin has no result.
    const double q = qz::battlemath::asin(std::clamp(d.y, -1.0, 1.0));
    cosPitch = qz::battlemath::cos(q);
    sinPitch = qz::battlemath::sin(q);
    const double r = qz::battlemath::atan2(d.x, d.z);
    cosYaw = qz::battlemath::cos(r);
    sinYaw = qz::battlemath::sin(r);
}

// The order matters: roll about the model's own z axis, then pitch, then yaw. A vertex at (0, 0,
// 1) ends up one unit along the pose's direction.
Point3 ProjectileModelFrame::place(const mech3d::Vec3d& v) const {
    const double x1 = v.x * cosSpin - v.y * sinSpin;
    const double y1 = v.x * sinSpin + v.y * cosSpin;
    const double y2 = y1 * cosPitch + v.z * sinPitch;
    const double z2 = v.z * cosPitch - y1 * sinPitch;
    const double x3 = x1 * cosYaw + z2 * sinYaw;
    const double z3 = z2 * cosYaw - x1 * sinYaw;
    return Point3{origin.x + x3, origin.y + y2, origin.z + z3};
}

Point3 projectileModelPoint(const mech3d::Vec3d& v, const Projectile& p, const ProjectilePose& pose,
                            std::uint64_t tick) {
    return ProjectileModelFrame(p, pose, tick).place(v);
}

// Code 5 deals a fixed 5 points, whatever the roll or weapon. Codes 6 to 9 multiply hits by
// points: code 8 with roll 5 gives 3 hits of 2, so 6.
std::uint16_t projectileImpactDamage(std::uint16_t damageCode, std::uint8_t clusterRoll,
                                     std::uint16_t weaponDamage) {
    if (damageCode == kShellDamageCode)
        return kShellDamage;
    if (damageCode >= kFirstClusterCode && damageCode < kFirstClusterCode + kClusterHits.size()) {
        const std::size_t row = damageCode - kFirstClusterCode;
        // A roll above 10 reads the last column rather than past the table.
        const std::size_t roll = std::min<std::size_t>(clusterRoll, 10);
        return static_cast<std::uint16_t>(kClusterHits[row][roll] * kClusterPoints[row]);
    }
    return weaponDamage;
}

}  // namespace qz::battle
