#pragma once
// What a player or a command map asks of a walker for one tick, and the order part a command-map
// order carries.
#include <array>
#include <cstdint>

namespace qz::battle {

// AI commands: 0 ACT ON OWN, 1 AMBUSH, 2 DEFEND, 3 ATTACK ENEMY, 4 MOVE (ATTACK), 5 MOVE (AVOID).
// Target modes: 0 none, 1 a walker, 2 the objective, 3 a map point.
struct CommandOrder {
    std::int32_t orderSubjectId = 0;  // the companion that receives the order
    std::int32_t orderIssuerId = 0;
    std::uint64_t orderTick = 0;
    std::uint8_t orderCommand = 0;
    std::uint8_t orderTargetMode = 0;
    std::int32_t orderTargetId = 0;
    std::array<double, 4> orderValues{};  // x at 0 and z at 2; 1 and 3 are 0
    bool operator==(const CommandOrder&) const = default;
};

struct InputCommand {
    std::uint64_t tick = 0;
    std::int32_t combatantId = 0;  // 0: the player's walker
    double throttle = 0.0;         // -1..1, forward positive
    double turn = 0.0;             // -1..1, positive increases the heading
    std::int32_t yawSteps = 0;
    std::int32_t pitchSteps = 0;
    bool jump = false;
    bool forwardThrust = false;
    bool liftThrust = false;
    bool fire = false;
    std::int32_t weaponCycle = 0;
    std::int32_t selectWeaponId = 0;
    bool radarToggle = false;
    bool radarRangeCycle = false;
    bool targetCycle = false;
    CommandOrder order;
    bool hasOrder = false;  // the command carries an order and nothing else counts
    bool groupFireModeToggle = false;
    bool groupMemberToggle = false;
    bool groupFire = false;
    bool standUp = false;
    bool endNow = false;
    bool retreat = false;
    bool mouseAimOn = false;
    bool mouseAimChange = false;
    double mouseYawDelta = 0.0;
    double mousePitchDelta = 0.0;
    bool recentreYaw = false;
    std::int32_t zoomFactor = 0;  // 1..3; 0 leaves it
    bool operator==(const InputCommand&) const = default;
};

// The command-map order state of a walker.
struct OrderBlock {
    std::uint64_t orderCount = 0;
    CommandOrder order;
    std::uint64_t orderTick = 0;
    std::uint8_t aiStatus = 0;  // AiStatus
    std::uint8_t aiStatusDetail = 0;
    bool engaged = false;
    std::uint64_t engagedTick = 0;
    bool nearOrderPoint = false;
    std::uint64_t nearOrderPointTick = 0;
    std::uint64_t targetLostTick = 0;
    bool operator==(const OrderBlock&) const = default;
};

inline constexpr std::uint8_t kAiStatusInactive = 8;
inline constexpr std::uint8_t kAiStatusDetailInactive = 13;  // always with kAiStatusInactive

}  // namespace qz::battle
