#pragma once
// One owned walker (or a market offer's walker) as the campaign keeps it: the chassis row it was
// made from, its coarse damage levels, its ammunition and, once it has fought, the detailed damage
// record of the battle. Beside it the conversions to and from its ExactMechState.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "campaign/chassis_table.h"
#include "mechs/exact_mech_state.h"
#include "platform/wide_string.h"

inline constexpr std::size_t kMaxOwnedMechs = 12;
inline constexpr std::size_t kMechAmmunitionKinds = 6;

// 0 FUNCTIONAL, 1 LIGHT DAMAGE, 2 HEAVY DAMAGE, 3 NONFUNCTIONAL.
using ConditionLevel = std::int32_t;

struct MechWeapon {
    WideStringView name;  // the chassis row's short name; empty = no weapon
    WideStringView location;
    ConditionLevel state = 0;
    bool operator==(const MechWeapon&) const = default;
};

struct MechRecord {
    ChassisType chassisType = 2;
    WideStringView chassisName;
    std::int32_t iconPicture = -1;
    std::int32_t pilotSlot = -1;  // crew slot 0..3, -1 none
    std::int32_t largePicture = -1;
    std::int32_t status = 0;  // 0 functional, 3 a critical system is out
    std::int32_t repairCost = 0;
    std::int32_t weightTons = 0;
    std::int32_t speedKph = 0;
    std::int32_t jumpCapacity = 0;
    std::int32_t heatSinks = 0;
    std::int32_t heatSinksMax = 0;
    std::int32_t jumpJets = 0;
    std::int32_t jumpJetsMax = 0;
    std::int32_t conditionPercent = 100;
    // The save's walker-record order: right arm, left arm, right leg, left leg, head, centre torso,
    // centre torso rear, left torso, right torso.
    std::array<ConditionLevel, 9> armorLevels{};
    std::array<std::int32_t, kMechAmmunitionKinds> ammunition{};
    // Engine, gyros, sensors, life support, then the left-arm, right-arm, left-leg and right-leg
    // actuators.
    std::array<ConditionLevel, 8> systemLevels{};
    std::array<MechWeapon, 10> weapons{};
    std::optional<DetailedMechState> detailedState;
    bool operator==(const MechRecord&) const = default;
};

MechRecord initMechRecord();
// A new walker of row t (0..9; std::out_of_range above) piloted by crew slot p (-1 none), with its
// default ammunition and no detailed state.
MechRecord makeMechFromChassis(ChassisType type, std::int32_t pilotSlot);

// The kinds whose weapon short name ("YW/5", "TAV5", "QEN2", "QEN4", "QEN6", "MG") one of the
// walker's weapons has exactly.
std::array<bool, kMechAmmunitionKinds> presentAmmunitionKinds(const MechRecord& mech);
// The chassis's ammunition profile when it has a model, else 25 of every kind it carries.
std::array<std::int32_t, kMechAmmunitionKinds> defaultAmmunitionLoadout(const MechRecord& mech);

// With a detailed state, 100 x the armour points left of the nine sections over their maxima (0
// when the maxima sum to 0); without one, (27 - s) x 100 / 27 over the nine levels each held to 0..3.
void mechConditionPercent(MechRecord& mech);

ExactMechState exactStateFromMech(const MechRecord& mech, std::string_view sourceTag);
// Takes the levels and the detailed state; name, pictures, pilot, ammunition, status and repair
// cost stay. The condition is recomputed, never read from the state.
void applyExactMechState(MechRecord& mech, const ExactMechState& state);
