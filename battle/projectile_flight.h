#pragma once
// How a projectile is launched and where it is: the launch from a discharge, the aim point of a
// bound projectile, its drawn pose (the flight line moved onto the weapon mount) and the spun,
// pitched and turned points of its model, which a beam can hit.
#include <cstdint>
#include <optional>

#include "battle/battle_geometry.h"
#include "battle/projectile.h"
#include "battle/terrain_collision_data.h"
#include "mechs/mech_transforms.h"

namespace qz::battle {

class BattleRuntime;
struct BattleLaunchConfig;
struct Combatant;
struct CombatantWeapon;

inline constexpr const char* kProjectileProvenance =
    "DROSK.EXE:FUN_1000_5654/FUN_1000_578b:five_substeps_per_0.1s_compatibility_policy:OTHPCK_rear_extent_"
    "launch_offset_beta";

struct ProjectilePose {
    Point3 position;
    Point3 direction;  // unit, or zero
};

// The first valid collision profile of the record, or none.
const ProjectileCollisionProfile* projectileCollisionProfile(const BattleLaunchConfig& config,
                                                             std::uint16_t recordId);

// A projectile of the weapon leaving the shooter after the event's hit decision; the event gets
// the launch's delivery and id. The caller appends the projectile to the pool.
Projectile launchProjectile(const BattleRuntime& runtime, const Combatant& shooter,
                            const CombatantWeapon& weapon, FireEvent& event);

// The aim point of a bound projectile: its offset in its target's frame turned back into the
// world. None when the target is not found; a live target (a walker active and not dying, an
// objective with damage left to take) when `liveOnly`, else any walker of the id or an active
// objective.
std::optional<Point3> boundAimPoint(const BattleRuntime& runtime, const Projectile& projectile,
                                    bool liveOnly);

ProjectilePose projectilePose(const Projectile& projectile, bool followTarget, const Point3& aimPoint);
// The same for the projectile moved to another position of its flight.
ProjectilePose projectilePose(const Projectile& projectile, const Point3& position, bool followTarget,
                              const Point3& aimPoint);

// A vertex of the projectile's model in the world: rolled by 22.5 degrees a tick since launch,
// pitched and turned to the pose's direction, at the pose's position.
Point3 projectileModelPoint(const mech3d::Vec3d& vertex, const Projectile& projectile,
                            const ProjectilePose& pose, std::uint64_t tick);

// The roll, pitch and turn of one projectile at one tick, worked out once for all its vertices;
// `place` gives exactly what `projectileModelPoint` gives.
struct ProjectileModelFrame {
    ProjectileModelFrame(const Projectile& projectile, const ProjectilePose& pose, std::uint64_t tick);
    Point3 place(const mech3d::Vec3d& vertex) const;

    Point3 origin;
    double cosSpin = 1.0;
    double sinSpin = 0.0;
    double cosPitch = 1.0;
    double sinPitch = 0.0;
    double cosYaw = 1.0;
    double sinYaw = 0.0;
};

// The points a projectile's damage code deals on a cluster roll of 0..10 (2d6 - 2); codes outside
// the tables deal the weapon's own damage.
std::uint16_t projectileImpactDamage(std::uint16_t damageCode, std::uint8_t clusterRoll,
                                     std::uint16_t weaponDamage);

}  // namespace qz::battle
