/*
 * Turns SDL input and window events into the key codes and window messages that Windows would
 * deliver. An event goes through one switch, which fills a WindowEvent and appends it to the
 * returned list; key presses first pass through the key table, and the mouse cases pack held
 * buttons into flags. One SDL event may give several messages or none. Nothing is stored between
 * calls, but the mouse cases ask SDL for its current relative mode, so the result depends on the
 * mode at translation time.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/keys.h"
#include "platform/wide_string.h"

namespace platform {

// Contiguous SDL ranges are mapped by offset and the rest one by one. Letters arrive as lower-case
// codes and leave as upper-case ones: SDLK_c is two past SDLK_a, so it gives 'C'.
std::uint32_t virtualKeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<std::uint32_t>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<std::uint32_t>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return key::F1 + static_cast<std::uint32_t>(k - SDLK_F1);
    // SDL places keypad 0 after keypad 9, so the range starts at 1 and zero has its own case
    // below. Keypad 7 is six past SDLK_KP_1 and gives Numpad0 + 7.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return key::Numpad0 + 1 + static_cast<std::uint32_t>(k - SDLK_KP_1);
    switch (k) {
        case SDLK_BACKSPACE:
            return key::Back;
        case SDLK_TAB:
            return key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return key::Return;
        // Left and right modifiers share one code, so callers cannot tell the sides apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return key::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return key::Menu;
        case SDLK_ESCAPE:
            return key::Escape;
        case SDLK_SPACE:
            return key::Space;
        case SDLK_PAGEUP:
            return key::Prior;
        case SDLK_PAGEDOWN:
            return key::Next;
        case SDLK_END:
            return key::End;
        case SDLK_HOME:
            return key::Home;
        case SDLK_LEFT:
            return key::Left;
        case SDLK_UP:
            return key::Up;
        case SDLK_RIGHT:
            return key::Right;
        case SDLK_DOWN:
            return key::Down;
        case SDLK_INSERT:
            return key::Insert;
        case SDLK_DELETE:
            return key::Delete;
        case SDLK_KP_0:
            return key::Numpad0;
        case SDLK_KP_MULTIPLY:
            return key::Multiply;
        case SDLK_KP_PLUS:
            return key::Add;
        case SDLK_KP_MINUS:
            return key::Subtract;
        case SDLK_KP_PERIOD:
            return key::Decimal;
        case SDLK_KP_DIVIDE:
            return key::Divide;
        case SDLK_SEMICOLON:
            return key::Oem1;
        case SDLK_EQUALS:
            return key::OemPlus;
        case SDLK_COMMA:
            return key::OemComma;
        case SDLK_MINUS:
            return key::OemMinus;
        case SDLK_PERIOD:
            return key::OemPeriod;
        case SDLK_SLASH:
            return key::Oem2;
        case SDLK_BACKQUOTE:
            return key::Oem3;
        case SDLK_LEFTBRACKET:
            return key::Oem4;
        case SDLK_BACKSLASH:
            return key::Oem5;
        case SDLK_RIGHTBRACKET:
            return key::Oem6;
        case SDLK_QUOTE:
            return key::Oem7;
        default:
            // Zero means that the key has no mapping; translateSdlEvent drops such a press.
            return 0;
    }
}

namespace {

// SDL's button mask as the MK_ flags Windows gives its mouse messages.
std::uint32_t buttonFlags(std::uint32_t state) {
    // The bits must be moved one by one because the orders differ: SDL has left 1, middle 2, right
    // 4. Left and right held together are 5 in SDL and 3 here.
    std::uint32_t flags = 0;
    if ((state & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0)
        flags |= 0x0001;
    if ((state & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0)
        flags |= 0x0002;
    if ((state & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0)
        flags |= 0x0010;
    return flags;
}

}  // namespace

std::vector<WindowEvent> translateSdlEvent(const SDL_Event& sdl) {
    std::vector<WindowEvent> out;
    WindowEvent event;
    switch (sdl.type) {
        case SDL_QUIT:
            event.type = EventType::Close;
            out.push_back(event);
            break;
        case SDL_WINDOWEVENT:
            switch (sdl.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    event.type = EventType::Close;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    event.type = EventType::Size;
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    event.type = EventType::Move;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    event.type = EventType::Paint;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    event.type = EventType::ActivateApp, event.active = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    event.type = EventType::ActivateApp, event.active = false;
                    break;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    event.type = EventType::DisplayChange;
                    break;
                default:
                    // Returning here keeps the still unfilled event out of the list, since the
                    // push after this switch is unconditional.
                    return out;
            }
            out.push_back(event);
            break;
        case SDL_KEYDOWN: {
            const std::uint32_t vk = virtualKeyFromSdl(sdl.key.keysym.sym);
            if (vk == 0)
                break;
            // The modifier state recorded with the key press decides between the plain and the Sys
            // message, and either Alt key counts.
            const bool alt = (sdl.key.keysym.mod & KMOD_ALT) != 0;
            event.type = alt ? EventType::SysKeyDown : EventType::KeyDown;
            event.key = vk;
            event.altDown = alt;
            event.repeat = sdl.key.repeat != 0;
            out.push_back(event);
            // Windows also sends these keys as characters; SDL's text input does not.
            if (vk == key::Return || vk == key::Back || vk == key::Escape || vk == key::Tab) {
                WindowEvent character;
                // The character follows its key in the list and takes the same Alt variant:
                // Alt+Return gives SysKeyDown, then SysChar with 13.
                character.type = alt ? EventType::SysChar : EventType::Char;
                character.key = vk == key::Return ? 13u : vk == key::Back ? 8u : vk == key::Escape ? 27u : 9u;
                character.repeat = event.repeat;
                out.push_back(character);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            // One event goes out per UTF-16 unit, so a character beyond U+FFFF arrives as two Char
            // events, high surrogate first.
            for (char16_t unit : utf8ToUtf16(sdl.text.text)) {
                WindowEvent character;
                character.type = EventType::Char;
                character.key = unit;
                out.push_back(character);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            // In relative mode only the movement since the last event is reported, as raw input;
            // otherwise the position in the window is.
            if (SDL_GetRelativeMouseMode() == SDL_TRUE) {
                event.type = EventType::RawInput;
                event.raw.valid = true;
                event.raw.x = sdl.motion.xrel;
                event.raw.y = sdl.motion.yrel;
            } else {
                event.type = EventType::MouseMove;
                event.x = static_cast<std::int16_t>(sdl.motion.x);
                event.y = static_cast<std::int16_t>(sdl.motion.y);
                event.buttons = buttonFlags(sdl.motion.state);
            }
            out.push_back(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons produce no message of their own, though a held middle button still
            // shows in the flags of the other mouse messages.
            if (sdl.button.button != SDL_BUTTON_LEFT && sdl.button.button != SDL_BUTTON_RIGHT)
                break;
            if (SDL_GetRelativeMouseMode() == SDL_TRUE) {
                // Windows reports the buttons in the raw mouse records as well.
                WindowEvent raw;
                raw.type = EventType::RawInput;
                raw.raw.valid = true;
                const bool left = sdl.button.button == SDL_BUTTON_LEFT;
                const bool down = sdl.type == SDL_MOUSEBUTTONDOWN;
                // Exactly one of the four flags ends up set: a right release has left and down
                // both false, so only rightUp is true.
                raw.raw.leftDown = left && down;
                raw.raw.leftUp = left && !down;
                raw.raw.rightDown = !left && down;
                raw.raw.rightUp = !left && !down;
                out.push_back(raw);
            }
            // A left release ends here, so its only trace is the raw record pushed above in
            // relative mode. Other presses and releases go on to an ordinary message as well,
            // after the raw one.
            if (sdl.type == SDL_MOUSEBUTTONUP && sdl.button.button == SDL_BUTTON_LEFT)
                break;
            if (sdl.type == SDL_MOUSEBUTTONUP)
                event.type = EventType::RightButtonUp;
            else
                event.type = sdl.button.button == SDL_BUTTON_LEFT ? EventType::LeftButtonDown
                                                                  : EventType::RightButtonDown;
            event.x = static_cast<std::int16_t>(sdl.button.x);
            event.y = static_cast<std::int16_t>(sdl.button.y);
            // The SDL button event names only the button that changed, so the full set of held
            // buttons is asked for separately.
            event.buttons = buttonFlags(SDL_GetMouseState(nullptr, nullptr));
            out.push_back(event);
            break;
        case SDL_MOUSEWHEEL: {
            // Purely horizontal scrolling has a zero y and gives no message.
            if (SDL_GetRelativeMouseMode() == SDL_TRUE || sdl.wheel.y == 0)
                break;
            // Windows counts 120 a notch, positive away from the user.
            const int notches = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
            int x = 0;
            int y = 0;
            // One call supplies both the held buttons and the pointer position for the message.
            event.buttons = buttonFlags(SDL_GetMouseState(&x, &y));
            event.type = EventType::MouseWheel;
            // A y of -2 gives -240, or 240 when SDL marks the direction as flipped.
            event.wheelDelta = notches * 120;
            event.x = static_cast<std::int16_t>(x);
            event.y = static_cast<std::int16_t>(y);
            out.push_back(event);
            break;
        }
        default:
            break;
    }
    return out;
}

}  // namespace platform
