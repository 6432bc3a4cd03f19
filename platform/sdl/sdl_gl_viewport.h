#pragma once
// The battle's GL view on SDL: a rectangle of the main window's one GL context. The host draws it
// inside its paint, after the scaled frame and before its swap, and again for a read-back, so what
// the window shows and what a test reads both hold the view.
#include <SDL.h>

#include <functional>
#include <memory>

#include "platform/gl_viewport_surface.h"

namespace platform {

class SdlGlViewportSurface;

// What the host and its viewport share: the main window and its context, the viewport that draws
// into them, and the viewport's request for a paint.
struct SdlGlShared {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SdlGlViewportSurface* viewport = nullptr;
    bool repaintRequested = false;
    // The main window's handler, for what the view hands on.
    std::function<EventResult(const WindowEvent&)> deliverToMain;
};

// The pointer events a view can take from the main window.
bool isPointerEvent(EventType type);

class SdlGlViewportSurface final : public GlViewportSurface {
  public:
    explicit SdlGlViewportSurface(std::shared_ptr<SdlGlShared> shared);
    ~SdlGlViewportSurface() override;

    bool registerWindowClass() override;
    bool createWindow(WindowHandle parent, WindowEventSink* sink) override;
    bool setPixelFormat() override;
    bool createContext() override;
    bool makeCurrent() override;
    void releaseCurrent() override;
    void swapBuffers() override {}
    const GlFunctions& gl() const override { return gl_; }
    void moveWindow(const PixelRect& rect) override;
    void show(bool visible) override;
    ClientSize clientSize() override { return ClientSize{rect_.width, rect_.height}; }
    void invalidate() override;
    bool drawsInHostPaint() const override { return true; }
    EventResult forwardToParent(const WindowEvent& event) override;
    void captureMouse() override;
    void releaseMouse() override;
    void focusParent() override {}  // one window: the main window keeps the focus
    void deleteContext() override { hasContext_ = false; }
    void releaseDeviceContext() override { hasDeviceContext_ = false; }
    void destroyWindow() override;
    bool hasWindow() const override { return hasWindow_; }
    bool hasDeviceContext() const override { return hasDeviceContext_; }
    bool hasContext() const override { return hasContext_; }

    // The host's paint, with the main context current: a Paint event to the sink while shown.
    void paintInHost();
    // A pointer event of the main window lands on the view, as it would on a child window: the view
    // is shown and holds the point, or it holds the capture.
    bool takesPointer(const WindowEvent& event) const;
    // The event with the point in the view's coordinates, to the view's handler.
    EventResult deliverPointer(WindowEvent event);
    // The main window is going away: the viewport has no window from now on.
    void detachFromHost();

  private:
    std::shared_ptr<SdlGlShared> shared_;
    WindowEventSink* sink_ = nullptr;
    GlFunctions gl_;
    PixelRect rect_{0, 0, 1, 1};
    bool hasWindow_ = false;
    bool hasDeviceContext_ = false;
    bool hasContext_ = false;
    bool shown_ = false;
    bool captured_ = false;
    int pushedStates_ = 0;  // makeCurrent keeps the main window's GL state for the release
};

}  // namespace platform
