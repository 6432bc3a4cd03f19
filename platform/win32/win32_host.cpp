/*
 * Runs the game's main window on Win32 and hands its messages to a WindowEventSink. The window
 * procedure finds the shared State through the window's user data, turns a message into a
 * WindowEvent and lets the sink's EventResult choose between a value of its own and the system's
 * default handling. An exception from the sink, or from the GL view, is parked in State, ends the
 * message loop and is thrown again once no system frame is on the stack. The remaining methods are
 * thin calls for painting, cursor, raw mouse, monitors and paths, made by the sink or its owner.
 */
#include "platform/win32/win32_host.h"

#include <windows.h>
#include <windowsx.h>

#include <string>
#include <utility>

#include "platform/automation.h"
#include "platform/win32/win32_gl_viewport.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace platform {

// The window's user data and the GL view's exception callback both hold this object's address, so
// it must stay in place and outlive both.
struct Win32Host::State {
    HINSTANCE instance = nullptr;
    // While this is null the window still works, but every message gets the system's default
    // handling.
    WindowEventSink* sink = nullptr;
    HWND window = nullptr;
    // Borrowed from the process by attachStandardOutput and not closed here.
    HANDLE standardOutput = nullptr;
    // Set by paintFrame and read after the sink returns from WM_PAINT, to tell whether BeginPaint
    // has already validated the window.
    bool painted = false;
    // An exception waiting to be rethrown by createMainWindow or runMessageLoop, whichever gets
    // control back first.
    std::exception_ptr pending;
};

namespace {

// A view need not end in a null character; the copy gives the API calls a terminated c_str().
std::wstring wide(WideStringView text) {
    return std::wstring(text.begin(), text.end());
}

// GetStdHandle gives null when the process has no such handle and INVALID_HANDLE_VALUE when the
// call fails, so both must be ruled out.
bool validHandle(HANDLE h) {
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

// Fills only the fields that belong to the message. Move and Size carry no numbers, so the sink
// has to ask clientSize for the current state. For a message outside the list `known` becomes
// false and the event must not be delivered.
WindowEvent translate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& known) {
    WindowEvent event;
    event.window = hwnd;
    known = true;
    switch (message) {
        case WM_CREATE:
            event.type = EventType::Create;
            break;
        case WM_DESTROY:
            event.type = EventType::Destroy;
            break;
        case WM_MOVE:
            event.type = EventType::Move;
            break;
        case WM_SIZE:
            event.type = EventType::Size;
            break;
        case WM_PAINT:
            event.type = EventType::Paint;
            break;
        case WM_ERASEBKGND:
            event.type = EventType::EraseBackground;
            break;
        case WM_ACTIVATEAPP:
            event.type = EventType::ActivateApp, event.active = wParam != 0;
            break;
        case WM_SETCURSOR:
            // The low word is the hit-test code: over the border or caption it is not HTCLIENT,
            // which lets the sink leave the resize arrows to the system.
            event.type = EventType::SetCursor, event.hitClient = LOWORD(lParam) == HTCLIENT;
            break;
        case WM_DISPLAYCHANGE:
            event.type = EventType::DisplayChange;
            break;
        case WM_DPICHANGED:
            event.type = EventType::DpiChanged;
            break;
        case WM_INPUT: {
            event.type = EventType::RawInput;
            RAWINPUT record{};
            UINT size = sizeof(record);
            // The record is read into a fixed buffer on the stack. A failed read returns (UINT)-1,
            // which is also greater than zero, so it needs its own test.
            const UINT got = GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, &record, &size,
                                             sizeof(RAWINPUTHEADER));
            if (got != static_cast<UINT>(-1) && got > 0 && record.header.dwType == RIM_TYPEMOUSE) {
                event.raw.valid = true;
                event.raw.absolute = (record.data.mouse.usFlags & MOUSE_MOVE_ABSOLUTE) != 0;
                // These are a relative motion, or a position if the absolute flag is set; the sink
                // must look at `absolute` before using them.
                event.raw.x = record.data.mouse.lLastX;
                event.raw.y = record.data.mouse.lLastY;
                event.raw.virtualDesktop = (record.data.mouse.usFlags & MOUSE_VIRTUAL_DESKTOP) != 0;
                // One record can carry several button changes, so each flag is tested separately
                // instead of in a switch.
                const USHORT buttons = record.data.mouse.usButtonFlags;
                event.raw.leftDown = (buttons & RI_MOUSE_LEFT_BUTTON_DOWN) != 0;
                event.raw.leftUp = (buttons & RI_MOUSE_LEFT_BUTTON_UP) != 0;
                event.raw.rightDown = (buttons & RI_MOUSE_RIGHT_BUTTON_DOWN) != 0;
                event.raw.rightUp = (buttons & RI_MOUSE_RIGHT_BUTTON_UP) != 0;
            }
            break;
        }
        case WM_KEYDOWN:
            event.type = EventType::KeyDown, event.key = static_cast<std::uint32_t>(wParam);
            // Bit 30 tells that the key was already down before this message, which marks
            // auto-repeat: the first press gives false, the repeats while it is held give true.
            event.repeat = (lParam & (1L << 30)) != 0;
            break;
        case WM_CHAR:
            event.type = EventType::Char, event.key = static_cast<std::uint32_t>(wParam);
            event.repeat = (lParam & (1L << 30)) != 0;
            break;
        case WM_SYSKEYDOWN:
            event.type = EventType::SysKeyDown, event.key = static_cast<std::uint32_t>(wParam);
            // Bit 29 is set while Alt is held. F10 also arrives as WM_SYSKEYDOWN without Alt, so
            // the message alone does not prove it.
            event.altDown = (lParam & (1L << 29)) != 0;
            event.repeat = (lParam & (1L << 30)) != 0;
            break;
        case WM_SYSCHAR:
            event.type = EventType::SysChar, event.key = static_cast<std::uint32_t>(wParam);
            break;
        case WM_TIMER:
            event.type = EventType::Timer, event.timerId = static_cast<std::uint32_t>(wParam);
            break;
        case WM_MOUSEMOVE:
            event.type = EventType::MouseMove;
            break;
        case WM_LBUTTONDOWN:
            event.type = EventType::LeftButtonDown;
            break;
        case WM_RBUTTONDOWN:
            event.type = EventType::RightButtonDown;
            break;
        case WM_ENTERSIZEMOVE:
            event.type = EventType::EnterSizeMove;
            break;
        case WM_EXITSIZEMOVE:
            event.type = EventType::ExitSizeMove;
            break;
        case WM_CLOSE:
            event.type = EventType::Close;
            break;
        default:
            known = false;
            break;
    }
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
        // The coordinates are signed: left of or above the client area they are negative. A low
        // word of 0xFFFB must give -5, where LOWORD would give 65531.
        event.x = GET_X_LPARAM(lParam);
        event.y = GET_Y_LPARAM(lParam);
    }
    return event;
}

