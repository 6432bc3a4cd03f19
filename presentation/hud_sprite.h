#pragma once
// A cockpit sprite uploaded as a GL texture (the frame uploads them; teardown deletes them).
#include <cstdint>

#include "platform/gl_functions.h"

struct HudSprite {
    std::int32_t spriteId = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t texture = 0;  // the GL texture name

    // The texture on the quad (x, y)-(x + width, y + height), its first row at the top
    // (cockpit_hud_drawing.cpp).
    void draw(const platform::GlFunctions& gl, float x, float y) const;
};
