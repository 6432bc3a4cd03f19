/*
 * Checks the lowest layer of reading the main image: finding and loading the file, turning data
 * segment pointers into file offsets, and reading words and strings with bounds checks. Failures
 * are compared by their message text, so rewording an error in the readers breaks these cases.
 */
#include <gtest/gtest.h>

#include "tests/support/error_text.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "gamedata/main_image.h"
#include "tests/support/main_image_builder.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::errorOf;

// Callers whose text holds NUL bytes must pass a string_view with an explicit length, or the text
// would end at the first NUL.
ByteImage bytesOf(std::string_view text) {
    return ByteImage(text.begin(), text.end());
}

TEST(MainImage, DataSegmentPointersBecomeFileOffsets) {
    EXPECT_EQ(dataSegmentOffset(0x1234), 0x9F34u);
    EXPECT_EQ(dataSegmentOffset(0), 36096u);
    // The sum is 0x18CFF; kept in 16 bits it would become 0x8CFF.
    EXPECT_EQ(dataSegmentOffset(0xFFFF), 0x8D00u + 0xFFFFu);  // no 16-bit wrap
}

TEST(MainImage, LoadFileBytesReadsTheWholeFile) {
    testsupport::TempFolder folder;
    // NUL, 0xFF and CR LF would show a read that stops early or translates line ends.
    ByteImage image = bytesOf(std::string_view("A\0\xFF\r\n", 5));
    testsupport::writeImageFile(folder / "data.bin", image);
    EXPECT_EQ(loadFileBytes(folder / "data.bin"), image);

    testsupport::writeImageFile(folder / "empty.bin", {});
    EXPECT_TRUE(loadFileBytes(folder / "empty.bin").empty());

    EXPECT_EQ(errorOf([&] { loadFileBytes(folder / "missing.bin"); }), "unable to open file");
    EXPECT_EQ(errorOf([&] { loadFileBytes(folder.path()); }), "unable to open file");
}

TEST(MainImage, MainImageIsFoundInAnyLetterCase) {
    testsupport::TempFolder folder;
    testsupport::writeImageFile(folder / "qz_main.exe", bytesOf("x"));
    EXPECT_EQ(loadFileBytes(mainImagePath(folder.path())), bytesOf("x"));
}

TEST(MainImage, ReadImageU16IsLittleEndianAndBounded) {
    const ByteImage image = {0x34, 0x12, 0xFF};
    EXPECT_EQ(readImageU16(image, 0), 0x1234);
    EXPECT_EQ(errorOf([&] { readImageU16(image, 2); }), "unexpected end of data while reading u16");
    // Adding 2 to this offset wraps round to 1, so a bounds check written as offset + 2 <= size
    // would let it through.
    EXPECT_EQ(errorOf([&] { readImageU16(image, ~std::uint64_t{0}); }),
              "unexpected end of data while reading u16");
}

TEST(MainImage, AsciiStrings) {
    // The strings start at 0, 3 and 4: nextOffset is the byte after the NUL, so an empty string
    // still advances by one.
    const ByteImage image = bytesOf(std::string_view("AB\0\0C D\0", 8));
    AsciiString first = readAsciiString(image, 0);
    EXPECT_EQ(first.text, "AB");
    EXPECT_EQ(first.nextOffset, 3u);
    AsciiString second = readAsciiString(image, first.nextOffset);
    EXPECT_EQ(second.text, "");
    EXPECT_EQ(second.nextOffset, 4u);
    AsciiString last = readAsciiString(image, 7);  // the image's last byte is the NUL
    EXPECT_EQ(last.text, "");
    EXPECT_EQ(last.nextOffset, image.size());
    EXPECT_EQ(readAsciiString(image, 4).text, "C D");
}

TEST(MainImage, AsciiStringErrors) {
    struct Case {
        std::string bytes;
        std::uint64_t offset;
        std::string error;
    };
    // An offset equal to the size is already out of range, even for an empty string. Tab, 0x7F and
    // 0xE9 are refused, while the space in "C D" above is accepted.
    const Case cases[] = {
        {std::string("AB\0", 3), 3, "string offset is out of range"},
        {std::string("AB\0", 3), ~std::uint64_t{0}, "string offset is out of range"},
        {"ABC", 0, "unterminated ASCII string"},
        {std::string("A\tB\0", 4), 0, "planet string contains non-ASCII data"},
        {std::string("A\x7F\0", 3), 0, "planet string contains non-ASCII data"},
        {std::string("\xE9\0", 2), 0, "planet string contains non-ASCII data"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { readAsciiString(bytesOf(c.bytes), c.offset); }), c.error) << c.bytes;
    }
}

}  // namespace
