#include "shell/app.h"

// The battle viewport arrives with battle presentation; until then it stays hidden.
void App::placeBattleViewport() {}
bool App::handleCommandMapMouse(std::int32_t, std::int32_t, int) {
    return false;
}
