#pragma once
// Scripted runs of the real program (test-hook builds only): QZ_AUTOMATION_SCRIPT holds steps
// separated by ';', which the timer runs in order, as many per tick as are ready:
//   wait N        until the current screen is N (a ScreenId value)
//   capture NAME  once the last paint showed the current screen in a frame rendered after the last
//                 key, click or console step: reads the painted client area
//                 back from the window, samples the 320x200 frame out of it and writes it to
//                 NAME.rgba beside the program (64000 pixels 0xAARRGGBB, each as 4 bytes, low
//                 byte first, row after row); while the battle view is shown, its rectangle of the
//                 client area too, at the client's resolution, to NAME.view.rgba (a width and a
//                 height as 4-byte numbers, low byte first, then its pixels as above)
//   key VK        one key press through the window procedure: a key-down of the virtual key,
//                 then its character when it has one (Space, Enter, digits, letters)
//   hold VK       a key-down of the virtual key (without its character), after which the battle's
//                 held-key input counts the key as held down, as a real key kept down would be
//   release VK    the key no longer counts as held
//   click X Y     one left click through the window procedure at frame point (X, Y) (0..319,
//                 0..199), placed in the middle of that frame pixel's block of the client area
//   console LINE  opens the debug console when it is closed (its key, as the user presses it),
//                 types LINE (each byte one character) and presses Enter; a console the step
//                 opened is closed again, so that later key steps reach the screens
//   ticks N       lets N timer ticks pass (1..100000): with the fixed-step clock, N times 16 ms of
//                 the battle
//   quit          closes the main window, as the user would
// Blanks around steps and their parts are allowed. A malformed script runs no step at all.
#ifdef QZ_TEST_HOOKS

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class AutomationStepKind { WaitScreen, Capture, Key, Hold, Release, Click, Console, Ticks, Quit };

struct AutomationStep {
    AutomationStepKind kind = AutomationStepKind::Quit;
    std::int32_t screen = 0;  // WaitScreen
    std::uint32_t ticks = 0;  // Ticks
    std::uint32_t key = 0;    // Key, Hold, Release: the virtual key
    std::int32_t x = 0;       // Click: the frame point
    std::int32_t y = 0;
    std::string name;  // Capture; Console: the line
};

// The steps, or nothing with `error` saying which step is malformed and why.
std::optional<std::vector<AutomationStep>> parseAutomationScript(std::string_view text, std::string& error);

// The character that a key press of `virtualKey` types without modifiers, or 0 for none.
std::uint32_t characterOfKey(std::uint32_t virtualKey);

// Writes a 320x200 frame as described above; false when the file cannot be written.
bool writeFrameDump(const std::filesystem::path& path, const std::vector<std::uint32_t>& frame);

// Writes the part of a client copy (`clientWidth` wide, rows top first) from (left, top) to (right,
// bottom), clipped to the copy, as described above; false when nothing is left or the file cannot be
// written.
bool writeClientRegionDump(const std::filesystem::path& path, const std::vector<std::uint32_t>& client,
                           std::int32_t clientWidth, std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom);

// The script's progress inside the App.
struct AutomationRun {
    bool started = false;  // the script was read (at the first timer tick)
    std::vector<AutomationStep> steps;
    std::size_t next = 0;
    std::int32_t renderedScreen = -1;     // the screen of the frame last rendered by the timer
    std::int32_t paintedScreen = -1;      // the screen of the frame last painted
    bool firstFramePainted = false;       // the first frame the timer rendered was presented
    std::int64_t ticksLeft = -1;          // of the running ticks step; -1 when none runs
    std::vector<std::uint32_t> heldKeys;  // by hold steps, until their release
};

#endif
