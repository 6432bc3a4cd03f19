/*
 * Finds, reads, flushes and replaces files with POSIX calls on a file system that may distinguish
 * case. findFile resolves one name and findFiles resolves many from a single folder listing; both
 * must choose the same file for the same name. The functions that push data to the disk share
 * syncOpened, which opens, flushes and closes in one step.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <system_error>
#include <vector>

#include "platform/file_system.h"

namespace platform {
namespace {

// Folds only A to Z, so "MAP.DAT" equals "map.dat" in any locale, while bytes of non-ASCII UTF-8
// characters must match exactly.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// A bare name such as "save.dat" has no parent, and an empty path could not be opened, hence ".".
std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : ".";
}

// Call this directly after the failing call, before another one overwrites errno.
std::error_code lastError() {
    return std::error_code(errno, std::system_category());
}

// fsync of what is opened with `flags`, retried when a signal interrupts it.
bool syncOpened(const std::filesystem::path& path, int flags, std::error_code& code) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        code = lastError();
        return false;
    }
    int result = 0;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    // The error is taken before close, which may change errno.
    if (result != 0)
        code = lastError();
    ::close(fd);
    return result == 0;
}

}  // namespace

// The exact spelling wins over a match that ignores case. When nothing matches, the exact path is
// returned, so a result does not prove that the file exists.
std::filesystem::path findFile(const std::filesystem::path& folder, std::string_view name) {
    std::filesystem::path exact = folder / std::filesystem::path(std::string(name));
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present.
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec)))
        return exact;
    // Only `folder` itself is listed, so a name with its own folder part gets no search ignoring
    // case.
    if (std::filesystem::path(std::string(name)).has_parent_path())
        return exact;
    std::vector<std::string> matches;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().native();
        if (equalsIgnoringAsciiCase(entry, name))
            matches.push_back(std::move(entry));
    }
    if (matches.empty())
        return exact;
    // Listing order is unspecified. Taking the smallest in byte order makes the choice repeatable:
    // of "Map.dat" and "map.dat", "Map.dat" wins.
    return folder / *std::min_element(matches.begin(), matches.end());
}

// O_NONBLOCK keeps the open from hanging on a pipe that has no writer.
FileReader::FileReader(const std::filesystem::path& path)
    : handle_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}

FileReader::~FileReader() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

bool FileReader::isOpen() const {
    return handle_ >= 0;
}

std::optional<std::uint64_t> FileReader::size(std::string& errorText) const {
    struct stat status {};
    if (::fstat(static_cast<int>(handle_), &status) != 0) {
        errorText = std::system_category().message(errno);
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

// Zero means end of file. A read may deliver fewer bytes than `length`, so a caller that needs
// them all has to call again.
std::optional<std::size_t> FileReader::read(std::uint8_t* buffer, std::size_t length) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), buffer, length);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return std::nullopt;
    }
}

// Returns one path for each name, in the order of `names`.
std::vector<std::filesystem::path> findFiles(const std::filesystem::path& folder,
                                             const std::vector<std::string_view>& names) {
    std::vector<std::filesystem::path> found;
    found.reserve(names.size());
    std::vector<std::string> entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path().filename().native());
    if (ec) {
        // No folder there: findFile would try each name and give it back unchanged.
        const bool noFolder = ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
        // After any other listing error, each name gets its own lookup, since an exact name may
        // still be reachable.
        for (const std::string_view name : names)
            found.push_back(noFolder ? folder / std::filesystem::path(std::string(name))
                                     : findFile(folder, name));
        return found;
    }
    // In byte order, so that the first entry matching ignoring case is the one findFile takes.
    std::sort(entries.begin(), entries.end());
    for (const std::string_view name : names) {
        std::filesystem::path exact = folder / std::filesystem::path(std::string(name));
        if (std::filesystem::path(std::string(name)).has_parent_path() ||
            std::binary_search(entries.begin(), entries.end(), name, std::less<>())) {
            found.push_back(std::move(exact));
            continue;
        }
        const auto match = std::find_if(entries.begin(), entries.end(), [&](const std::string& entry) {
            return equalsIgnoringAsciiCase(entry, name);
        });
        found.push_back(match == entries.end() ? std::move(exact) : folder / *match);
    }
    return found;
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& code) {
    // The new content must be on the disk before the rename makes it the only copy.
    std::error_code ignored;
    syncOpened(from, O_RDONLY, ignored);
    // The rename swaps the entry in one step, so `to` names either the old or the new file. Both
    // paths must lie on the same file system.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        code = lastError();
        return false;
    }
    flushFolder(folderOf(to), ignored);
    return true;
}

bool flushFile(const std::filesystem::path& path, std::error_code& code) {
    return syncOpened(path, O_RDONLY, code);
}

bool truncateFile(const std::filesystem::path& path, std::error_code& code) {
    // Without O_CREAT the open empties only a file that is there.
    return syncOpened(path, O_WRONLY | O_TRUNC | O_NONBLOCK, code);
}

bool flushFolder(const std::filesystem::path& folder, std::error_code& code) {
    std::error_code failure;
    if (syncOpened(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY, failure))
        return true;
    // Some file systems cannot flush a folder; their entries then reach the disk as they do.
    if (failure == std::errc::invalid_argument || failure == std::errc::operation_not_supported)
        return true;
    code = failure;
    return false;
}

}  // namespace platform
