// Weapon mount points on a walker's hit model, the crosshair ray of its cockpit, and the lookup of
// a chassis's hit profile.
#include "battle/weapon_mounts.h"

#include <algorithm>
#include <numbers>

#include "battle/battle_runtime.h"
#include "battle/snapshot_export.h"
#include "battle/status_utilities.h"
#include "gamedata/battle_math.h"

namespace qz::battle {

namespace {

// Boxes the hit triangles of a walker's reference pose, places a weapon at the front of the box
// its mount code picks, and turns that point into the world. The crosshair ray is built apart from
// the boxes: view rows and columns become tangents, which are turned by heading plus torso twist
// and, where needed, pitched. At yaw 0 forward is +z and the lateral axis is +x.
constexpr std::uint8_t kRightArm = 0;
constexpr std::uint8_t kLeftArm = 1;
constexpr std::uint8_t kRightLeg = 2;
constexpr std::uint8_t kLeftLeg = 3;
constexpr std::uint8_t kHead = 4;

constexpr double kBobPeriod = 720.0;
constexpr double kBobAmplitude = 45.0;
constexpr std::int32_t kMaxZoom = 3;

// The first vertex becomes both corners, so the box never stretches to a point that is not on the
// model.
void extend(TriangleBounds& b, const mech3d::Vec3d& v) {
    if (!b.valid) {
        b.valid = true;
        b.min = Point3{v.x, v.y, v.z};
        b.max = b.min;
        return;
    }
    b.min = Point3{std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
    b.max = Point3{std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
}

// The offset across the model of a torso mount: the side mounts sit a sixth of the model's width in
// from the side their arm is on.
double torsoLateralOffset(const std::string& code, const TriangleBounds& all, const TriangleBounds& left,
                          const TriangleBounds& right) {
    if (code == "CT")
        return (all.min.x + all.max.x) / 2.0;
    const double w = (all.max.x - all.min.x) / 6.0;
    // Compares the sums of the box edges, twice each arm's centre, to learn which way the model
    // faces across x. With either arm missing, the right side counts as the low x side.
    const bool rightPositive =
        left.valid && right.valid && right.min.x + right.max.x > left.min.x + left.max.x;
    // With x from -60 to 60, w is 20; if the right arm lies at higher x, LT lands at -40 and RT at
    // 40.
    const bool nearMinimum = code == "LT" ? rightPositive : !rightPositive;
    return nearMinimum ? all.min.x + w : all.max.x - w;
}

Point3 unit(double x, double y, double z) {
    return normalize3(Point3{x, y, z});
}

}  // namespace

TriangleFilter anyTriangle() {
    return [](const VorraskHitTriangle&) { return true; };
}

TriangleFilter torsoTriangles() {
    return [](const VorraskHitTriangle& t) { return t.excluded != 0; };
}

// Triangles marked excluded belong to the torso filter alone, so their section number never adds
// them to a limb. The section is captured by value, so the filter may outlive the call.
TriangleFilter sectionTriangles(std::uint8_t section) {
    return [section](const VorraskHitTriangle& t) { return t.excluded == 0 && t.section == section; };
}

// When no triangle passes, the result stays invalid and its corners mean nothing; test valid
// first.
TriangleBounds hitTriangleBounds(const VorraskHitProfile& profile, const TriangleFilter& filter) {
    TriangleBounds bounds;
    for (const VorraskHitTriangle& t : profile.triangles) {
        if (!filter(t))
            continue;
        for (const mech3d::Vec3d& v : t.vertices)
            extend(bounds, v);
    }
    return bounds;
}

std::optional<BattleHitPoint> battleModelWeaponMount(const VorraskHitProfile& profile,
                                                     const std::string& mountCode, const Transform& pose,
                                                     double torsoYaw) {
    if (!profile.valid || profile.triangles.empty() || mountCode.empty())
        return std::nullopt;
    const TriangleBounds all = hitTriangleBounds(profile, anyTriangle());
    const TriangleBounds torso = hitTriangleBounds(profile, torsoTriangles());
    const TriangleBounds left = hitTriangleBounds(profile, sectionTriangles(kLeftArm));
    const TriangleBounds right = hitTriangleBounds(profile, sectionTriangles(kRightArm));
    TriangleBounds part;
    if (mountCode == "LA") {
        part = left;
    } else if (mountCode == "RA") {
        part = right;
    } else if (mountCode == "HD") {
        part = hitTriangleBounds(profile, sectionTriangles(kHead));
    } else if (mountCode == "LL") {
        part = hitTriangleBounds(profile, sectionTriangles(kLeftLeg));
    } else if (mountCode == "RL") {
        part = hitTriangleBounds(profile, sectionTriangles(kRightLeg));
    } else {
        // Torso codes and unknown codes come here; a model without torso triangles uses its whole
        // box.
        part = torso.valid ? torso : all;
    }
    if (!all.valid || !part.valid)
        return std::nullopt;
    const bool torsoMount = mountCode == "LT" || mountCode == "CT" || mountCode == "RT";
    const double o =
        torsoMount ? torsoLateralOffset(mountCode, all, left, right) : (part.min.x + part.max.x) / 2.0;
    const double h = (part.min.y + part.max.y) / 2.0;
    // The weapon sits on the front face of its part, at mid height.
    const double f = part.max.z;
    const double a = pose.yaw + torsoYaw;
    const double c = qz::battlemath::cos(a);
    const double s = qz::battlemath::sin(a);
    return BattleHitPoint{pose.x + o * c + f * s, pose.y + h, pose.z - o * s + f * c};
}

CrosshairRay crosshairRay(const BattleRuntime& runtime, const Combatant& w,
                          const VorraskHitProfile& profile) {
    const double yaw = w.heading + torsoYawAngle(runtime, w);
    const double sinYaw = qz::battlemath::sin(yaw);
    const double cosYaw = qz::battlemath::cos(yaw);

    // The view's halves in whole rows and columns, as the crosshair column itself is placed.
    const double steps = w.mouseAim ? 0.0 : static_cast<double>(w.aimPitchSteps);
    const double hv = static_cast<double>(profile.viewHeight / 2);
    // Height of the aimed row above the middle, in half views. With hv 100, horizon row 80 and 2
    // steps of 5 rows, the row is 70 and d is 0.3.
    const double d = hv > 0.0 ? (hv - (profile.horizonRow - steps * profile.rowsPerPitchStep)) / hv : 0.0;
    // The clamp to 1 through 3 also keeps the divisions by zoom away from zero.
    const double zoom = w.mouseAim ? static_cast<double>(std::clamp(w.zoomFactor, 1, kMaxZoom)) : 1.0;
    // Degrees times pi / 360 is half the field of view in radians.
    const double t = qz::battlemath::tan(profile.verticalFovDegrees * std::numbers::pi / 360.0);
    // Divided by the half height, not the half width, so a column spans the same tangent as a row.
    const double hx =
        hv > 0.0 && profile.viewWidth > 0
            ? (static_cast<double>(profile.viewWidth / 2) - profile.crosshairColumn) / hv * t / zoom
            : 0.0;
    const double v = t * d / zoom;

    CrosshairRay ray;
    ray.direction = unit(cosYaw * hx + sinYaw, v, cosYaw - sinYaw * hx);
    const double bob = profile.bobEnabled ? walkBobOffset(w.speed, w.maxForwardSpeed, w.maxReverseSpeed,
                                                          static_cast<double>(w.animationClockMs), false,
                                                          kBobPeriod, kBobAmplitude)
                                          : 0.0;
    const double forward = runtime.config.eyeForward;
    ray.origin = Point3{w.position.x + sinYaw * forward, w.position.y + profile.cockpitHeight + bob,
                        w.position.z + cosYaw * forward};

    const bool posture = w.posture.animation != kPostureAnimationIdle;
    if (posture || w.mouseAim || w.terrainPitch != 0) {
        const EyePose e = eyePose(runtime, &w);
        // A positive p lowers the ray, so mouse look, being subtracted, raises it.
        const double p = e.posturePitch + e.ridgePitch - e.mouseLookPitch;
        const double sinP = qz::battlemath::sin(p);
        const double cosP = qz::battlemath::cos(p);
        // Pitches the forward length 1 and the height v together; at p = 0 this gives s = 1 and
        // the same direction as before.
        const double s = v * sinP + cosP;
        ray.direction = unit(s * sinYaw + cosYaw * hx, v * cosP - sinP, s * cosYaw - sinYaw * hx);
        // Mouse aim alone changes only the direction and keeps the origin set above.
        if (posture || w.terrainPitch != 0) {
            ray.origin = Point3{e.x, e.y, e.z};
            // Replacing the origin dropped the bob, so it is added again on a slope, but not
            // during a posture.
            if (w.terrainPitch != 0 && !posture && profile.bobEnabled)
                ray.origin.y = e.y + bob;
        }
    }
    return ray;
}

// The first valid match wins. The pointer refers to the entry in config.hitProfiles itself, so it
// must not outlive that list; null means no match.
const VorraskHitProfile* BattleRuntime::findChassis(const std::string& chassisId) const {
    for (const VorraskHitProfile& profile : config.hitProfiles)
        if (profile.valid && profile.chassisId == chassisId)
            return &profile;
    return nullptr;
}

}  // namespace qz::battle
