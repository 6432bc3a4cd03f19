#include "platform/automation.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

bool answerMessageBoxForAutomation(WideStringView title, WideStringView text) {
#ifdef QZ_TEST_HOOKS
    const char* mode = std::getenv("QZ_AUTOMATION_MESSAGE_BOXES");
    if (mode == nullptr || *mode == '\0')
        return false;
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
    return std::string(text);
#else
    return std::nullopt;
#endif
}

std::optional<std::uint64_t> automationCampaignSeed() {
#ifdef QZ_TEST_HOOKS
    const char* text = std::getenv("QZ_AUTOMATION_CAMPAIGN_SEED");
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(*c - '0');
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return value;
#else
    return std::nullopt;
#endif
}

}  // namespace platform
