/*
 * Acts as a window system made of plain fields: the test sets the answers, and calls change flags
 * or append to lists. Creating a window stores its event sink, and events then go through send,
 * whether the test starts them or the host does for create, paint and destroy. Delivery happens
 * inside the call that causes it, so a handler can call back into the host before that call
 * returns. Destroying the window or detaching the sink ends delivery.
 */
#include "tests/support/fake_host.h"

#include <algorithm>

#include "platform/wide_string.h"

namespace testsupport {

platform::EventResult FakeHost::send(platform::WindowEvent event) {
    if (sink == nullptr)
        return platform::EventResult::byDefault();
    event.window = windowHandle();
    const platform::EventResult result = sink->windowProc(event);
    // An unhandled close destroys the window, as Windows does by default. If the handler has
    // already destroyed it, windowHandle() is null and destroyWindow does nothing.
    if (event.type == platform::EventType::Close && result.useDefault)
        destroyWindow(windowHandle());
    return result;
}

platform::EventResult FakeHost::sendTimer() {
    platform::WindowEvent timer;
    timer.type = platform::EventType::Timer;
    timer.timerId = 1;
    return send(timer);
}

bool FakeHost::hasCall(const std::string& name) const {
    return std::find(calls.begin(), calls.end(), name) != calls.end();
}

void FakeHost::showErrorBox(WideStringView title, WideStringView text) {
    calls.push_back("showErrorBox");
    messageBoxes.push_back(MessageBoxCall{WideString(title), WideString(text)});
}

platform::RegisterResult FakeHost::registerMainWindowClass(WideStringView className, int iconResource) {
    calls.push_back("registerMainWindowClass " + platform::utf16ToUtf8(className).value_or("?") + " " +
                    std::to_string(iconResource));
    return registerResult;
}

platform::WindowHandle FakeHost::createMainWindow(WideStringView className, WideStringView title,
                                                  std::int32_t w, std::int32_t h,
                                                  platform::WindowEventSink* windowSink) {
    calls.push_back("createMainWindow " + platform::utf16ToUtf8(className).value_or("?") + " " +
                    platform::utf16ToUtf8(title).value_or("?") + " " + std::to_string(w) + "x" +
                    std::to_string(h));
    if (failWindowCreation)
        return nullptr;
    // Flag and sink are set before the create event, or send would drop it or pass a null handle.
    // If the handler destroys the window, the returned handle is null too.
    windowCreated_ = true;
    sink = windowSink;
    platform::WindowEvent created;
    created.type = platform::EventType::Create;
    send(created);
    return windowHandle();
}

void FakeHost::showWindow(platform::WindowHandle, int showCommand) {
    calls.push_back("showWindow " + std::to_string(showCommand));
}

void FakeHost::updateWindow(platform::WindowHandle) {
    calls.push_back("updateWindow");
    // Paints at once, with or without an earlier invalidate, which here just counts.
    platform::WindowEvent paint;
    paint.type = platform::EventType::Paint;
    send(paint);
}

bool FakeHost::startTimer(platform::WindowHandle, std::uint32_t id, std::uint32_t periodMs) {
    calls.push_back("startTimer " + std::to_string(id) + " " + std::to_string(periodMs));
    return true;
}

void FakeHost::destroyWindow(platform::WindowHandle window) {
    if (window == nullptr || !windowCreated_)
        return;
    calls.push_back("destroyWindow");
    platform::WindowEvent destroyed;
    destroyed.type = platform::EventType::Destroy;
    // The handler still sees a live window handle during this event, so the flag and sink are
    // cleared afterwards.
    send(destroyed);
    windowCreated_ = false;
    sink = nullptr;
}

void FakeHost::paintFrame(platform::WindowHandle, const std::vector<platform::PixelRect>& bars,
                          const platform::PixelRect& layout, const platform::FramePixels& frame) {
    // A paint without pixels is recorded with first pixel 0 and keeps the earlier frame, which
    // readBackClient then draws in the new layout.
    paints.push_back(PaintCall{bars, layout, frame.pixels != nullptr ? frame.pixels[0] : 0u});
    if (frame.pixels != nullptr) {
        lastPaintedFrame.assign(frame.pixels,
                                frame.pixels + static_cast<std::size_t>(frame.width) * frame.height);
    }
}

std::vector<std::uint32_t> FakeHost::readBackClient(platform::WindowHandle, platform::ClientSize& size) {
    size = client;
    if (paints.empty() || size.width <= 0 || size.height <= 0)
        return {};
    const platform::PixelRect layout = paints.back().layout;
    std::vector<std::uint32_t> pixels(
        static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0xFF000000u);
    // 64000 is 320 x 200. With any other frame size the client reads back as opaque black.
    if (layout.width <= 0 || layout.height <= 0 || lastPaintedFrame.size() != 64000)
        return pixels;
    // The bounds clip the layout to the client, so a layout partly outside it writes nothing out
    // of range.
    for (std::int32_t y = std::max(0, layout.y); y < std::min(size.height, layout.y + layout.height); ++y) {
        for (std::int32_t x = std::max(0, layout.x); x < std::min(size.width, layout.x + layout.width); ++x) {
            // Picks the source pixel by rounding down: in a layout 1280 wide, offset 1279 gives
            // 319, the last column.
            const std::int32_t fx = (x - layout.x) * 320 / layout.width;
            const std::int32_t fy = (y - layout.y) * 200 / layout.height;
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) +
                   static_cast<std::size_t>(x)] =
                lastPaintedFrame[static_cast<std::size_t>(fy) * 320 + static_cast<std::size_t>(fx)] |
                0xFF000000u;
        }
    }
    return pixels;
}

