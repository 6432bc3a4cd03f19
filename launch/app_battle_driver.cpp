#include "shell/app.h"

// The battle driver arrives with the battle launch; until then no battle starts.
void App::startBattleRuntime() {
    battle.pending = false;
}
void App::runBattleTicks(std::uint32_t) {}

bool App::battleIsLive() const {
    return battle.context.live && battle.context.hasEngagedRuntime();
}
