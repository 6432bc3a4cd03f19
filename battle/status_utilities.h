#pragma once
// Small operations several battle rules share: entity ids, directions, the torso yaw and cockpit
// pitch, chassis tonnage, the damage values behind the component status groups, and range tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/battle_geometry.h"
#include "battle/battle_snapshot.h"
#include "battle/combatant.h"
#include "battle/mission_objective.h"
#include "mechs/exact_mech_state.h"
#include "mechs/visual_damage.h"

namespace qz::battle {

class BattleRuntime;

inline bool isSameEntityId(std::int32_t a, std::int32_t b) {
    return a == b;
}
inline bool isDifferentEntityId(std::int32_t a, std::int32_t b) {
    return a != b;
}

// The unit vector, or zero when the length is not positive and finite.
Point3 normalize3(const Point3& v);
// Turns a direction toward another by at most 910/65536 of a turn; a unit result.
Point3 turnTowards(const Point3& current, const Point3& wanted);

// Radians of the torso twist: the mouse-aim yaw, else the twist steps times the step angle.
// Throws "battle player torso yaw limits must be non-negative".
double torsoYawAngle(const BattleRuntime& runtime, const Combatant& combatant);

struct PitchProjection {
    double horizonOffset = 0.0;
    double tangentPerStep = 0.0;
};
PitchProjection cockpitPitchProjection(const BattleRuntime& runtime, std::string_view chassisId);
double cockpitPitchRows(const BattleRuntime& runtime, std::string_view chassisId, double angle);

std::int32_t chassisTonnage(const Combatant& combatant);

// Group kinds: 1 core, 2 cockpit, 3 mobility, 4 weapon mounts, 5 jump jets.
std::int32_t damageGroupValue(const DetailedMechState& damage, std::uint8_t kind);
std::uint8_t sectionStatusGroup(std::uint8_t armourSection);

// One status group of a walker into the projection; an empty id list adds nothing.
void appendComponentStatusGroup(CatalogComponentProjection& projection, const BattleRuntime& runtime,
                                const Combatant& combatant, const mech3d::MechVisualDamageState& visual,
                                std::string key, std::string label, std::uint8_t kind,
                                std::vector<std::int32_t> componentIds, bool lostWithWalker, bool secondFlag);

bool isCombatantWithinRange(const Combatant& combatant, const Combatant& other, double range);
bool isObjectiveWithinRange(const Combatant& combatant, const MissionObjective& objective, double range);

// Gives every walker with an old-game slot its old-rule block at construction.
void placeCompanionsFromOriginalSlots(BattleRuntime& runtime);

}  // namespace qz::battle
