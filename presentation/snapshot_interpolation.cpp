/*
 * Blends two battle snapshots into one picture at a fraction t between them. The scene or
 * readiness summary is first built whole from the current snapshot, and then only values with a
 * counterpart in the previous snapshot are overwritten, so whatever exists in just one of them
 * stays at its current value. Both public builders return that plain result when the two ticks are
 * equal, and both clamp the factor once, so the helpers rely on t lying in 0..1.
 */
#include "presentation/snapshot_interpolation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "presentation/scene_geometry.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;
using qz::battle::Point3;
using qz::battle::Projectile;

// Headings and torso angles are in radians, so this is the period at which they wrap.
constexpr double kFullTurn = 2.0 * std::numbers::pi;

double lerp(double from, double to, double t) {
    return from + (to - from) * t;
}

// Inactive entries are passed over even when the id matches, so a spent projectile never becomes
// an end of a blend. The pointer refers into the snapshot's own list and must not outlive it.
const Projectile* findLiveProjectile(const BattleSnapshot& snapshot, std::int32_t id) {
    for (const Projectile& p : snapshot.projectiles)
        if (p.active && static_cast<std::int32_t>(p.id) == id)
            return &p;
    return nullptr;
}

// Requires the same entity on both sides. Otherwise a change of viewpoint would sweep the camera
// across the field from one walker to another.
bool sameEye(const BattleSnapshot& previous, const BattleSnapshot& current) {
    return previous.eye.valid && current.eye.valid && previous.eye.entityId == current.eye.entityId;
}

SceneTransform eyeTransform(const qz::battle::EyePose& eye) {
    return {eye.x, eye.y, eye.z, eye.heading};
}

SceneTransform combatantTransform(const CombatantSnapshot& c) {
    return {c.position.x, c.position.y, c.position.z, c.heading};
}

void interpolateEye(BattleRenderScene& scene, const BattleSnapshot& previous, const BattleSnapshot& current,
                    double t) {
    if (!sameEye(previous, current))
        return;
    const SceneTransform eye = interpolateTransform(eyeTransform(previous.eye), eyeTransform(current.eye), t);
    scene.eyePose.x = eye.x;
    scene.eyePose.y = eye.y;
    scene.eyePose.z = eye.z;
    scene.eyePose.heading = eye.heading;
    // The pitches are blended as plain numbers, without the wrap that the heading gets.
    scene.eyePose.mouseLookPitch = lerp(previous.eye.mouseLookPitch, current.eye.mouseLookPitch, t);
    scene.eyePose.ridgePitch = lerp(previous.eye.ridgePitch, current.eye.ridgePitch, t);
}

void interpolateCombatants(BattleRenderScene& scene, const BattleSnapshot& previous,
                           const BattleSnapshot& current, double t) {
    for (CombatantVisual& v : scene.combatants) {
        const CombatantSnapshot* from = findCombatantSnapshot(previous, v.id);
        const CombatantSnapshot* to = findCombatantSnapshot(current, v.id);
        // A combatant that has just appeared or vanished has no second pose to blend with and
        // keeps the one from buildRenderScene.
        if (from == nullptr || to == nullptr)
            continue;
        const SceneTransform pose =
            interpolateTransform(combatantTransform(*from), combatantTransform(*to), t);
        v.x = pose.x;
        v.y = pose.y;
        v.z = pose.z;
        v.heading = pose.heading;
        v.speed = lerp(from->speed, to->speed, t);
        v.torsoYaw = interpolateAngle(from->torsoYaw, to->torsoYaw, t);
        // A restarted or changed animation keeps the current clock.
        if (from->animationName == to->animationName && to->animationClockMs >= from->animationClockMs) {
            // Clocks of 100 and 200 ms at t = 0.25 give 125 ms. The blend runs in double and is
            // rounded to the nearest millisecond, held at 0 or above because the result is
            // unsigned.
            const double clock = lerp(static_cast<double>(from->animationClockMs),
                                      static_cast<double>(to->animationClockMs), t);
            v.animationClock = static_cast<std::uint64_t>(std::llround(std::max(0.0, clock)));
        }
        // Counted only after a real blend; buildInterpolatedRenderScene reads the counter to
        // decide whether the scene is interpolated.
        ++scene.interpolatedCombatants;
    }
}

void interpolateProjectiles(BattleRenderScene& scene, const BattleSnapshot& previous,
                            const BattleSnapshot& current, double t) {
    for (ProjectileVisual& v : scene.projectiles) {
        const Projectile* from = findLiveProjectile(previous, v.id);
        const Projectile* to = findLiveProjectile(current, v.id);
        if (from == nullptr || to == nullptr)
            continue;
        v.x = lerp(from->position.x, to->position.x, t);
        v.y = lerp(from->position.y, to->position.y, t);
        v.z = lerp(from->position.z, to->position.z, t);
        // A blend of two unit vectors is shorter than a unit vector: halfway between (1,0,0) and
        // (0,0,1) lies (0.5,0,0.5), with a length of about 0.71. It is therefore normalised again
        // before it is used as a direction.
        const Point3 direction = normalisedDirection({lerp(from->direction.x, to->direction.x, t),
                                                      lerp(from->direction.y, to->direction.y, t),
                                                      lerp(from->direction.z, to->direction.z, t)});
        v.dirX = direction.x;
        v.dirY = direction.y;
        v.dirZ = direction.z;
        // Each end takes its spin from its own snapshot's tick and launch tick, so the angle moves
        // on smoothly between ticks as the position does.
        v.spinDegrees = lerp(projectileSpinDegrees(previous.tick, from->launchTick),
                             projectileSpinDegrees(current.tick, to->launchTick), t);
        ++scene.interpolatedProjectiles;
    }
}

