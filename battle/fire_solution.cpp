/*
 * Works out the geometry of a shot, then its dice, then the stray direction of a miss.
 * fireSolution reads the runtime for chassis profiles, torso twist and terrain, while gunneryRoll
 * and shotDispersion work from their arguments alone. Those two build the same key, so they
 * describe one shot when given the same seed, shooter and target id, with kNoTargetKey standing
 * for no walker. Nothing is stored between calls, and calling them in another order changes no
 * result.
 */
#include "battle/fire_solution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "battle/battle_runtime.h"
#include "battle/criticals.h"
#include "battle/ray_tests.h"
#include "battle/status_utilities.h"
#include "battle/weapon_mounts.h"
#include "gamedata/battle_math.h"

namespace qz::battle {

namespace {

// The SplitMix64 increment and its multiples: each picks an independent value from one key.
constexpr std::uint64_t kGolden1 = 0x9e3779b97f4a7c15ull;
// Multiples 1 and 2 make the to-hit dice, 3 and 4 the location dice, 5 and 6 the yaw and pitch of
// a miss. Using one twice would tie two results together.
constexpr std::uint64_t kGolden2 = 0x3c6ef372fe94f82aull;
constexpr std::uint64_t kGolden3 = 0xdaa66d2c7ddf743full;
constexpr std::uint64_t kGolden4 = 0x78dde6e5fd29f054ull;
constexpr std::uint64_t kGolden5 = 0x1715609f7c746c69ull;
constexpr std::uint64_t kGolden6 = 0xb54cda58fbbee87eull;

constexpr double kDefaultEyeHeight = 350.0;
constexpr double kDefaultTargetHeight = 300.0;
constexpr double kTargetHeightShare = 0.55;
constexpr double kTargetTolerance = 100.0;
constexpr double kObjectiveTolerance = 500.0;
constexpr double kDegenerateLength = 1e-6;

// To-hit bases within the minimum, short, medium and long range steps, and beyond.
constexpr std::array<std::int32_t, 5> kBandBase = {6, 2, 4, 6, 12};
constexpr std::uint8_t kMaxGunneryBonus = 3;

// Share of top speed from 0 to 1, with reverse counted like forward: -30 against a top of 60 gives
// 0.5. The divisor is at least 1, so a walker with no top speed causes no division by zero.
double motionShare(const Combatant& c) {
    return std::clamp(std::fabs(c.speed) / std::max(c.maxForwardSpeed, 1.0), 0.0, 1.0);
}

// Gives 0 to 5, not 1 to 6, so callers add what their own range needs.
std::uint8_t die(std::uint64_t key, std::uint64_t selector) {
    return static_cast<std::uint8_t>(mix64(key ^ selector) % 6u);
}

// Uses the low 16 bits of the mix and reaches both ends: 0 gives -1 and 65535 gives exactly 1.
double unitOffset(std::uint64_t key, std::uint64_t selector) {
    return static_cast<double>(mix64(key ^ selector) % 65536u) / 32767.5 - 1.0;
}

}  // namespace

std::uint64_t mix64(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}

// The target id lands from bit 32 and the shooter id from bit 16: target 3 and shooter 7 give
// 0x300070000 before the seed is mixed in. Shooter ids below 65536 keep the two fields apart.
std::uint64_t gunneryKey(std::uint64_t seed, std::uint32_t targetId, std::uint32_t shooterId) {
    const std::uint64_t ids =
        (static_cast<std::uint64_t>(targetId) << 16) ^ static_cast<std::uint64_t>(shooterId);
    return seed ^ (ids << 16);
}

FireSolution fireSolution(const BattleRuntime& runtime, const Combatant& shooter,
                          const CombatantWeapon& weapon, const Combatant* target,
                          const MissionObjective* objective) {
    FireSolution solution;
    if (target == nullptr && objective == nullptr)
        return solution;
    const double torsoYaw = torsoYawAngle(runtime, shooter);
    const double a = shooter.heading + torsoYaw;
    const VorraskHitProfile* profile = runtime.findChassis(shooter.presetId);
    const double eyeHeight = profile != nullptr ? profile->cockpitHeight : kDefaultEyeHeight;
    const double forward = runtime.config.eyeForward;
    // The eye point, set forward along the torso's facing, serves as the origin unless the chassis
    // profile yields a mount for the weapon's location.
    solution.origin =
        Point3{shooter.position.x + qz::battlemath::sin(a) * forward, shooter.position.y + eyeHeight,
               shooter.position.z + qz::battlemath::cos(a) * forward};
    if (profile != nullptr) {
        const Transform pose{shooter.position.x, shooter.position.y, shooter.position.z, shooter.heading};
        if (const std::optional<BattleHitPoint> mount =
                battleModelWeaponMount(*profile, weapon.location, pose, torsoYaw))
            solution.origin = Point3{mount->x, mount->y, mount->z};
    }

    double tolerance = 0.0;
    if (target != nullptr) {
        const VorraskHitProfile* targetProfile = runtime.findChassis(target->presetId);
        const double height = targetProfile != nullptr ? kTargetHeightShare * targetProfile->cockpitHeight
                                                       : kDefaultTargetHeight;
        solution.targetPoint = Point3{target->position.x, target->position.y + height, target->position.z};
        tolerance = target->collisionRadius + kTargetTolerance;
    } else {
        // Half the shooter's eye height but at least 300: an eye at 350 aims 300 above the
        // objective's position, one at 800 aims 400 above it.
        solution.targetPoint = Point3{objective->position.x,
                                      objective->position.y + std::max(0.5 * eyeHeight, kDefaultTargetHeight),
                                      objective->position.z};
        tolerance = kObjectiveTolerance;
    }

    const Point3 delta{solution.targetPoint.x - solution.origin.x, solution.targetPoint.y - solution.origin.y,
                       solution.targetPoint.z - solution.origin.z};
    const double v = qz::battlemath::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    // Written as a negated comparison so that a NaN length also stops here. The result then
    // carries origin and target point but stays invalid, and the division below is avoided.
    if (!(v > kDegenerateLength))
        return solution;
    solution.direction = Point3{delta.x / v, delta.y / v, delta.z / v};
    // The remainder folds the difference into half a turn either way: a target at -170 degrees
    // with the torso at 170 gives 20, not -340. Elevation plays no part in the arc test.
    solution.bearingError =
        std::remainder(qz::battlemath::atan2(delta.x, delta.z) - a, 2.0 * std::numbers::pi);
    solution.inArc = std::fabs(solution.bearingError) <= kFireArcRadians;
    // A contact this close to the target is the target's own ground or cover, not a blocked line.
    const TerrainContact contact = segmentVsTerrain(runtime, solution.origin, solution.targetPoint);
    // For a walker with a collision radius of 150 the tolerance is 250, so on a line of 5000 a
    // contact at 4750 or beyond still counts as clear.
    solution.clearLine = !contact.hit || contact.fraction * v >= v - tolerance;
    solution.valid = true;
    return solution;
}

GunneryRoll gunneryRoll(const Combatant& shooter, const Combatant* target, const CombatantWeapon& weapon,
                        double distance, std::uint64_t seed) {
    const std::array<std::uint16_t, 4> steps = {weapon.minimumRange, weapon.shortRange, weapon.mediumRange,
                                                weapon.longRange};
    std::size_t band = 4;
    // The steps are tried from the minimum range outwards and the first match wins, limits
    // included. A distance past all four keeps band 4.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (distance <= static_cast<double>(steps[i]) * kRangeStepUnits) {
            band = i;
            break;
        }
    }
    // Skill counts up to 3 and lowers the number: at short range gunnery 0 gives 5, and gunnery 3
    // or more gives 2.
    const std::int32_t base =
        kBandBase[band] - std::min(shooter.identity.gunnery, kMaxGunneryBonus) + kMaxGunneryBonus;
    std::int64_t number = base - 2;
    if (target != nullptr) {
        // At medium range with gunnery 2 the base is 5. A shooter at half speed adds 1 and a
        // target at full speed 3, making 9; a standing target would instead take 1 off.
        number = static_cast<std::int64_t>(base) + std::lround(2.0 * motionShare(shooter)) +
                 std::lround(3.0 * motionShare(*target));
        if (std::fabs(target->speed) <= 1e-6)
            number -= 1;
    }
    GunneryRoll g;
    // The roll also runs from 2 to 12, so a number of 2 cannot miss and 12 still hits on a 12,
    // even beyond long range.
    g.toHitNumber = static_cast<std::int16_t>(std::clamp<std::int64_t>(number, 2, 12));

    const std::uint32_t targetId = target != nullptr ? static_cast<std::uint32_t>(target->id) : kNoTargetKey;
    const std::uint64_t key = gunneryKey(seed, targetId, static_cast<std::uint32_t>(shooter.id));
    g.roll = static_cast<std::uint8_t>(die(key, kGolden1) + die(key, kGolden2) + 2);
    g.hit = g.roll >= g.toHitNumber;
    if (g.hit && target != nullptr) {
        g.locationRoll = static_cast<std::uint8_t>(die(key, kGolden3) + die(key, kGolden4));
        // The dice sum here is 0 to 10, without the to-hit roll's added 2. The arc is the side of
        // the target that faces the shooter.
        g.location = hitLocationTable(shooter.hitArc(*target), g.locationRoll);
    }
    return g;
}

