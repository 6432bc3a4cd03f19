#pragma once
// The geometric questions of the weapon code, in world units with doubles: where a ray meets a
// triangle, where a segment enters a terrain prism (a footprint extruded from the ground to its
// height), where a segment first touches the ground or any prism, and which visible triangle of a
// walker's posed hit model a ray meets first. The tolerances decide near misses the same way on
// every run.
#include <cstdint>
#include <optional>

#include "battle/battle_geometry.h"
#include "battle/terrain_collision_data.h"
#include "mechs/hit_profile_records.h"

namespace qz::battle {

class BattleRuntime;
struct Combatant;

struct Ray {
    Point3 origin;
    Point3 direction;  // a unit vector where the caller makes one
};

struct TerrainContact {
    bool hit = false;
    double fraction = 1.0;  // along the segment
    Point3 point;
    std::uint32_t footprintOrdinal = 0;  // 0 for the ground plane
    std::uint16_t footprintRecordId = 0;
    bool operator==(const TerrainContact&) const = default;
};

struct MeshRayHit {
    bool hit = false;
    double distance = 0.0;  // along the ray
    Point3 point;           // world
    // In the target's frame, or in its profile's reference pose for torso parts.
    Point3 modelPoint;
    Point3 modelDirection;
    VorraskHitTriangle triangle;  // as posed
};

// Moller-Trumbore with a barycentric tolerance of 1e-10; no hit for a parallel ray (|det| <= 1e-9)
// or a distance of 1e-9 or less.
std::optional<double> rayTriangle(const Point3& origin, const Point3& direction,
                                  const VorraskHitTriangle& triangle);

// Cyrus-Beck clipping of S + f (E - S), f in 0..1, against the prism; the entry fraction, clamped
// to 0..1. A hull of fewer than three points or a height of 0 or less is never hit.
std::optional<double> sweptSegmentVsPrism(const Point3& start, const Point3& end,
                                          const ConvexFootprint& footprint);

// The ground plane first, then every prism of a valid collision in stored order; a later contact
// replaces an earlier one only with a smaller fraction.
TerrainContact segmentVsTerrain(const TerrainObjectCollision& collision, const Point3& a, const Point3& b);
TerrainContact segmentVsTerrain(const BattleRuntime& runtime, const Point3& a, const Point3& b);

// The nearest triangle of the target's posed hit model, skipping the components its visual damage
// hides or removes; an equal later distance does not replace an earlier one. Throws what the posed
// hit model and the torso twist throw.
MeshRayHit rayVsCombatantMesh(const Ray& ray, const Combatant& target, const VorraskHitProfile& profile,
                              const BattleRuntime& runtime);

}  // namespace qz::battle
