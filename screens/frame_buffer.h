#pragma once
// The 320x200 frame of 32-bit 0xFFRRGGBB pixels, row after row, that every screen draws into.
#include <cstdint>
#include <vector>

struct FrameBuffer {
    static constexpr int width = 320;
    static constexpr int height = 200;
    static constexpr std::uint32_t opaqueBlack = 0xFF000000u;

    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(width * height, opaqueBlack);

    void clear() { pixels.assign(static_cast<std::size_t>(width) * height, opaqueBlack); }
};
