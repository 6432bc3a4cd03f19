/*
 * Turns script text into a list of checked steps, maps virtual keys to the characters they type,
 * and writes pixel dumps as raw bytes. Parsing is all or nothing: the first malformed step ends it
 * with a message in `error`, and the steps built so far are dropped with the local vector. A step
 * gets only the fields its kind uses; the rest keep their defaults. Both dump writers build the
 * whole byte image in memory before they open the file, so input they refuse leaves an existing
 * file untouched.
 */
#include "shell/automation_script.h"

#ifdef QZ_TEST_HOOKS

#include <algorithm>
#include <fstream>

#include "screens/frame_buffer.h"
#include "shell/screen_id.h"

namespace {

// Shrinks the view without copying, so the result points into the caller's text and must not
// outlive it. Only spaces and tabs count as blanks; a line break stays and becomes part of the
// verb or argument.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Takes digits alone: a sign, an inner blank or an empty text gives nothing. The limit of nine
// characters keeps the sum in 32 bits, since 999999999 fits and ten digits could wrap. Leading
// zeros count towards it, so "0000000001" is refused.
std::optional<std::uint32_t> decimal(std::string_view text) {
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

// Capture names become file names: letters, digits, '-' and '_' only.
bool validName(std::string_view name) {
    // No dot or slash passes below, so a name can neither point to another directory nor bring its
    // own extension.
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace

// Cuts one step off the front of the text per pass, splits it at its first blank into verb and
// argument, and lets the verb choose how the argument is checked. `error` is written only on
// failure, so success must be read from the returned optional. Empty text, or only blanks and
// semicolons, succeeds with an empty list.
std::optional<std::vector<AutomationStep>> parseAutomationScript(std::string_view text, std::string& error) {
    std::vector<AutomationStep> steps;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        const std::string_view part = trimmed(text.substr(0, end));
        // With no further ';' this was the last part, and the empty view ends the loop. Without
        // this case npos + 1 would wrap to 0 and the same text would be parsed again without end.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before the empty check, so empty parts take a number too: in "wait 3;;jump" the
        // message names step 3.
        ++number;
        if (part.empty())
            continue;
        const std::size_t blank = part.find_first_of(" \t");
        const std::string_view verb = part.substr(0, blank);
        const std::string_view argument =
            blank == std::string_view::npos ? std::string_view() : trimmed(part.substr(blank));
        auto fail = [&](const char* why) {
            error = "step " + std::to_string(number) + " '" + std::string(part) + "': " + why;
            return std::nullopt;
        };
        AutomationStep step;
        if (verb == "wait") {
            const std::optional<std::uint32_t> screen = decimal(argument);
            // The range is checked while the number is unsigned, so the cast to a signed screen
            // below cannot change its value.
            if (!screen || *screen >= static_cast<std::uint32_t>(kScreenCount))
                return fail("expected a screen number 0..34");
            step.kind = AutomationStepKind::WaitScreen;
            step.screen = static_cast<std::int32_t>(*screen);
        } else if (verb == "capture") {
            if (!validName(argument))
                return fail("expected a name of letters, digits, '-' and '_'");
            step.kind = AutomationStepKind::Capture;
            step.name = std::string(argument);
        } else if (verb == "key" || verb == "hold" || verb == "release") {
            const std::optional<std::uint32_t> key = decimal(argument);
            if (!key || *key == 0 || *key > 254)
                return fail("expected a virtual key 1..254");
            step.kind = verb == "key"    ? AutomationStepKind::Key
                        : verb == "hold" ? AutomationStepKind::Hold
                                         : AutomationStepKind::Release;
            step.key = *key;
        } else if (verb == "click") {
            // For "click 10 20" the gap is at index 2 of the argument: "10" gives x and the
            // trimmed rest "20" gives y. A third number makes the rest "20 30", which decimal()
            // refuses because of the inner blank.
            const std::size_t gap = argument.find_first_of(" \t");
            const std::optional<std::uint32_t> x = decimal(argument.substr(0, gap));
            const std::optional<std::uint32_t> y =
                gap == std::string_view::npos ? std::nullopt : decimal(trimmed(argument.substr(gap)));
            if (!x || !y || *x >= static_cast<std::uint32_t>(FrameBuffer::width) ||
                *y >= static_cast<std::uint32_t>(FrameBuffer::height))
                return fail("expected a frame point X 0..319 and Y 0..199");
            step.kind = AutomationStepKind::Click;
            step.x = static_cast<std::int32_t>(*x);
            step.y = static_cast<std::int32_t>(*y);
        } else if (verb == "console") {
            // The whole argument is the line, so its inner blanks are kept. It cannot contain a
            // ';', because that ends the step before the verb is looked at.
            if (argument.empty())
                return fail("expected a line to type");
            step.kind = AutomationStepKind::Console;
            step.name = std::string(argument);
        } else if (verb == "ticks") {
            const std::optional<std::uint32_t> ticks = decimal(argument);
            if (!ticks || *ticks == 0 || *ticks > 100000)
                return fail("expected a number of ticks 1..100000");
            step.kind = AutomationStepKind::Ticks;
            step.ticks = *ticks;
        } else if (verb == "quit") {
            if (!argument.empty())
                return fail("quit takes nothing");
            step.kind = AutomationStepKind::Quit;
        } else {
            return fail("unknown step (wait, capture, key, click, console, ticks, quit)");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// Virtual keys of digits and letters have the values of the ASCII digits and capitals. Digits
// therefore pass through, and letters are moved to lower case, as typed without Shift: 0x41 gives
// 'a', 0x61. Backspace, Tab, Enter and Escape give the control character of the same value; keys
// such as the arrows give 0.
std::uint32_t characterOfKey(std::uint32_t virtualKey) {
    if (virtualKey == 0x08 || virtualKey == 0x09 || virtualKey == 0x0D || virtualKey == 0x1B)
        return virtualKey;
    if (virtualKey == 0x20 || (virtualKey >= '0' && virtualKey <= '9'))
        return virtualKey;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 'a';
    return 0;
}

bool writeFrameDump(const std::filesystem::path& path, const std::vector<std::uint32_t>& frame) {
    if (frame.size() != FrameBuffer::pixelCount)
        return false;
    std::vector<char> bytes(frame.size() * 4);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // Shifting puts the low byte first whatever the byte order of the machine: 0xFF102030 is
        // stored as 30 20 10 FF.
        for (std::size_t b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<char>(frame[i] >> (8 * b));
    }
    std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer before the stream is tested, so an error that shows up only at
    // the flush is reported too. A failed open also ends in false here, because the stream stays
    // in its failed state.
    file.close();
    return static_cast<bool>(file);
}

// `right` and `bottom` are exclusive. The size written at the start is that of the clipped part:
// left -10 and right 50 in a copy 100 wide give a width of 50.
bool writeClientRegionDump(const std::filesystem::path& path, const std::vector<std::uint32_t>& client,
                           std::int32_t clientWidth, std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom) {
    if (clientWidth <= 0)
        return false;
    // The height is derived from the pixel count and rounded down, so an incomplete last row is
    // left out and the index below stays inside `client`.
    const std::int32_t clientHeight =
        static_cast<std::int32_t>(client.size() / static_cast<std::size_t>(clientWidth));
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, clientWidth);
    bottom = std::min(bottom, clientHeight);
    if (right <= left || bottom <= top)
        return false;
    std::vector<char> bytes;
    bytes.reserve(8 + static_cast<std::size_t>(right - left) * static_cast<std::size_t>(bottom - top) * 4);
    const auto put = [&bytes](std::uint32_t value) {
        for (std::size_t b = 0; b < 4; ++b)
            bytes.push_back(static_cast<char>(value >> (8 * b)));
    };
    put(static_cast<std::uint32_t>(right - left));
    put(static_cast<std::uint32_t>(bottom - top));
    for (std::int32_t y = top; y < bottom; ++y) {
        for (std::int32_t x = left; x < right; ++x)
            put(client[static_cast<std::size_t>(y) * static_cast<std::size_t>(clientWidth) +
                       static_cast<std::size_t>(x)]);
    }
    std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return static_cast<bool>(file);
}

#endif
