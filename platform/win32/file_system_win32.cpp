#include <windows.h>

#include <system_error>

#include "platform/file_system.h"

namespace platform {

std::filesystem::path findFile(const std::filesystem::path& folder, std::string_view name) {
    return folder / std::filesystem::path(std::string(name));
}

std::vector<std::filesystem::path> findFiles(const std::filesystem::path& folder,
                                             const std::vector<std::string_view>& names) {
    std::vector<std::filesystem::path> found;
    found.reserve(names.size());
    for (const std::string_view name : names)
        found.push_back(findFile(folder, name));
    return found;
}

FileReader::FileReader(const std::filesystem::path& path)
    : handle_(reinterpret_cast<std::intptr_t>(
          CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr))) {}

FileReader::~FileReader() {
    if (isOpen())
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool FileReader::isOpen() const {
    return reinterpret_cast<HANDLE>(handle_) != INVALID_HANDLE_VALUE;
}

std::optional<std::uint64_t> FileReader::size(std::string& errorText) const {
    LARGE_INTEGER size{};
    if (GetFileSizeEx(reinterpret_cast<HANDLE>(handle_), &size) == 0) {
        errorText = std::system_category().message(static_cast<int>(GetLastError()));
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<std::size_t> FileReader::read(std::uint8_t* buffer, std::size_t length) {
    const DWORD chunk = length > 0x40000000u ? 0x40000000u : static_cast<DWORD>(length);
    DWORD got = 0;
    if (ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, chunk, &got, nullptr) == 0)
        return std::nullopt;
    return static_cast<std::size_t>(got);
}

namespace {

std::error_code lastError() {
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

// Flushes a file that is there, emptied first when `empty`. FlushFileBuffers needs a handle open for
// writing; a handle just opened stands at the start of the file, where SetEndOfFile cuts it.
bool flushExisting(const std::filesystem::path& path, bool empty, std::error_code& code) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        code = lastError();
        return false;
    }
    const bool flushed = (!empty || SetEndOfFile(file) != 0) && FlushFileBuffers(file) != 0;
    if (!flushed)
        code = lastError();
    CloseHandle(file);
    return flushed;
}

}  // namespace

bool flushFile(const std::filesystem::path& path, std::error_code& code) {
    return flushExisting(path, false, code);
}

bool truncateFile(const std::filesystem::path& path, std::error_code& code) {
    return flushExisting(path, true, code);
}

bool flushFolder(const std::filesystem::path&, std::error_code&) {
    // NTFS logs a folder's entries itself, and the renames that matter are written through
    // (replaceFile); Windows offers no flush of a folder to a program without backup rights.
    return true;
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& code) {
    // The new content must be on the disk before the rename makes it the only copy.
    std::error_code ignored;
    flushFile(from, ignored);
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
        return true;
    code = lastError();
    return false;
}

}  // namespace platform
