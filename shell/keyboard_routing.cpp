#include "shell/app.h"

// Keys reach the screens once their routing exists.
void App::handleKeyDown(std::uint32_t) {}
void App::handleChar(std::uint32_t) {}
