#pragma once
// How a battle ends: its terminal result and outcome, the ending that waits for its end tick, and
// the retrieval scenario's contact test.
#include <cstdint>
#include <string>

#include "battle/battle_geometry.h"

namespace qz::battle {

// BattleResult: 0 in_progress, 1 victory, 2 defeat, 3 withdraw, 4 unsupported.
using BattleResult = std::uint8_t;
inline constexpr BattleResult kResultInProgress = 0;
inline constexpr BattleResult kResultVictory = 1;
inline constexpr BattleResult kResultDefeat = 2;
inline constexpr BattleResult kResultWithdraw = 3;
inline constexpr BattleResult kResultUnsupported = 4;

// The result's word; "unknown" for any other value.
const char* resultName(BattleResult result);

struct BattleOutcome {
    bool valid = false;
    BattleResult result = kResultInProgress;
    std::string reason;      // "player_confirmed_retreat", "commander_killed", ...
    std::int32_t code = -1;  // the old game's result code of the reason
    std::uint64_t tick = 0;
    std::uint64_t elapsedMs = 0;
    std::int32_t entityId = 0;
    std::int32_t edgeCode = 0;
    std::uint8_t edge = 0;
    std::uint8_t edgeMask = 0;
    bool allowedExit = false;
    bool operator==(const BattleOutcome&) const = default;
};

struct PendingEnding {
    bool started = false;
    bool commanderKilled = false;
    BattleResult result = kResultInProgress;
    std::string reason;
    std::uint64_t startTick = 0;
    std::uint64_t endTick = 0;
    std::int32_t entityId = 0;
    bool operator==(const PendingEnding&) const = default;
};

struct RetrievalContactState {
    bool active = false;
    std::uint8_t phase = 0;  // 1 armed, 2 reached
    std::string tag;
    Pose4 point;  // x, y, z and yaw of the structure
    std::int32_t contactEntityId = 0;
    double radius = 0.0;
    std::uint64_t contactTick = 0;
    bool operator==(const RetrievalContactState&) const = default;
};

inline bool isNonZero(std::int32_t value) {
    return value != 0;
}

}  // namespace qz::battle
