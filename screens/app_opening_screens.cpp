#include "shell/app.h"

void App::drawIntroText() {}
void App::drawWelcomeScreen() {}
bool App::advanceTitleSequence() {
    return false;
}
