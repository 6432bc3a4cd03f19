/*
 * Plays the life of a GL window with a few flags and writes its steps to a log shared with the
 * test. The creation steps don't check one another, but makeCurrent needs both a device context
 * and a context. The fake GL context lives in the log, so recording surfaces with the same log add
 * to one call list.
 */
#include "tests/support/fake_gl_surface.h"

#include <utility>

namespace testsupport {

// The table is picked once, through log_ because log has been moved from. A later change of nullGl
// leaves this surface as it is.
FakeGlViewportSurface::FakeGlViewportSurface(std::shared_ptr<FakeSurfaceLog> log, FakeSurfaceFailure failure)
    : log_(std::move(log)),
      failure_(failure),
      gl_(log_->nullGl ? nullGlFunctions() : recordingGlFunctions()) {
    ++log_->surfacesMade;
}

FakeGlViewportSurface::~FakeGlViewportSurface() {
    // The log may go with this surface, so its context can't stay current. Another log's context
    // is left alone.
    if (currentFakeGl() == &log_->gl)
        makeFakeGlCurrent(nullptr);
}

bool FakeGlViewportSurface::registerWindowClass() {
    log_->calls.push_back("registerWindowClass");
    return failure_ != FakeSurfaceFailure::RegisterClass;
}

bool FakeGlViewportSurface::createWindow(platform::WindowHandle parent, platform::WindowEventSink* sink) {
    log_->calls.push_back("createWindow");
    if (failure_ == FakeSurfaceFailure::CreateWindow)
        return false;
    parent_ = parent;
    sink_ = sink;
    window_ = true;
    log_->rect = platform::PixelRect{0, 0, 1, 1};
    return true;
}

bool FakeGlViewportSurface::setPixelFormat() {
    log_->calls.push_back("setPixelFormat");
    if (failure_ == FakeSurfaceFailure::PixelFormat)
        return false;
    deviceContext_ = true;
    return true;
}

bool FakeGlViewportSurface::createContext() {
    log_->calls.push_back("createContext");
    if (failure_ == FakeSurfaceFailure::CreateContext)
        return false;
    context_ = true;
    // Activation fails after the context exists, so the caller gets false while hasContext() is
    // true and still has a context to delete.
    if (failure_ == FakeSurfaceFailure::ActivateContext)
        return false;
    makeFakeGlCurrent(&log_->gl);
    return true;
}

bool FakeGlViewportSurface::makeCurrent() {
    log_->calls.push_back("makeCurrent");
    if (!context_ || !deviceContext_ || log_->failMakeCurrent)
        return false;
    makeFakeGlCurrent(&log_->gl);
    return true;
}

void FakeGlViewportSurface::releaseCurrent() {
    log_->calls.push_back("releaseCurrent");
    makeFakeGlCurrent(nullptr);
}

void FakeGlViewportSurface::moveWindow(const platform::PixelRect& rect) {
    log_->calls.push_back("moveWindow " + std::to_string(rect.x) + " " + std::to_string(rect.y) + " " +
                          std::to_string(rect.width) + " " + std::to_string(rect.height));
    // The new rect is stored before the event, so a handler asking for clientSize gets the new
    // size. Going from 0 0 1 1 to 10 20 1 1 sends nothing.
    const bool resized = rect.width != log_->rect.width || rect.height != log_->rect.height;
    log_->rect = rect;
    // As MoveWindow sends WM_SIZE.
    if (resized && sink_ != nullptr) {
        platform::WindowEvent size;
        size.type = platform::EventType::Size;
        sink_->windowProc(size);
    }
}

void FakeGlViewportSurface::show(bool visible) {
    log_->calls.push_back(visible ? "show" : "hide");
    log_->visible = visible;
}

platform::EventResult FakeGlViewportSurface::forwardToParent(const platform::WindowEvent& event) {
    // With the view's corner at x 100, an event at x 5 reaches the parent as 105. The caller's
    // event is unchanged.
    platform::WindowEvent mapped = event;
    mapped.x += log_->rect.x;
    mapped.y += log_->rect.y;
    log_->calls.push_back("forwardToParent " + std::to_string(mapped.x) + " " + std::to_string(mapped.y));
    return log_->parentHandler ? log_->parentHandler(mapped) : platform::EventResult::handled();
}

void FakeGlViewportSurface::captureMouse() {
    log_->calls.push_back("captureMouse");
    log_->captured = true;
}

void FakeGlViewportSurface::releaseMouse() {
    if (!log_->captured)
        return;
    log_->calls.push_back("releaseMouse");
    log_->captured = false;
}

platform::ClientSize FakeGlViewportSurface::clientSize() {
    return window_ ? platform::ClientSize{log_->rect.width, log_->rect.height} : platform::ClientSize{};
}

void FakeGlViewportSurface::deleteContext() {
    log_->calls.push_back("deleteContext");
    if (currentFakeGl() == &log_->gl)
        makeFakeGlCurrent(nullptr);
    context_ = false;
}

void FakeGlViewportSurface::releaseDeviceContext() {
    log_->calls.push_back("releaseDeviceContext");
    deviceContext_ = false;
}

void FakeGlViewportSurface::destroyWindow() {
    log_->calls.push_back("destroyWindow");
    window_ = false;
    // Without a sink, a later moveWindow still updates the log but sends no event.
    sink_ = nullptr;
    parent_ = nullptr;
}

}  // namespace testsupport
