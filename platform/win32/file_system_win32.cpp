#include <windows.h>

#include "platform/file_system.h"

namespace platform {

std::filesystem::path findFile(const std::filesystem::path& folder, std::string_view name) {
    return folder / std::filesystem::path(std::string(name));
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& errorText) {
    // The new content must be on the disk before the rename makes it the only copy.
    HANDLE file = CreateFileW(from.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        FlushFileBuffers(file);
        CloseHandle(file);
    }
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
        return true;
    errorText = std::system_category().message(static_cast<int>(GetLastError()));
    return false;
}

}  // namespace platform
