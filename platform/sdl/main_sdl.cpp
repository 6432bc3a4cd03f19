/*
 * Runs the portable program on an SDL host that outlives it.
 */
#include "platform/sdl/sdl_host.h"
#include "shell/entry.h"

int main() {
    platform::SdlHost host;
    host.preloadGraphicsDriver();
    return runProgram(host, 1);
}
