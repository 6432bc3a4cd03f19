/*
 * Reads, sets and removes environment variables through the C library, converting between its
 * UTF-8 bytes and the program's UTF-16 text.
 */
#include <cstdlib>
#include <string>

#include "platform/environment.h"

namespace platform {

std::optional<WideString> environmentVariable(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr)
        return std::nullopt;
    return utf8ToUtf16(value);
}

bool setEnvironmentVariable(std::string_view name, WideStringView value) {
    // Text that cannot be converted leaves the variable unchanged.
    const std::optional<std::string> text = utf16ToUtf8(value);
    if (!text)
        return false;
    // The 1 replaces an existing value.
    return ::setenv(std::string(name).c_str(), text->c_str(), 1) == 0;
}

bool unsetEnvironmentVariable(std::string_view name) {
    return ::unsetenv(std::string(name).c_str()) == 0;
}

}  // namespace platform
