#include "shell/app.h"

void App::cycleCrewSlot(std::int32_t) {}
void App::cycleCrewMechChoice(std::int32_t) {}
void App::selectCrewSlot(std::uint32_t) {}