// Serves the main window from its first message to its last. Messages that come before WM_NCCREATE
// find no State and go to the default procedure, as do those that arrive once the sink is cleared.
LRESULT CALLBACK mainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The last argument of CreateWindowExW arrives here. WM_NCCREATE itself is unknown to
        // translate, so it goes on to DefWindowProcW, whose nonzero answer lets the creation
        // continue.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* state = reinterpret_cast<Win32Host::State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (state == nullptr || state->sink == nullptr)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    bool known = false;
    const WindowEvent event = translate(hwnd, message, wParam, lParam, known);
    if (!known)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // Cleared before each paint, so that the flag speaks of this message and not of an earlier
    // one.
    if (message == WM_PAINT)
        state->painted = false;
    EventResult result;
    try {
        result = state->sink->windowProc(event);
    } catch (...) {
        // Never unwind through the system's frames: end the loop and rethrow after it.
        state->pending = std::current_exception();
        // With the sink gone, messages still sent while the loop winds down cannot enter the code
        // that has just failed.
        state->sink = nullptr;
        // The exit code 1 is not returned to the caller, because runMessageLoop rethrows the
        // pending exception first.
        PostQuitMessage(1);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // A sink that handled WM_PAINT without paintFrame leaves the update region set, and the system
    // would send WM_PAINT again without end.
    if (message == WM_PAINT && !state->painted)
        ValidateRect(hwnd, nullptr);
    // Handling WM_SETCURSOR without the default means a hidden cursor; the default procedure would
    // put the class's arrow back.
    if (message == WM_SETCURSOR && !result.useDefault)
        SetCursor(nullptr);
    if (result.useDefault)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return static_cast<LRESULT>(result.value);
}

}  // namespace

Win32Host::Win32Host(void* instance) : state_(std::make_unique<State>()) {
    // Without one (a test program), the program's own module registers the classes.
    state_->instance = instance != nullptr ? static_cast<HINSTANCE>(instance) : GetModuleHandleW(nullptr);
}

