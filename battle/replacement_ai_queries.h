#pragma once
// Small questions the replacement AI asks while it plans: which side of a walker is less damaged,
// where to retreat to, which weapon to fire, and whether a team mate is near.
#include <cstdint>

#include "battle/battle_geometry.h"
#include "battle/battlefield_boundary.h"
#include "battle/combatant.h"

namespace qz::battle {

class BattleRuntime;

inline constexpr double kTeamUnitRange = 20000.0;
inline constexpr double kRetreatEdgeDistance = 20000.0;
inline constexpr std::int32_t kWeaponChoiceHeatLimit = 1440;

struct WeaponChoiceRequest {
    double targetDistance = 0.0;
    bool distanceKnown = false;
};

// The damage taken by the right and the left side (arm, leg, torso; armour and internal
// structure); both 0 without an active damage state.
struct SideDamage {
    std::int64_t right = 0;
    std::int64_t left = 0;
};
SideDamage sideDamageTaken(const Combatant& combatant);

// +1 when the right side (arm, leg, torso; armour and internal structure) has taken less damage,
// -1 when the left has; on a tie or without an active damage state +1 for an even id, -1 for an odd.
std::int32_t lessDamagedSide(const Combatant& combatant);

// A point beyond the battlefield edge, away from the threat (or straight ahead without one), with
// the walker's heading as the fourth value. `threat` may be null.
Pose4 retreatPoint(const BattlefieldBoundary& boundary, const Combatant& combatant, const Combatant* threat);
Pose4 retreatPoint(const BattleRuntime& runtime, const Combatant& combatant, const Combatant* threat);

// The ready or recycling long-range weapon to fire: those that reach the target first, each group by
// penalty (recycling or too hot), then damage and heat; out of range by penalty, then the longest
// range. Null when no weapon qualifies.
const CombatantWeapon* chooseReadyWeapon(const Combatant& combatant, const WeaponChoiceRequest& request);

// Some active, live, seeing walker of the team stands within 20000 (inclusive) of the combatant,
// which may be that walker itself.
bool hasTeamUnitWithin20000(const BattleRuntime& runtime, std::uint8_t team, const Combatant& combatant);

}  // namespace qz::battle
