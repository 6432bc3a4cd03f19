#pragma once
// The battle's GL view on Windows: a child window of the class "QZCampaignBattleGlViewport" with a
// device context of its own (CS_OWNDC) and a WGL context. The GL functions come from opengl32.dll's
// exports: wglGetProcAddress returns none of the OpenGL 1.1 functions.
#include <windows.h>

#include <exception>
#include <functional>

#include "platform/gl_viewport_surface.h"

namespace platform {

class Win32GlViewportSurface final : public GlViewportSurface {
  public:
    // An exception of the view's event handler goes to `onException`, never through the system's
    // frames (the host ends its loop and rethrows it there).
    Win32GlViewportSurface(HINSTANCE instance, std::function<void(std::exception_ptr)> onException);
    ~Win32GlViewportSurface() override;

    bool registerWindowClass() override;
    bool createWindow(WindowHandle parent, WindowEventSink* sink) override;
    bool setPixelFormat() override;
    bool createContext() override;
    bool makeCurrent() override;
    void releaseCurrent() override;
    void swapBuffers() override;
    const GlFunctions& gl() const override { return gl_; }
    void moveWindow(const PixelRect& rect) override;
    void show(bool visible) override;
    ClientSize clientSize() override;
    void invalidate() override;
    EventResult forwardToParent(const WindowEvent& event) override;
    void captureMouse() override;
    void releaseMouse() override;
    void focusParent() override;
    void deleteContext() override;
    void releaseDeviceContext() override;
    void destroyWindow() override;
    bool hasWindow() const override { return window_ != nullptr; }
    bool hasDeviceContext() const override { return deviceContext_ != nullptr; }
    bool hasContext() const override { return context_ != nullptr; }

  private:
    using CreateContextFn = HGLRC(WINAPI*)(HDC);
    using MakeCurrentFn = BOOL(WINAPI*)(HDC, HGLRC);
    using DeleteContextFn = BOOL(WINAPI*)(HGLRC);

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool loadOpenGl();

    HINSTANCE instance_ = nullptr;
    std::function<void(std::exception_ptr)> onException_;
    HWND parent_ = nullptr;
    HWND window_ = nullptr;
    HDC deviceContext_ = nullptr;
    HGLRC context_ = nullptr;
    WindowEventSink* sink_ = nullptr;
    HMODULE opengl_ = nullptr;
    CreateContextFn wglCreateContext_ = nullptr;
    MakeCurrentFn wglMakeCurrent_ = nullptr;
    DeleteContextFn wglDeleteContext_ = nullptr;
    GlFunctions gl_;
};

}  // namespace platform
