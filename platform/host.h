#pragma once
// The one interface between the portable program and the operating system: process facts, the
// clock, message boxes, the standard output console and the main window. The Win32 and SDL
// backends implement it; tests use a recording fake.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/wide_string.h"
#include "platform/window_event.h"

namespace platform {

struct LocalTime {
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;
};

// A rectangle in client pixels: x..x+width-1, y..y+height-1.
struct PixelRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct ClientSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

enum class RegisterResult { Registered, AlreadyExists, Failed };

// The monitor nearest to a window: its full rectangle and its work area (without the taskbar).
struct MonitorArea {
    PixelRect monitor;
    PixelRect work;
};

// The frame that painting shows: 320 x 200 pixels of 0xFFRRGGBB, row after row, top row first.
struct FramePixels {
    const std::uint32_t* pixels = nullptr;
    std::int32_t width = 320;
    std::int32_t height = 200;
};

class GlViewportSurface;

class Host {
  public:
    virtual ~Host() = default;

    // Process.
    virtual void makeDpiAware() = 0;  // per-monitor, version 2; the result is ignored
    virtual std::filesystem::path executableDirectory() = 0;
    // The running program's own file; empty when the system cannot say.
    virtual std::filesystem::path executablePath() = 0;
    virtual std::filesystem::path currentDirectory() = 0;
    virtual std::uint32_t processId() = 0;

    // Clock.
    virtual std::uint32_t tickCount() = 0;  // milliseconds, wrapping at 32 bits
    virtual LocalTime localTime() = 0;

    // A box without owner, error icon and one OK button; returns when the user closed it.
    virtual void showErrorBox(WideStringView title, WideStringView text) = 0;

    // Standard output: true when the process has a valid standard output handle; sets the
    // console's title and grey-on-black text.
    virtual bool attachStandardOutput(WideStringView consoleTitle) = 0;
    virtual void writeStandardOutput(WideStringView line) = 0;  // failures are ignored

    // Main window. Events reach `sink` from creation on, until detach() or destruction.
    virtual RegisterResult registerMainWindowClass(WideStringView className, int iconResource) = 0;
    virtual WindowHandle createMainWindow(WideStringView className, WideStringView title,
                                          std::int32_t clientWidth, std::int32_t clientHeight,
                                          WindowEventSink* sink) = 0;
    virtual void setSmallIcon(WindowHandle window, int iconResource) = 0;
    virtual void showWindow(WindowHandle window, int showCommand) = 0;
    virtual void updateWindow(WindowHandle window) = 0;  // one immediate paint
    virtual bool startTimer(WindowHandle window, std::uint32_t id, std::uint32_t periodMs) = 0;
    virtual void invalidate(WindowHandle window) = 0;  // whole client area, no erase
    virtual void destroyWindow(WindowHandle window) = 0;
    virtual ClientSize clientSize(WindowHandle window) = 0;
    // Fills each bar with black and stretches the frame into `layout` without smoothing.
    virtual void paintFrame(WindowHandle window, const std::vector<PixelRect>& blackBars,
                            const PixelRect& layout, const FramePixels& frame) = 0;
    // What the last paint left in the client area, read from the window itself (not from the frame
    // handed to paintFrame): `size` receives the client size, the result holds its pixels as
    // 0xFFRRGGBB, row after row, top row first, or nothing when the window cannot be read. For
    // automated checks of what was shown.
    virtual std::vector<std::uint32_t> readBackClient(WindowHandle window, ClientSize& size) = 0;
    // Window modes.
    virtual bool windowVisible(WindowHandle window) = 0;
    virtual bool windowMinimized(WindowHandle window) = 0;
    virtual bool windowMaximized(WindowHandle window) = 0;
    virtual void restoreWindow(WindowHandle window) = 0;
    virtual bool isForegroundRoot(
        WindowHandle window) = 0;  // the window is the root of the foreground window
    // The key (a platform::key code) is held down at this moment. Reads "not held" while the window
    // lacks the focus, so that keys pressed for another program never steer the battle.
    virtual bool keyHeld(WindowHandle window, std::uint32_t virtualKey) = 0;
    virtual MonitorArea nearestMonitor(WindowHandle window) = 0;
    // The outer size of a window of the given mode around a client area, at the window's DPI.
    virtual ClientSize outerSizeForClient(WindowHandle window, bool fullscreen, std::int32_t clientWidth,
                                          std::int32_t clientHeight) = 0;
    // Sets the style of the mode (keeping the visible bit) and moves and sizes the window to `outer`,
    // with the frame recomputed, without activating it or changing its z-order.
    virtual void setWindowFrame(WindowHandle window, bool fullscreen, const PixelRect& outer) = 0;

    // Mouse look: raw mouse input to the window, the cursor confined and hidden.
    virtual bool registerRawMouse(WindowHandle window) = 0;
    virtual void unregisterRawMouse() = 0;
    virtual bool confineCursorToClient(WindowHandle window) = 0;
    virtual void freeCursor() = 0;
    virtual void setCursorVisible(bool visible) = 0;  // visible: the system arrow
    virtual ClientSize desktopSize(bool virtualDesktop) = 0;

    // The surface of the battle's OpenGL view over the main window (platform/gl_viewport_surface.h),
    // not yet created; null when the platform has none.
    virtual std::unique_ptr<GlViewportSurface> createGlViewportSurface() = 0;

    // Stops every further event to `sink` (it is being destroyed).
    virtual void detach(WindowEventSink* sink) = 0;

    // Message loop.
    virtual void postQuit(int exitCode) = 0;
    // Runs until the quit message and returns its code. An exception that a window event threw
    // ends the loop and is rethrown here, so it never unwinds through the system's frames.
    virtual int runMessageLoop() = 0;
};

}  // namespace platform
