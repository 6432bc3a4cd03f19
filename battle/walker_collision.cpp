// The collision stage of the tick: after every walker has moved, walkers are pushed out of the
// terrain footprints and the objective structure and apart from each other, what was stopped loses
// its speed, a ram may knock a walker down, and the last collision is recorded.
#include "battle/walker_collision.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "battle/battle_runtime.h"
#include "battle/status_utilities.h"
#include "gamedata/battle_math.h"
#include "mechs/chassis_combat_tables.h"

namespace qz::battle {

namespace {

// Compared with a cross product, not a distance, so a centre on an edge or a hair outside it still
// counts as inside.
constexpr double kEdgeTolerance = 1e-4;
constexpr double kDegenerate = 1e-4;
constexpr std::int32_t kRamMinimumSpeed = 6;
constexpr std::int32_t kHeadOnDifference = 24571;
constexpr std::int32_t kStandingTargetLimit = 20;
constexpr std::int32_t kDisabledTargetLimit = 5;
constexpr std::int32_t kRammerLimit = 20;

// The old game's 16-bit products and sums wrap on purpose.
std::int32_t wrap16(std::int64_t value) {
    // Keeps the low 16 bits and reads them as signed: 40000 becomes -25536 and 65536 becomes 0.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xffffu));
}

double length2(double x, double z) {
    return qz::battlemath::sqrt(x * x + z * z);
}

// A walker's speed in the old game's units; 0 for a walker without a forward speed.
std::int32_t oldUnitSpeed(const Combatant& c) {
    // Written as a negated comparison so that a NaN top speed also ends here, before the division.
    if (!(c.maxForwardSpeed > 0.0))
        return 0;
    // The share of top speed times the chassis rating: half speed with a rating of 60 gives 30.
    // Reversing gives a negative result.
    const double value =
        c.speed / c.maxForwardSpeed * static_cast<double>(mech3d::mechMobilityPreset(c.presetId).speedRating);
    if (!std::isfinite(value))
        return 0;
    // The inner clamp keeps llround within its range; the outer one saturates at the 16-bit
    // limits, where the ram arithmetic would wrap.
    return static_cast<std::int32_t>(std::clamp<long long>(std::llround(std::clamp(value, -1.0e9, 1.0e9)),
                                                           std::numeric_limits<std::int16_t>::min(),
                                                           std::numeric_limits<std::int16_t>::max()));
}

// A heading in 65536ths of a turn, unwrapped: pi gives 32768.
std::int64_t oldUnitHeading(double heading) {
    const double value = heading * 65536.0 / (2.0 * std::numbers::pi);
    if (!std::isfinite(value))
        return 0;
    // The bound leaves room for the caller's subtraction: two such headings differ by at most
    // 8e18, which still fits 64 bits.
    return std::llround(std::clamp(value, -4.0e18, 4.0e18));
}

// Checked in all three collision stages. A disabled walker still collides, and ramKnockdown has
// its own limit for one.
bool canCollide(const Combatant& c) {
    return !c.airborne && c.status != kStatusDestroyed;
}

// Callers must save the speed first, since the event reports it. The walker-pair stage doesn't use
// this, because there only a walker driving into the other is stopped.
void stopWalker(Combatant& c, std::uint64_t tick) {
    c.speed = 0.0;
    c.targetSpeed = 0.0;
    c.collidedThisTick = true;
    ++c.collisionCount;
    c.lastCollisionTick = tick;
}

// Fills what all kinds of collision share. The sequence number and tick are added by `record`, and
// only if the event is kept.
CollisionEvent collisionEvent(std::uint8_t kind, std::int32_t firstId, double normalX, double normalZ,
                              double penetration, double displacement, double speedBefore, const char* tag) {
    CollisionEvent e;
    e.kind = kind;
    e.firstId = firstId;
    e.normalX = normalX;
    e.normalZ = normalZ;
    e.penetration = penetration;
    e.displacement = displacement;
    e.speedBefore = speedBefore;
    e.tag = tag;
    return e;
}

}  // namespace

// Looks for the point of the hull's outline nearest to the centre, and tests on the way which side
// of each edge the centre lies. A centre outside is pushed away from that point, a centre inside
// is pushed towards it and out. The hull must be convex.
bool circleVsConvexPolygon(const ConvexFootprint& footprint, const Point3& centre, double radius,
                           FootprintContact* contact) {
    const std::vector<Point2>& hull = footprint.hull;
    const double x = centre.x;
    const double z = centre.z;
    // A cheap rejection by the footprint's box grown by the radius, so the extents have to enclose
    // the hull. Fewer than three corners never touch.
    if (hull.size() < 3 || x < footprint.centerX - footprint.halfExtentX - radius ||
        x > footprint.centerX + footprint.halfExtentX + radius ||
        z < footprint.centerZ - footprint.halfExtentZ - radius ||
        z > footprint.centerZ + footprint.halfExtentZ + radius)
        return false;

    bool inside = true;
    double bestDistance = std::numeric_limits<double>::infinity();
    Point2 closest;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Point2& a = hull[i];
        const Point2& b = hull[(i + 1) % hull.size()];
        const double ex = b.x - a.x;
        const double ez = b.z - a.z;
        // The interior must lie on the positive side of each edge, as in the order (0,0), (1,0),
        // (1,1), (0,1) for (x, z). With the corners reversed, a centre deep inside would count as
        // outside.
        if (ex * (z - a.z) - ez * (x - a.x) < -kEdgeTolerance)
            inside = false;
        const double edgeLength2 = ex * ex + ez * ez;
        double t = 0.0;
        // For an edge of almost no length t stays 0, so its first corner stands for it and nothing
        // is divided by zero. The clamp keeps the nearest point between the two corners.
        if (edgeLength2 > kDegenerate)
            t = std::clamp(((z - a.z) * ez + (x - a.x) * ex) / edgeLength2, 0.0, 1.0);
        const Point2 onEdge{a.x + ex * t, a.z + ez * t};
        const double d = length2(x - onEdge.x, z - onEdge.z);
        if (d < bestDistance) {
            bestDistance = d;
            closest = onEdge;
        }
    }
    double pushX = 0.0;
    double pushZ = 0.0;
    double depth = 0.0;
    // From inside, the centre must first reach the edge and then go a full radius beyond it: 3
    // units in with radius 5 gives depth 8. From outside, 3 units off with radius 5, the depth is
    // 2.
    if (inside) {
        pushX = closest.x - x;
        pushZ = closest.z - z;
        depth = bestDistance + radius;
    } else {
        // A circle that just reaches the outline does not touch it.
        if (radius <= bestDistance)
            return false;
        pushX = x - closest.x;
        pushZ = z - closest.z;
        depth = radius - bestDistance;
    }
    double length = length2(pushX, pushZ);
    // A centre on the outline gives no usable direction, so the one away from the footprint's
    // centre is taken, or +x when that fails too. Only the direction changes; the depth stays as
    // found.
    if (length <= kDegenerate) {
        pushX = x - footprint.centerX;
        pushZ = z - footprint.centerZ;
        length = length2(pushX, pushZ);
        if (length <= kDegenerate) {
            pushX = 1.0;
            pushZ = 0.0;
            length = 1.0;
        }
    }
    // Written only on a touch, so after a false result the caller's contact is unchanged. The
    // footprint pointer is borrowed and lasts only as long as the footprint passed in.
    if (contact != nullptr) {
        contact->footprint = &footprint;
        contact->directionX = pushX / length;
        contact->directionZ = pushZ / length;
        contact->depth = depth;
    }
    return true;
}

