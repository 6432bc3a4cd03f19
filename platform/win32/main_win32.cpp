/*
 * Starts the program on Windows by handing a Win32Host to runProgram.
 */
#include <windows.h>

#include "platform/win32/win32_host.h"
#include "shell/entry.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    platform::Win32Host host(instance);
    return runProgram(host, showCommand);
}
