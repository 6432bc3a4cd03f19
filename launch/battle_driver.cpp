/*
 * Turns elapsed milliseconds into battle ticks by moving stepClock on one interval for each tick
 * until less than an interval is left. runBattleCatchUp asks battleMayStep once, then loops with
 * the hooks around each step. applyCommandMapRequest queues an order and sets oneShotStepPending,
 * which lets a single tick through while the map is shown.
 */
#include "launch/battle_driver.h"

#include <algorithm>

std::uint32_t effectiveStepInterval(const BattleContext& context) {
    // With an interval of 0 the clock would never move and the catch-up loop would not end by
    // time.
    return std::max<std::uint32_t>(1, context.stepIntervalMs);
}

bool battleMayStep(const BattleContext& context, bool outcomeValid, bool mapPresentation, std::uint32_t now) {
    if (!context.live || !context.runtime || outcomeValid)
        return false;
    if (context.retreatPromptOpen || context.statusPageOpen)
        return false;
    if (mapPresentation && !context.oneShotStepPending)
        return false;
    // With the clock at 4294967290 and now at 50, the difference wraps to 56, so a 50 ms tick is
    // due.
    return static_cast<std::uint32_t>(now - context.stepClock) >= effectiveStepInterval(context);
}

bool battleReachedItsEnd(const BattleContext& context) {
    return (context.runtime && context.runtime->finalOutcome().has_value()) ||
           context.tickLimit.reached(context.tickCount);
}

bool runBattleCatchUp(BattleContext& context, bool outcomeValid, bool mapPresentation, std::uint32_t now,
                      BattleTickHooks& hooks) {
    if (!battleMayStep(context, outcomeValid, mapPresentation, now))
        return false;
    const std::uint32_t interval = effectiveStepInterval(context);
    // Deliberately unbounded: after a long stall every missed tick runs here, on the same grid.
    while (static_cast<std::uint32_t>(now - context.stepClock) >= interval && !battleReachedItsEnd(context)) {
        const bool oneShot = context.oneShotStepPending;
        if (!oneShot)
            hooks.sampleInput(*context.runtime);
        context.previousSnapshot = context.currentSnapshot;
        context.runtime->step();
        context.currentSnapshot = context.runtime->exportSnapshot();
        hooks.tickRan(context);
        context.active = true;
        ++context.tickCount;
        // With an interval of 50, a clock of 1000 and now at 1170, three ticks run and the clock
        // stops at 1150. The 20 ms left over count towards the next tick.
        context.stepClock += interval;
        if (oneShot) {
            context.oneShotStepPending = false;
            context.stepClock = now;
            break;
        }
    }
    // Also reached when the battle had already ended and no tick ran.
    context.interpolationFactor = 0.0;
    return true;
}

void applyCommandMapRequest(BattleContext& context, const CommandMapRequest& request, std::uint32_t now) {
    if (request.hasCommand && context.runtime) {
        qz::battle::queueInputCommand(*context.runtime, request.command);
        context.oneShotStepPending = true;
    }
    if (request.switchToCockpit)
        context.presentationMode = 3;  // the cockpit
    if (request.openStatusPage && !context.lanceMechIndices.empty())
        context.statusPageOpen = true;
    context.lastRenderTime = 0;
    context.stepClock = now;
}
