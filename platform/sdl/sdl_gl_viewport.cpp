#include "platform/sdl/sdl_gl_viewport.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// The view's rectangle in the main window's drawable, rows counted from the bottom as GL counts
// them, while a frame of the view is current. The wrapped functions of the view's table make it
// look like a drawable of its own, as a child window's is on Windows.
struct ViewRectangle {
    GLint x = 0;
    GLint y = 0;
    GLsizei width = 0;
    GLsizei height = 0;
};
thread_local ViewRectangle currentView;

void viewViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    glViewport(currentView.x + x, currentView.y + y, width, height);
}

// Scissors stay inside the view.
void viewScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    const GLint left = std::max(x, 0), bottom = std::max(y, 0);
    const GLint right = std::min(x + width, currentView.width);
    const GLint top = std::min(y + height, currentView.height);
    glScissor(currentView.x + left, currentView.y + bottom, std::max(0, right - left),
              std::max(0, top - bottom));
}

// Without a scissor a clear would wipe the whole main window: "no scissor" is the view's own.
void viewDisable(GLenum capability) {
    if (capability == GL_SCISSOR_TEST) {
        glScissor(currentView.x, currentView.y, currentView.width, currentView.height);
        return;
    }
    glDisable(capability);
}

void viewGetIntegerv(GLenum name, GLint* values) {
    glGetIntegerv(name, values);
    if (values != nullptr && (name == GL_VIEWPORT || name == GL_SCISSOR_BOX)) {
        values[0] -= currentView.x;
        values[1] -= currentView.y;
    }
}

// A stipple is laid from the drawable's corner: moved by the view's offset, it lies from the view's
// corner as a child window's does (rows from the bottom, the leftmost pixel in a byte's top bit).
void viewPolygonStipple(const GLubyte* mask) {
    if (mask == nullptr)
        return;
    constexpr int kTile = 32;
    const int dx = ((currentView.x % kTile) + kTile) % kTile;
    const int dy = ((currentView.y % kTile) + kTile) % kTile;
    std::array<GLubyte, kTile * kTile / 8> moved{};
    for (int row = 0; row < kTile; ++row) {
        const int from = (row - dy + kTile) % kTile;
        for (int column = 0; column < kTile; ++column) {
            const int source = (column - dx + kTile) % kTile;
            if ((mask[from * 4 + source / 8] & (0x80 >> (source % 8))) != 0)
                moved[static_cast<std::size_t>(row * 4 + column / 8)] |=
                    static_cast<GLubyte>(0x80 >> (column % 8));
        }
    }
    glPolygonStipple(moved.data());
}

void viewReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                    void* pixels) {
    glReadPixels(currentView.x + x, currentView.y + y, width, height, format, type, pixels);
}

}  // namespace

SdlGlViewportSurface::SdlGlViewportSurface(std::shared_ptr<SdlGlShared> shared)
    : shared_(std::move(shared)) {}

SdlGlViewportSurface::~SdlGlViewportSurface() {
    destroyWindow();
}

// SDL has no window classes: the view is a rectangle of the main window, which is registered.
bool SdlGlViewportSurface::registerWindowClass() {
    return shared_ != nullptr;
}

bool SdlGlViewportSurface::createWindow(WindowHandle parent, WindowEventSink* sink) {
    if (shared_->window == nullptr || parent != static_cast<WindowHandle>(shared_->window))
        return false;
    if (shared_->viewport != nullptr && shared_->viewport != this)
        return false;  // the main window holds one view
    shared_->viewport = this;
    sink_ = sink;
    rect_ = PixelRect{0, 0, 1, 1};
    shown_ = false;
    hasWindow_ = true;
    return true;
}

// The main window's context was made with the depth the view needs; this checks that the system
// gave it. (Double buffering is not asked: the off-screen driver draws into one buffer.)
bool SdlGlViewportSurface::setPixelFormat() {
    if (!hasWindow_ || shared_->context == nullptr ||
        SDL_GL_MakeCurrent(shared_->window, shared_->context) != 0)
        return false;
    int depth = 0;
    if (SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth) != 0 || depth < 24)
        return false;
    hasDeviceContext_ = true;
    return true;
}

bool SdlGlViewportSurface::createContext() {
    if (!hasDeviceContext_ || SDL_GL_MakeCurrent(shared_->window, shared_->context) != 0)
        return false;
#define QZ_GL_FILL(member, name, result, ...) gl_.member = &::name;
    QZ_GL_FUNCTIONS(QZ_GL_FILL)
#undef QZ_GL_FILL
    gl_.viewport = &viewViewport;
    gl_.scissor = &viewScissor;
    gl_.disable = &viewDisable;
    gl_.getIntegerv = &viewGetIntegerv;
    gl_.readPixels = &viewReadPixels;
    gl_.polygonStipple = &viewPolygonStipple;
    hasContext_ = true;
    return true;
}

