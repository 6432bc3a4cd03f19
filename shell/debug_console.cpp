#include "shell/app.h"

// The console's commands come later; a line run now is only taken off the prompt.
void App::runDebugCommand() {
    consoleLine.clear();
}
