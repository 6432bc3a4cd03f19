// The debrief's names and result text from the images the program holds.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "screens/debrief_texts.h"

namespace {

// A main image with the chassis pointer table at 47984 and, behind it, one name per type.
ByteImage imageWithChassisNames() {
    ByteImage image(48200, 0);
    std::uint64_t at = 48010;
    // Types 0 to 9 fill the table from 47984 to 48003, so the first name at 48010 lies clear of
    // it.
    for (int type = 0; type < 10; ++type) {
        // A table entry holds the name's offset less 0x8D00 (36096). Type 0's name at 48010 gives
        // 11914, or 0x2E8A, stored low byte first as 8A 2E.
        const std::uint64_t pointer = at - 0x8D00;
        image[47984 + 2 * type] = static_cast<std::uint8_t>(pointer & 0xFF);
        image[47985 + 2 * type] = static_cast<std::uint8_t>(pointer >> 8);
        const std::string name = "TYPE" + std::to_string(type);
        std::copy(name.begin(), name.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
        // The extra byte skipped here stays zero from the fill and ends the name, so the names
        // start six bytes apart.
        at += name.size() + 1;
    }
    return image;
}

TEST(DebriefTexts, ChassisNamesByType) {
    const ByteImage image = imageWithChassisNames();
    // Type 9 is the last with its own name. Type 10 and the value with all bits set both get type
    // 2's name instead of reading past the table.
    const std::pair<ChassisType, WideString> cases[] = {
        {0, u"TYPE0"}, {9, u"TYPE9"}, {10, u"TYPE2"}, {~ChassisType{0}, u"TYPE2"}};
    for (const auto& [type, name] : cases)
        EXPECT_EQ(chassisNameOfType(image, type), name) << type;
}

TEST(DebriefTexts, ChassisNameReadersFailWithTheirErrors) {
    struct Case {
        const char* name;
        std::size_t size;       // the image cut to this size
        std::uint16_t pointer;  // type 0's pointer, 0 to keep it
        const char* error;
    };
    // Size 47985 keeps just the low byte of type 0's pointer. Pointer 0xF000 leads to 61440 +
    // 36096 = 97536, beyond the 48200 bytes. Size 48013 leaves "TYP" of the name at 48010, with no
    // NUL behind it.
    const Case cases[] = {
        {"pointer cut", 47985, 0, "unexpected end of data while reading u16"},
        {"name behind the end", 48200, 0xF000, "string offset is out of range"},
        {"name not ended", 48013, 0, "unterminated ASCII string"},
    };
    for (const Case& c : cases) {
        ByteImage image = imageWithChassisNames();
        if (c.pointer != 0) {
            image[47984] = static_cast<std::uint8_t>(c.pointer & 0xFF);
            image[47985] = static_cast<std::uint8_t>(c.pointer >> 8);
        }
        // The cut comes after the pointer is patched, so both pointer bytes still exist when they
        // are written.
        image.resize(c.size);
        try {
            chassisNameOfType(image, 0);
            // Reached only when the reader returns normally, which would mean the damaged image
            // was accepted.
            ADD_FAILURE() << c.name;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.error) << c.name;
        }
    }
}

TEST(DebriefTexts, CommanderNameFromTheSaveImage) {
    struct Case {
        const char* name;
        std::string bytes;  // from offset 59
        std::size_t size;
        WideString expected;
    };
    // Texts with a NUL inside need the explicit length, or std::string would stop at it. The field
    // is twelve bytes long, so a name that fills it has no terminator, and an image of 64 bytes
    // leaves 64 - 59 = 5 characters.
    const Case cases[] = {
        {"ended by NUL", std::string("ZARA VOSS\0XY", 12), 100, u"ZARA VOSS"},
        {"all twelve bytes", "ABCDEFGHIJKLMN", 100, u"ABCDEFGHIJKL"},
        {"empty", std::string("\0ABC", 4), 100, u""},
        {"image cut short", "ABCDEFGHIJKL", 64, u"ABCDE"},
        {"high bytes widen one to one", "\xE9T", 100, u"\u00E9T"},
    };
    for (const Case& c : cases) {
        ByteImage image(100, 0);
        std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + 59);
        // Cutting after the copy matters: the longest text reaches offset 73, past the end of the
        // 64-byte case.
        image.resize(c.size);
        EXPECT_EQ(commanderNameOfSave(image), c.expected) << c.name;
    }
}

TEST(DebriefTexts, ResultLinesByKindAndEmployer) {
    const std::vector<WideString> victory = {u"WON"};
    const std::vector<WideString> defeat = {u"LOST"};
    // Houses 0 to 4 index these lists. Only two are filled, so the other houses show the fallback
    // to the general text.
    std::array<std::vector<WideString>, 5> victoryByHouse{};
    std::array<std::vector<WideString>, 5> defeatByHouse{};
    victoryByHouse[1] = {u"HOUSE 1 WON"};
    defeatByHouse[4] = {u"HOUSE 4 LOST"};
    const ResultTexts texts{victory, defeat, victoryByHouse, defeatByHouse};
    struct Case {
        bool victory;
        std::uint32_t house;
        std::vector<WideString> expected;
    };
    const Case cases[] = {
        {true, 1, {u"HOUSE 1 WON"}},   {true, 0, {u"WON"}},  // the house's list is empty
        {true, 5, {u"WON"}},                                 // no such house
        {false, 4, {u"HOUSE 4 LOST"}}, {false, 1, {u"LOST"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(debriefResultLines(c.victory, c.house, texts), c.expected) << c.victory << " " << c.house;
}

TEST(DebriefTexts, SignedDecimal) {
    // Zero has no sign, and thousands are not grouped.
    EXPECT_EQ(signedDecimal(0), u"0");
    EXPECT_EQ(signedDecimal(-35), u"-35");
    EXPECT_EQ(signedDecimal(1000), u"1000");
}

}  // namespace
