#include "shell/app.h"

// Window modes arrive with the preferences work: until then the window keeps its created size.
void App::applyWindowMode() {}
void App::toggleWindowMode() {}
