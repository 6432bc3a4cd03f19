/*
 * Places the 320 by 200 game picture in a window of any size and converts between the two
 * coordinate systems. frameLayout picks whole-number scales and centres the picture; the other
 * functions take its rectangle to find the bars around it, map points and rectangles, and read a
 * picture back from client pixels. A rectangle of zero size means that there is no picture, and
 * the functions that divide by its size or sample from it check for that.
 */
#include "shell/frame_layout.h"

#include <algorithm>

#include "screens/frame_buffer.h"

FrameRect frameLayout(std::int32_t clientWidth, std::int32_t clientHeight, const Preferences& preferences) {
    if (clientWidth < 1 || clientHeight < 1)
        return FrameRect{};
    // The index is clamped to the presets 0 to 7; a preset size of 0 means the whole client size.
    const ResolutionPreset& preset = resolutionPreset(std::clamp(preferences.resolutionIndex, 0, 7));
    const std::int32_t usableWidth = preset.width == 0 ? clientWidth : std::min(preset.width, clientWidth);
    const std::int32_t usableHeight =
        preset.height == 0 ? clientHeight : std::min(preset.height, clientHeight);
    const std::int32_t ny = usableHeight / 200;
    const std::int32_t nx = usableWidth / 320;
    std::int32_t s = std::min(nx, ny);
    // The vertical scale t is 1.2 times s, rounded to the nearest whole number, which makes the
    // picture about 4:3. If t does not fit, s drops by one: a full 1920 by 1080 client starts at s
    // 5 and t 6, but only 5 fit in height, so it ends at s 4 and t 5, a picture of 1280 by 1000 at
    // (320, 40).
    std::int32_t c = 6 * s + 2;
    std::int32_t t = c / 5;
    while (t > ny) {
        c -= 6;
        t = c / 5;
        s -= 1;
    }
    FrameRect layout;
    layout.width = 320 * s;
    layout.height = 200 * t;
    layout.x = (clientWidth - layout.width) / 2;
    layout.y = (clientHeight - layout.height) / 2;
    return layout;
}

std::vector<platform::PixelRect> letterboxBars(std::int32_t w, std::int32_t h, const FrameRect& l) {
    std::vector<platform::PixelRect> bars;
    auto add = [&](std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
        if (right > left && bottom > top)
            bars.push_back(platform::PixelRect{left, top, right - left, bottom - top});
    };
    // The top and bottom bars span the full width and the side bars only the picture's height, so
    // none overlap; empty ones are left out.
    add(0, 0, w, l.y);
    add(0, l.y + l.height, w, h);
    add(0, l.y, l.x, l.y + l.height);
    add(l.x + l.width, l.y, w, l.y + l.height);
    return bars;
}

bool clientPointToFrame(const FrameRect& l, std::int32_t cx, std::int32_t cy, std::int32_t& fx,
                        std::int32_t& fy) {
    if (l.width <= 0 || l.height <= 0)
        return false;
    // The right and bottom edges are outside, which keeps the results within 319 and 199.
    if (cx < l.x || cy < l.y || cx >= l.x + l.width || cy >= l.y + l.height)
        return false;
    fx = (cx - l.x) * 320 / l.width;
    fy = (cy - l.y) * 200 / l.height;
    return fx >= 0 && fx <= 319 && fy >= 0 && fy <= 199;
}

platform::PixelRect frameRectToClient(const FrameRect& l, const platform::PixelRect& r) {
    const std::int32_t left = l.x + l.width * r.x / 320;
    const std::int32_t top = l.y + l.height * r.y / 200;
    // Both edges are scaled and then subtracted, so neighbouring rectangles still meet after
    // rounding.
    const std::int32_t right = l.x + l.width * (r.x + r.width) / 320;
    const std::int32_t bottom = l.y + l.height * (r.y + r.height) / 200;
    return platform::PixelRect{left, top, right - left, bottom - top};
}

std::vector<std::uint32_t> sampleFrameFromClient(const std::vector<std::uint32_t>& client,
                                                 platform::ClientSize size, const FrameRect& l) {
    // A layout reaching outside the client, or a buffer of another size, gives an empty result
    // instead of reads past its end.
    if (l.width <= 0 || l.height <= 0 || l.x < 0 || l.y < 0 || l.x + l.width > size.width ||
        l.y + l.height > size.height ||
        client.size() != static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height))
        return {};
    constexpr std::int32_t w = FrameBuffer::width;
    constexpr std::int32_t h = FrameBuffer::height;
    std::vector<std::uint32_t> frame(FrameBuffer::pixelCount);
    for (std::int32_t fy = 0; fy < h; ++fy) {
        // Each frame pixel reads one client pixel, the top left of the block it covers, without
        // averaging.
        const std::int32_t cy = l.y + l.height * fy / h;
        for (std::int32_t fx = 0; fx < w; ++fx) {
            const std::int32_t cx = l.x + l.width * fx / w;
            frame[static_cast<std::size_t>(fy) * w + static_cast<std::size_t>(fx)] =
                client[static_cast<std::size_t>(cy) * static_cast<std::size_t>(size.width) +
                       static_cast<std::size_t>(cx)];
        }
    }
    return frame;
}
