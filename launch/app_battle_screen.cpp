#include "shell/app.h"

// The battle screen's page and keys come with the battle presentation.
void App::drawBattleResult() {}
bool App::handleBattleKey(std::uint32_t) {
    return false;
}
