#include "shell/app.h"

// The battle driver arrives with the battle launch.
void App::runBattleTicks(std::uint32_t) {}

// An order from the command map runs exactly one tick at the next timer message, even while the map
// holds the battle still; the step clock restarts so that the pause is not caught up.
void App::submitCommandMapOrder(const CommandMapRequest& request) {
    BattleContext& context = battle.context;
    if (request.hasCommand && context.runtime) {
        qz::battle::queueInputCommand(*context.runtime, request.command);
        context.oneShotStepPending = true;
    }
    if (request.switchToCockpit)
        context.presentationMode = 3;  // the cockpit
    if (request.openStatusPage && !context.lanceMechIndices.empty())
        context.statusPageOpen = true;
    context.lastRenderTime = 0;
    context.stepClock = systemTickCount();
}

bool App::battleIsLive() const {
    return battle.context.live && battle.context.hasEngagedRuntime();
}
