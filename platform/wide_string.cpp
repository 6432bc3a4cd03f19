/*
 * Converts text between UTF-16 and UTF-8, and file paths to and from both. One UTF-16 decoder
 * serves the strict and the lossy conversion, which differ only in whether its report of an
 * unpaired surrogate is heeded. The path functions build on these: on Windows a path's code units
 * are copied as they are, elsewhere they pass through UTF-8.
 */
#include "platform/wide_string.h"

#include <cstdint>
#include <exception>

namespace platform {

namespace {

// Converts, replacing unpaired surrogates with U+FFFD; false when one was met.
bool convertToUtf8(WideStringView text, std::string& out) {
    bool clean = true;
    // A lower bound, as every code unit yields at least one byte; text beyond ASCII makes the
    // string grow.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        // The length test comes before the look ahead, so a high surrogate at the very end falls
        // to the next branch and is replaced.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The extra step of i skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
            clean = false;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+20AC, for example, becomes E2 82 AC: the top 4 bits, then two groups of 6.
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
    return clean;
}

}  // namespace

std::optional<std::string> utf16ToUtf8(WideStringView text) {
    std::string out;
    if (!convertToUtf8(text, out))
        return std::nullopt;
    return out;
}

std::string utf16ToUtf8Lossy(WideStringView text) {
    std::string out;
    convertToUtf8(text, out);
    return out;
}

// A sequence that is cut short, overlong, a surrogate or above 0x10FFFF is refused. Only its first
// byte is consumed then, and decoding resumes at the next one, so a final E2 82 gives two U+FFFD.
WideString utf8ToUtf16(std::string_view text) {
    WideString out;
    // Enough for any input, since no sequence yields more code units than it has bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    const auto byteAt = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    while (i < text.size()) {
        const std::uint8_t b = byteAt(i);
        // These defaults stand for bytes that cannot start a sequence: stray continuation bytes
        // and F8 to FF.
        std::uint32_t c = 0xFFFD;
        std::size_t length = 1;
        std::size_t need = 0;
        // The smallest code point that needs this length; C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        std::uint32_t minimum = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            need = 1, c = b & 0x1F, minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            need = 2, c = b & 0x0F, minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            need = 3, c = b & 0x07, minimum = 0x10000;
        }
        if (need > 0) {
            // The last continuation byte, at i + need, must lie inside the text before any is
            // read.
            bool ok = i + need < text.size();
            for (std::size_t k = 1; ok && k <= need; ++k) {
                if ((byteAt(i + k) & 0xC0) != 0x80)
                    ok = false;
                else
                    c = (c << 6) | (byteAt(i + k) & 0x3F);
            }
            if (ok && c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
                length = need + 1;
            } else {
                c = 0xFFFD;
            }
        }
        // The reverse of the surrogate arithmetic above: 0x1F600 leaves 0xF600, which splits into
        // D83D and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += length;
    }
    return out;
}

WideString wideFromStatusText(std::string_view text) {
#ifdef _WIN32
    WideString out;
    out.reserve(text.size());
    // Without the step through unsigned char a signed char would extend its sign, and byte E9
    // would become FFE9 instead of 00E9.
    for (const char c : text)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
#else
    return utf8ToUtf16(text);
#endif
}

std::filesystem::path pathFromWide(WideStringView text) {
#ifdef _WIN32
    return std::filesystem::path(std::wstring(text.begin(), text.end()));
#else
    // Text with an unpaired surrogate gives an empty path here, which callers have to expect.
    return std::filesystem::path(utf16ToUtf8(text).value_or(std::string()));
#endif
}

WideString wideFromPath(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::wstring& native = path.native();
    return WideString(native.begin(), native.end());
#else
    return utf8ToUtf16(path.native());
#endif
}

// The detour through UTF-16 turns malformed bytes of a native path into U+FFFD, so the result is
// valid UTF-8.
std::string pathUtf8(const std::filesystem::path& path) {
    return utf16ToUtf8Lossy(wideFromPath(path));
}

std::string pathNarrow(const std::filesystem::path& path) {
    try {
        return path.string();
    } catch (const std::exception&) {
        return pathUtf8(path);
    }
}

}  // namespace platform
