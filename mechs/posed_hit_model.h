#pragma once
// A walker's hit geometry in its pose of the moment: the walk frame its animation clock has
// reached, with the torso turned by the current twist. Triangles come out relative to the pose's
// bottom centre (centre x, minimum y, centre z).
#include <cstdint>

#include "mechs/hit_profile_records.h"

namespace mech3d {

// Throws std::out_of_range "posed hit model walk frame out of range" when the frame has no pose.
MechHitPose posedHitModel(const qz::battle::VorraskHitProfile& profile, bool walking,
                          std::uint64_t animationTimeMs, double speed, double torsoTwist);

// Carries a point attached to a component from one posed copy into another; unchanged when either
// pose lacks the component. A direction ignores translations and bottom centres.
Vec3d transformPartPoint(Vec3d point, std::int32_t componentId, const MechHitPose& source,
                         const MechHitPose& target, bool directionOnly);

}  // namespace mech3d
