#include "shell/app.h"

// Keys reach the screens once their routing exists.
void App::handleKeyMessage(std::uint32_t key, bool repeat) {
    keyIsRepeat = repeat;
    handleKeyDown(key);
    keyIsRepeat = false;
}
void App::handleKeyDown(std::uint32_t) {}
void App::handleChar(std::uint32_t) {}
void App::closeProgram() {
    host.destroyWindow(window);
}
void App::cycleMessageChoice(std::int32_t) {}
void App::closeRecruitDialog() {}
bool App::battleIsLive() const {
    return battleContext.live;
}
void App::reloadAndRestart() {}
