#pragma once
// Builds made for tests let automated runs answer message boxes: with QZ_AUTOMATION_MESSAGE_BOXES
// set in the environment, a box's title and text go to standard error and OK is the answer. With
// QZ_AUTOMATION_QUIT_AFTER_MS set to a count of milliseconds, the program closes its main window
// that long after its first timer tick, as the user would. QZ_AUTOMATION_SCRIPT holds steps that
// the timer runs in turn (shell/automation_script.h): waiting for a screen, capturing what was
// painted, sending a key, quitting. QZ_AUTOMATION_CAMPAIGN_SEED fixes the tick count that seeds
// the campaign generator in place of the time of day, at the start and when a battle is finalised,
// so that a scripted run draws the same campaign every time. QZ_AUTOMATION_FIXED_STEP_CLOCK replaces
// the system tick count with a clock that starts at its value and advances by 16 ms at each timer
// message, so that a scripted battle runs the same ticks however fast the machine is. With
// QZ_AUTOMATION_LOG_STARTUP_MS set, the debug log gets one line with the milliseconds from the
// program's start to the first frame it presented.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/wide_string.h"

namespace platform {

// True when the box was answered here; false when it must be shown. Always false in release builds.
bool answerMessageBoxForAutomation(WideStringView title, WideStringView text);

// The milliseconds of QZ_AUTOMATION_QUIT_AFTER_MS (decimal digits, at most 86400000); nothing when
// it is unset or malformed, and always nothing in release builds.
std::optional<std::uint32_t> automationQuitAfterMs();

// The text of QZ_AUTOMATION_SCRIPT; nothing when it is unset or empty, and always nothing in
// release builds.
std::optional<std::string> automationScriptText();

// The ticks of QZ_AUTOMATION_CAMPAIGN_SEED (decimal digits, below 2^32); nothing when it is unset
// or malformed, and always nothing in release builds.
std::optional<std::uint64_t> automationCampaignSeed();

// The start in ms of QZ_AUTOMATION_FIXED_STEP_CLOCK (decimal digits, below 2^32); nothing when it
// is unset or malformed, and always nothing in release builds.
std::optional<std::uint32_t> automationFixedStepClock();

// True when QZ_AUTOMATION_LOG_STARTUP_MS is set and not empty; always false in release builds.
bool automationLogsStartupMs();

// Milliseconds since the program's statics were set up, before main (test-hook builds; 0 in
// release builds).
std::uint32_t millisecondsSinceProgramStart();

}  // namespace platform
