#pragma once
// Points and poses of the battlefield: doubles on the ground plane x and z, y up.
#include <cmath>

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

inline double horizontalDistance(double ax, double az, double bx, double bz) {
    return std::hypot(ax - bx, az - bz);
}

}  // namespace qz::battle
