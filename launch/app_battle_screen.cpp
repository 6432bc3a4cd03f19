#include "shell/app.h"

// The battle screen's page comes with the battle presentation.
void App::drawBattleResult() {}
