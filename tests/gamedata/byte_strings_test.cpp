/*
 * Pins the text helpers of the game data on small written-out inputs: widening bytes, narrowing to
 * ASCII, name keys, trimming, word wrapping and dropping separator lines. Each test calls its
 * helper directly and compares the whole result, so the tests share no state and can run in any
 * order. The larger tables put their edge cases beside the plain ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/byte_strings.h"

namespace {

using Lines = std::vector<WideString>;

TEST(ByteStrings, WideningKeepsEveryByteValue) {
    const std::uint8_t bytes[] = {0x41, 0x00, 0xFF};
    // The length decides here, so the zero byte is kept; the C string form below stops at it and
    // yields only the A.
    EXPECT_EQ(widenBytes(bytes, 3), WideString({u'A', u'\0', char16_t(0xFF)}));
    EXPECT_EQ(widenCString(reinterpret_cast<const char*>(bytes)), u"A");
    // A null pointer is accepted and reads as empty text.
    EXPECT_EQ(widenCString(nullptr), u"");
    EXPECT_EQ(widenBytes(std::string_view("\xE9\t", 2)), WideString({char16_t(0xE9), u'\t'}));
}

TEST(ByteStrings, ToAsciiReplacesEveryUnitAbove127) {
    EXPECT_EQ(toAsciiString(u"ABC\u00e9"), "ABC?");
    EXPECT_EQ(toAsciiString(u"\U0001F600x"), "??x");  // two units, two marks
    EXPECT_EQ(toAsciiString(WideString(1, u'\x7F')), "\x7F");
}

TEST(ByteStrings, NameKeys) {
    struct Case {
        std::string name;
        std::string key;
    };
    // All 128 bytes above 127 in a row: a name of nothing else trims down to an empty key.
    std::string high;
    for (int b = 0x80; b <= 0xFF; ++b)
        high.push_back(static_cast<char>(b));
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {high, ""},
        {"a\tb", "A B"},
        {std::string("a\x01"
                     "b"),
         std::string("A\x01"
                     "B")},
        {" red\t  rock ", "RED ROCK"},
        {"RED ROCK", "RED ROCK"},
        {"\x01\x90x\r\n\x7Fy\xE9\x1F", "X \x7FY"},  // bytes above 127 trimmed only at the ends
        {"a\xE9z", "A\xE9Z"},
        {"mixed\x0B\x0C"
         "case 9",
         "MIXED CASE 9"},
    };
    // The key is upper case, with each inner run of blanks made into one: " red\t  rock " becomes
    // RED ROCK, which is its own key in turn.
    for (const Case& c : cases)
        EXPECT_EQ(normalizeNameKey(c.name), c.key) << c.name;
}

// The argument itself is changed, and blanks after the first visible character stay.
TEST(ByteStrings, TrimLeadingBlanksEditsInPlace) {
    WideString text = u"\t x y ";
    trimLeadingBlanks(text);
    EXPECT_EQ(text, u"x y ");
    text = u"  ";
    trimLeadingBlanks(text);
    EXPECT_EQ(text, u"");
}

TEST(ByteStrings, AlphanumericJoinTest) {
    EXPECT_TRUE(areBothAlphanumeric(u'a', u'Z'));
    EXPECT_TRUE(areBothAlphanumeric(u'9', u'0'));
    EXPECT_FALSE(areBothAlphanumeric(u'a', u'.'));
    EXPECT_FALSE(areBothAlphanumeric(u' ', u'b'));
    EXPECT_FALSE(areBothAlphanumeric(u'\u00e9', u'e'));  // letters outside ASCII do not count
}

TEST(ByteStrings, WordWrap) {
    // The width is inclusive: "aaa bbb" has 7 units and stays whole at 7 but splits at 6. At width
    // 0 each word gets its own line.
    struct Case {
        WideString text;
        std::size_t width;
        Lines lines;
    };
    // Longer than the width of 31 it is used with, to show that a word is never cut but stands
    // alone on its line.
    const WideString longWord(40, u'w');
    const Case cases[] = {
        {u"aaa bbb", 7, {u"aaa bbb"}},
        {u"aaa bbb", 6, {u"aaa", u"bbb"}},
        {longWord + u" x", 31, {longWord, u"x"}},
        {u"x " + longWord + u" y", 31, {u"x", longWord, u"y"}},
        {u"", 31, {u""}},
        {u"   ", 31, {u"   "}},
        {u"ab  ", 31, {u"ab"}},
        {u"  one   two  ", 31, {u"one two"}},
        {u"a\tb c", 3, {u"a\tb", u"c"}},  // only the blank separates words
        {u"ab cd ef", 5, {u"ab cd", u"ef"}},
        {u"ab cd", 0, {u"ab", u"cd"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wordWrap(c.text, c.width), c.lines) << c.width;
}

// Only a line that is exactly 0, - or / goes; 00 and -/ stay, and the rest keep their order.
TEST(ByteStrings, SeparatorLinesAreRemovedStably) {
    Lines lines = {u"A", u"0", u"-", u"B", u"/", u"00", u" ", u"-/"};
    removeSeparatorTokens(lines);
    EXPECT_EQ(lines, (Lines{u"A", u"B", u"00", u" ", u"-/"}));
}

}  // namespace
