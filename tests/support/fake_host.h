#pragma once
// A recording fake of the platform host: tests set the clock, the folders and the answers, send
// window events to the App and read back every call it made.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/host.h"
#include "tests/support/fake_gl_surface.h"

namespace testsupport {

struct MessageBoxCall {
    WideString title;
    WideString text;
};

struct PaintCall {
    std::vector<platform::PixelRect> bars;
    platform::PixelRect layout;
    std::uint32_t firstPixel = 0;
};

class FakeHost final : public platform::Host {
  public:
    // Settings.
    std::filesystem::path exeDir;
    std::filesystem::path exeName = "Torvanet.exe";  // the program file the box names
    std::filesystem::path curDir;
    std::uint32_t now = 100000;
    platform::LocalTime time{12, 34, 56, 789};
    bool hasStandardOutput = false;
    platform::RegisterResult registerResult = platform::RegisterResult::Registered;
    bool failWindowCreation = false;
    platform::ClientSize client{1280, 1000};
    platform::MonitorArea monitor{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
    platform::ClientSize border{16, 39};  // what the outer size adds in windowed mode
    bool visible = true;
    bool minimized = false;
    bool maximized = false;
    bool foreground = true;
    std::set<std::uint32_t> heldKeys;  // read as held only while `foreground` is set
    bool failRawMouse = false;
    bool failConfine = false;
    platform::ClientSize desktop{1920, 1080};
    platform::ClientSize virtualDesktop{3840, 1080};
    // The battle's GL view: the step its surfaces fail at, and what they did.
    FakeSurfaceFailure glSurfaceFailure = FakeSurfaceFailure::None;
    std::shared_ptr<FakeSurfaceLog> glSurfaceLog = std::make_shared<FakeSurfaceLog>();
    // The message loop: runs this script (which may send events), then returns the quit code.
    std::function<void(FakeHost&)> loopScript;

    // Records.
    std::vector<std::string> calls;
    std::vector<MessageBoxCall> messageBoxes;
    std::vector<WideString> standardOutput;
    std::vector<PaintCall> paints;
    std::vector<std::uint32_t> lastPaintedFrame;  // 320 x 200, of the last paint with a frame
    int invalidations = 0;
    bool quitPosted = false;
    bool rawMouseRegistered = false;
    bool cursorConfined = false;
    bool cursorVisible = true;
    bool frameFullscreen = false;
    platform::PixelRect frameRect;
    int quitCode = -1;
    platform::WindowEventSink* sink = nullptr;

    // Sends one event to the window, as the system would.
    platform::EventResult send(platform::WindowEvent event);
    platform::EventResult sendTimer();
    platform::WindowHandle windowHandle() const {
        return windowCreated_ ? const_cast<int*>(&windowToken_) : nullptr;
    }
    bool hasCall(const std::string& name) const;

    void makeDpiAware() override { calls.push_back("makeDpiAware"); }
    std::filesystem::path executableDirectory() override { return exeDir; }
    std::filesystem::path executablePath() override { return exeDir / exeName; }
    std::filesystem::path currentDirectory() override { return curDir; }
    std::uint32_t processId() override { return 4242; }
    std::uint32_t tickCount() override { return now; }
    platform::LocalTime localTime() override { return time; }
    void showErrorBox(WideStringView title, WideStringView text) override;
    bool attachStandardOutput(WideStringView) override { return hasStandardOutput; }
    void writeStandardOutput(WideStringView line) override { standardOutput.emplace_back(line); }
    platform::RegisterResult registerMainWindowClass(WideStringView className, int iconResource) override;
    platform::WindowHandle createMainWindow(WideStringView className, WideStringView title, std::int32_t w,
                                            std::int32_t h, platform::WindowEventSink* windowSink) override;
    void setSmallIcon(platform::WindowHandle, int) override { calls.push_back("setSmallIcon"); }
    void showWindow(platform::WindowHandle, int showCommand) override;
    void updateWindow(platform::WindowHandle window) override;
    bool startTimer(platform::WindowHandle, std::uint32_t id, std::uint32_t periodMs) override;
    void invalidate(platform::WindowHandle) override { ++invalidations; }
    void destroyWindow(platform::WindowHandle window) override;
    platform::ClientSize clientSize(platform::WindowHandle) override { return client; }
    void paintFrame(platform::WindowHandle, const std::vector<platform::PixelRect>& bars,
                    const platform::PixelRect& layout, const platform::FramePixels& frame) override;
    // The last painted frame scaled into its layout as the backends show it (black around it).
    std::vector<std::uint32_t> readBackClient(platform::WindowHandle, platform::ClientSize& size) override;
    bool windowVisible(platform::WindowHandle) override { return visible; }
    bool windowMinimized(platform::WindowHandle) override { return minimized; }
    bool windowMaximized(platform::WindowHandle) override { return maximized; }
    void restoreWindow(platform::WindowHandle) override;
    bool isForegroundRoot(platform::WindowHandle) override { return foreground; }
    bool keyHeld(platform::WindowHandle, std::uint32_t virtualKey) override {
        return foreground && heldKeys.count(virtualKey) != 0;
    }
    platform::MonitorArea nearestMonitor(platform::WindowHandle) override { return monitor; }
    platform::ClientSize outerSizeForClient(platform::WindowHandle, bool fullscreen, std::int32_t w,
                                            std::int32_t h) override;
    void setWindowFrame(platform::WindowHandle, bool fullscreen, const platform::PixelRect& outer) override;
    bool registerRawMouse(platform::WindowHandle) override;
    void unregisterRawMouse() override;
    bool confineCursorToClient(platform::WindowHandle) override;
    void freeCursor() override;
    void setCursorVisible(bool v) override { cursorVisible = v; }
    platform::ClientSize desktopSize(bool wholeDesktop) override {
        return wholeDesktop ? virtualDesktop : desktop;
    }
    std::unique_ptr<platform::GlViewportSurface> createGlViewportSurface() override;
    void detach(platform::WindowEventSink* s) override;
    void postQuit(int exitCode) override;
    int runMessageLoop() override;

  private:
    bool windowCreated_ = false;
    int windowToken_ = 0;
};

}  // namespace testsupport
