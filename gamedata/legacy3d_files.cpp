#include "gamedata/legacy3d_files.h"

#include <fstream>
#include <ios>

#include "gamedata/legacy3d_parse_error.h"
#include "platform/file_system.h"

namespace qz::legacy3d {
namespace {

std::filesystem::path resolvedReadPath(const std::filesystem::path& path) {
    if (!path.has_filename() || platform::fileStatus(path).kind != platform::FileKind::Missing)
        return path;
    try {
        const std::filesystem::path found = platform::findFile(path.parent_path(), path.filename().string());
        if (platform::fileStatus(found).kind != platform::FileKind::Missing)
            return found;
    } catch (const std::exception&) {
        // a name the narrow code page cannot spell: only the exact name can match
    }
    return path;
}

void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string narrowText(WideStringView text) {
    try {
        return platform::pathFromWide(text).string();
    } catch (const std::exception&) {
        return toUtf8(text);
    }
}

}  // namespace

std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& requested) {
    const std::filesystem::path path = resolvedReadPath(requested);
    // Only a regular file has a size to read; a folder or a device would report a meaningless one.
    if (platform::fileStatus(path).kind != platform::FileKind::Regular) {
        throw ParseError("could not open file: " + narrowPathText(path));
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ParseError("could not open file: " + narrowPathText(path));
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    if (!file || end < 0)
        throw ParseError("could not determine file size: " + narrowPathText(path));
    file.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(end));
    if (!bytes.empty() &&
        !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        throw ParseError("could not read whole file: " + narrowPathText(path));
    }
    return bytes;
}

std::string toUtf8(WideStringView text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string narrowPathText(const std::filesystem::path& path) {
    try {
        return path.string();
    } catch (const std::exception&) {
        return toUtf8(platform::wideFromPath(path));
    }
}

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
