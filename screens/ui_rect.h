#pragma once
// A rectangle of the frame: panels, captions, hit boxes and clip rectangles.
#include <cstdint>

struct UiRect {
    std::int32_t x = 0;       // left column
    std::int32_t y = 0;       // top row
    std::int32_t width = 0;   // covers x .. x + width - 1
    std::int32_t height = 0;  // covers y .. y + height - 1

    friend bool operator==(const UiRect&, const UiRect&) = default;
};
