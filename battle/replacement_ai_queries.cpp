/*
 * Works out, from a walker's current state, which side has lost less, where to run, which weapon
 * to use and whether a seeing team unit is near. The functions only read what they are given and
 * keep nothing between calls. The side choice builds on the damage sums, and the runtime form of
 * the retreat point passes its configured boundary to the other form. Ties are settled by fixed
 * rules such as id, slot or list order, so the same state gives the same answer.
 */
#include "battle/replacement_ai_queries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "battle/battle_runtime.h"
#include "gamedata/battle_math.h"

namespace qz::battle {

namespace {

constexpr double kTiny = 1e-9;

// Armour sections right arm, right leg, right torso and their left counterparts; internal sections
// likewise.
constexpr std::array<std::size_t, 3> kRightArmour = {0, 2, 7};
constexpr std::array<std::size_t, 3> kLeftArmour = {1, 3, 8};
constexpr std::array<std::size_t, 3> kRightInternal = {0, 2, 6};
constexpr std::array<std::size_t, 3> kLeftInternal = {1, 3, 7};

// The maximum is widened before the subtraction, so the differences and their sum are taken in 64
// bits.
std::int64_t damageTaken(const DetailedMechState& state, const std::array<std::size_t, 3>& armour,
                         const std::array<std::size_t, 3>& internal) {
    std::int64_t sum = 0;
    for (std::size_t i : armour)
        sum += static_cast<std::int64_t>(state.armor[i].maximum) - state.armor[i].current;
    for (std::size_t i : internal)
        sum += static_cast<std::int64_t>(state.internal[i].maximum) - state.internal[i].current;
    return sum;
}

using WeaponKey = std::array<std::int64_t, 5>;

}  // namespace

SideDamage sideDamageTaken(const Combatant& combatant) {
    const DetailedMechState& state = combatant.damageState;
    if (!state.valid)
        return {};
    return {damageTaken(state, kRightArmour, kRightInternal), damageTaken(state, kLeftArmour, kLeftInternal)};
}

// With 30 lost on the right and 45 on the left the answer is 1. An invalid damage state gives 0
// for both sides and so ends in the id rule, which spreads undamaged walkers over both sides.
std::int32_t lessDamagedSide(const Combatant& combatant) {
    const SideDamage taken = sideDamageTaken(combatant);
    if (taken.right < taken.left)
        return 1;
    if (taken.left < taken.right)
        return -1;
    return combatant.id % 2 == 0 ? 1 : -1;
}

Pose4 retreatPoint(const BattlefieldBoundary& boundary, const Combatant& combatant, const Combatant* threat) {
    const Point3& p = combatant.position;
    const bool bounded = boundary.active != 0;
    double dx = 0.0;
    double dz = 0.0;
    if (threat != nullptr) {
        dx = p.x - threat->position.x;
        dz = p.z - threat->position.z;
    } else {
        // Heading 0 points along +z and a quarter turn along +x, hence sine for x and cosine for
        // z.
        dx = qz::battlemath::sin(combatant.heading);
        dz = qz::battlemath::cos(combatant.heading);
    }
    double length = qz::battlemath::sqrt(dx * dx + dz * dz);
    // A threat on the same spot gives no direction. The way out from the middle of the field is
    // used instead, and +x if the walker stands exactly there or the field has no boundary.
    if (!(length > kTiny) && bounded) {
        dx = p.x - (boundary.minX + boundary.maxX) / 2.0;
        dz = p.z - (boundary.minZ + boundary.maxZ) / 2.0;
        length = qz::battlemath::sqrt(dx * dx + dz * dz);
    }
    if (length > kTiny) {
        dx /= length;
        dz /= length;
    } else {
        dx = 1.0;
        dz = 0.0;
    }
    std::optional<double> edge;
    if (bounded) {
        const auto consider = [&edge](double component, double position, double minimum, double maximum) {
            if (!(std::fabs(component) > kTiny))
                return;
            // Distance along the direction to the wall it faces on this axis; the nearer of the
            // two walls is where the walker leaves the box. A negative value means that wall is
            // already behind, and it is ignored.
            const double t = ((component > 0.0 ? maximum : minimum) - position) / component;
            if (t >= 0.0 && (!edge || t < *edge))
                edge = t;
        };
        consider(dx, p.x, boundary.minX, boundary.maxX);
        consider(dz, p.z, boundary.minZ, boundary.maxZ);
    }
    // With a radius of 50, x = 400, a wall at 1000 and a direction of +x, the reach is 500 + 600 =
    // 1100, so the point lies at x = 1500. With no wall ahead, kRetreatEdgeDistance stands in for
    // the 600.
    const double reach =
        std::max(combatant.collisionRadius + 100.0, 500.0) + edge.value_or(kRetreatEdgeDistance);
    return Pose4{p.x + dx * reach, p.y, p.z + dz * reach, combatant.heading};
}

Pose4 retreatPoint(const BattleRuntime& runtime, const Combatant& combatant, const Combatant* threat) {
    return retreatPoint(runtime.config.boundary, combatant, threat);
}

const CombatantWeapon* chooseReadyWeapon(const Combatant& combatant, const WeaponChoiceRequest& request) {
    const CombatantWeapon* best = nullptr;
    WeaponKey bestKey{};
    for (const CombatantWeapon& w : combatant.weapons) {
        // A range that is not finite never reaches the integer key.
        if (!w.functional || !w.hasLongRange || !(w.maxRange > 0.0) || !std::isfinite(w.maxRange))
            continue;
        if (w.usesAmmunition && !(w.ammunitionAvailable && w.ammunitionCount > 0))
            continue;
        if (w.status != kWeaponReady && w.status != kWeaponRecycling)
            continue;
        const bool reaches =
            request.distanceKnown && request.targetDistance > 0.0 && w.maxRange > request.targetDistance;
        // With heat enabled, a weapon without heat data counts as too hot. At heat 1400 a weapon
        // adding 40 reaches 1440, which is not below the limit, so it is penalised but still
        // eligible.
        const bool heatAcceptable =
            !combatant.heat.heatEnabled ||
            (w.hasHeat && static_cast<std::int64_t>(combatant.heat.heat) + w.heat < kWeaponChoiceHeatLimit);
        const std::int64_t penalty = (w.status == kWeaponRecycling || !heatAcceptable) ? 1 : 0;
        // The smallest key wins, so values where more is better are negated. The added 2 puts a
        // recycling weapon in reach (1) ahead of a ready one out of reach (2). With an unknown
        // distance no weapon reaches, and range decides before damage within each penalty.
        const WeaponKey key =
            reaches ? WeaponKey{penalty, -static_cast<std::int64_t>(w.damage), w.heat, w.slot, w.id}
                    : WeaponKey{penalty + 2, -static_cast<std::int64_t>(std::llround(w.maxRange)),
                                -static_cast<std::int64_t>(w.damage), w.slot, w.id};
        if (best == nullptr || key < bestKey) {
            best = &w;
            bestKey = key;
        }
    }
    // Points into the combatant's own weapon list, so it must not be kept across a change to that
    // list.
    return best;
}

bool hasTeamUnitWithin20000(const BattleRuntime& runtime, std::uint8_t team, const Combatant& combatant) {
    for (const Combatant& c : runtime.combatants) {
        if (c.identity.team != team || c.status != kStatusActive || isDestroyedOrDying(c))
            continue;
        // A walker whose critical effects are not valid counts as seeing.
        if (c.criticalEffects.valid && !c.criticalEffects.sensorsWorkingB)
            continue;  // blind
        if (horizontalDistance(c.position.x, c.position.z, combatant.position.x, combatant.position.z) <=
            kTeamUnitRange)
            return true;
    }
    return false;
}

}  // namespace qz::battle
