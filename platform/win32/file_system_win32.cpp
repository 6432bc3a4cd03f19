#include <windows.h>

#include "platform/file_system.h"

namespace platform {

std::filesystem::path findFile(const std::filesystem::path& folder, std::string_view name) {
    return folder / std::filesystem::path(std::string(name));
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& errorText) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) return true;
    errorText = std::system_category().message(static_cast<int>(GetLastError()));
    return false;
}

}  // namespace platform
