#pragma once
// The mission objective: the structure a mission is about, what the mission makes of it (protect,
// destroy, disable, retrieve), which of that is proven by the old game's data, how much damage it
// has taken, and how it is drawn. One in the launch record, one live in the runtime, one in each
// snapshot.
#include <cstdint>
#include <string>

#include "battle/battle_geometry.h"

namespace qz::battle {

inline constexpr std::uint8_t kObjectiveIntentNone = 0;
inline constexpr std::uint8_t kObjectiveIntentProtect = 1;
inline constexpr std::uint8_t kObjectiveIntentDestroy = 2;
inline constexpr std::uint8_t kObjectiveIntentDisable = 3;
inline constexpr std::uint8_t kObjectiveIntentRetrieve = 4;

struct ObjectiveModel {
    bool placed = false;  // the structure has a visual in the world; targeting and locks need it
    std::string visualSource;
    std::string modelFile;
    std::int32_t modelRecord = -1;
    std::string axisOrder = "xzy";
    double scale = 1.0;
    std::uint8_t visualFlagA = 1;
    std::uint8_t visualFlagB = 0;
    bool operator==(const ObjectiveModel&) const = default;
};

struct MissionObjective {
    bool active = false;
    std::string kindWord = "target";                         // "protect", "target" or "retrieve"
    std::string provenanceTag = "setup_derived_diagnostic";  // where the objective came from
    std::string boundEntity = "opposing:1";                  // the entity the objective belongs to
    std::uint8_t semanticKind = kObjectiveIntentNone;        // the mission's intent for the structure
    bool semanticFlag = false;                               // that intent is proven
    std::string structureName;
    std::string semanticTag;
    // Proofs from the set-up.
    bool bound = false;
    bool transformProven = false;
    bool activeObjectProven = false;
    bool semanticsProven = false;
    // Damage and depletion policy, from the decoded mission selector.
    bool damagePolicyProven = false;
    bool damageSuppressed = false;
    bool depletionPolicyProven = false;
    bool depletionWins = false;       // depletion is a player win
    bool depletionLoses = false;      // depletion is a player loss
    std::int32_t selectorValue = -1;  // result code on depletion: 0 win, 1 loss, -1 none
    // Kept by the runtime while the objective lives.
    std::int32_t damage = 0;
    std::int32_t maxDamage = 0;
    bool depleted = false;
    std::int32_t lastAttackerId = 0;
    Pose4 position;  // x, y, z and yaw
    double placementA = 0.0;
    double placementB = 0.0;
    ObjectiveModel model;

    // The consistency rules of an objective; throws std::runtime_error on the first broken one.
    void validate() const;
    // A proven, bound protected structure, which the opposing side may attack.
    bool isDamageableTarget() const;

    bool operator==(const MissionObjective&) const = default;
};

}  // namespace qz::battle
