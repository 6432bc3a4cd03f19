// The projectiles in flight: their life, their sub-steps with the homing of bound ones, and the
// end of each by expiry, terrain or its target.
#include <cmath>
#include <limits>
#include <string>

#include "battle/battle_runtime.h"
#include "battle/projectile_flight.h"
#include "battle/ray_tests.h"
#include "battle/status_utilities.h"
#include "gamedata/battle_math.h"

namespace qz::battle {

namespace {

constexpr double kLifeTickSeconds = 0.1;
// Five sub-steps a tenth of a second, whatever the tick.
constexpr double kSubstepsPerLifeTick = 5.0;
// On a near tie the target wins: terrain must come first by more than this share of a sub-step.
constexpr double kTerrainFirstMargin = 1e-9;

// Starts from the launch event, so the ending keeps its shooter, weapon and hit decision unless
// the caller overwrites them. Callers pass 3 for a target reached, 4 for terrain and 6 for expiry.
FireEvent endingEvent(const Projectile& p, std::uint8_t delivery, std::uint64_t tick) {
    FireEvent x = p.launchEvent;
    x.delivery = delivery;
    x.deliveryTick = tick;
    x.projectileId = p.id;
    return x;
}

double distance3(const Point3& a, const Point3& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return qz::battlemath::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void BattleRuntime::updateProjectiles() {
    // With the switch at 0 projectiles neither age nor move; they stay in the pool as they are.
    if (config.featureSwitch3 == 0)
        return;
    // The tick's length in tenths of a second: a tick of 0.05 s gives 0.5.
    const double k = config.tickSeconds / kLifeTickSeconds;
    const auto store = [this](const FireEvent& x) {
        fireEvents.push_back(x);
        lastFireEvent = x;
    };
    for (std::size_t index = 0; index < projectiles.size(); ++index) {
        Projectile& p = projectiles[index];
        if (!p.active)
            continue;
        // Fractions of a life tick are carried over, so at k = 0.5 life falls by one every second
        // tick, and a long tick can take several at once.
        p.lifeCarry += k;
        while (p.lifeCarry >= 1.0 && p.lifeLeft > 0) {
            p.lifeCarry -= 1.0;
            p.lifeLeft -= 1;
        }
        // Checked before any movement, so a projectile makes no sub-step in the tick its life runs
        // out. A shot decided as a hit is turned into a miss, as it never arrived.
        if (p.lifeLeft == 0) {
            FireEvent x = endingEvent(p, 6, tick);
            x.damage = 0;
            x.damageApplied = 0;
            if (x.hit) {
                x.hit = false;
                x.outcome = 2;
            }
            x.provenance += ":projectile_expired_without_authoritative_impact";
            store(x);
            p.active = false;
            continue;
        }

        // The remainder is carried to the next tick: at k = 0.5 there are 2.5 sub-steps, run as 2,
        // then 3.
        const double substeps = kSubstepsPerLifeTick * k + p.substepCarry;
        const double whole = std::floor(substeps);
        p.substepCarry = substeps - whole;
        const auto n = static_cast<std::uint64_t>(whole);
        for (std::uint64_t step = 0; step < n && p.active; ++step) {
            Point3 aim;
            if (p.bound) {
                // Looked up again at every sub-step, because an impact earlier in this loop may
                // have put the target out of action. Once lost, the binding is not restored and
                // the last direction is kept.
                if (const std::optional<Point3> found = boundAimPoint(*this, p, true)) {
                    aim = *found;
                } else {
                    p.bound = false;
                    p.launchEvent.provenance += ":bound_target_lost_projectile_continues_straight";
                }
            }
            double reachDistance = 0.0;
            if (p.bound) {
                // Measured before the move, so it can be compared with the length of this
                // sub-step.
                reachDistance = distance3(aim, p.position);
                p.direction = turnTowards(
                    p.direction, Point3{aim.x - p.position.x, aim.y - p.position.y, aim.z - p.position.z});
            }
            const double speed = static_cast<double>(p.speed);
            const Point3 next{p.position.x + p.direction.x * speed, p.position.y + p.direction.y * speed,
                              p.position.z + p.direction.z * speed};
            // Terrain is tested along the line from the weapon mount, the one projectilePose
            // yields, and not along the simulated flight line.
            const ProjectilePose from = projectilePose(p, p.bound, aim);
            const ProjectilePose to = projectilePose(p, next, p.bound, aim);
            const TerrainContact contact = segmentVsTerrain(*this, from.position, to.position);

            const bool reach = p.bound && reachDistance <= speed;
            // Where in the sub-step the aim is met. At speed 100 and distance 60 it is 0.6:
            // terrain at 0.4 stops the projectile, terrain at 0.8 is behind the target. Speed 0
            // gives infinity instead of a division by zero.
            const double reachFraction =
                speed > 0.0 ? reachDistance / speed : std::numeric_limits<double>::infinity();
            if (contact.hit && (!reach || reachFraction > contact.fraction + kTerrainFirstMargin)) {
                p.segmentStart = p.position;
                p.position = contact.point;
                FireEvent x = endingEvent(p, 4, tick);
                // The event now names the terrain as its target, and nothing on this path applies
                // damage.
                x.targetKind = kTargetTerrain;
                x.targetId = 0;
                x.outcome = 5;
                x.hit = true;
                x.impactPoint = contact.point;
                x.damage = 0;
                x.damageBefore = 0;
                x.damageAfter = 0;
                x.damageResult = 6;
                // Ordinal 0 means the ground plane; other values name the footprint that was
                // struck.
                if (contact.footprintOrdinal != 0) {
                    x.provenance += ":projectile_swept_WLD_TERPCK_prism_contact_" +
                                    std::to_string(contact.footprintOrdinal) + "_record_" +
                                    std::to_string(contact.footprintRecordId);
                } else {
                    x.provenance += ":projectile_ground_plane_contact";
                }
                store(x);
                p.active = false;
                break;
            }
            // segmentStart and position together hold the stretch covered by the latest sub-step.
            p.segmentStart = p.position;
            if (!reach) {
                p.position = next;
                continue;
            }

            p.position = aim;
            FireEvent x = endingEvent(p, 3, tick);
            x.impactPoint = aim;
            std::uint8_t clusterRoll = 0;
            // Only cluster codes draw from the generator, so other impacts leave its sequence
            // untouched. The two draws are added, which favours the middle columns of the table.
            if (p.damageCode >= 6 && p.damageCode <= 9) {
                const std::uint16_t first = rng.draw(6);
                clusterRoll = static_cast<std::uint8_t>(first + rng.draw(6));
                x.clusterRoll = clusterRoll;
                x.clusterRolled = true;
            }
            const std::uint16_t damage = projectileImpactDamage(p.damageCode, clusterRoll, x.weaponDamage);
            x.damage = damage;
            Combatant* shooter = findCombatant(static_cast<std::int32_t>(p.shooterId));
            // Damage needs a shooter to be credited to. Without one the event becomes a miss and
            // nothing is applied, though its damage field keeps the computed points.
            if (shooter == nullptr) {
                x.hit = false;
                x.outcome = 2;
                x.provenance += ":impact_attribution_target_unavailable";
            } else if (p.targetKind == kTargetCombatant) {
                Combatant* target = findCombatant(static_cast<std::int32_t>(p.targetId));
                if (target != nullptr)
                    applySectionDamage(rng, *shooter, *target, damage, x);
            } else if (p.targetKind == kTargetObjective) {
                x.damageResult = 8;
                // Read before and after the call, so damageApplied reports what the objective
                // really took, which need not equal the points dealt.
                x.damageBefore = objective.damage;
                shooter->applyObjectiveDamage(objective, damage);
                x.damageAfter = objective.damage;
                x.damageApplied = x.damageAfter - x.damageBefore;
            }
            x.provenance += ":DROSK_5654_578b_5d76_battle_owned_projectile";
            store(x);
            // Also ends the sub-step loop, whose condition tests the flag.
            p.active = false;
        }
    }
}

}  // namespace qz::battle
