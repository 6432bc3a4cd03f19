#pragma once
// The replacement rules' gunnery: whether a weapon has a shot at its target (where it fires from,
// the bearing error against the torso's facing and whether terrain blocks the line), and the 2d6
// roll, hit location and miss direction of the shot. The rolls draw no generator: they are pure
// functions of a key made from the shooter's decision counter and both ids, so one decision always
// gives one shot.
#include <cstdint>

#include "battle/battle_geometry.h"

namespace qz::battle {

class BattleRuntime;
struct Combatant;
struct CombatantWeapon;
struct MissionObjective;

// Half the width of the arc a weapon fires into: 12 degrees.
inline constexpr double kFireArcRadians = 0.20943951023931953;
// The key's target id for a shot at no walker.
inline constexpr std::uint32_t kNoTargetKey = 0xffff;

struct FireSolution {
    bool valid = false;
    bool clearLine = false;
    bool inArc = false;
    double bearingError = 0.0;  // radians
    Point3 origin;
    Point3 targetPoint;
    Point3 direction;  // unit, from origin to target point
    bool operator==(const FireSolution&) const = default;
};

struct GunneryRoll {
    std::int16_t toHitNumber = 0;
    std::uint8_t roll = 0;
    bool hit = false;
    std::uint8_t locationRoll = 0;
    std::uint8_t location = 5;  // armour section
    bool operator==(const GunneryRoll&) const = default;
};

// The finaliser of SplitMix64.
std::uint64_t mix64(std::uint64_t x);

// seed XOR (((target id << 16) XOR shooter id) << 16).
std::uint64_t gunneryKey(std::uint64_t seed, std::uint32_t targetId, std::uint32_t shooterId);

// At the walker when there is one, else at the objective; the empty solution with neither. Throws
// what the torso twist throws.
FireSolution fireSolution(const BattleRuntime& runtime, const Combatant& shooter,
                          const CombatantWeapon& weapon, const Combatant* target,
                          const MissionObjective* objective);

// The to-hit number from the range band, the gunnery skill and both walkers' motion, and the roll of
// the shot's key; on a hit of a walker the location from the arc it is hit from.
GunneryRoll gunneryRoll(const Combatant& shooter, const Combatant* target, const CombatantWeapon& weapon,
                        double distance, std::uint64_t seed);

// The direction of a missed shot, turned off the aimed one by up to a spread that grows with the
// to-hit number; zero for a degenerate result.
Point3 shotDispersion(const Point3& direction, const Combatant& shooter, std::uint32_t targetId,
                      std::uint64_t seed, std::int32_t toHitNumber);

}  // namespace qz::battle
