/*
 * Keeps a copy of the GL view's pixels and lays it over a captured client image.
 * keepPresentedFrame reads the back buffer and stores the converted rows with their size in the
 * viewport; composeViewportPixels later copies them in, provided that size still matches the
 * placed rectangle. Both do nothing for a surface that draws in the host's paint.
 */
#include "presentation/viewport_capture.h"

#include <algorithm>

std::vector<std::uint32_t> argbFromGlRows(const std::vector<std::uint8_t>& rgba, std::int32_t width,
                                          std::int32_t height) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u)
        return {};
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // GL's first row is the bottom one, so output row 0 reads the last input row: with height 3
    // and width 2 it starts at byte 2 * 2 * 4 = 16.
    for (std::int32_t row = 0; row < height; ++row) {
        const std::size_t from =
            static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width) * 4u;
        const std::size_t to = static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgba[from + static_cast<std::size_t>(x) * 4u];
            // The alpha read from GL is dropped and every pixel made opaque.
            argb[to + static_cast<std::size_t>(x)] =
                0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | std::uint32_t{p[2]};
        }
    }
    return argb;
}

void keepPresentedFrame(BattleGlViewport& viewport) {
    if (!viewport.keepPresentedPixels || viewport.surface == nullptr || viewport.surface->drawsInHostPaint())
        return;
    const platform::GlFunctions& g = viewport.gl();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(viewport.width) *
                                   static_cast<std::size_t>(viewport.height) * 4u);
    g.readBuffer(platform::gl::kBack);
    // Rows must follow each other without padding, because the conversion expects exactly width *
    // height * 4 bytes.
    g.pixelStorei(platform::gl::kPackAlignment, 1);
    g.readPixels(0, 0, viewport.width, viewport.height, platform::gl::kRgba, platform::gl::kUnsignedByte,
                 rgba.data());
    viewport.presentedPixels = argbFromGlRows(rgba, viewport.width, viewport.height);
    // The size is stored beside the pixels so that a later resize of the view can be noticed.
    viewport.presentedWidth = viewport.width;
    viewport.presentedHeight = viewport.height;
}

void composeViewportPixels(const BattleGlViewport& viewport, std::vector<std::uint32_t>& client,
                           platform::ClientSize size) {
    if (!viewport.shown || viewport.surface == nullptr || viewport.surface->drawsInHostPaint())
        return;
    const ViewportWindowRect& r = viewport.placedRect;
    const std::int32_t width = viewport.presentedWidth;
    const std::int32_t height = viewport.presentedHeight;
    // After a resize the kept frame no longer fits until another is read; skipping it avoids
    // indexing with the wrong row length.
    if (width != r.right - r.left || height != r.bottom - r.top ||
        viewport.presentedPixels.size() !=
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) ||
        client.size() != static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height))
        return;
    // Clipping moves only the target range. With r.left at -5 the copy starts at client column 0,
    // which takes source column 0 - (-5) = 5.
    const std::int32_t x0 = std::max(r.left, 0);
    const std::int32_t x1 = std::min(r.right, size.width);
    for (std::int32_t y = std::max(r.top, 0); y < std::min(r.bottom, size.height); ++y) {
        for (std::int32_t x = x0; x < x1; ++x) {
            client[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) +
                   static_cast<std::size_t>(x)] =
                viewport
                    .presentedPixels[static_cast<std::size_t>(y - r.top) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(x - r.left)];
        }
    }
}
