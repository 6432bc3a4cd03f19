/*
 * Gives automated runs their settings from environment variables when QZ_TEST_HOOKS is defined;
 * without it the functions return false, nothing or 0 and never look at the environment. Settings
 * are read afresh on every call, and an empty variable counts as unset. The only state kept here
 * is the start time that the elapsed milliseconds are measured from.
 */
#include "platform/automation.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace platform {

#ifdef QZ_TEST_HOOKS
namespace {
// Taken while the statics are initialised, after the system loaded the program and its libraries:
// as near to the process's start as portable code can see.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();
}  // namespace
#endif

bool answerMessageBoxForAutomation(WideStringView title, WideStringView text) {
#ifdef QZ_TEST_HOOKS
    const char* mode = std::getenv("QZ_AUTOMATION_MESSAGE_BOXES");
    if (mode == nullptr || *mode == '\0')
        return false;
    // A text that does not convert to UTF-8 is printed as a question mark, so the box is still
    // reported and answered.
    const std::string t = utf16ToUtf8(title).value_or("?");
    const std::string m = utf16ToUtf8(text).value_or("?");
    std::fprintf(stderr, "[message box] %s\n%s\n[end of message box]\n", t.c_str(), m.c_str());
    std::fflush(stderr);
    return true;
#else
    (void)title;
    (void)text;
    return false;
#endif
}

std::optional<std::uint32_t> automationQuitAfterMs() {
#ifdef QZ_TEST_HOOKS
    const char* text = std::getenv("QZ_AUTOMATION_QUIT_AFTER_MS");
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return std::nullopt;
        // The limit is tested after each digit, so value is at most 86400000 before the
        // multiplication and a long run of digits is refused before it can overflow 64 bits.
        // 86400000 passes and 86400001 does not; signs and spaces are refused, and leading zeros
        // are harmless.
        value = value * 10 + static_cast<std::uint64_t>(*c - '0');
        if (value > 86400000u)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
#else
    return std::nullopt;
#endif
}

std::optional<std::string> automationScriptText() {
#ifdef QZ_TEST_HOOKS
    const char* text = std::getenv("QZ_AUTOMATION_SCRIPT");
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    // Copied, because the text getenv points to can change when the environment is modified later.
    return std::string(text);
#else
    return std::nullopt;
#endif
}

namespace {

#ifdef QZ_TEST_HOOKS
// Decimal digits below 2^32 from the variable; nothing when it is unset, empty or malformed.
std::optional<std::uint32_t> environmentTicks(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return std::nullopt;
        // At most 0xFFFFFFFF enters this step, so the product fits 64 bits: 4294967295 is
        // accepted, 4294967296 refused.
        value = value * 10 + static_cast<std::uint64_t>(*c - '0');
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}
#endif

}  // namespace

std::optional<std::uint64_t> automationCampaignSeed() {
#ifdef QZ_TEST_HOOKS
    // Widened to 64 bits without changing the value. A seed of 0 is a real seed, distinct from
    // nothing.
    return environmentTicks("QZ_AUTOMATION_CAMPAIGN_SEED");
#else
    return std::nullopt;
#endif
}

std::optional<std::uint32_t> automationFixedStepClock() {
#ifdef QZ_TEST_HOOKS
    return environmentTicks("QZ_AUTOMATION_FIXED_STEP_CLOCK");
#else
    return std::nullopt;
#endif
}

bool automationLogsStartupMs() {
#ifdef QZ_TEST_HOOKS
    const char* text = std::getenv("QZ_AUTOMATION_LOG_STARTUP_MS");
    // The value is not interpreted, so "0" switches the log line on too.
    return text != nullptr && *text != '\0';
#else
    return false;
#endif
}

std::uint32_t millisecondsSinceProgramStart() {
#ifdef QZ_TEST_HOOKS
    const auto elapsed = std::chrono::steady_clock::now() - kProgramStart;
    // Fractions of a millisecond are dropped, and the 32-bit count wraps after about 49.7 days.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
#else
    return 0;
#endif
}

}  // namespace platform
