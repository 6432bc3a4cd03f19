#include "shell/app.h"

// Until the screens draw, every frame is opaque black.
void App::renderFrame() {
    frame.clear();
}
void App::drawMissingDataPage() {}
void App::drawScreen() {}
void App::drawRepairNotice() {}
void App::drawDebugConsole() {}
void App::drawEmployerPortrait() {}
