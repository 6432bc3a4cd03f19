#pragma once
// Walkers against the terrain footprints, the objective structure and each other: the contact
// test of a walker's circle with a convex footprint, and the old game's ram rule.
#include <cstdint>

#include "battle/battle_geometry.h"
#include "battle/terrain_collision_data.h"

namespace qz::battle {

inline constexpr const char* kFootprintCollisionTag =
    "WLD_TERPCK_convex_footprint_model_radius_stop_and_80wu_separation_v3";
inline constexpr const char* kStructureCollisionTag = "replacement_wiki_structure_radial_footprint_v1";
inline constexpr const char* kWalkerCollisionTag =
    "catalog_bind_pose_horizontal_radii_plus_80wu_separation_v1";

// The footprint a circle touches, the unit direction (x, z) that pushes the circle out, and how
// deep it reaches in.
struct FootprintContact {
    const ConvexFootprint* footprint = nullptr;
    double directionX = 0.0;
    double directionZ = 0.0;
    double depth = 0.0;
};

// The circle of radius r around the centre's x and z against the footprint's hull; a centre inside
// the hull always touches. `contact` may be null.
bool circleVsConvexPolygon(const ConvexFootprint& footprint, const Point3& centre, double radius,
                           FootprintContact* contact);

// The first footprint of the collision, in stored order, that the circle touches (not the deepest);
// none for a collision that is not valid.
bool firstFootprintContact(const TerrainObjectCollision& collision, const Point3& centre, double radius,
                           FootprintContact* contact);

inline constexpr std::uint16_t kRammerFalls = 0x0001;
inline constexpr std::uint16_t kTargetFalls = 0x0100;

// The old game's ram rule in its 16-bit arithmetic. Speeds are old-game units, headings 65536 to
// the turn (held wide; only their difference is wrapped); the target-disabled code is -1 for a
// disabled target, else 0. Returns kRammerFalls and kTargetFalls or-ed.
std::uint16_t ramKnockdown(std::int32_t rammerTons, std::int32_t targetTons, std::int32_t rammerSpeed,
                           std::int32_t targetSpeed, std::int64_t rammerHeading, std::int64_t targetHeading,
                           std::int32_t targetDisabled);

}  // namespace qz::battle
