#pragma once
// Points and poses of the battlefield: doubles on the ground plane x and z, y up.
#include <cmath>

#include "gamedata/battle_math.h"

namespace qz::battle {

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator==(const Point3&) const = default;
};

// A position with a fourth value: a heading or yaw in radians for walkers and structures, 0 for
// points on the map.
struct Pose4 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;
    bool operator==(const Pose4&) const = default;
};

struct Point2 {
    double x = 0.0;
    double z = 0.0;
    bool operator==(const Point2&) const = default;
};

// Through the battle's own square root: the library's hypot differs between the builds.
inline double horizontalDistance(double ax, double az, double bx, double bz) {
    const double dx = ax - bx;
    const double dz = az - bz;
    return qz::battlemath::sqrt(dx * dx + dz * dz);
}

}  // namespace qz::battle
