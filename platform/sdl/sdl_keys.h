#pragma once
#include <SDL.h>

#include <vector>

#include "platform/window_event.h"

namespace platform {

// One SDL event as the window messages Windows would send for it (a key press that Windows
// translates into a character gives the key and then the character).
std::vector<WindowEvent> translateSdlEvent(const SDL_Event& event);

std::uint32_t virtualKeyFromSdl(SDL_Keycode key);

}  // namespace platform
