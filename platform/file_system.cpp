/*
 * Classifies paths, finds existing files despite a different letter case, and reads files whole.
 * fileStatus is the base: resolveExisting and readFileBytes both consult it before going further.
 * Failures of the file system come back as a kind, a text or a reason, through the error_code
 * overloads of the standard library.
 */
#include "platform/file_system.h"

#include <exception>
#include <limits>
#include <system_error>

namespace platform {

FileStatus fileStatus(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    FileStatus result;
    switch (status.type()) {
        case std::filesystem::file_type::not_found:
            // The system may set an error code for absence as well; it is dropped, since a missing
            // file is an ordinary answer.
            result.kind = FileKind::Missing;
            break;
        case std::filesystem::file_type::regular:
            result.kind = FileKind::Regular;
            break;
        case std::filesystem::file_type::directory:
            result.kind = FileKind::Directory;
            break;
        case std::filesystem::file_type::none:
        case std::filesystem::file_type::unknown:
            // With a code the query itself failed; without one something exists there whose type
            // cannot be told, which is not an error.
            if (ec) {
                result.kind = FileKind::Error;
                result.code = ec;
            } else {
                result.kind = FileKind::Other;
            }
            break;
        default:
            result.kind = FileKind::Other;
            break;
    }
    return result;
}

std::optional<std::uint64_t> fileSize(const std::filesystem::path& path, std::string& errorText) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        // errorText is written only on failure, so after a success it keeps what the caller had in
        // it.
        errorText = ec.message();
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size);
}

std::filesystem::path resolveExisting(const std::filesystem::path& path) {
    // A path ending in a separator has no name to match. A status of Error also returns the path
    // as given, so that using it meets the real failure.
    if (!path.has_filename() || fileStatus(path).kind != FileKind::Missing)
        return path;
    try {
        const std::filesystem::path found = findFile(path.parent_path(), path.filename().string());
        // findFile falls back to the plain join when nothing matches, so its result has to be
        // checked for existence.
        if (fileStatus(found).kind != FileKind::Missing)
            return found;
    } catch (const std::exception&) {
        // a name the narrow code page cannot spell: only the exact name can match
    }
    return path;
}

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path,
                                                       ReadFailure& failure, std::uint64_t maxBytes) {
    failure = ReadFailure::None;
    if (fileStatus(path).kind != FileKind::Regular) {
        failure = ReadFailure::NotRegular;
        return std::nullopt;
    }
    // The reader's open never waits, so a named pipe put in the file's place after the status
    // check cannot hang the read; its length is that of what was opened.
    FileReader file(path);
    if (!file.isOpen()) {
        failure = ReadFailure::Open;
        return std::nullopt;
    }
    std::string ignored;
    const std::optional<std::uint64_t> length = file.size(ignored);
    // Half the range of size_t keeps the cast and the allocation below in bounds; with a 32-bit
    // size_t, lengths above 2147483647 are refused.
    if (!length || *length > std::numeric_limits<std::size_t>::max() / 2) {
        failure = ReadFailure::Size;
        return std::nullopt;
    }
    if (*length > maxBytes) {
        failure = ReadFailure::TooLarge;
        return std::nullopt;
    }
    // An empty file skips the loop and yields an empty vector, which differs from nothing.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*length));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::optional<std::size_t> got = file.read(bytes.data() + done, bytes.size() - done);
        // A read may deliver less than asked, so 10 bytes can come as 4 and then 6. An end of file
        // before the full length means the file shrank, and is a failure rather than a short
        // result. Bytes appended after the length was taken are not read.
        if (!got || *got == 0) {
            failure = ReadFailure::Read;
            return std::nullopt;
        }
        done += *got;
    }
    return bytes;
}

}  // namespace platform
