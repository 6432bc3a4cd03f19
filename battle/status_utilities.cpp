/*
 * Computes small shared values from walker, chassis and mission state: limited turns of a
 * direction, view angles, status codes for component groups and flat range tests. The functions
 * keep no state of their own; they read the runtime configuration and the combatant, and
 * appendComponentStatusGroup alone writes, adding to the projection it is given. The view
 * functions build on each other, with the pitch projection feeding the conversion from an angle to
 * pitch steps. Unknown chassis, kinds and sections fall back to a default instead of failing,
 * while bad torso settings throw.
 */
#include "battle/status_utilities.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "battle/battle_runtime.h"
#include "gamedata/battle_math.h"

namespace qz::battle {

namespace {

// 910/65536 of a turn: the most a homing direction turns in one step.
constexpr double kTurnLimit = 0.08724515731099584;

double length3(const Point3& v) {
    return qz::battlemath::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

bool contains(const std::vector<std::int32_t>& list, std::int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

Point3 normalize3(const Point3& v) {
    const double length = length3(v);
    // The negated comparison also catches NaN, which would pass a plain test for length <= 0.
    if (!(length > 0.0) || !std::isfinite(length))
        return Point3{};
    return Point3{v.x / length, v.y / length, v.z / length};
}

// Interpolates along the arc between the two unit vectors, by the fraction kTurnLimit / angle. A
// target within the limit is returned exactly, so the direction does not overshoot. A zero current
// direction gives a dot of 0 and ends at the wanted direction at once; a zero wanted one leaves
// the current direction.
Point3 turnTowards(const Point3& current, const Point3& wanted) {
    const Point3 u = normalize3(current);
    const Point3 v = normalize3(wanted);
    const double dot = std::clamp(u.x * v.x + u.y * v.y + u.z * v.z, -1.0, 1.0);
    const double angle = qz::battlemath::acos(dot);
    if (!(angle > kTurnLimit) || !std::isfinite(angle))
        return v;
    const double t = kTurnLimit / angle;
    const double s = qz::battlemath::sin(angle);
    Point3 blend;
    // Angles below the turn limit have already returned, so a tiny sine here means nearly opposite
    // vectors, where dividing by it would blow up; a straight-line mix replaces the arc.
    if (std::fabs(s) <= 1e-9) {
        blend = Point3{(1.0 - t) * u.x + t * v.x, (1.0 - t) * u.y + t * v.y, (1.0 - t) * u.z + t * v.z};
    } else {
        const double a = qz::battlemath::sin(t * angle) / s;
        const double b = qz::battlemath::sin((1.0 - t) * angle) / s;
        blend = Point3{a * v.x + b * u.x, a * v.y + b * u.y, a * v.z + b * u.z};
    }
    return normalize3(blend);
}

double torsoYawAngle(const BattleRuntime& runtime, const Combatant& combatant) {
    if (combatant.mouseAim)
        return combatant.mouseYaw;
    // Checked only without mouse aim, since the steps are not used otherwise. The negated test
    // rejects a NaN step as well.
    if (runtime.config.torsoYawSteps < 0 || !(runtime.config.torsoYawStep >= 0.0))
        throw std::runtime_error("battle player torso yaw limits must be non-negative");
    return static_cast<double>(combatant.aimYawSteps) * runtime.config.torsoYawStep;
}

// Works in tangents of the view angle, because screen rows are evenly spaced in the tangent and
// not in the angle. The first valid profile of the chassis with a positive view height replaces
// all four defaults together.
PitchProjection cockpitPitchProjection(const BattleRuntime& runtime, std::string_view chassisId) {
    double rows = (chassisId == "kestrin" || chassisId == "talvek") ? 92.0 : 103.0;
    double horizonRow = 51.0;
    double rowsPerStep = 3.0;
    double fovDegrees = 45.0;
    for (const VorraskHitProfile& profile : runtime.config.hitProfiles) {
        if (profile.valid && profile.chassisId == chassisId && profile.viewHeight > 0) {
            rows = static_cast<double>(profile.viewHeight);
            horizonRow = profile.horizonRow;
            rowsPerStep = profile.rowsPerPitchStep;
            fovDegrees = profile.verticalFovDegrees;
            break;
        }
    }
    // Dividing by 360 turns the full field of view into half of it in radians. With 103 rows h is
    // 51.5, k is about 0.4142, the horizon offset about 0.0040 and one step about 0.0241.
    const double h = rows / 2.0;
    const double k = qz::battlemath::tan(fovDegrees * std::numbers::pi / 360.0);
    return PitchProjection{(h - horizonRow) * k / h, k / h * rowsPerStep};
}

// Turns an angle from the horizon into a fractional number of pitch steps: it adds the angle to
// that of the horizon, goes back to a tangent and divides by the tangent per step. Angle 0 gives 0
// steps.
double cockpitPitchRows(const BattleRuntime& runtime, std::string_view chassisId, double angle) {
    const PitchProjection projection = cockpitPitchProjection(runtime, chassisId);
    if (!(projection.tangentPerStep > 0.0))
        return 0.0;
    return (qz::battlemath::tan(qz::battlemath::atan(projection.horizonOffset) + angle) -
            projection.horizonOffset) /
           projection.tangentPerStep;
}

std::int32_t chassisTonnage(const Combatant& combatant) {
    struct Row {
        std::string_view id;
        std::int32_t tons;
    };
    static constexpr Row kTonnage[] = {{"kestrin", 20},  {"talvek", 35},   {"ostrevan", 45},
                                       {"dravelin", 55}, {"tessarin", 60}, {"mordakel", 70},
                                       {"skellion", 75}, {"castovane", 85}};
    for (const Row& row : kTonnage)
        if (row.id == combatant.presetId)
            return row.tons;
    return 0;
}

// Paired parts report the worse of the two and not their sum, so two lightly hit legs do not count
// as one badly hit leg.
std::int32_t damageGroupValue(const DetailedMechState& damage, std::uint8_t kind) {
    switch (kind) {
        case 1:
            return damage.armor[5].damageTaken;
        case 2:
            return damage.armor[4].damageTaken;
        case 3:
            return std::max(damage.armor[2].damageTaken, damage.armor[3].damageTaken);
        case 4:
            return std::max(damage.criticals[5].hits, damage.criticals[6].hits);
        case 5:
            return damage.criticals[kCriticalJumpJets].hits;
        default:
            return 0;
    }
}

// Gives the kinds damageGroupValue takes: section 4 gives 2, section 7 gives 1, and sections above
// 9 give 0, whose damage value is 0. Kind 5 has no armour section.
std::uint8_t sectionStatusGroup(std::uint8_t armourSection) {
    if (armourSection <= 1)
        return 4;
    if (armourSection <= 3)
        return 3;
    if (armourSection == 4)
        return 2;
    if (armourSection <= 9)
        return 1;
    return 0;
}

// Status starts from the visual state: 3 when every id is destroyed, 1 when some id is destroyed,
// hidden or removed, else 0. The damage value and then the death of the walker can only raise it.
void appendComponentStatusGroup(CatalogComponentProjection& projection, const BattleRuntime& runtime,
                                const Combatant& combatant, const mech3d::MechVisualDamageState& visual,
                                std::string key, std::string label, std::uint8_t kind,
                                std::vector<std::int32_t> componentIds, bool lostWithWalker,
                                bool secondFlag) {
    if (componentIds.empty())
        return;
    bool allDestroyed = true;
    bool anyDamaged = false;
    for (const std::int32_t id : componentIds) {
        const bool destroyed = contains(visual.destroyedComponentIds, id);
        const bool damaged =
            destroyed || contains(visual.hiddenComponentIds, id) || contains(visual.removedComponentIds, id);
        allDestroyed = allDestroyed && destroyed;
        anyDamaged = anyDamaged || damaged;
    }
    const std::uint8_t raw = allDestroyed ? 3 : (anyDamaged ? 1 : 0);
    const std::int32_t value = damageGroupValue(combatant.damageState, kind);
    const std::int32_t limit = runtime.config.simpleCombatValue;
    std::uint8_t status = raw;
    // With a limit of 10, a value of 10 gives 3 and a value of 4 lifts 0 to 1. A limit of zero or
    // less turns off only the first rule.
    if (limit > 0 && value >= limit) {
        status = 3;
    } else if (raw == 0 && value > 0) {
        status = 1;
    }
    if (visual.killed) {
        if (lostWithWalker) {
            status = 3;
        } else if (status == 0) {
            // Status 2 marks a group that had no damage of its own when the walker was killed; a
            // group already at 1 or 3 keeps its status.
            status = 2;
        }
    }
    projection.groups.emplace_back(std::move(key), std::move(label), kind, std::move(componentIds), status,
                                   value, limit, lostWithWalker, secondFlag);
}

// Accepts either team, so callers that want enemies must test the side themselves. Height is
// ignored and the exact range counts as inside.
bool isCombatantWithinRange(const Combatant& combatant, const Combatant& other, double range) {
    if (isSameEntityId(combatant.id, other.id))
        return false;
    if (other.status != kStatusActive || isDestroyedOrDying(other))
        return false;
    if (other.identity.team != kTeamPlayer && other.identity.team != kTeamOpposing)
        return false;
    return range >=
           horizontalDistance(combatant.position.x, combatant.position.z, other.position.x, other.position.z);
}

bool isObjectiveWithinRange(const Combatant& combatant, const MissionObjective& objective, double range) {
    if (!objective.active || !objective.model.placed || objective.depleted)
        return false;
    return range >= horizontalDistance(combatant.position.x, combatant.position.z, objective.position.x,
                                       objective.position.z);
}

}  // namespace qz::battle
