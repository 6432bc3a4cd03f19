/*
 * Checks the small helpers under the model readers: bounded little-endian reads, range checks for
 * tables, file stems, UTF-8 conversion and whole-file reading. Failures are compared by their full
 * text, since that text names the value or region that was out of range, or the file that could
 * not be opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/legacy3d_files.h"
#include "gamedata/legacy3d_reads.h"
#include "platform/wide_string.h"
#include "tests/gamedata/legacy3d/parse_error_text.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace qz::legacy3d;
using legacy3dtest::parseErrorText;

TEST(Legacy3dReads, SingleReadsCheckOnlyTheirOwnBytes) {
    const std::vector<std::uint8_t> data{0x01, 0x80, 0xFF, 0x7F};
    EXPECT_EQ(readU8At(data, 3), 0x7F);
    // The bytes 0xFF, 0x7F are read low byte first. The signed read after it takes 0x80, 0xFF,
    // which is 0xFF80 or -128.
    EXPECT_EQ(readU16At(data, 2), 0x7FFF);
    EXPECT_EQ(readI16At(data, 1), -128);
    EXPECT_EQ(readU32At(data, 0), 0x7FFF8001u);
    EXPECT_EQ(parseErrorText([&] { readU8At(data, 4); }), "u8 read out of range");
    EXPECT_EQ(parseErrorText([&] { readU16At(data, 3); }), "u16 read out of range");
    EXPECT_EQ(parseErrorText([&] { readU32At(data, 1); }), "u32 read out of range");
    // Positions from a file never wrap the check.
    EXPECT_EQ(parseErrorText([&] { readU16At(data, ~std::uint64_t{0}); }), "u16 read out of range");
}

TEST(Legacy3dReads, RegionsMayEndExactlyAtTheEnd) {
    const std::vector<std::uint8_t> data(16);
    // Sixteen bytes end at 16: an empty region there is allowed, and so is 10 + 6, but 10 + 7 is
    // one too many. Being empty does not excuse a start beyond the end.
    EXPECT_EQ(parseErrorText([&] { requireRange(data, 16, 0, "vertex table"); }), "<no error>");
    EXPECT_EQ(parseErrorText([&] { requireRange(data, 10, 6, "vertex table"); }), "<no error>");
    EXPECT_EQ(parseErrorText([&] { requireRange(data, 10, 7, "vertex table"); }),
              "vertex table out of range at 0xa");
    EXPECT_EQ(parseErrorText([&] { requireRange(data, 0x1abc0, 0, "command list"); }),
              "command list out of range at 0x1abc0");
}

TEST(Legacy3dFiles, StemOfAPath) {
    // Only the last extension goes, and a leading dot does not start one. Both kinds of slash
    // separate folders on every platform. Text from a colon after the file name is cut before the
    // extension is sought, while a drive letter in front is dropped.
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"TBL/WALKER.TBL", "WALKER"},
        {u"C:\\GAME\\TBL\\TERPCK.TBL", "TERPCK"},
        {u"archive.v2.tbl", "archive.v2"},
        {u".hidden", ".hidden"},
        {u"..", ".."},
        {u".", "."},
        {u"NOEXT", "NOEXT"},
        {u"folder/MODEL.TBL:stream.x", "MODEL"},
        {u"D:DRIVE.TBL", "DRIVE"},
    };
    for (const auto& [path, stem] : cases) {
        EXPECT_EQ(pathStem(platform::pathFromWide(path)), stem);
    }
}

TEST(Legacy3dFiles, Utf8OfWideTexts) {
    EXPECT_EQ(toUtf8(u"abc"), "abc");
    // These take two, three and four bytes; the last is a surrogate pair that must be joined into
    // one character first.
    EXPECT_EQ(toUtf8(u"\u00e9\u20ac\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // An unpaired surrogate cannot fail a report.
    EXPECT_EQ(toUtf8(std::u16string(1, char16_t{0xD800}) + u"x"), "\xEF\xBF\xBDx");
}

TEST(Legacy3dFiles, ReadWholeFileFindsAnyLetterCaseAndNamesFailures) {
    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "Table.tbl", std::string("\x01\x02\x03", 3));
    EXPECT_EQ(readWholeFile(folder / "Table.tbl"), (std::vector<std::uint8_t>{1, 2, 3}));
#ifndef _WIN32
    EXPECT_EQ(readWholeFile(folder / "TABLE.TBL"), (std::vector<std::uint8_t>{1, 2, 3}));
#endif
    // An empty file is a valid result and must stay distinct from a file that cannot be opened.
    testsupport::writeFile(folder / "empty.tbl", "");
    EXPECT_TRUE(readWholeFile(folder / "empty.tbl").empty());
    EXPECT_EQ(parseErrorText([&] { readWholeFile(folder / "absent.tbl"); }),
              "could not open file: " + (folder / "absent.tbl").string());
    // A folder exists, but fails with the same message as an absent file.
    EXPECT_EQ(parseErrorText([&] { readWholeFile(folder.path()); }),
              "could not open file: " + folder.path().string());
}

}  // namespace
