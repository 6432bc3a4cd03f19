/*
 * Reads a whole file into memory and turns paths into text, reporting failure by an empty result
 * or a substitute text.
 */
#include "audio/file_bytes.h"

#include <fstream>

#include "platform/wide_string.h"

namespace qz::audio {

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return std::nullopt;
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    if (length < 0)
        return std::nullopt;
    file.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    // An empty file skips the read and gives an empty vector, which differs from the nothing
    // returned on failure.
    if (!bytes.empty() && !file.read(reinterpret_cast<char*>(bytes.data()), length))
        return std::nullopt;
    return bytes;
}

std::string utf8PathText(const std::filesystem::path& path) {
    return platform::utf16ToUtf8(platform::wideFromPath(path)).value_or(std::string("?"));
}

std::string narrowPathText(const std::filesystem::path& path) {
    try {
        return path.string();
    } catch (const std::exception&) {
        // Conversion to the narrow encoding can throw on a character it cannot hold.
        return utf8PathText(path);
    }
}

}  // namespace qz::audio
