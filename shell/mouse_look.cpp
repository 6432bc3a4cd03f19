#include "shell/app.h"

// Mouse look arrives with the preferences work; until then it never takes the mouse.
void App::captureMouseForMouselook() {}
void App::releaseMouselook() { mouselookCaptured = false; }
void App::handleRawMouse(const platform::RawMouse&) {}
