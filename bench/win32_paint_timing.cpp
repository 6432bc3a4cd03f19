// The Win32 backend's painting of a 320x200 frame into a 1280x1000 client area (the black bars,
// the colour-on-colour stretch), timed by a plain loop: the cross-compiler has no Google Benchmark.
// Run under wine with a display: xvfb-run -a -s "-screen 0 1600x1200x24" wine qz_win32_paint_timing.exe
// Measured so (wine 8, Xvfb, debug build): about 0.4 ms per paint, the first run after a new wine
// prefix about 1 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/win32/win32_host.h"
#include "shell/frame_layout.h"

namespace {

struct NoEvents final : platform::WindowEventSink {
    platform::EventResult windowProc(const platform::WindowEvent&) override {
        return platform::EventResult::byDefault();
    }
};

}  // namespace

int main() {
    platform::Win32Host host(nullptr);
    NoEvents sink;
    host.registerMainWindowClass(u"QZPaintTiming", 0);
    platform::WindowHandle window =
        host.createMainWindow(u"QZPaintTiming", u"paint timing", 1280, 1000, &sink);
    if (window == nullptr) {
        std::fprintf(stderr, "no window (no display?)\n");
        return 1;
    }
    host.showWindow(window, 1);
    std::vector<std::uint32_t> frame(320 * 200);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    const platform::ClientSize size = host.clientSize(window);
    const FrameRect layout = frameLayout(size.width, size.height, Preferences{});
    const std::vector<platform::PixelRect> bars = letterboxBars(size.width, size.height, layout);
    const platform::FramePixels pixels{frame.data(), 320, 200};
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < 20; ++i)
        host.paintFrame(window, bars, layout, pixels);  // warm-up
    // The median of several batches, each long enough to outlast the clock's resolution.
    std::vector<double> perPaint;
    for (int batch = 0; batch < 9; ++batch) {
        const int count = 100;
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < count; ++i)
            host.paintFrame(window, bars, layout, pixels);
        std::vector<std::uint32_t> ignored;
        platform::ClientSize readSize;
        ignored = host.readBackClient(window, readSize);  // waits for the batch to reach the window
        perPaint.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count);
    }
    std::sort(perPaint.begin(), perPaint.end());
    std::printf(
        "Win32 paintFrame, client %dx%d, frame %dx%d at %d,%d: median %.1f us per paint (min %.1f, max "
        "%.1f)\n",
        size.width, size.height, layout.width, layout.height, layout.x, layout.y,
        perPaint[perPaint.size() / 2], perPaint.front(), perPaint.back());
    host.destroyWindow(window);
    return 0;
}
