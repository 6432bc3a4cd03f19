#include "shell/app.h"

// Loading the game data arrives with the start-up loader; until then the App starts without it.
void App::loadGameResources() {}
