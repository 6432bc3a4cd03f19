#include "shell/app.h"

// Until the screens draw, every frame is opaque black.
void App::renderFrame() { frame.clear(); }
