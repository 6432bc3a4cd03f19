#pragma once
// The 320x200 frame of 32-bit 0xFFRRGGBB pixels, row after row, that every screen draws into.
// Pixel (x, y) is element y x 320 + x; x grows to the right, y downwards.
#include <cstddef>
#include <cstdint>
#include <vector>

struct FrameBuffer {
    static constexpr int width = 320;
    static constexpr int height = 200;
    static constexpr std::size_t pixelCount = static_cast<std::size_t>(width) * height;
    static constexpr std::uint32_t opaqueBlack = 0xFF000000u;

    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(pixelCount, opaqueBlack);

    void clear() { pixels.assign(pixelCount, opaqueBlack); }

    static constexpr bool contains(std::int64_t x, std::int64_t y) {
        return x >= 0 && x < width && y >= 0 && y < height;
    }
    // The pixel at (x, y), which must lie inside the frame.
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
};
