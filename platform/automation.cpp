#include "platform/automation.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

bool answerMessageBoxForAutomation(WideStringView title, WideStringView text) {
#ifdef QZ_TEST_HOOKS
    const char* mode = std::getenv("QZ_AUTOMATION_MESSAGE_BOXES");
    if (mode == nullptr || *mode == '\0') return false;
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

}  // namespace platform