bool SdlGlViewportSurface::makeCurrent() {
    if (!hasContext_ || shared_->window == nullptr ||
        SDL_GL_MakeCurrent(shared_->window, shared_->context) != 0)
        return false;
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(shared_->window, &drawableWidth, &drawableHeight);
    // The context is shared with the frame's drawing: its state is kept for the release to put
    // back, whatever the view's frame changes.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    ++pushedStates_;
    // GL counts rows from the bottom; clearing honours only the scissor, so both are set.
    currentView =
        ViewRectangle{rect_.x, drawableHeight - (rect_.y + rect_.height), rect_.width, rect_.height};
    glViewport(currentView.x, currentView.y, currentView.width, currentView.height);
    glScissor(currentView.x, currentView.y, currentView.width, currentView.height);
    glEnable(GL_SCISSOR_TEST);
    // The frame's drawing leaves its own state behind.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    return true;
}

void SdlGlViewportSurface::releaseCurrent() {
    if (!hasContext_ || shared_->window == nullptr)
        return;
    for (; pushedStates_ > 0; --pushedStates_) {
        glPopClientAttrib();
        glPopAttrib();
    }
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(shared_->window, &drawableWidth, &drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth, drawableHeight);
}

void SdlGlViewportSurface::moveWindow(const PixelRect& rect) {
    if (!hasWindow_)
        return;
    const bool resized = rect.width != rect_.width || rect.height != rect_.height;
    rect_ = rect;
    shared_->repaintRequested = true;
    if (resized && sink_ != nullptr) {
        WindowEvent size;
        size.type = EventType::Size;
        size.window = this;
        sink_->windowProc(size);
    }
}

void SdlGlViewportSurface::show(bool visible) {
    if (!hasWindow_)
        return;
    if (visible != shown_)
        shared_->repaintRequested = true;
    shown_ = visible;
}

void SdlGlViewportSurface::invalidate() {
    if (hasWindow_)
        shared_->repaintRequested = true;
}

bool isPointerEvent(EventType type) {
    return type == EventType::MouseMove || type == EventType::LeftButtonDown ||
           type == EventType::RightButtonDown || type == EventType::RightButtonUp ||
           type == EventType::MouseWheel;
}

EventResult SdlGlViewportSurface::forwardToParent(const WindowEvent& event) {
    if (!hasWindow_ || !shared_->deliverToMain)
        return EventResult::byDefault();
    WindowEvent mapped = event;
    mapped.window = static_cast<WindowHandle>(shared_->window);
    mapped.x = event.x + rect_.x;
    mapped.y = event.y + rect_.y;
    return shared_->deliverToMain(mapped);
}

void SdlGlViewportSurface::captureMouse() {
    if (!hasWindow_)
        return;
    captured_ = true;
    SDL_CaptureMouse(SDL_TRUE);
}

void SdlGlViewportSurface::releaseMouse() {
    if (!captured_)
        return;
    captured_ = false;
    SDL_CaptureMouse(SDL_FALSE);
    if (sink_ != nullptr) {
        WindowEvent changed;
        changed.type = EventType::CaptureChanged;
        changed.window = this;
        sink_->windowProc(changed);
    }
}

bool SdlGlViewportSurface::takesPointer(const WindowEvent& event) const {
    if (!hasWindow_ || sink_ == nullptr || !isPointerEvent(event.type))
        return false;
    if (captured_)
        return true;
    return shown_ && event.x >= rect_.x && event.y >= rect_.y && event.x < rect_.x + rect_.width &&
           event.y < rect_.y + rect_.height;
}

EventResult SdlGlViewportSurface::deliverPointer(WindowEvent event) {
    event.window = this;
    event.x -= rect_.x;
    event.y -= rect_.y;
    return sink_->windowProc(event);
}

void SdlGlViewportSurface::destroyWindow() {
    if (shared_ != nullptr && shared_->viewport == this) {
        shared_->viewport = nullptr;
        shared_->repaintRequested = true;
    }
    if (captured_)
        SDL_CaptureMouse(SDL_FALSE);
    captured_ = false;
    sink_ = nullptr;
    hasWindow_ = false;
    shown_ = false;
}

void SdlGlViewportSurface::paintInHost() {
    if (!hasWindow_ || !shown_ || sink_ == nullptr || rect_.width <= 0 || rect_.height <= 0)
        return;
    WindowEvent paint;
    paint.type = EventType::Paint;
    paint.window = this;
    sink_->windowProc(paint);
}

void SdlGlViewportSurface::detachFromHost() {
    destroyWindow();
    hasDeviceContext_ = false;
    hasContext_ = false;
    pushedStates_ = 0;  // the context goes with the main window
}

}  // namespace platform
