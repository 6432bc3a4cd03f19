#include "shell/app.h"

void App::handleStarmapKey(std::uint32_t) {}
void App::applyStarmapSearch() {}
void App::handleStarmapClick(std::int32_t, std::int32_t) {}
void App::handleTravelOptionsClick(std::int32_t, std::int32_t) {}
