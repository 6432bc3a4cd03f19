/*
 * Reads, sets and removes environment variables of the process through the wide Win32 calls, with
 * names converted from UTF-8.
 */
#include <windows.h>

#include <string>

#include "platform/environment.h"

namespace platform {
namespace {

std::wstring wideName(std::string_view name) {
    const WideString wide = utf8ToUtf16(name);
    return std::wstring(wide.begin(), wide.end());
}

}  // namespace

std::optional<WideString> environmentVariable(std::string_view name) {
    const std::wstring key = wideName(name);
    std::wstring buffer(64, L'\0');
    // Repeats because the value may have grown between two calls.
    for (;;) {
        // A length of 0 means either an empty value or a missing variable. Only the last error
        // tells them apart, and it is cleared first so that an older error is not mistaken for the
        // answer.
        SetLastError(ERROR_SUCCESS);
        const DWORD length =
            GetEnvironmentVariableW(key.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND)
                return std::nullopt;
            return WideString();
        }
        if (length < buffer.size())
            return WideString(buffer.begin(), buffer.begin() + length);
        // Too small: the result is the size needed, terminator included.
        buffer.assign(length, L'\0');
    }
}

bool setEnvironmentVariable(std::string_view name, WideStringView value) {
    const std::wstring text(value.begin(), value.end());
    return SetEnvironmentVariableW(wideName(name).c_str(), text.c_str()) != 0;
}

bool unsetEnvironmentVariable(std::string_view name) {
    // A null value removes the variable; one that was already missing counts as success.
    return SetEnvironmentVariableW(wideName(name).c_str(), nullptr) != 0 ||
           GetLastError() == ERROR_ENVVAR_NOT_FOUND;
}

}  // namespace platform