Point3 shotDispersion(const Point3& direction, const Combatant& shooter, std::uint32_t targetId,
                      std::uint64_t seed, std::int32_t toHitNumber) {
    const double m = static_cast<double>(std::max(toHitNumber - 2, 0));
    // A to-hit number of 2 spreads up to 2 degrees, 8 up to 4.7 and 12 up to 6.5, for yaw and
    // pitch separately.
    const double spread = (2.0 + 0.45 * m) * std::numbers::pi / 180.0;
    const std::uint64_t key = gunneryKey(seed, targetId, static_cast<std::uint32_t>(shooter.id));
    const double u1 = unitOffset(key, kGolden5);
    const double u2 = unitOffset(key, kGolden6);
    const double yaw = qz::battlemath::atan2(direction.x, direction.z) + u1 * spread;
    // Rounding can push a unit vector's y slightly past 1, where asin would give NaN; the clamp
    // prevents that.
    const double pitch = qz::battlemath::asin(std::clamp(direction.y, -1.0, 1.0)) + u2 * spread;
    const double cosPitch = qz::battlemath::cos(pitch);
    return normalize3(Point3{qz::battlemath::sin(yaw) * cosPitch, qz::battlemath::sin(pitch),
                             qz::battlemath::cos(yaw) * cosPitch});
}

}  // namespace qz::battle
