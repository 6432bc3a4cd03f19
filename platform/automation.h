#pragma once
// Builds made for tests let automated runs answer message boxes: with QZ_AUTOMATION_MESSAGE_BOXES
// set in the environment, a box's title and text go to standard error and OK is the answer. With
// QZ_AUTOMATION_QUIT_AFTER_MS set to a count of milliseconds, the program closes its main window
// that long after its first timer tick, as the user would.
#include <cstdint>
#include <optional>

#include "platform/wide_string.h"

namespace platform {

// True when the box was answered here; false when it must be shown. Always false in release builds.
bool answerMessageBoxForAutomation(WideStringView title, WideStringView text);

// The milliseconds of QZ_AUTOMATION_QUIT_AFTER_MS (decimal digits, at most 86400000); nothing when
// it is unset or malformed, and always nothing in release builds.
std::optional<std::uint32_t> automationQuitAfterMs();

}  // namespace platform
