/*
 * Reads whole files and takes path texts apart for the legacy 3D readers. Reading resolves the
 * name first and turns each kind of read failure into a ParseError that names the resolved path.
 * The stem is cut while the name is still UTF-16 and narrowed last.
 */
#include "gamedata/legacy3d_files.h"

#include <exception>

#include "gamedata/legacy3d_parse_error.h"
#include "platform/file_system.h"

namespace qz::legacy3d {
namespace {

// Conversion to the narrow code page may throw on characters it cannot hold; UTF-8 then stands in,
// so the caller still gets a text.
std::string narrowText(WideStringView text) {
    try {
        return platform::pathFromWide(text).string();
    } catch (const std::exception&) {
        return toUtf8(text);
    }
}

}  // namespace

std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& requested) {
    const std::filesystem::path path = platform::resolveExisting(requested);
    platform::ReadFailure failure = platform::ReadFailure::None;
    std::optional<std::vector<std::uint8_t>> bytes = platform::readFileBytes(path, failure);
    if (bytes)
        return std::move(*bytes);
    switch (failure) {
        case platform::ReadFailure::Size:
            throw ParseError("could not determine file size: " + narrowPathText(path));
        case platform::ReadFailure::Read:
            throw ParseError("could not read whole file: " + narrowPathText(path));
        default:
            throw ParseError("could not open file: " + narrowPathText(path));
    }
}

std::string toUtf8(WideStringView text) {
    return platform::utf16ToUtf8Lossy(text);
}

std::string narrowPathText(const std::filesystem::path& path) {
    return platform::pathNarrow(path);
}

// A text ending in a slash gives an empty name. The drive test matters only without a slash:
// "C:a.txt" gives "a.txt".
WideString pathFileName(WideStringView text) {
    const std::size_t slash = text.find_last_of(u"/\\");
    if (slash != WideStringView::npos)
        return WideString(text.substr(slash + 1));
    const bool drive = text.size() >= 2 && text[1] == u':' &&
                       ((text[0] >= u'A' && text[0] <= u'Z') || (text[0] >= u'a' && text[0] <= u'z'));
    return WideString(drive ? text.substr(2) : text);
}

std::string pathStem(const std::filesystem::path& path) {
    WideString name = pathFileName(platform::wideFromPath(path));
    // The stream suffix goes before the search for the dot, which might otherwise find a dot
    // inside the stream name: "tank.bin:x.y" becomes "tank.bin", then "tank".
    const std::size_t stream = name.find(u':');
    if (stream != WideString::npos)
        name.resize(stream);
    if (name != u"." && name != u"..") {
        const std::size_t dot = name.rfind(u'.');
        if (dot != WideString::npos && dot != 0)
            name.resize(dot);
    }
    return narrowText(name);
}

}  // namespace qz::legacy3d
