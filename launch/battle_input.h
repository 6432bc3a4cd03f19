#pragma once
// The player's controls sampled into the commands of one tick: held keys at this moment, the
// pending requests of the battle keys and the mouse look, and the mapped battle keys' commands.
#include <cstdint>
#include <vector>

#include "battle/input_command.h"
#include "launch/battle_context.h"

// The arrow keys held at this moment (never held while the window lacks the focus).
struct HeldBattleKeys {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
};

// The shell's mouse look as the sampling reads it.
struct MouseLookInput {
    bool on = false;                  // the player's setting
    bool capturedAndAllowed = false;  // the mouse is captured and the battle allows mouse look now
    bool salvoHeld = false;           // right button
    bool firePressed = false;         // left-button press edge
    bool recentre = false;
    double yaw = 0.0;  // accumulated motion, radians
    double pitch = 0.0;
};

// The commands of the tick about to run, in queue order: the sampled command, then each of the
// context's `uiQueue` restamped with this tick's tick, walker, throttle, turn and thrust keys. The
// one-tick requests are consumed (the queue emptied); the throttle and the zoom level stay. The
// caller clears the mouse look's accumulators, re-centre request and press edge.
std::vector<qz::battle::InputCommand> sampleBattleInput(BattleContext& context, std::uint64_t tick,
                                                        std::int32_t playerId, const HeldBattleKeys& keys,
                                                        const MouseLookInput& mouse);

// Up and Down reach the runtime only while a jump is asked for or under way.
bool jumpGateOpen(const BattleContext& context);
