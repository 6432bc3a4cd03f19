#pragma once
// The surface the battle's OpenGL view draws on, over part of the main window. On Windows it is a
// child window of the class "QZCampaignBattleGlViewport" with its own device and WGL contexts; on
// SDL it is a rectangle of the main window's one context, drawn inside the main window's paint
// after the scaled frame, with no swap of its own. The portable viewport runs the creation steps
// in order and keeps the text of a failure; a surface only performs each step.
#include "platform/gl_functions.h"
#include "platform/host.h"
#include "platform/wide_string.h"
#include "platform/window_event.h"

namespace platform {

inline constexpr WideStringView kGlViewportClassName = u"QZCampaignBattleGlViewport";

class GlViewportSurface {
  public:
    virtual ~GlViewportSurface() = default;

    // Creation, in this order. Each step returns false when it failed and leaves in place what
    // was made before it.
    // The window class is looked up and registered when absent.
    virtual bool registerWindowClass() = 0;
    // A hidden child of `parent` at (0, 0), 1 x 1; its events (size, paint, erase, mouse) go to
    // `sink` until the window is destroyed.
    virtual bool createWindow(WindowHandle parent, WindowEventSink* sink) = 0;
    // The device context with a double-buffered RGBA format of 24 colour and 24 depth bits.
    virtual bool setPixelFormat() = 0;
    // The GL context, made current; gl() is filled from here on.
    virtual bool createContext() = 0;

    // A frame: the context current on this thread, then released. GL calls are valid only in
    // between, and see the view as a drawable of its own: on SDL the table's viewport, scissor and
    // read-back calls are offset into the view's rectangle of the main window and its stipples are
    // laid from the view's corner, disabling the scissor test keeps it at the view, and the state
    // the frame leaves is put back on release.
    virtual bool makeCurrent() = 0;
    virtual void releaseCurrent() = 0;
    // Shows the back buffer (nothing on SDL, where the main window's paint swaps).
    virtual void swapBuffers() = 0;
    virtual const GlFunctions& gl() const = 0;

    // Client pixels of the parent; the surface is repainted. A new size reaches the sink as a
    // Size event.
    virtual void moveWindow(const PixelRect& rect) = 0;
    virtual void show(bool visible) = 0;
    virtual ClientSize clientSize() = 0;
    // Asks for a Paint event (on SDL: the main window's next paint).
    virtual void invalidate() = 0;
    // The view is drawn only inside the host's paint (SDL, where the paint draws the frame first):
    // a frame asked for at any other time is a paint request.
    virtual bool drawsInHostPaint() const { return false; }

    // Pointer input the view hands on. The event's point is mapped from the view to the parent
    // and the event is sent to the parent's handler at once; its result is returned.
    virtual EventResult forwardToParent(const WindowEvent& event) = 0;
    // Pointer events go to the view, wherever the pointer is, until the capture is released; the
    // release does nothing unless the view holds the capture.
    virtual void captureMouse() = 0;
    virtual void releaseMouse() = 0;
    // The keyboard focus goes to the parent (the view never keeps it).
    virtual void focusParent() = 0;

    // Teardown, each step harmless when its part does not exist.
    virtual void deleteContext() = 0;  // not current afterwards
    virtual void releaseDeviceContext() = 0;
    virtual void destroyWindow() = 0;

    virtual bool hasWindow() const = 0;
    virtual bool hasDeviceContext() const = 0;
    virtual bool hasContext() const = 0;
};

}  // namespace platform
