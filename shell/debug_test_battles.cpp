#include "shell/app.h"

// The console's test battles come later; their commands are matched and echoed but start nothing yet.
void App::launchBattleTest(std::string_view, std::int32_t, bool) {}

void App::launchFinalBattleTest() {}
