/*
 * Converts between 8-bit and 16-bit text one unit at a time, and holds small ASCII-based helpers
 * for comparing, trimming, joining and wrapping text. The widening overloads funnel into the one
 * that takes a pointer and a length. No state is kept between calls, so they may come in any
 * order.
 */
#include "gamedata/byte_strings.h"

#include <algorithm>

namespace {

// Compares against ASCII ranges directly, so the result does not depend on the locale and accented
// letters do not count.
bool isAsciiAlphanumeric(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The old name comparison trims bytes as signed chars: control bytes, the blank and every byte
// from 128 up all go.
bool isTrimmedNameByte(char c) {
    // The cast fixes the signedness, which plain char leaves to the platform: byte 0xE9 reads as
    // -23 and is trimmed.
    return static_cast<std::int8_t>(c) <= 32;
}

bool isNameWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

WideString widenCString(const char* text) {
    // A string_view must not be built from a null pointer, so null becomes the empty string here.
    if (text == nullptr)
        return WideString();
    return widenBytes(std::string_view(text));
}

WideString widenBytes(const std::uint8_t* bytes, std::size_t length) {
    WideString out(length, u'\0');
    // The bytes are unsigned, so 0xE9 becomes 0x00E9 and is not sign-extended to 0xFFE9.
    for (std::size_t i = 0; i < length; ++i)
        out[i] = static_cast<char16_t>(bytes[i]);
    return out;
}

WideString widenBytes(std::string_view bytes) {
    return widenBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string toAsciiString(WideStringView text) {
    std::string out(text.size(), '?');
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] <= 0x7F)
            out[i] = static_cast<char>(text[i]);
    }
    return out;
}

std::string normalizeNameKey(std::string_view name) {
    std::size_t begin = 0;
    std::size_t end = name.size();
    // Both loops stop when the ends meet, so a name made only of trimmed bytes gives an empty key.
    while (begin < end && isTrimmedNameByte(name[begin]))
        ++begin;
    while (end > begin && isTrimmedNameByte(name[end - 1]))
        --end;

    std::string key;
    key.reserve(end - begin);
    bool inWhiteSpace = false;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = name[i];
        if (isNameWhiteSpace(c)) {
            // Only the first byte of a run writes a blank: " new \t terra " becomes "NEW TERRA".
            if (!inWhiteSpace)
                key.push_back(' ');
            inWhiteSpace = true;
            continue;
        }
        inWhiteSpace = false;
        // Only ASCII letters change case; a byte from 128 up inside the name is kept, though at
        // either end it would have been trimmed.
        key.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return key;
}

void trimLeadingBlanks(WideString& text) {
    std::size_t count = 0;
    while (count < text.size() && (text[count] == u' ' || text[count] == u'\t'))
        ++count;
    text.erase(0, count);
}

bool areBothAlphanumeric(char16_t left, char16_t right) {
    return isAsciiAlphanumeric(left) && isAsciiAlphanumeric(right);
}

std::vector<WideString> wordWrap(WideStringView text, std::size_t maxLength) {
    std::vector<WideString> lines;
    WideString current;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == u' ') {
            ++pos;
            continue;
        }
        std::size_t wordEnd = text.find(u' ', pos);
        if (wordEnd == WideStringView::npos)
            wordEnd = text.size();
        const WideStringView word = text.substr(pos, wordEnd - pos);
        pos = wordEnd;
        // Lengths are bounded by the text's size, so the sum cannot wrap.
        if (!current.empty() && current.size() + 1 + word.size() > maxLength) {
            // A moved-from string has an unspecified value, hence the clear before it is filled
            // again.
            lines.push_back(std::move(current));
            current.clear();
        }
        // With maxLength 7, "ab cde fgh" first joins "ab cde" (6 characters); adding "fgh" would
        // need 10, so it starts the next line.
        if (!current.empty())
            current.push_back(u' ');
        current.append(word);
    }
    if (!current.empty())
        lines.push_back(std::move(current));
    // Reached for empty or all-blank text, so the caller gets at least one line.
    if (lines.empty())
        lines.emplace_back(text);
    return lines;
}

bool isSeparatorToken(WideStringView line) {
    return line.size() == 1 && (line[0] == u'0' || line[0] == u'/' || line[0] == u'-');
}

void removeSeparatorTokens(std::vector<WideString>& lines) {
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const WideString& line) { return isSeparatorToken(line); }),
                lines.end());
}
