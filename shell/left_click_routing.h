#pragma once
// The left button on the current screen, at a point of the 320x200 frame.
#include <cstdint>

class App;

void routeLeftClick(App& app, std::int32_t x, std::int32_t y);