bool firstFootprintContact(const TerrainObjectCollision& collision, const Point3& centre, double radius,
                           FootprintContact* contact) {
    if (!collision.valid)
        return false;
    for (const ConvexFootprint& footprint : collision.footprints)
        if (circleVsConvexPolygon(footprint, centre, radius, contact))
            return true;
    return false;
}

// Compares speed times squared tonnage of the two walkers. The excess is divided by the squared
// tonnage of the side that has less, and that side falls if the quotient passes its limit. At most
// one side falls.
std::uint16_t ramKnockdown(std::int32_t rammerTons, std::int32_t targetTons, std::int32_t rammerSpeed,
                           std::int32_t targetSpeed, std::int64_t rammerHeading, std::int64_t targetHeading,
                           std::int32_t targetDisabled) {
    // Wrapping makes headings a full turn apart equal. The walkers must face each other to within
    // about 45 degrees: 24571 of 65536 is just under 135 degrees of difference, and 0 against
    // 32768 wraps to -32768 and counts.
    const std::int32_t diff = wrap16(rammerHeading - targetHeading);
    const bool headOn = diff == -32768 || std::abs(diff) >= kHeadOnDifference;
    if (!headOn || rammerTons <= 0 || targetTons <= 0)
        return 0;
    // 181 tons squared is 32761 and still fits; 182 gives 33124, which wraps to -32412. The check
    // that follows drops such pairs, and also keeps zero out of the divisions below.
    const std::int32_t a2 = wrap16(static_cast<std::int64_t>(rammerTons) * rammerTons);
    const std::int32_t b2 = wrap16(static_cast<std::int64_t>(targetTons) * targetTons);
    if (a2 <= 0 || b2 <= 0)
        return 0;
    // The products wrap as well, which can change who has more: 60 tons at speed 10 is 3600 x 10 =
    // 36000 and becomes -29536. Wider arithmetic would give different falls.
    const std::int32_t momentumRammer = wrap16(static_cast<std::int64_t>(rammerSpeed) * a2);
    const std::int32_t momentumTarget = wrap16(static_cast<std::int64_t>(targetSpeed) * b2);
    const std::int32_t delta = momentumRammer - momentumTarget;
    if (delta > 0) {
        const std::int32_t limit = targetDisabled == -1 ? kDisabledTargetLimit : kStandingTargetLimit;
        // Whole division, so the quotient must reach 21, or 6 for a disabled target. A 50-ton
        // rammer at speed 12 against a standing 20-ton walker: 2500 x 12 = 30000, divided by 400
        // is 75, and the target falls.
        return delta / b2 > limit ? kTargetFalls : 0;
    }
    if (delta < 0)
        return -(delta / a2) > kRammerLimit ? kRammerFalls : 0;
    return 0;
}

