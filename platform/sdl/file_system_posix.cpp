#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <system_error>
#include <vector>

#include "platform/file_system.h"

namespace platform {
namespace {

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

void syncFolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::filesystem::path findFile(const std::filesystem::path& folder, std::string_view name) {
    std::filesystem::path exact = folder / std::filesystem::path(std::string(name));
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec)))
        return exact;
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
    return folder / *std::min_element(matches.begin(), matches.end());
}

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

std::optional<std::size_t> FileReader::read(std::uint8_t* buffer, std::size_t length) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), buffer, length);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return std::nullopt;
    }
}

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

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& errorText) {
    // The new content must be on the disk before the rename makes it the only copy.
    const int fd = ::open(from.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        errorText = std::strerror(errno);
        return false;
    }
    syncFolderOf(to);
    return true;
}

}  // namespace platform
