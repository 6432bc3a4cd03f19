#include "shell/app.h"

// Clicks reach the screens once their routing exists.
void App::handleMouseClick(std::int32_t, std::int32_t, bool) {}
