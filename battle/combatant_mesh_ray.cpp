// A ray against the posed hit model of one walker, in the walker's own frame.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/ray_tests.h"
#include "battle/status_utilities.h"
#include "gamedata/battle_math.h"
#include "mechs/posed_hit_model.h"

namespace qz::battle {

namespace {

bool listed(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

MeshRayHit rayVsCombatantMesh(const Ray& ray, const Combatant& target, const VorraskHitProfile& profile,
                              const BattleRuntime& runtime) {
    // Undoes the walker's heading by rotating x and z about the vertical axis; origin and
    // direction get the same rotation, but only the origin is shifted by the walker's position.
    // With c = 0 and s = 1, an offset of (0, 0, 10) becomes (-10, 0, 0).
    const double c = qz::battlemath::cos(target.heading);
    const double s = qz::battlemath::sin(target.heading);
    const double ox = ray.origin.x - target.position.x;
    const double oz = ray.origin.z - target.position.z;
    const Point3 modelOrigin{c * ox - s * oz, ray.origin.y - target.position.y, c * oz + s * ox};
    Point3 modelDirection{c * ray.direction.x - s * ray.direction.z, ray.direction.y,
                          c * ray.direction.z + s * ray.direction.x};
    const double length =
        qz::battlemath::sqrt(modelDirection.x * modelDirection.x + modelDirection.y * modelDirection.y +
                             modelDirection.z * modelDirection.z);
    // With a unit direction, the t of a hit is a plain distance along the ray. The test keeps a
    // zero or non-finite length out of the division.
    if (std::isfinite(length) && length > 0.0)
        modelDirection =
            Point3{modelDirection.x / length, modelDirection.y / length, modelDirection.z / length};
    else
        modelDirection = Point3{};

    // The same pose serves the triangle test and the torso transforms below, so both agree on
    // clock, speed and twist.
    const mech3d::MechHitPose pose = mech3d::posedHitModel(
        profile, target.isMoving(), target.animationClockMs, target.speed, torsoYawAngle(runtime, target));
    const mech3d::MechVisualDamageState visual = projectedVisualState(target);

    MeshRayHit result;
    for (const VorraskHitTriangle& triangle : pose.triangles) {
        // A hidden or removed component can't stop the ray, which goes on to whatever lies behind
        // it.
        if (listed(visual.hiddenComponentIds, triangle.componentId) ||
            listed(visual.removedComponentIds, triangle.componentId))
            continue;
        const std::optional<double> t = rayTriangle(modelOrigin, modelDirection, triangle);
        // Keeps the nearest hit; on equal distances the earlier triangle in the pose stays.
        if (!t || (result.hit && !(*t < result.distance)))
            continue;
        result.hit = true;
        result.distance = *t;
        result.triangle = triangle;
    }
    if (!result.hit)
        return result;
    const double t = result.distance;
    // Here t is applied to the caller's direction as given, so this point matches the model point
    // when ray.direction has unit length.
    result.point = Point3{ray.origin.x + t * ray.direction.x, ray.origin.y + t * ray.direction.y,
                          ray.origin.z + t * ray.direction.z};
    result.modelPoint = Point3{modelOrigin.x + t * modelDirection.x, modelOrigin.y + t * modelDirection.y,
                               modelOrigin.z + t * modelDirection.z};
    result.modelDirection = modelDirection;
    if (result.triangle.excluded != 0) {
        // Torso parts turn with the twist; their hit is reported where it lies in the reference pose.
        const mech3d::Vec3d point =
            mech3d::transformPartPoint({result.modelPoint.x, result.modelPoint.y, result.modelPoint.z},
                                       result.triangle.componentId, pose, profile.basePose, false);
        const mech3d::Vec3d direction =
            mech3d::transformPartPoint({modelDirection.x, modelDirection.y, modelDirection.z},
                                       result.triangle.componentId, pose, profile.basePose, true);
        // Only the model-frame values move to the reference pose; result.point stays where the ray
        // met the twisted torso in the world.
        result.modelPoint = Point3{point.x, point.y, point.z};
        result.modelDirection = Point3{direction.x, direction.y, direction.z};
    }
    return result;
}

}  // namespace qz::battle
