#include "shell/app.h"

// The battle viewport arrives with battle presentation; until then it stays hidden.
void App::placeBattleViewport() {}
