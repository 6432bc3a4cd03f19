#pragma once
// Exact conversions between the old game's 8-bit texts and the system's wide strings: one byte
// becomes one 16-bit character of the same value, without a code page. Beside them, the few text
// operations that several screens share. All are pure functions except trimLeadingBlanks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wide_string.h"

WideString widenCString(const char* text);
WideString widenBytes(const std::uint8_t* bytes, std::size_t length);
WideString widenBytes(std::string_view bytes);

// A character 0..127 becomes that byte, every other 16-bit unit becomes '?' (so a character outside
// the basic plane becomes "??").
std::string toAsciiString(WideStringView text);

// The key planet names are compared through: bytes that read as signed 8-bit values up to 32 are
// trimmed at both ends, each inner run of white space becomes one blank, 'a'..'z' are upper-cased.
std::string normalizeNameKey(std::string_view name);

// Removes leading blanks and tabs in place.
void trimLeadingBlanks(WideString& text);

// Whether a blank belongs between two joined pieces of text: both characters are ASCII letters or
// digits.
bool areBothAlphanumeric(char16_t left, char16_t right);

// Greedy word wrap on blanks into lines of at most maxLength characters; a longer word stands
// alone, unbroken. A text without words comes back as one line, unchanged.
std::vector<WideString> wordWrap(WideStringView text, std::size_t maxLength);

// Whether a line is a separator of the old texts: exactly "0", "/" or "-".
bool isSeparatorToken(WideStringView line);
// Removes the separator lines, keeping the order of the others.
void removeSeparatorTokens(std::vector<WideString>& lines);
