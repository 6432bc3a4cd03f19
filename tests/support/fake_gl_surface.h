#pragma once
// A fake surface for the battle's GL view: every step and window call is logged, any creation step
// can be made to fail, and its GL table is the recording fake, current between makeCurrent and
// releaseCurrent (and after a successful createContext) as a real context would be.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl_viewport_surface.h"
#include "tests/support/fake_gl.h"

namespace testsupport {

enum class FakeSurfaceFailure {
    None,
    RegisterClass,
    CreateWindow,
    PixelFormat,
    CreateContext,
    ActivateContext
};

// Shared by the test and the surfaces a fake host makes.
struct FakeSurfaceLog {
    std::vector<std::string> calls;
    FakeGlContext gl;
    platform::PixelRect rect{0, 0, 1, 1};
    bool visible = false;
    bool failMakeCurrent = false;  // frames and teardown cannot make the context current
    bool nullGl = false;           // surfaces made from now on get the null GL, which records nothing
    bool paintsInHost = false;     // as on SDL: a frame is drawn in the host's paint
    int surfacesMade = 0;
    bool captured = false;
    // The parent's handler: what the view forwards arrives here with the point moved by the view's
    // corner, as MapWindowPoints moves it.
    std::function<platform::EventResult(const platform::WindowEvent&)> parentHandler;
};

class FakeGlViewportSurface final : public platform::GlViewportSurface {
  public:
    FakeGlViewportSurface(std::shared_ptr<FakeSurfaceLog> log, FakeSurfaceFailure failure);
    ~FakeGlViewportSurface() override;

    bool registerWindowClass() override;
    bool createWindow(platform::WindowHandle parent, platform::WindowEventSink* sink) override;
    bool setPixelFormat() override;
    bool createContext() override;
    bool makeCurrent() override;
    void releaseCurrent() override;
    void swapBuffers() override { log_->calls.push_back("swapBuffers"); }
    const platform::GlFunctions& gl() const override { return gl_; }
    void moveWindow(const platform::PixelRect& rect) override;
    void show(bool visible) override;
    platform::ClientSize clientSize() override;
    void invalidate() override { log_->calls.push_back("invalidate"); }
    bool drawsInHostPaint() const override { return log_->paintsInHost; }
    platform::EventResult forwardToParent(const platform::WindowEvent& event) override;
    void captureMouse() override;
    void releaseMouse() override;
    void focusParent() override { log_->calls.push_back("focusParent"); }
    void deleteContext() override;
    void releaseDeviceContext() override;
    void destroyWindow() override;
    bool hasWindow() const override { return window_; }
    bool hasDeviceContext() const override { return deviceContext_; }
    bool hasContext() const override { return context_; }

    platform::WindowEventSink* sink() const { return sink_; }
    platform::WindowHandle parent() const { return parent_; }

  private:
    std::shared_ptr<FakeSurfaceLog> log_;
    FakeSurfaceFailure failure_;
    platform::GlFunctions gl_;
    platform::WindowEventSink* sink_ = nullptr;
    platform::WindowHandle parent_ = nullptr;
    bool window_ = false;
    bool deviceContext_ = false;
    bool context_ = false;
};

}  // namespace testsupport