// Settles footprints, then the structure, then walker pairs, each stage starting from the
// positions left by the one before. previousTransforms holds the places before this tick's
// movement and must be in the same order as combatants, since both are read with one index.
void BattleRuntime::resolveCollisions(const std::vector<Pose4>& previousTransforms) {
    if (config.collisionReady == 0)
        return;
    if (previousTransforms.size() != combatants.size())
        throw std::runtime_error("battle collision previous-transform count changed");
    const double t = config.tickSeconds;
    // Rounded up and at least one tick: 0.25 s at 0.1 s per tick is 3. The upper bound keeps the
    // cast in range.
    const auto cooldownTicks = static_cast<std::uint64_t>(
        std::max(1.0, std::ceil(std::min(config.collisionEventCooldownSeconds / t, 1.0e18))));
    // Only the latest event is held, each one replacing the last. The walkers' own collision
    // counts go on rising even when the cooldown keeps an event from being recorded.
    const auto record = [&](CollisionEvent event) {
        event.recorded = true;
        event.sequence = ++collisionEventCounter;
        event.tick = tick;
        event.flagA = 1;
        lastCollisionEvent = std::move(event);
    };
    // Called after each stage's displacement has been measured, so a correction made here does not
    // show in the event.
    const auto clampWalker = [&](Combatant& c) {
        if (config.auxSwitch1 != 0 && terrainLayout.clampPosition(c.position))
            c.clampedThisTick = true;
    };
    const TerrainObjectCollision& terrain = config.objectCollision;
    const auto touchesFootprint = [&](double x, double z, double radius) {
        // The height can be 0 because the circle test reads only x and z.
        return firstFootprintContact(terrain, Point3{x, 0.0, z}, radius, nullptr);
    };

    // Done for all walkers before any stage, as a stage may set the flag again.
    // updateVerticalPosition also reads it. A cooldown of 3 set now reaches 0 three ticks later,
    // and that tick may record again.
    for (Combatant& c : combatants) {
        c.collidedThisTick = false;
        if (c.collisionEventCooldown > 0)
            --c.collisionEventCooldown;
    }

    if (terrain.valid) {
        for (std::size_t i = 0; i < combatants.size(); ++i) {
            Combatant& c = combatants[i];
            FootprintContact contact;
            if (!canCollide(c) || !firstFootprintContact(terrain, c.position, c.collisionRadius, &contact))
                continue;
            const Pose4& previous = previousTransforms[i];
            const double oldX = c.position.x;
            const double oldZ = c.position.z;
            // A walker that already touched a footprint before moving can't be put back there, so
            // it is pushed out by the contact's depth and one unit more.
            if (touchesFootprint(previous.x, previous.z, c.collisionRadius)) {
                const double push = std::max(contact.depth, 0.0) + 1.0;
                c.position.x += contact.directionX * push;
                c.position.z += contact.directionZ * push;
            } else {
                // Otherwise it goes back to its earlier place, moved off by the separation. If
                // that spot touches a footprint, the earlier place itself is used, which has just
                // been found free.
                const double candidateX = previous.x + contact.directionX * config.walkerSeparation;
                const double candidateZ = previous.z + contact.directionZ * config.walkerSeparation;
                const bool blocked = touchesFootprint(candidateX, candidateZ, c.collisionRadius);
                c.position.x = blocked ? previous.x : candidateX;
                c.position.z = blocked ? previous.z : candidateZ;
            }
            const double moved = length2(c.position.x - oldX, c.position.z - oldZ);
            clampWalker(c);
            // Read before stopWalker sets it to zero.
            const double speedBefore = c.speed;
            stopWalker(c, tick);
            CollisionEvent e =
                collisionEvent(kCollisionFootprint, c.id, contact.directionX, contact.directionZ,
                               contact.depth, moved, speedBefore, kFootprintCollisionTag);
            e.footprintOrdinal = contact.footprint->ordinal;
            e.footprintRecordId = contact.footprint->recordId;
            // The cooldown limits only the recording; the walker has been moved and stopped either
            // way.
            if (c.collisionEventCooldown == 0) {
                record(std::move(e));
                c.collisionEventCooldown = cooldownTicks;
            }
        }
    }

    const MissionObjective& o = objective;
    // The structure is solid only while each of these flags holds and the objective is one of the
    // three kinds; once depleted it no longer stops walkers.
    const bool structureBlocks =
        o.active && o.bound && o.transformProven && o.activeObjectProven && !o.depleted &&
        (o.semanticKind == kObjectiveIntentProtect || o.semanticKind == kObjectiveIntentDestroy ||
         o.semanticKind == kObjectiveIntentDisable);
    if (structureBlocks) {
        for (std::size_t i = 0; i < combatants.size(); ++i) {
            Combatant& c = combatants[i];
            if (!canCollide(c))
                continue;
            const double reach = c.collisionRadius + config.structureRadius;
            const double distance =
                horizontalDistance(c.position.x, c.position.z, o.position.x, o.position.z);
            // Negated so that a NaN distance is skipped too. Circles that exactly meet do not
            // collide.
            if (!(distance < reach))
                continue;
            double nx = 0.0;
            double nz = 0.0;
            // With both centres in one place there is no direction between them, so the walker is
            // pushed opposite to its heading: heading 0 gives (0, -1).
            if (distance <= kDegenerate) {
                nx = -qz::battlemath::sin(c.heading);
                nz = -qz::battlemath::cos(c.heading);
                if (length2(nx, nz) <= kDegenerate) {
                    nx = 1.0;
                    nz = 0.0;
                }
            } else {
                nx = (c.position.x - o.position.x) / distance;
                nz = (c.position.z - o.position.z) / distance;
            }
            const double depth = reach - distance;
            const Pose4& previous = previousTransforms[i];
            const double oldX = c.position.x;
            const double oldZ = c.position.z;
            // Going back is preferred, but only if the earlier place was clear of both the
            // structure and the footprints. Otherwise the walker is pushed outwards: reach 100,
            // distance 70 and separation 80 move it 110, to a distance of 180.
            const bool previousOutside =
                horizontalDistance(previous.x, previous.z, o.position.x, o.position.z) >= reach;
            if (previousOutside && !touchesFootprint(previous.x, previous.z, c.collisionRadius)) {
                c.position.x = previous.x;
                c.position.z = previous.z;
            } else {
                c.position.x += nx * (depth + config.walkerSeparation);
                c.position.z += nz * (depth + config.walkerSeparation);
            }
            const double moved = length2(c.position.x - oldX, c.position.z - oldZ);
            clampWalker(c);
            const double speedBefore = c.speed;
            stopWalker(c, tick);
            CollisionEvent e = collisionEvent(kCollisionStructure, c.id, nx, nz, depth, moved, speedBefore,
                                              kStructureCollisionTag);
            if (c.collisionEventCooldown == 0) {
                record(std::move(e));
                c.collisionEventCooldown = cooldownTicks;
            }
        }
    }

    // Each pair is met once, and later pairs see the positions that earlier ones changed, so the
    // order of combatants affects the result.
    for (std::size_t i = 0; i < combatants.size(); ++i) {
        for (std::size_t j = i + 1; j < combatants.size(); ++j) {
            Combatant& u = combatants[i];
            Combatant& v = combatants[j];
            if (!canCollide(u) || !canCollide(v))
                continue;
            const double reach = u.collisionRadius + v.collisionRadius;
            const double distance =
                horizontalDistance(u.position.x, u.position.z, v.position.x, v.position.z);
            if (!(distance < reach))
                continue;
            // The normal points from u to v. Walkers in the same place are parted along x, u
            // towards -x and v towards +x.
            double nx = 1.0;
            double nz = 0.0;
            if (distance > kDegenerate) {
                nx = (v.position.x - u.position.x) / distance;
                nz = (v.position.z - u.position.z) / distance;
            }
            // The overlap plus the separation, shared equally: radii of 50 each, distance 80 and
            // separation 80 give 100, so each moves 50 and they end 180 apart.
            const double push = reach - distance + config.walkerSeparation;
            const Point2 uCandidate{u.position.x - nx * push / 2.0, u.position.z - nz * push / 2.0};
            const Point2 vCandidate{v.position.x + nx * push / 2.0, v.position.z + nz * push / 2.0};
            bool uBlocked = false;
            bool vBlocked = false;
            if (terrain.valid) {
                uBlocked = touchesFootprint(uCandidate.x, uCandidate.z, u.collisionRadius);
                vBlocked = touchesFootprint(vCandidate.x, vCandidate.z, v.collisionRadius);
            }
            // If a footprint blocks one walker's half, the free one takes the whole push. If both
            // are blocked neither moves, but the speeds and the event below are still handled.
            if (!uBlocked && vBlocked) {
                u.position.x -= nx * push;
                u.position.z -= nz * push;
            } else if (!uBlocked) {
                u.position.x = uCandidate.x;
                u.position.z = uCandidate.z;
                v.position.x = vCandidate.x;
                v.position.z = vCandidate.z;
            } else if (!vBlocked) {
                v.position.x += nx * push;
                v.position.z += nz * push;
            }
            clampWalker(u);
            clampWalker(v);

            // The heading's share along the line to the other walker, times the signed speed.
            // Backing into the other walker therefore counts as driving too.
            const bool uDrives =
                (qz::battlemath::sin(u.heading) * nx + qz::battlemath::cos(u.heading) * nz) * u.speed > 0.0;
            const bool vDrives =
                (qz::battlemath::sin(v.heading) * -nx + qz::battlemath::cos(v.heading) * -nz) * v.speed > 0.0;
            const bool opponents = u.identity.team != v.identity.team && u.identity.team != kTeamNeutral &&
                                   v.identity.team != kTeamNeutral;
            if (opponents) {
                Combatant* rammer = nullptr;
                Combatant* target = nullptr;
                // Needs at least 6 old units forwards, so backing in never rams. If both qualify,
                // the one earlier in the list is the rammer.
                if (uDrives && oldUnitSpeed(u) >= kRamMinimumSpeed) {
                    rammer = &u;
                    target = &v;
                } else if (vDrives && oldUnitSpeed(v) >= kRamMinimumSpeed) {
                    rammer = &v;
                    target = &u;
                }
                if (rammer != nullptr) {
                    // Must run before the speeds are cleared below, because both go into the
                    // momentum.
                    const std::uint16_t falls = ramKnockdown(
                        chassisTonnage(*rammer), chassisTonnage(*target), oldUnitSpeed(*rammer),
                        oldUnitSpeed(*target), oldUnitHeading(rammer->heading),
                        oldUnitHeading(target->heading), target->status == kStatusDisabled ? -1 : 0);
                    if ((falls & kRammerFalls) != 0)
                        rammer->posture.startFall(tick);
                    if ((falls & kTargetFalls) != 0)
                        target->posture.startFall(tick);
                }
            }
            const double speedBefore = u.speed;
            // Only a walker moving into the other loses its speed; one that is hit while driving
            // away keeps it. Both are still marked as having collided.
            if (uDrives) {
                u.speed = 0.0;
                u.targetSpeed = 0.0;
            }
            if (vDrives) {
                v.speed = 0.0;
                v.targetSpeed = 0.0;
            }
            for (Combatant* c : {&u, &v}) {
                c->collidedThisTick = true;
                ++c->collisionCount;
                c->lastCollisionTick = tick;
            }
            // The normal is turned round to point the way the first walker is pushed, as in the
            // other kinds of event. The displacement is the intended push, not a measured
            // movement.
            CollisionEvent e = collisionEvent(kCollisionWalkers, u.id, -nx, -nz, reach - distance, push,
                                              speedBefore, kWalkerCollisionTag);
            e.secondId = v.id;
            e.speedAfter = u.speed;
            // One walker with its cooldown run out is enough to record, and then both cooldowns
            // start again.
            if (u.collisionEventCooldown == 0 || v.collisionEventCooldown == 0) {
                record(std::move(e));
                u.collisionEventCooldown = cooldownTicks;
                v.collisionEventCooldown = cooldownTicks;
            }
        }
    }
}

}  // namespace qz::battle
