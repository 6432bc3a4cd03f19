#pragma once
// What an update of the old rules' companion and opposing pipelines leaves in the walker's
// old-rule block: its status code and the provenance tag of its mode.
#include <cstdint>

namespace qz::battle {

inline constexpr std::uint8_t kPipelineStarted = 0;
inline constexpr std::uint8_t kPipelineImmobile = 1;
inline constexpr std::uint8_t kPipelineNotOneEnemy = 2;  // modes 3 and 4
inline constexpr std::uint8_t kPipelineCandidate = 4;    // a candidate could not be evaluated
inline constexpr std::uint8_t kPipelineNoLane = 5;       // modes 3 and 4: no clear line of travel
inline constexpr std::uint8_t kPipelineOwnStatus = 6;
inline constexpr std::uint8_t kPipelineNoTarget = 7;
inline constexpr std::uint8_t kPipelineRefused = 8;
inline constexpr std::uint8_t kPipelineBlocked = 9;
inline constexpr std::uint8_t kPipelinePoseWord = 10;
inline constexpr std::uint8_t kPipelineMoved = 11;

inline constexpr const char* kPipelineTagMode3 =
    "DROSK.EXE:71e1:first_update:27fb+7070+23bf+7c3c:player_side_nonplayer:5206_in_bounds:0.1s_provisional";
inline constexpr const char* kPipelineTagMode4 =
    "DROSK.EXE:71e1+9bfa:repeated_mode0_action3:27fb+7070+23bf+7c3c:player_side_nonplayer:5206_in_bounds:0."
    "1s_"
    "provisional";
inline constexpr const char* kPipelineTagMode5 =
    "DROSK.EXE:71e1+4ab5+23bf+9bfa:multi_target_mode0_action3:player_side_nonplayer:5206_in_bounds:"
    "stationary_"
    "opposing_raw_pose:0.1s_provisional";
inline constexpr const char* kPipelineTagMode6 =
    "DROSK.EXE:71e1+4ab5+23bf+9bfa:multi_target_modes0_1_2_action3:player_side_nonplayer:5206_in_bounds:"
    "stationary_opposing_raw_pose:0.1s_provisional";
inline constexpr const char* kPipelineTagMode7 =
    "DROSK.EXE:71e1+4ab5+23bf+9bfa:symmetric_modes0_1_2_action3:opposing_slot0_relation_exhaustive:companion_"
    "winner_invariant:0.1s_provisional";
inline constexpr const char* kPipelineTagMode8 =
    "DROSK.EXE:loader_zero_CCEE+DS0008_runtime_bytes:1a22+7797_mode3+94a4+9bfa:player_companion_repeated:0."
    "1s_"
    "provisional";
inline constexpr const char* kPipelineTagMode9 =
    "compatibility_provisional:DROSK_mode3_CCEE_null:23bf_selected_live_target+7c3c+9bfa:player_companion_"
    "only:"
    "0.1s_provisional";
inline constexpr const char* kPipelineTagMode10 =
    "compatibility_provisional:DROSK_mode3_CCEE_null:destroy_disable_retrieve_mission_objective_point:live_"
    "object_steering_lane_omitted:player_companion_repeated:0.1s_provisional";

// The tag of a behaviour mode 3..10; empty for any other.
const char* originalPipelineTag(std::uint8_t mode);

}  // namespace qz::battle