Win32Host::~Win32Host() {
    // Cleared first, because DestroyWindow sends WM_DESTROY at once and the sink may already be
    // gone. State itself is still alive here, since members are destroyed after this body.
    state_->sink = nullptr;
    // The default handling of WM_CLOSE may have destroyed the window without passing through
    // destroyWindow, so the stored handle can be stale.
    if (state_->window != nullptr && IsWindow(state_->window))
        DestroyWindow(state_->window);
}

// Has to run before the process creates its first window, since the awareness is settled by then.
// The function is looked up at run time so that the program still starts on a Windows without it;
// there the call does nothing.
void Win32Host::makeDpiAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr)
        return;
    auto set = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    if (set != nullptr)
        set(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)));
}

std::filesystem::path Win32Host::executableDirectory() {
    const std::filesystem::path program = executablePath();
    return program.empty() ? currentDirectory() : program.parent_path();
}

std::filesystem::path Win32Host::executablePath() {
    // The buffer grows by doubling, so that a path longer than 258 characters is still found whole.
    std::wstring buffer(260, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        // A path that does not fit is cut and reported with the buffer's full size, so a length
        // near the size is not accepted. With 260 characters, a length of 258 passes (258 + 2 =
        // 260), while 259 leads to another try with 520.
        if (static_cast<std::size_t>(length) + 2 <= buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        buffer.assign(buffer.size() * 2, L'\0');
    }
}

std::filesystem::path Win32Host::currentDirectory() {
    // With no buffer the call returns the size needed, including the terminator; the second call
    // returns the length without it, and the resize cuts the string to that.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::wstring buffer(needed + 1, L'\0');
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    buffer.resize(length);
    return std::filesystem::path(buffer);
}

std::uint32_t Win32Host::processId() {
    return GetCurrentProcessId();
}

// Milliseconds since the system started, wrapping to zero after about 49.7 days. Unsigned
// subtraction stays right across the wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
std::uint32_t Win32Host::tickCount() {
    return GetTickCount();
}

LocalTime Win32Host::localTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return LocalTime{now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

void Win32Host::showErrorBox(WideStringView title, WideStringView text) {
    // When automation has answered, no box may open: it would block this thread until someone
    // pressed OK.
    if (answerMessageBoxForAutomation(title, text))
        return;
    MessageBoxW(nullptr, wide(text).c_str(), wide(title).c_str(), MB_ICONERROR | MB_OK);
}

// Must succeed before writeStandardOutput has any effect. It returns false when the process has no
// usable output handle, as is usual for a windowed program started from the desktop.
bool Win32Host::attachStandardOutput(WideStringView consoleTitle) {
    state_->standardOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!validHandle(state_->standardOutput))
        return false;
    SetConsoleTitleW(wide(consoleTitle).c_str());
    SetConsoleTextAttribute(state_->standardOutput, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE);
    return true;
}

void Win32Host::writeStandardOutput(WideStringView line) {
    if (!validHandle(state_->standardOutput))
        return;
    const std::wstring text = wide(line) + L"\r\n";
    DWORD written = 0;
    WriteConsoleW(state_->standardOutput, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

RegisterResult Win32Host::registerMainWindowClass(WideStringView className, int iconResource) {
    // The class structure only points at this string, so it must live until RegisterClassExW
    // returns.
    const std::wstring name = wide(className);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = 0;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = state_->instance;
    // LR_SHARED leaves the icon to the system, so nothing here destroys it.
    windowClass.hIcon = static_cast<HICON>(LoadImageW(state_->instance, MAKEINTRESOURCEW(iconResource),
                                                      IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // Without a background brush the system does not clear the client area before a paint, which
    // would flicker; paintFrame has to cover it with the bars and the picture.
    windowClass.hbrBackground = nullptr;
    windowClass.lpszClassName = name.c_str();
    if (RegisterClassExW(&windowClass) != 0)
        return RegisterResult::Registered;
    // The error code must be read straight after the failed call. A class that is already
    // registered is reported separately, so the caller can tell it from a real failure.
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? RegisterResult::AlreadyExists
                                                        : RegisterResult::Failed;
}

WindowHandle Win32Host::createMainWindow(WideStringView className, WideStringView title,
                                         std::int32_t clientWidth, std::int32_t clientHeight,
                                         WindowEventSink* sink) {
    // WS_CLIPCHILDREN keeps the main window's painting out of its child windows, such as the GL
    // view.
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT rect{0, 0, clientWidth, clientHeight};
    // The client rectangle starts at 0,0, so left and top come back negative: with an 8 pixel
    // border on both sides, 0..800 becomes -8..808, an outer width of 816.
    AdjustWindowRect(&rect, style, FALSE);
    // Set before the creation, because WM_CREATE is sent from inside CreateWindowExW and the sink
    // would otherwise miss it.
    state_->sink = sink;
    HWND window = CreateWindowExW(0, wide(className).c_str(), wide(title).c_str(), style, CW_USEDEFAULT,
                                  CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                                  nullptr, state_->instance, state_.get());
    // An exception from the sink during creation is thrown here, as the caller may not have
    // entered the message loop yet.
    if (state_->pending)
        std::rethrow_exception(std::exchange(state_->pending, nullptr));
    if (window == nullptr) {
        state_->sink = nullptr;
        return nullptr;
    }
    state_->window = window;
    return window;
}

void Win32Host::setSmallIcon(WindowHandle window, int iconResource) {
    // Loaded at the system's small icon size, so that the caption does not show a scaled-down
    // large one.
    HANDLE icon = LoadImageW(state_->instance, MAKEINTRESOURCEW(iconResource), IMAGE_ICON,
                             GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED);
    if (icon != nullptr)
        SendMessageW(static_cast<HWND>(window), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void Win32Host::showWindow(WindowHandle window, int showCommand) {
    ShowWindow(static_cast<HWND>(window), showCommand);
}

void Win32Host::updateWindow(WindowHandle window) {
    UpdateWindow(static_cast<HWND>(window));
}

// Without a callback the timer posts WM_TIMER to the window, and the sink receives it as a Timer
// event with this id. Starting an id that already runs on the window replaces its period.
bool Win32Host::startTimer(WindowHandle window, std::uint32_t id, std::uint32_t periodMs) {
    return SetTimer(static_cast<HWND>(window), id, periodMs, nullptr) != 0;
}

void Win32Host::invalidate(WindowHandle window) {
    InvalidateRect(static_cast<HWND>(window), nullptr, FALSE);
}

void Win32Host::destroyWindow(WindowHandle window) {
    // The sink receives Destroy inside this call, before the stored handle is cleared.
    if (window != nullptr)
        DestroyWindow(static_cast<HWND>(window));
    if (static_cast<HWND>(window) == state_->window)
        state_->window = nullptr;
}

// A missing window or a failed query gives the default size. A minimized window has an empty
// client area, so callers must expect zero.
ClientSize Win32Host::clientSize(WindowHandle window) {
    RECT rect{};
    if (window == nullptr || !GetClientRect(static_cast<HWND>(window), &rect))
        return ClientSize{};
    return ClientSize{rect.right - rect.left, rect.bottom - rect.top};
}

// Meant for the handling of a Paint event. BeginPaint and EndPaint run even when there is no frame
// to draw, which validates the window and stops further paint messages. The bars and the layout
// together must cover the client area, since nothing else clears it.
void Win32Host::paintFrame(WindowHandle window, const std::vector<PixelRect>& blackBars,
                           const PixelRect& layout, const FramePixels& frame) {
    HWND hwnd = static_cast<HWND>(window);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd, &paint);
    state_->painted = true;
    auto* black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (const PixelRect& bar : blackBars) {
        RECT r{bar.x, bar.y, bar.x + bar.width, bar.y + bar.height};
        FillRect(dc, &r, black);
    }
    // A zero layout, as in a minimized window, or a frame without pixels leaves only the bars.
    if (layout.width > 0 && layout.height > 0 && frame.pixels != nullptr) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = frame.width;
        // A positive height would mean rows stored from the bottom up and show the picture upside
        // down. At 32 bits a row has no padding, so the pixels must be packed at exactly width * 4
        // bytes per row.
        info.bmiHeader.biHeight = -frame.height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // Rows and columns are dropped or repeated when scaling, without blending neighbouring
        // colours.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, layout.x, layout.y, layout.width, layout.height, 0, 0, frame.width, frame.height,
                      frame.pixels, &info, DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(hwnd, &paint);
}

// Copies the client area from the window's device context into a DIB section and from there into
// the result, row by row from the top. `size` is set even when the result is empty, so callers
// must check the vector to detect a failure.
std::vector<std::uint32_t> Win32Host::readBackClient(WindowHandle window, ClientSize& size) {
    size = clientSize(window);
    if (size.width <= 0 || size.height <= 0)
        return {};
    HWND hwnd = static_cast<HWND>(window);
    std::vector<std::uint32_t> pixels;
    HDC windowDc = GetDC(hwnd);
    if (windowDc == nullptr)
        return pixels;
    HDC memoryDc = CreateCompatibleDC(windowDc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height;  // top-down, as the result
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap =
        memoryDc != nullptr ? CreateDIBSection(memoryDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (bitmap != nullptr && bits != nullptr) {
        HGDIOBJ previous = SelectObject(memoryDc, bitmap);
        if (BitBlt(memoryDc, 0, 0, size.width, size.height, windowDc, 0, 0, SRCCOPY)) {
            // GDI may batch its drawing; the bits must not be read directly until the copy has
            // really been done.
            GdiFlush();
            const auto* source = static_cast<const std::uint32_t*>(bits);
            pixels.assign(source, source + static_cast<std::size_t>(size.width) *
                                               static_cast<std::size_t>(size.height));
            // Makes every pixel opaque: 0x00336699 becomes 0xFF336699.
            for (std::uint32_t& pixel : pixels)
                pixel |= 0xFF000000u;  // the DIB's top byte is unused
        }
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(memoryDc, previous);
    }
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    if (memoryDc != nullptr)
        DeleteDC(memoryDc);
    ReleaseDC(hwnd, windowDc);
    return pixels;
}

bool Win32Host::windowVisible(WindowHandle window) {
    return IsWindowVisible(static_cast<HWND>(window)) != 0;
}

bool Win32Host::windowMinimized(WindowHandle window) {
    return IsIconic(static_cast<HWND>(window)) != 0;
}

bool Win32Host::windowMaximized(WindowHandle window) {
    return IsZoomed(static_cast<HWND>(window)) != 0;
}

void Win32Host::restoreWindow(WindowHandle window) {
    ShowWindow(static_cast<HWND>(window), SW_RESTORE);
}

// GA_ROOT climbs from a child window to its top-level window but does not follow owners, so a
// dialog owned by this window does not count as the window itself.
bool Win32Host::isForegroundRoot(WindowHandle window) {
    HWND foreground = GetForegroundWindow();
    return foreground != nullptr && GetAncestor(foreground, GA_ROOT) == static_cast<HWND>(window);
}

bool Win32Host::keyHeld(WindowHandle window, std::uint32_t virtualKey) {
    // The asynchronous state is the whole system's: without the focus it belongs to another program.
    if (virtualKey > 0xFF || !isForegroundRoot(window))
        return false;
    // The top bit is the present state. The low bit, a press since an earlier query, is ignored
    // because other programs' queries affect it.
    return (GetAsyncKeyState(static_cast<int>(virtualKey)) & 0x8000) != 0;
}

// A window outside every screen still gets the closest monitor. The work area is the monitor
// without the taskbar. Edges become sizes: 1920..3840 gives x 1920 and width 1920.
MonitorArea Win32Host::nearestMonitor(WindowHandle window) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(static_cast<HWND>(window), MONITOR_DEFAULTTONEAREST), &info);
    auto rect = [](const RECT& r) { return PixelRect{r.left, r.top, r.right - r.left, r.bottom - r.top}; };
    return MonitorArea{rect(info.rcMonitor), rect(info.rcWork)};
}

namespace {
// Shared by outerSizeForClient and setWindowFrame, so that the size is computed for the same style
// the window then gets.
DWORD styleOf(bool fullscreen) {
    return (fullscreen ? WS_POPUP : WS_OVERLAPPEDWINDOW) | WS_CLIPCHILDREN;
}
}  // namespace

// Gives the outer size to pass to setWindowFrame. A full-screen popup has no border, so 1920 x
// 1080 stays 1920 x 1080; a framed window grows by its borders and caption.
ClientSize Win32Host::outerSizeForClient(WindowHandle window, bool fullscreen, std::int32_t clientWidth,
                                         std::int32_t clientHeight) {
    RECT rect{0, 0, clientWidth, clientHeight};
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    using DpiForWindow = UINT(WINAPI*)(HWND);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto adjust = reinterpret_cast<AdjustForDpi>(
        reinterpret_cast<void*>(GetProcAddress(user32, "AdjustWindowRectExForDpi")));
    auto dpiFor =
        reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
    // Borders and caption scale with the DPI of the window's monitor. The plain call knows only
    // the system's DPI and serves where these two functions do not exist.
    if (adjust != nullptr && dpiFor != nullptr) {
        adjust(&rect, styleOf(fullscreen), FALSE, 0, dpiFor(static_cast<HWND>(window)));
    } else {
        AdjustWindowRect(&rect, styleOf(fullscreen), FALSE);
    }
    return ClientSize{rect.right - rect.left, rect.bottom - rect.top};
}

void Win32Host::setWindowFrame(WindowHandle window, bool fullscreen, const PixelRect& outer) {
    HWND hwnd = static_cast<HWND>(window);
    // The whole style is replaced, so the visible bit is carried over; without it the system would
    // take the shown window for a hidden one. Other old bits, WS_MAXIMIZE among them, are dropped.
    const LONG_PTR visible = GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE;
    SetWindowLongPtrW(hwnd, GWL_STYLE, visible | static_cast<LONG_PTR>(styleOf(fullscreen)));
    // SWP_FRAMECHANGED makes the new style take effect; without it the old frame's measurements
    // would stay cached.
    SetWindowPos(hwnd, nullptr, outer.x, outer.y, outer.width, outer.height,
                 SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER);
}

// With no flags set, WM_INPUT comes only while the program is in the foreground, and the ordinary
// mouse messages continue beside it. The usage pair must be the same in unregisterRawMouse.
bool Win32Host::registerRawMouse(WindowHandle window) {
    RAWINPUTDEVICE device{};
    device.usUsagePage = 1;
    device.usUsage = 2;
    device.dwFlags = 0;
    device.hwndTarget = static_cast<HWND>(window);
    return RegisterRawInputDevices(&device, 1, sizeof(device)) != 0;
}

void Win32Host::unregisterRawMouse() {
    RAWINPUTDEVICE device{};
    device.usUsagePage = 1;
    device.usUsage = 2;
    device.dwFlags = RIDEV_REMOVE;
    // A removal is refused if it names a target window.
    device.hwndTarget = nullptr;
    RegisterRawInputDevices(&device, 1, sizeof(device));
}

// The clip is a fixed screen rectangle that does not follow the window, so it must be set again
// after a move or a resize. A client area of 800 x 600 at screen position 100,50 gives 100,50 to
// 900,650.
bool Win32Host::confineCursorToClient(WindowHandle window) {
    HWND hwnd = static_cast<HWND>(window);
    RECT client{};
    if (!GetClientRect(hwnd, &client))
        return false;
    POINT topLeft{client.left, client.top};
    POINT bottomRight{client.right, client.bottom};
    if (!ClientToScreen(hwnd, &topLeft) || !ClientToScreen(hwnd, &bottomRight))
        return false;
    RECT screen{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return ClipCursor(&screen) != 0;
}

void Win32Host::freeCursor() {
    ClipCursor(nullptr);
}

// Changes the cursor at once but not for good: the next WM_SETCURSOR decides again from the sink's
// answer.
void Win32Host::setCursorVisible(bool visible) {
    SetCursor(visible ? LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)) : nullptr);
}

// Makes the same distinction as `raw.virtualDesktop`: all monitors together or the primary one
// alone, the two areas an absolute raw position can refer to.
ClientSize Win32Host::desktopSize(bool virtualDesktop) {
    if (virtualDesktop)
        return ClientSize{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    return ClientSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

std::unique_ptr<GlViewportSurface> Win32Host::createGlViewportSurface() {
    State* state = state_.get();
    // The callback holds a plain pointer to State, so the surface must be destroyed before this
    // host. If several exceptions arrive, the first is kept, as it is closest to the cause.
    return std::make_unique<Win32GlViewportSurface>(state->instance, [state](std::exception_ptr error) {
        // As for the main window: the loop ends and rethrows it.
        if (!state->pending)
            state->pending = error;
        state->sink = nullptr;
        PostQuitMessage(1);
    });
}

void Win32Host::detach(WindowEventSink* sink) {
    // A sink that has already been replaced must not cut off its successor.
    if (state_->sink == sink)
        state_->sink = nullptr;
}

void Win32Host::postQuit(int exitCode) {
    PostQuitMessage(exitCode);
}

int Win32Host::runMessageLoop() {
    MSG message{};
    // Zero means WM_QUIT and -1 an error; both end the loop, where a plain test for nonzero would
    // go on after an error.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The pointer is emptied before the throw, so the same exception cannot surface a second time.
    if (state_->pending)
        std::rethrow_exception(std::exchange(state_->pending, nullptr));
    return static_cast<int>(message.wParam);
}

}  // namespace platform
