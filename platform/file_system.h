#pragma once
// File-system helpers shared by the shell, the readers and the saves. They never throw.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

enum class FileKind { Missing, Regular, Directory, Other, Error };

struct FileStatus {
    FileKind kind = FileKind::Missing;
    std::error_code code;  // the system's code (its message is the text), set only for FileKind::Error
};

// Status following links. Absence of the file or of a folder on its path is Missing; any other
// failure is Error with the system's text.
FileStatus fileStatus(const std::filesystem::path& path);

// Length of a file following links; on failure nothing, with the system's text in errorText.
std::optional<std::uint64_t> fileSize(const std::filesystem::path& path, std::string& errorText);

// The path of `name` under `folder` as Windows would find it. On Windows this is the plain join;
// elsewhere the exact name when it exists, else the first entry in byte order whose name equals it
// ignoring ASCII letter case, else the plain join.
std::filesystem::path findFile(const std::filesystem::path& folder, std::string_view name);

// findFile of each name in turn, from one listing of the folder (the names' results are those of
// findFile one by one; a folder that cannot be listed is searched name by name).
std::vector<std::filesystem::path> findFiles(const std::filesystem::path& folder,
                                             const std::vector<std::string_view>& names);

// The path itself when something exists there, else the entry of its folder that matches its name
// ignoring letter case (findFile), else the path unchanged.
std::filesystem::path resolveExisting(const std::filesystem::path& path);

enum class ReadFailure { None, NotRegular, Open, Size, Read, TooLarge };

// Every byte of a regular file; nothing, with the reason, when it cannot be read whole. A folder or
// device is refused before its meaningless size could drive an allocation, and a file longer than
// `maxBytes` (TooLarge) before any of it is read.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path,
                                                       ReadFailure& failure,
                                                       std::uint64_t maxBytes = UINT64_MAX);

// A file open for reading through one handle, so that its length and its bytes come from the file
// that was opened rather than from further lookups of its path. Closed when destroyed. Opening does
// not wait for a writer (a named pipe opens at once and reads as empty); callers that must refuse
// anything but a regular file check its status first.
class FileReader {
  public:
    explicit FileReader(const std::filesystem::path& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool isOpen() const;
    // The length of the open file; nothing, with the system's text in errorText, on failure.
    std::optional<std::uint64_t> size(std::string& errorText) const;
    // Up to `length` bytes from the current position into `buffer`: how many were read, 0 at the end
    // of the file, nothing on a failure.
    std::optional<std::size_t> read(std::uint8_t* buffer, std::size_t length);

  private:
    std::intptr_t handle_ = -1;  // the descriptor, or the Windows handle
};

// Replaces `to` by `from` in one rename; false with the system's code when the rename is refused.
// `from` is flushed before it and the rename written through after it as far as the system allows
// (on Linux by a flush of the folder), and those flushes are not reported: a rename that was made
// is never reported as refused. A caller that needs the bytes on the disk flushes them first.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& code);

// Puts the file's bytes on the disk; false with the system's code on failure.
bool flushFile(const std::filesystem::path& path, std::error_code& code);
// Empties a file that exists (it creates none) and puts its new length on the disk; false with the
// system's code on failure.
bool truncateFile(const std::filesystem::path& path, std::error_code& code);
// Puts the folder's entries (creations, renames, removals made in it) on the disk; false with the
// system's code on failure. Where the file system offers no such flush it succeeds.
bool flushFolder(const std::filesystem::path& folder, std::error_code& code);

}  // namespace platform
