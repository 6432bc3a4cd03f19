#pragma once
// The fixed-step battle driver: whole ticks on a millisecond grid from the window's timer, as many
// as the elapsed time asks for, and the command map's entry that asks for one tick at once. The
// App supplies what happens around each tick (sampling the controls, sound, log lines).
#include <cstdint>

#include "battle/battle_runtime.h"
#include "launch/battle_context.h"
#include "launch/command_map_request.h"

class BattleTickHooks {
  public:
    virtual ~BattleTickHooks() = default;
    // Before an ordinary tick (not before a one-shot tick): sample the controls into the runtime.
    virtual void sampleInput(qz::battle::BattleRuntime& runtime) = 0;
    // After the tick, once the fresh snapshot is current and before the clock moves on.
    virtual void tickRan(BattleContext& context) = 0;
};

// The length of one tick in ms; an interval below 1 counts as 1.
std::uint32_t effectiveStepInterval(const BattleContext& context);

// Whether the driver may start at `now`: a live battle with a runtime and no outcome yet, neither
// the retreat prompt nor the mech status page open, a stepping presentation or a one-shot tick
// pending, and a whole interval gone since the step clock (unsigned 32-bit, so the tick counter's
// wrap neither stalls nor bursts it).
bool battleMayStep(const BattleContext& context, bool outcomeValid, bool mapPresentation, std::uint32_t now);

// The runtime has reported its outcome, or the debug tick limit is reached.
bool battleReachedItsEnd(const BattleContext& context);

// Runs every tick due at `now`, with no bound (a stall is caught up in one call); the clock advances
// in exact intervals, and a one-shot tick runs alone and restarts the clock at `now`. True when the
// driver started (the interpolation factor is then 0); false when it touched nothing.
bool runBattleCatchUp(BattleContext& context, bool outcomeValid, bool mapPresentation, std::uint32_t now,
                      BattleTickHooks& hooks);

// A command-map or battle-key request: the order is queued and one tick asked for, the cockpit or
// the status page opened, the next frame drawn at once, and the step clock restarted at `now` so
// that the pause is not caught up.
void applyCommandMapRequest(BattleContext& context, const CommandMapRequest& request, std::uint32_t now);
