#pragma once
// A cockpit sprite uploaded as a GL texture (the frame uploads them; teardown deletes them).
#include <cstdint>

struct HudSprite {
    std::int32_t spriteId = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t texture = 0;  // the GL texture name
};
