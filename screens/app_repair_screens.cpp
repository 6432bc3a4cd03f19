#include "shell/app.h"

// The ammunition and repair pages draw and act once their screens exist.
void App::drawExtraAmmoScreen() {}
void App::drawRepairScreen() {}
void App::repairSelectedSystem() {}