void FakeHost::restoreWindow(platform::WindowHandle) {
    calls.push_back("restoreWindow");
    maximized = false;
}

platform::ClientSize FakeHost::outerSizeForClient(platform::WindowHandle, bool fullscreen, std::int32_t w,
                                                  std::int32_t h) {
    if (fullscreen)
        return platform::ClientSize{w, h};
    // With the default border a 1280 x 1000 client needs 1296 x 1039 outside. setWindowFrame
    // subtracts the same border to get back.
    return platform::ClientSize{w + border.width, h + border.height};
}

void FakeHost::setWindowFrame(platform::WindowHandle, bool fullscreen, const platform::PixelRect& outer) {
    calls.push_back(std::string("setWindowFrame ") + (fullscreen ? "fullscreen " : "windowed ") +
                    std::to_string(outer.x) + "," + std::to_string(outer.y) + " " +
                    std::to_string(outer.width) + "x" + std::to_string(outer.height));
    frameFullscreen = fullscreen;
    frameRect = outer;
    // The client size changes without a size event, so a test that needs one sends it.
    client = fullscreen ? platform::ClientSize{outer.width, outer.height}
                        : platform::ClientSize{outer.width - border.width, outer.height - border.height};
}

bool FakeHost::registerRawMouse(platform::WindowHandle) {
    if (failRawMouse)
        return false;
    rawMouseRegistered = true;
    return true;
}

void FakeHost::unregisterRawMouse() {
    rawMouseRegistered = false;
}

bool FakeHost::confineCursorToClient(platform::WindowHandle) {
    if (failConfine)
        return false;
    cursorConfined = true;
    return true;
}

void FakeHost::freeCursor() {
    cursorConfined = false;
}

std::unique_ptr<platform::GlViewportSurface> FakeHost::createGlViewportSurface() {
    calls.push_back("createGlViewportSurface");
    // The failure is copied but the log is shared, so a later change of glSurfaceFailure affects
    // new surfaces alone.
    return std::make_unique<FakeGlViewportSurface>(glSurfaceLog, glSurfaceFailure);
}

void FakeHost::detach(platform::WindowEventSink* s) {
    // A sink that has already been replaced can't cut off its successor.
    if (sink == s)
        sink = nullptr;
}

void FakeHost::postQuit(int exitCode) {
    calls.push_back("postQuit " + std::to_string(exitCode));
    quitPosted = true;
    quitCode = exitCode;
}

int FakeHost::runMessageLoop() {
    calls.push_back("runMessageLoop");
    if (loopScript)
        loopScript(*this);
    // A quit posted before the loop counts as well. Without one the result is 0, not the -1 that
    // quitCode starts with.
    return quitPosted ? quitCode : 0;
}

}  // namespace testsupport
