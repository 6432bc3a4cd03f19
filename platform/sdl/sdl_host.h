#pragma once
// The Linux backend: an SDL2 window around one OpenGL context that draws the scaled frame as a
// texture, and the battle's GL view as a rectangle of the same context (platform/sdl/sdl_gl_viewport.h).
#include <exception>
#include <memory>

#include "platform/host.h"

namespace platform {

class SdlHost final : public Host {
  public:
    SdlHost();
    ~SdlHost() override;

    // Starts loading the GL driver library on a helper thread, so that the load overlaps the
    // start-up work before the window; the thread touches no program state and is joined before
    // the first window or message box. Without a video driver it does nothing, and the window's
    // creation reports the failure as before.
    void preloadGraphicsDriver();

    void makeDpiAware() override;
    std::filesystem::path executableDirectory() override;
    std::filesystem::path executablePath() override;
    std::filesystem::path currentDirectory() override;
    std::uint32_t processId() override;
    std::uint32_t tickCount() override;
    LocalTime localTime() override;
    void showErrorBox(WideStringView title, WideStringView text) override;
    bool attachStandardOutput(WideStringView consoleTitle) override;
    void writeStandardOutput(WideStringView line) override;
    RegisterResult registerMainWindowClass(WideStringView className, int iconResource) override;
    WindowHandle createMainWindow(WideStringView className, WideStringView title, std::int32_t clientWidth,
                                  std::int32_t clientHeight, WindowEventSink* sink) override;
    void setSmallIcon(WindowHandle window, int iconResource) override;
    void showWindow(WindowHandle window, int showCommand) override;
    void updateWindow(WindowHandle window) override;
    bool startTimer(WindowHandle window, std::uint32_t id, std::uint32_t periodMs) override;
    void invalidate(WindowHandle window) override;
    void destroyWindow(WindowHandle window) override;
    ClientSize clientSize(WindowHandle window) override;
    void paintFrame(WindowHandle window, const std::vector<PixelRect>& blackBars, const PixelRect& layout,
                    const FramePixels& frame) override;
    std::vector<std::uint32_t> readBackClient(WindowHandle window, ClientSize& size) override;
    bool windowVisible(WindowHandle window) override;
    bool windowMinimized(WindowHandle window) override;
    bool windowMaximized(WindowHandle window) override;
    void restoreWindow(WindowHandle window) override;
    bool isForegroundRoot(WindowHandle window) override;
    bool keyHeld(WindowHandle window, std::uint32_t virtualKey) override;
    MonitorArea nearestMonitor(WindowHandle window) override;
    ClientSize outerSizeForClient(WindowHandle window, bool fullscreen, std::int32_t clientWidth,
                                  std::int32_t clientHeight) override;
    void setWindowFrame(WindowHandle window, bool fullscreen, const PixelRect& outer) override;
    bool registerRawMouse(WindowHandle window) override;
    void unregisterRawMouse() override;
    bool confineCursorToClient(WindowHandle window) override;
    void freeCursor() override;
    void setCursorVisible(bool visible) override;
    ClientSize desktopSize(bool virtualDesktop) override;
    std::unique_ptr<GlViewportSurface> createGlViewportSurface() override;
    void detach(WindowEventSink* sink) override;
    void postQuit(int exitCode) override;
    int runMessageLoop() override;

  private:
    void finishGraphicsPreload();

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
