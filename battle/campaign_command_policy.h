#pragma once
// Whether a campaign contract battle launched without an AI may take one of the old rules' own
// companion modes, from the old scenario data of its launch record alone: 7 (both sides act on
// their own and pick targets), 6 (only the player's companions act on their own; the opposing side
// flees) or 10 (both sides head for the mission objective). Pure; nothing throws.
#include <cstdint>
#include <string>

#include "battle/ai_command_table.h"
#include "battle/battle_launch_config.h"

namespace qz::battle {

inline constexpr std::uint8_t kBehaviourActOnOwnBothSides = 7;
inline constexpr std::uint8_t kBehaviourCompanionsOnly = 6;
inline constexpr std::uint8_t kBehaviourObjectiveBothSides = 10;

inline constexpr const char* kPolicyBothActOnOwnTag =
    "DROSK.EXE:command_table_02b6+0ba5+6fd8:7797_act_on_own_modes0_2_target_selector:audit38_50ee_invariant_"
    "campaign_bridge";
inline constexpr const char* kPolicyCompanionsOnlyTag =
    "DROSK.EXE:7797_player_mode0_2_23bf:opposing_mode4_status7:player_companion_only:objective_gate_word_le2";
inline constexpr const char* kPolicyObjectiveTag =
    "compatibility_provisional:DROSK_mode3_CCEE_null_at_fresh_start:destroy_disable_retrieve_mission_"
    "objective_"
    "raw_point_substitution";
inline constexpr const char* kPolicyPreservedTag = "campaign_policy_preserved:unsupported_or_explicit";

// The launch logs this followed by the tag when the policy applies.
inline constexpr const char* kPolicyAppliedLogPrefix =
    "Phase 13 campaign default Act On Own movement enabled: ";

struct CampaignCommandPolicy {
    bool valid = true;
    bool applied = false;
    std::uint8_t mode = kBehaviourNone;  // 7, 6 or 10 when applied, else the record's behaviour mode
    std::string tag = kPolicyPreservedTag;
    ModeCommand player;
    ModeCommand opposing;
    // The conditions, kept for diagnosis.
    bool modeUnset = false;
    bool placementReady = false;
    bool bothActOnOwn = false;
    bool playerActOnOwn = false;
    bool bothObjective = false;
    bool objectiveUnproven = false;
    bool rulesOn = false;
    bool terrainReady = false;
    bool alliesReady = false;
    bool opposingReady = false;
    bool slotsReady = false;
    bool actOnOwnEntryOk = false;
    bool operator==(const CampaignCommandPolicy&) const = default;
};

CampaignCommandPolicy campaignCommandPolicy(const BattleLaunchConfig& config);

}  // namespace qz::battle
