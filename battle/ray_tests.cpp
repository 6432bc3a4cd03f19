/*
 * Finds where a ray meets a triangle and where a segment first touches the ground plane or an
 * extruded footprint. The terrain query settles the ground at y = 0 first, then runs the prism
 * test on the footprints and keeps the smallest fraction along the segment. The prism test narrows
 * the interval 0..1 one half-space at a time through clipHalfSpace. No state is kept between
 * calls, and a segment with an end that is not finite counts as a miss.
 */
#include "battle/ray_tests.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_runtime.h"

namespace qz::battle {

namespace {

constexpr double kParallel = 1e-9;
constexpr double kBarycentric = 1e-10;
constexpr double kNearest = 1e-9;
constexpr double kClip = 1e-9;
constexpr double kGround = 1e-6;

struct V3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

V3 minus(const mech3d::Vec3d& a, const mech3d::Vec3d& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 minus(const Point3& a, const mech3d::Vec3d& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 cross(const V3& a, const V3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const V3& a, const V3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool isFinitePoint(const Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// One half-space of the clip: the points at f with num + den f >= 0 are inside. False when the
// interval is empty.
bool clipHalfSpace(double num, double den, double& fmin, double& fmax) {
    // Nearly parallel to the plane, the segment never crosses it in a usable way and dividing by
    // den would blow up, so the start alone decides and the interval stays as it was.
    if (std::fabs(den) <= kClip) {
        if (num < -kClip)
            return false;
    } else {
        // The sign of den tells entry from exit. A start at y = 10 falling by 20 against the floor
        // gives f = 0.5 with den < 0, so fmax drops to 0.5.
        const double f = -num / den;
        if (den > 0.0)
            fmin = std::max(fmin, f);
        else
            fmax = std::min(fmax, f);
    }
    return !(fmax + kClip < fmin);
}

}  // namespace

std::optional<double> rayTriangle(const Point3& origin, const Point3& direction,
                                  const VorraskHitTriangle& triangle) {
    const mech3d::Vec3d& v0 = triangle.vertices[0];
    const V3 e1 = minus(triangle.vertices[1], v0);
    const V3 e2 = minus(triangle.vertices[2], v0);
    const V3 d{direction.x, direction.y, direction.z};
    const V3 p = cross(d, e2);
    const double det = dot(e1, p);
    // The negated test also turns away a determinant that is not a number. The absolute value lets
    // a ray hit the triangle from either face.
    if (!(std::fabs(det) > kParallel))
        return std::nullopt;
    const double inv = 1.0 / det;
    const V3 s = minus(origin, v0);
    const double u = dot(s, p) * inv;
    if (u < -kBarycentric || u > 1.0 + kBarycentric)
        return std::nullopt;
    const V3 q = cross(s, e1);
    const double v = dot(d, q) * inv;
    if (v < -kBarycentric || u + v > 1.0 + kBarycentric)
        return std::nullopt;
    const double t = dot(e2, q) * inv;
    if (t <= kNearest || !std::isfinite(t))
        return std::nullopt;
    return t;
}

std::optional<double> sweptSegmentVsPrism(const Point3& start, const Point3& end,
                                          const ConvexFootprint& footprint) {
    const std::vector<Point2>& hull = footprint.hull;
    // A segment that is not finite would clip to a fraction that is not a number.
    if (hull.size() < 3 || !(footprint.height > 0.0) || !isFinitePoint(start) || !isFinitePoint(end))
        return std::nullopt;
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double dz = end.z - start.z;
    double fmin = 0.0;
    double fmax = 1.0;
    // The floor y >= 0 and the roof y <= height, as half-spaces in f.
    if (!clipHalfSpace(start.y, dy, fmin, fmax))
        return std::nullopt;
    if (!clipHalfSpace(footprint.height - start.y, -dy, fmin, fmax))
        return std::nullopt;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Point2& a = hull[i];
        const Point2& b = hull[(i + 1) % hull.size()];
        const double ex = b.x - a.x;
        const double ez = b.z - a.z;
        const double rx = start.x - a.x;
        const double rz = start.z - a.z;
        // Inside is where num >= 0, so the hull must run like (0,0), (1,0), (1,1), (0,1) in x and
        // z, not the reverse: for that first edge num is the start's z. den is the change of num
        // over the whole segment.
        const double num = rz * ex - rx * ez;
        const double den = ex * dz - ez * dx;
        if (!clipHalfSpace(num, den, fmin, fmax))
            return std::nullopt;
    }
    // The slack in clipHalfSpace can leave fmax a hair below 0 or fmin a hair above 1; such
    // contacts lie off the segment.
    if (fmax < 0.0 || fmin > 1.0)
        return std::nullopt;
    return std::clamp(fmin, 0.0, 1.0);
}

TerrainContact segmentVsTerrain(const TerrainObjectCollision& collision, const Point3& a, const Point3& b) {
    TerrainContact contact;
    if (!isFinitePoint(a) || !isFinitePoint(b))
        return contact;
    const double ay = a.y;
    const double by = b.y;
    // A start below the ground, or on it and heading down, is in contact at once. A start on the
    // ground that runs level or rises is not, so a segment can leave the ground.
    if (ay < -kGround || (ay <= kGround && by < -kGround)) {
        contact.hit = true;
        contact.fraction = 0.0;
    } else if (ay > kGround && by <= 0.0) {
        contact.hit = true;
        // From y = 10 to y = -30 the fraction is 10 / 40 = 0.25.
        contact.fraction = ay - by > kGround ? std::clamp(ay / (ay - by), 0.0, 1.0) : 0.0;
    }
    if (collision.valid) {
        for (const ConvexFootprint& footprint : collision.footprints) {
            const std::optional<double> f = sweptSegmentVsPrism(a, b, footprint);
            if (!f || (contact.hit && !(*f < contact.fraction)))
                continue;
            contact.hit = true;
            contact.fraction = *f;
            contact.footprintOrdinal = static_cast<std::uint32_t>(footprint.ordinal);
            contact.footprintRecordId = footprint.recordId;
        }
    }
    if (contact.hit) {
        contact.point = Point3{a.x + (b.x - a.x) * contact.fraction, a.y + (b.y - a.y) * contact.fraction,
                               a.z + (b.z - a.z) * contact.fraction};
    }
    return contact;
}

TerrainContact segmentVsTerrain(const BattleRuntime& runtime, const Point3& a, const Point3& b) {
    return segmentVsTerrain(runtime.config.objectCollision, a, b);
}

}  // namespace qz::battle
