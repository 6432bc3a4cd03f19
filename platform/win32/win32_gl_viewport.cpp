/*
 * Runs an OpenGL child window inside a parent window and turns its messages into events for a
 * sink. Setup goes in order: window class, window, pixel format, context; teardown starts with the
 * context and ends with the library. The OpenGL library is loaded at run time and its functions
 * are called through stored pointers. Messages enter at the static windowProc, which finds the
 * object through the window's user data. The window can die with its parent at any time, so its
 * handles are cleared then and the methods test them before use.
 */
#include "platform/win32/win32_gl_viewport.h"

#include <windowsx.h>

#include <cstdint>
#include <string>
#include <utility>

namespace platform {

namespace {

// Widened once and kept for the life of the program, so the pointers taken from it stay valid.
const std::wstring& className() {
    static const std::wstring name(kGlViewportClassName.begin(), kGlViewportClassName.end());
    return name;
}

template <class Function>
Function exported(HMODULE module, const char* name) {
    // The step through void* avoids compiler warnings about casting between unrelated function
    // types; a name that is not exported stays null.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

Win32GlViewportSurface::Win32GlViewportSurface(HINSTANCE instance,
                                               std::function<void(std::exception_ptr)> onException)
    : instance_(instance), onException_(std::move(onException)) {}

// The context is released before it is deleted, and the device context needs its window to be
// given back. The library goes last because the wgl pointers lead into it.
Win32GlViewportSurface::~Win32GlViewportSurface() {
    if (context_ != nullptr) {
        releaseCurrent();
        deleteContext();
    }
    releaseDeviceContext();
    destroyWindow();
    if (opengl_ != nullptr)
        FreeLibrary(opengl_);
}

bool Win32GlViewportSurface::registerWindowClass() {
    WNDCLASSW existing{};
    // Registering a name twice fails, so an existing class counts as success and further surfaces
    // can share it.
    if (GetClassInfoW(instance_, className().c_str(), &existing))
        return true;
    WNDCLASSW windowClass{};
    // Gives the window one device context for its whole life, so the pixel format and the OpenGL
    // context stay tied to the same one.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance_;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // Without a brush the system does not paint the background, which would flicker before OpenGL
    // draws over it.
    windowClass.hbrBackground = nullptr;
    windowClass.lpszClassName = className().c_str();
    return RegisterClassW(&windowClass) != 0;
}

bool Win32GlViewportSurface::createWindow(WindowHandle parent, WindowEventSink* sink) {
    // A repeated call keeps the first window along with its parent and sink; the new arguments are
    // ignored.
    if (window_ != nullptr)
        return true;
    parent_ = static_cast<HWND>(parent);
    // Set before the window exists because messages already arrive while CreateWindowExW runs.
    sink_ = sink;
    // Starts hidden and one pixel in size, until moveWindow() and show() are called. The last
    // argument carries this object to WM_NCCREATE.
    HWND window = CreateWindowExW(WS_EX_NOPARENTNOTIFY, className().c_str(), L"",
                                  WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 1, 1, parent_, nullptr,
                                  instance_, this);
    if (window == nullptr) {
        sink_ = nullptr;
        return false;
    }
    window_ = window;
    return true;
}

// Windows lets a window's pixel format be set only once, so this runs once per window and before
// createContext().
bool Win32GlViewportSurface::setPixelFormat() {
    if (window_ == nullptr)
        return false;
    deviceContext_ = GetDC(window_);
    if (deviceContext_ == nullptr)
        return false;
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof(format);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cDepthBits = 24;
    format.iLayerType = PFD_MAIN_PLANE;
    // Returns the nearest format the driver offers, so the colour and depth bits above are wishes,
    // not guarantees.
    const int chosen = ChoosePixelFormat(deviceContext_, &format);
    return chosen != 0 && SetPixelFormat(deviceContext_, chosen, &format) != FALSE;
}

bool Win32GlViewportSurface::loadOpenGl() {
    // A library loaded by an earlier call is kept, even if that call failed later on; the
    // destructor frees it.
    if (opengl_ == nullptr)
        opengl_ = LoadLibraryW(L"opengl32.dll");
    if (opengl_ == nullptr)
        return false;
    // These are plain exports of the library, so they can be looked up before any context exists.
    wglCreateContext_ = exported<CreateContextFn>(opengl_, "wglCreateContext");
    wglMakeCurrent_ = exported<MakeCurrentFn>(opengl_, "wglMakeCurrent");
    wglDeleteContext_ = exported<DeleteContextFn>(opengl_, "wglDeleteContext");
// Expands once for each entry of QZ_GL_FUNCTIONS, taking the pointer type from the member of gl_
// that it fills.
#define QZ_GL_FILL(member, name, result, ...) gl_.member = exported<decltype(gl_.member)>(opengl_, #name);
    QZ_GL_FUNCTIONS(QZ_GL_FILL)
#undef QZ_GL_FILL
    return wglCreateContext_ != nullptr && wglMakeCurrent_ != nullptr && wglDeleteContext_ != nullptr &&
           gl_.complete();
}

// Creates the context only once, and leaves it current on the calling thread.
bool Win32GlViewportSurface::createContext() {
    if (deviceContext_ == nullptr || !loadOpenGl())
        return false;
    if (context_ == nullptr)
        context_ = wglCreateContext_(deviceContext_);
    return context_ != nullptr && wglMakeCurrent_(deviceContext_, context_) != FALSE;
}

bool Win32GlViewportSurface::makeCurrent() {
    return context_ != nullptr && deviceContext_ != nullptr &&
           wglMakeCurrent_(deviceContext_, context_) != FALSE;
}

void Win32GlViewportSurface::releaseCurrent() {
    // The pointer is null until loadOpenGl() has run. Null arguments detach whatever context is
    // current on this thread.
    if (wglMakeCurrent_ != nullptr)
        wglMakeCurrent_(nullptr, nullptr);
}

void Win32GlViewportSurface::swapBuffers() {
    if (deviceContext_ != nullptr)
        SwapBuffers(deviceContext_);
}

void Win32GlViewportSurface::moveWindow(const PixelRect& rect) {
    if (window_ != nullptr)
        MoveWindow(window_, rect.x, rect.y, rect.width, rect.height, TRUE);
}

void Win32GlViewportSurface::show(bool visible) {
    if (window_ != nullptr)
        ShowWindow(window_, visible ? SW_SHOWNOACTIVATE : SW_HIDE);
}

ClientSize Win32GlViewportSurface::clientSize() {
    RECT rect{};
    if (window_ == nullptr || !GetClientRect(window_, &rect))
        return ClientSize{};
    return ClientSize{rect.right - rect.left, rect.bottom - rect.top};
}

void Win32GlViewportSurface::invalidate() {
    // FALSE leaves the background alone, so no erase comes before the repaint.
    if (window_ != nullptr)
        InvalidateRect(window_, nullptr, FALSE);
}

// Passes on mouse moves and left or right button presses only; other events get the default
// result. SendMessageW waits for the parent, whose answer becomes the event's result.
EventResult Win32GlViewportSurface::forwardToParent(const WindowEvent& event) {
    if (window_ == nullptr || parent_ == nullptr)
        return EventResult::byDefault();
    UINT message = WM_MOUSEMOVE;
    if (event.type == EventType::LeftButtonDown)
        message = WM_LBUTTONDOWN;
    else if (event.type == EventType::RightButtonDown)
        message = WM_RBUTTONDOWN;
    else if (event.type != EventType::MouseMove)
        return EventResult::byDefault();
    POINT point{event.x, event.y};
    // From this window's client points to the parent's: with the view at (200, 100), the point
    // (10, 5) becomes (210, 105).
    MapWindowPoints(window_, parent_, &point, 1);
    // Each coordinate travels as a signed 16-bit half, so -3 is packed as FFFD and read back as -3
    // by GET_X_LPARAM.
    const LPARAM position = MAKELPARAM(static_cast<WORD>(static_cast<std::int16_t>(point.x)),
                                       static_cast<WORD>(static_cast<std::int16_t>(point.y)));
    return EventResult::handled(static_cast<std::int64_t>(
        SendMessageW(parent_, message, static_cast<WPARAM>(event.buttons), position)));
}

void Win32GlViewportSurface::captureMouse() {
    if (window_ != nullptr)
        SetCapture(window_);
}

void Win32GlViewportSurface::releaseMouse() {
    // Another window may have taken the capture meanwhile, and ReleaseCapture would end that one.
    if (window_ != nullptr && GetCapture() == window_)
        ReleaseCapture();
}

void Win32GlViewportSurface::focusParent() {
    if (parent_ != nullptr)
        SetFocus(parent_);
}

void Win32GlViewportSurface::deleteContext() {
    if (context_ != nullptr && wglDeleteContext_ != nullptr)
        wglDeleteContext_(context_);
    context_ = nullptr;
}

void Win32GlViewportSurface::releaseDeviceContext() {
    if (deviceContext_ != nullptr && window_ != nullptr) {
        ReleaseDC(window_, deviceContext_);
        deviceContext_ = nullptr;
    }
}

void Win32GlViewportSurface::destroyWindow() {
    if (window_ != nullptr && IsWindow(window_))
        DestroyWindow(window_);
    window_ = nullptr;
    parent_ = nullptr;
    sink_ = nullptr;
}

LRESULT CALLBACK Win32GlViewportSurface::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Ties the window to its object: the pointer given to CreateWindowExW goes into the user data.
    // window_ is set here too, as handlers can run before CreateWindowExW returns.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* surface = static_cast<Win32GlViewportSurface*>(create->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(surface));
        surface->window_ = hwnd;
    }
    auto* surface = reinterpret_cast<Win32GlViewportSurface*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages before WM_NCCREATE or after WM_NCDESTROY find no object and get the default
    // treatment.
    if (surface == nullptr)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // A window destroyed with its parent takes its own device context along.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // context_ is left alone, as it outlives the window; the destructor still deletes it.
        surface->window_ = nullptr;
        surface->deviceContext_ = nullptr;
        surface->sink_ = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return surface->handle(hwnd, message, wParam, lParam);
}

// Builds an event from the message and lets the sink decide between its own result and the
// system's default. Messages not listed go straight to the default.
LRESULT Win32GlViewportSurface::handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowEvent event;
    event.window = hwnd;
    bool pointer = false;
    switch (message) {
        case WM_SIZE:
            event.type = EventType::Size;
            break;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            // Marks the window as painted before the sink draws; otherwise Windows would keep
            // sending WM_PAINT. An invalidate() during the drawing still brings another one.
            BeginPaint(hwnd, &paint);
            EndPaint(hwnd, &paint);
            event.type = EventType::Paint;
            break;
        }
        case WM_ERASEBKGND:
            event.type = EventType::EraseBackground;
            break;
        case WM_SETFOCUS:
            event.type = EventType::SetFocus;
            break;
        case WM_MOUSEACTIVATE:
            event.type = EventType::MouseActivate;
            break;
        case WM_CAPTURECHANGED:
            event.type = EventType::CaptureChanged;
            break;
        case WM_MOUSEMOVE:
            event.type = EventType::MouseMove;
            pointer = true;
            break;
        case WM_LBUTTONDOWN:
            event.type = EventType::LeftButtonDown;
            pointer = true;
            break;
        case WM_RBUTTONDOWN:
            event.type = EventType::RightButtonDown;
            pointer = true;
            break;
        case WM_RBUTTONUP:
            event.type = EventType::RightButtonUp;
            pointer = true;
            break;
        case WM_MOUSEWHEEL: {
            // The wheel's point is on the screen; the view's handler wants its own client points.
            event.type = EventType::MouseWheel;
            event.wheelDelta = GET_WHEEL_DELTA_WPARAM(wParam);
            // Read as signed values, because screens left of or above the main one have negative
            // coordinates.
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ScreenToClient(hwnd, &point);
            event.x = point.x;
            event.y = point.y;
            // Here the low word holds the key flags and the high word the wheel's movement.
            event.buttons = GET_KEYSTATE_WPARAM(wParam);
            break;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (pointer) {
        // Already client points; they turn negative when a captured mouse moves left of or above
        // the window.
        event.x = GET_X_LPARAM(lParam);
        event.y = GET_Y_LPARAM(lParam);
        event.buttons = static_cast<std::uint32_t>(wParam & 0xFFFF);
    }
    // The case after a handler has thrown: the window lives on with default handling, and WM_PAINT
    // needs nothing more.
    if (sink_ == nullptr)
        return message == WM_PAINT ? 0 : DefWindowProcW(hwnd, message, wParam, lParam);
    EventResult result;
    try {
        result = sink_->windowProc(event);
    } catch (...) {
        // Never unwind through the system's frames.
        sink_ = nullptr;
        // The sink is already dropped here, so messages that arrive while onException_ runs do not
        // reach the handler that has just thrown.
        if (onException_)
            onException_(std::current_exception());
        return message == WM_PAINT ? 0 : DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_PAINT)
        return 0;  // painted and validated above
    if (result.useDefault)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return static_cast<LRESULT>(result.value);
}

}  // namespace platform
