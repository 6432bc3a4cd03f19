/*
 * Finds the convex hull of points in the x/z plane. The points are sorted by x, then z, and near
 * duplicates dropped; one pass forwards and one backwards then build the two chains, using the
 * sign of turn to discard points that aren't corners.
 */
#include <algorithm>
#include <cmath>

#include "battle/terrain_collision_data.h"

namespace qz::battle {

namespace {

constexpr double kDuplicateDistance = 0.001;

double turn(const Point2& a, const Point2& b, const Point2& p) {
    return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x);
}

}  // namespace

std::vector<Point2> convexHull2d(std::vector<Point2> points) {
    std::sort(points.begin(), points.end(), [](const Point2& a, const Point2& b) {
        if (a.x != b.x)
            return a.x < b.x;
        return a.z < b.z;
    });
    std::vector<Point2> unique;
    unique.reserve(points.size());
    for (const Point2& p : points) {
        if (!unique.empty() && std::fabs(p.x - unique.back().x) < kDuplicateDistance &&
            std::fabs(p.z - unique.back().z) < kDuplicateDistance)
            continue;
        unique.push_back(p);
    }
    if (unique.size() < 3)
        return unique;

    std::vector<Point2> hull;
    hull.reserve(unique.size() + 1);
    for (const Point2& p : unique) {
        // A turn of zero is popped too, so points along a straight edge are left out.
        while (hull.size() >= 2 && turn(hull[hull.size() - 2], hull.back(), p) <= 0.0)
            hull.pop_back();
        hull.push_back(p);
    }
    const std::size_t lowerSize = hull.size();
    for (std::size_t k = unique.size() - 1; k-- > 0;) {
        const Point2& p = unique[k];
        // The size test protects the finished lower chain, whose last point starts this one.
        while (hull.size() > lowerSize && turn(hull[hull.size() - 2], hull.back(), p) <= 0.0)
            hull.pop_back();
        hull.push_back(p);
    }
    hull.pop_back();  // the chain came back to its first point
    return hull;
}

}  // namespace qz::battle
