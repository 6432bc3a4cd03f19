#pragma once
// The cockpit geometry of a shot: where on a walker's model a weapon sits (the point beams and
// projectiles leave from), and the ray the player's crosshair casts into the world.
#include <functional>
#include <optional>
#include <string>

#include "battle/battle_geometry.h"
#include "mechs/hit_profile_records.h"

namespace qz::battle {

class BattleRuntime;
struct Combatant;

// A pose: position and heading (radians).
struct Transform {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double yaw = 0.0;
};

struct BattleHitPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator==(const BattleHitPoint&) const = default;
};

struct TriangleBounds {
    bool valid = false;
    Point3 min;
    Point3 max;
};

using TriangleFilter = std::function<bool(const VorraskHitTriangle&)>;

TriangleFilter anyTriangle();
TriangleFilter torsoTriangles();
TriangleFilter sectionTriangles(std::uint8_t section);

// The box around the vertices of the profile's reference-pose triangles that pass the filter.
TriangleBounds hitTriangleBounds(const VorraskHitProfile& profile, const TriangleFilter& filter);

// The world point of a weapon mounted at a mount code ("LA", "RA", "HD", "LL", "RL", "LT", "CT",
// "RT", anything else the torso) of a walker in the pose, with its torso turned by the yaw; none for
// a profile that is not valid, has no triangles, or lacks the part the code names.
std::optional<BattleHitPoint> battleModelWeaponMount(const VorraskHitProfile& profile,
                                                     const std::string& mountCode, const Transform& pose,
                                                     double torsoYaw);

struct CrosshairRay {
    Point3 origin;
    Point3 direction;  // unit
};

// The ray through the crosshair of the walker's cockpit view, from its eye. Throws what the torso
// twist throws.
CrosshairRay crosshairRay(const BattleRuntime& runtime, const Combatant& walker,
                          const VorraskHitProfile& profile);

}  // namespace qz::battle
