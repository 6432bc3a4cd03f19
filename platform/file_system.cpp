#include "platform/file_system.h"

#include <system_error>

namespace platform {

FileStatus fileStatus(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    FileStatus result;
    switch (status.type()) {
        case std::filesystem::file_type::not_found:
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
            if (ec) {
                result.kind = FileKind::Error;
                result.errorText = ec.message();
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
        errorText = ec.message();
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size);
}

}  // namespace platform