// The beams of the previous tick stay drawn while they are young enough in the current one.
void keepPreviousBeams(BattleRenderScene& scene, const BattleSnapshot& previous,
                       const BattleSnapshot& current) {
    // With no list of events, the single last event stands in for it. Both branches hand over the
    // current snapshot, so a beam's age is judged at the current tick and not at the one that
    // fired it.
    if (previous.fireEvents.empty()) {
        scene.addFireEventVisual(current, previous.lastFireEvent);
        return;
    }
    for (const qz::battle::FireEvent& event : previous.fireEvents)
        scene.addFireEventVisual(current, event);
}

}  // namespace

double clampInterpolationFactor(double alpha) {
    // This test has to come first: comparisons with NaN are false, so std::clamp would hand NaN
    // back and it would spread into every blended value. Infinities need no special case, as they
    // clamp to 0 or 1.
    if (std::isnan(alpha))
        return 1.0;
    return std::clamp(alpha, 0.0, 1.0);
}

double interpolateAngle(double a, double b, double t) {
    // The inner remainder reduces the difference to at most half a turn either way, and the outer
    // one wraps the result. From 3.0 to -3.0 the raw difference of -6.0 becomes about +0.283, so t
    // = 0.75 gives 3.212, which wraps to about -3.071 instead of passing through 0.
    return std::remainder(a + std::remainder(b - a, kFullTurn) * t, kFullTurn);
}

SceneTransform interpolateTransform(const SceneTransform& from, const SceneTransform& to, double t) {
    return {lerp(from.x, to.x, t), lerp(from.y, to.y, t), lerp(from.z, to.z, t),
            interpolateAngle(from.heading, to.heading, t)};
}

BattleRenderScene buildInterpolatedRenderScene(const BattleSnapshot& previous, const BattleSnapshot& current,
                                               double alpha, BattlePresentationMode mode,
                                               const std::filesystem::path& root) {
    BattleRenderScene scene = buildRenderScene(current, mode, root);
    const double t = clampInterpolationFactor(alpha);
    scene.previousTick = previous.tick;
    scene.currentTick = current.tick;
    scene.alpha = t;
    // The ticks and the factor are already recorded here, so a scene returned early still tells
    // which snapshots it stands for.
    if (!scene.ready || previous.tick == current.tick)
        return scene;
    try {
        interpolateEye(scene, previous, current, t);
        interpolateCombatants(scene, previous, current, t);
        interpolateProjectiles(scene, previous, current, t);
        keepPreviousBeams(scene, previous, current);
        scene.interpolated = scene.interpolatedCombatants > 0 || scene.interpolatedProjectiles > 0 ||
                             (previous.eye.valid && current.eye.valid);
        // Recomputed after the blend, so that it replaces the plain scene's value with one taken
        // from the finished scene.
        scene.headBob = scene.cockpitHeadBob();
    } catch (const std::exception& error) {
        // A failure midway leaves some values blended and others not; clearing ready marks the
        // scene as unusable, and the status carries the reason.
        scene.ready = false;
        scene.status = std::string(kRenderSceneFailed) + error.what();
    }
    return scene;
}

PresentationReadiness presentationSummary(const BattleSnapshot& previous, const BattleSnapshot& current,
                                          double alpha, BattlePresentationMode mode) {
    PresentationReadiness r = presentationReadiness(current, mode);
    if (!r.ready || previous.tick == current.tick)
        return r;
    // The player is chosen in the current snapshot and then looked up by id in the previous one,
    // so a change of player never blends two different walkers.
    const CombatantSnapshot* to = current.findPlayerCombatant();
    const CombatantSnapshot* from = to != nullptr ? findCombatantSnapshot(previous, to->id) : nullptr;
    if (from == nullptr)
        return r;
    const double t = clampInterpolationFactor(alpha);
    const SceneTransform pose = interpolateTransform(combatantTransform(*from), combatantTransform(*to), t);
    r.playerX = pose.x;
    r.playerZ = pose.z;
    r.bodyHeading = pose.heading;
    r.torsoYaw = interpolateAngle(from->torsoYaw, to->torsoYaw, t);
    // Degrees are derived from the blended radians and not blended themselves, which keeps both
    // forms in agreement and avoids a sweep through 180 between 359 and 1 degrees.
    r.bodyHeadingDegrees = radiansToCompassDegrees(r.bodyHeading);
    r.torsoYawDegrees = radiansToDegrees(r.torsoYaw);
    // After a change of eye the camera heading stays at the current snapshot's value, although the
    // body pose above is blended.
    if (sameEye(previous, current)) {
        r.cameraHeading = interpolateAngle(previous.eye.heading, current.eye.heading, t);
        r.cameraHeadingDegrees = radiansToCompassDegrees(r.cameraHeading);
    }
    return r;
}
