/*
 * Picks a stored pose from the hit profile, adds the torso twist to a copy and places that copy's
 * triangles relative to its bottom centre. transformPartPoint then works between two such copies,
 * using the world transforms and bounds they carry, so a point follows its component from one pose
 * to the next. The profile itself is never changed.
 */
#include "mechs/posed_hit_model.h"

#include <stdexcept>

namespace mech3d {
namespace {

const PosedComponent* findComponent(const MechHitPose& pose, std::int32_t componentId) {
    for (const PosedComponent& component : pose.components) {
        if (component.componentId == componentId)
            return &component;
    }
    return nullptr;
}

// Both functions below must use the same origin, or carried points would drift from the triangles.
Vec3d bottomCentre(const MechHitPose& pose) {
    return {pose.bounds.centre.x, pose.bounds.min.y, pose.bounds.centre.z};
}

// Elements are stored by column, with the translation in 12 to 14. The sums run in double although
// the matrix holds floats.
Vec3d applyAffine(const Transform& m, Vec3d v) {
    const auto e = [&](int i) { return static_cast<double>(m[static_cast<std::size_t>(i)]); };
    return {e(0) * v.x + e(4) * v.y + e(8) * v.z + e(12), e(1) * v.x + e(5) * v.y + e(9) * v.z + e(13),
            e(2) * v.x + e(6) * v.y + e(10) * v.z + e(14)};
}

}  // namespace

MechHitPose posedHitModel(const qz::battle::VorraskHitProfile& profile, bool walking,
                          std::uint64_t animationTimeMs, double speed, double torsoTwist) {
    // Without base-pose triangles there is nothing to pose, so the profile's own triangles are
    // returned as stored, with no components; transformPartPoint then leaves points unchanged.
    if (profile.basePose.triangles.empty()) {
        MechHitPose empty;
        empty.triangles = profile.triangles;
        return empty;
    }
    const MechHitPose* chosen = &profile.basePose;
    if (walking && !profile.walkPoses.empty()) {
        std::int32_t frame = profile.walkAnimation.frameAt(animationTimeMs);
        // Walking backwards plays the cycle in reverse: with 10 frames, frame 2 becomes 7. Speeds
        // from -0.0001 upwards count as forwards.
        if (speed < -1e-4)
            frame = profile.walkAnimation.frameCount() - 1 - frame;
        // The frame comes from the animation and the poses from a separate list, so the index is
        // checked against the list actually read.
        if (frame < 0 || static_cast<std::size_t>(frame) >= profile.walkPoses.size()) {
            throw std::out_of_range("posed hit model walk frame out of range");
        }
        chosen = &profile.walkPoses[static_cast<std::size_t>(frame)];
    }
    MechHitPose copy = *chosen;
    MechPose twist;
    applyTorsoTwist(twist, copy, torsoTwist);
    // The twist pose holds nothing but torso and leg overrides, so the walk posture has to come
    // from the bind transforms in the chosen pose's definitions. This call also refreshes the
    // bounds, which is why the bottom centre is taken after it.
    copy.applyPose(twist);
    const Vec3d bottom = bottomCentre(copy);
    for (qz::battle::VorraskHitTriangle& triangle : copy.triangles) {
        // A triangle whose component the pose lacks (the builder never makes one) stays in model
        // coordinates and moves with the bottom centre only.
        const PosedComponent* component = findComponent(copy, triangle.componentId);
        for (Vec3d& vertex : triangle.vertices) {
            const Vec3d placed = component ? applyAffine(component->worldTransform, vertex) : vertex;
            vertex = {placed.x - bottom.x, placed.y - bottom.y, placed.z - bottom.z};
        }
    }
    return copy;
}

Vec3d transformPartPoint(Vec3d point, std::int32_t componentId, const MechHitPose& source,
                         const MechHitPose& target, bool directionOnly) {
    const PosedComponent* from = findComponent(source, componentId);
    const PosedComponent* to = findComponent(target, componentId);
    if (!from || !to)
        return point;
    const Transform& s = from->worldTransform;
    const Transform& t = to->worldTransform;
    const auto e = [](const Transform& m, int i) {
        return static_cast<double>(m[static_cast<std::size_t>(i)]);
    };
    Vec3d p = point;
    if (!directionOnly) {
        const Vec3d bottom = bottomCentre(source);
        // Adding the bottom centre restores world coordinates, and subtracting the translation
        // undoes the last step of the placement. With bottom y 2 and translation y 5, a point at y
        // 4 becomes 6 and then 1.
        p = {p.x + bottom.x - e(s, 12), p.y + bottom.y - e(s, 13), p.z + bottom.z - e(s, 14)};
    }
    // R_S transposed: row r of the result is column r of the matrix.
    const Vec3d local = {e(s, 0) * p.x + e(s, 1) * p.y + e(s, 2) * p.z,
                         e(s, 4) * p.x + e(s, 5) * p.y + e(s, 6) * p.z,
                         e(s, 8) * p.x + e(s, 9) * p.y + e(s, 10) * p.z};
    p = {e(t, 0) * local.x + e(t, 4) * local.y + e(t, 8) * local.z,
         e(t, 1) * local.x + e(t, 5) * local.y + e(t, 9) * local.z,
         e(t, 2) * local.x + e(t, 6) * local.y + e(t, 10) * local.z};
    if (!directionOnly) {
        const Vec3d bottom = bottomCentre(target);
        // Mirrors the first step with the target's values. Continuing the example without
        // rotation, local y 1 with translation 7 and bottom 2 ends at 6.
        p = {p.x + e(t, 12) - bottom.x, p.y + e(t, 13) - bottom.y, p.z + e(t, 14) - bottom.z};
    }
    return p;
}

}  // namespace mech3d
