#pragma once
// Window messages in platform-neutral form. The Win32 backend translates its messages one to one;
// the SDL backend translates SDL events into the same.
#include <cstdint>

namespace platform {

using WindowHandle = void*;

enum class EventType {
    Create,
    Destroy,
    Move,
    Size,
    Paint,
    EraseBackground,
    ActivateApp,
    SetCursor,
    DisplayChange,
    DpiChanged,
    RawInput,
    KeyDown,
    Char,
    SysKeyDown,
    SysChar,
    Timer,
    MouseMove,
    LeftButtonDown,
    RightButtonDown,
    RightButtonUp,
    MouseWheel,
    SetFocus,
    MouseActivate,  // a click in an inactive window: the result says whether it activates
    CaptureChanged,
    EnterSizeMove,
    ExitSizeMove,
    Close,
    Other,
};

struct RawMouse {
    bool valid = false;  // the raw-input read succeeded and the record is of the mouse type
    bool absolute = false;
    bool virtualDesktop = false;  // absolute positions span the virtual desktop
    std::int32_t x = 0;           // relative motion, or the absolute position
    std::int32_t y = 0;
    bool leftDown = false;
    bool leftUp = false;
    bool rightDown = false;
    bool rightUp = false;
};

struct WindowEvent {
    EventType type = EventType::Other;
    WindowHandle window = nullptr;
    std::uint32_t key = 0;   // virtual key (KeyDown, SysKeyDown) or character code (Char, SysChar)
    bool altDown = false;    // SysKeyDown: the Alt flag of the message
    bool repeat = false;     // key message: the key was already down (auto-repeat)
    bool active = false;     // ActivateApp: activated or deactivated
    bool hitClient = false;  // SetCursor: the hit test is the client area
    std::int32_t x = 0;      // mouse messages: signed client coordinates
    std::int32_t y = 0;
    std::uint32_t buttons = 0;    // mouse messages: the buttons and modifier keys held (MK_ flags)
    std::int32_t wheelDelta = 0;  // MouseWheel: multiples of 120, positive away from the user
    std::uint32_t timerId = 0;    // Timer
    RawMouse raw;                 // RawInput
};

// The answers to MouseActivate.
inline constexpr std::int64_t kMouseActivate = 1;
inline constexpr std::int64_t kMouseNoActivate = 3;

struct EventResult {
    bool useDefault = false;  // hand the message to the system's default handling
    std::int64_t value = 0;
    static EventResult handled(std::int64_t v = 0) { return EventResult{false, v}; }
    static EventResult byDefault() { return EventResult{true, 0}; }
};

class WindowEventSink {
  public:
    virtual EventResult windowProc(const WindowEvent& event) = 0;

  protected:
    ~WindowEventSink() = default;
};

}  // namespace platform
