#pragma once
// Small geometry of the render scene shared by the plain and the interpolated build: degenerate
// vectors, points carried in a walker's or the objective's frame, projectile spin, the walk bob.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "battle/battle_geometry.h"

// 2^-52: a vector whose length (or squared length, where a rule says so) is at most this has no
// direction.
inline constexpr double kDegenerateLength = 2.220446049250313e-16;

// The head bob of the cockpit view: one swing per 720 ms of walk animation, 45 units high.
inline constexpr double kHeadBobPeriodMs = 720.0;
inline constexpr double kHeadBobAmplitude = 45.0;

inline double squaredLength(const qz::battle::Point3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

// A point given in the frame of something at `origin` turned by `heading`.
inline qz::battle::Point3 anchoredPoint(const qz::battle::Point3& origin, double heading,
                                        const qz::battle::Point3& offset) {
    const double c = std::cos(heading);
    const double s = std::sin(heading);
    return {origin.x + offset.x * c + offset.z * s, origin.y + offset.y,
            origin.z - offset.x * s + offset.z * c};
}

// A projectile's roll about its flight line: 22.5 degrees backwards per tick since its launch.
inline double projectileSpinDegrees(std::uint64_t tick, std::uint64_t launchTick) {
    return tick > launchTick ? static_cast<double>(tick - launchTick) * -22.5 : 0.0;
}

// The cockpit's walk bob: a sine of the walk animation's clock, scaled by the share of the top
// speed in the direction of travel. A ratio that is not finite gives no bob.
inline double cockpitWalkBob(double speed, double maxForwardSpeed, double maxReverseSpeed,
                             std::uint64_t animationClock, bool killed) {
    if (killed)
        return 0.0;
    const double maximum = speed < 0.0 ? maxReverseSpeed : maxForwardSpeed;
    if (!(maximum > 0.0))
        return 0.0;
    const double ratio = std::clamp(std::fabs(speed) / maximum, 0.0, 1.0);
    if (!std::isfinite(ratio) || ratio <= 0.001)
        return 0.0;
    return std::sin(static_cast<double>(animationClock) * 2.0 * std::numbers::pi / kHeadBobPeriodMs) *
           kHeadBobAmplitude * ratio;
}
