/*
 * Checks conversions between UTF-16 and UTF-8, including malformed input in both directions, then
 * paths and status texts, whose expected result depends on the platform.
 */
#include <gtest/gtest.h>

#include "platform/wide_string.h"

namespace {

TEST(WideString, Utf8RoundTripAcrossPlanes) {
    // The characters take 1, 2, 3, 4 and 1 bytes in UTF-8; U+1F600 is a surrogate pair in UTF-16.
    const WideString text = u"A\u00e9\u20ac\U0001F600z";
    const std::optional<std::string> utf8 = platform::utf16ToUtf8(text);
    ASSERT_TRUE(utf8.has_value());
    EXPECT_EQ(*utf8, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
    EXPECT_EQ(platform::utf8ToUtf16(*utf8), text);
}

TEST(WideString, UnpairedSurrogateCannotBeConverted) {
    EXPECT_FALSE(platform::utf16ToUtf8(WideString(1, char16_t(0xD800))).has_value());
    EXPECT_FALSE(platform::utf16ToUtf8(WideString(1, char16_t(0xDC00))).has_value());
}

TEST(WideString, InvalidUtf8BecomesReplacementCharacters) {
    // The literal is split because "\xFFb" would read b as another hex digit.
    EXPECT_EQ(platform::utf8ToUtf16("a\xFF"
                                    "b"),
              u"a\uFFFDb");
    EXPECT_EQ(platform::utf8ToUtf16("\xC3"), u"\uFFFD");
    EXPECT_EQ(platform::utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
}

TEST(WideString, PathsKeepNonAsciiCharacters) {
    const WideString name = u"Spiel \u00c4rger \u65e5\u672c";
    EXPECT_EQ(platform::wideFromPath(platform::pathFromWide(name)), name);
}

TEST(WideString, StatusTextsAreUtf8OnLinuxAndBytesOnWindows) {
    const std::string folder = "Sp\xC3\xA4t";  // "Spät" in UTF-8
#ifdef _WIN32
    // Each byte widens to one character here, so C3 A4 stays two.
    EXPECT_EQ(platform::wideFromStatusText(folder), u"Sp\u00C3\u00A4t");
#else
    EXPECT_EQ(platform::wideFromStatusText(folder), u"Sp\u00E4t");
    EXPECT_EQ(platform::wideFromStatusText("a\xFF"), u"a\uFFFD");
#endif
}

}  // namespace
