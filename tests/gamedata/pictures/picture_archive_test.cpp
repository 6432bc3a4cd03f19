/*
 * Covers the picture archive, which is one nibble run-length stream around a table of 6-byte slots
 * and the entries they point to. Entries are palettes or pictures, and a picture keeps its slot
 * number as its index. The tests build a layout, have the writer encode it and parse the result,
 * overriding single offsets, lengths or the table size to make damaged files. Damage to one entry
 * costs that entry alone, while damage to the table or a decode that is too short makes the whole
 * parse throw.
 */
#include <gtest/gtest.h>

#include "tests/support/error_text.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/picture_archive.h"
#include "tests/support/pics_writer.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::PicsArchiveEntry;
using testsupport::PicsArchiveLayout;

using testsupport::errorOf;

PictureSet parseLayout(const PicsArchiveLayout& layout) {
    return parsePicsArchive(testsupport::writePicsArchive(layout));
}

// The two empty fields leave offset and length to the writer; a test that wants a damaged slot
// sets them afterwards. Index 0 is a placeholder, as the parser numbers pictures by slot.
PicsArchiveEntry pictureEntry(std::int32_t width, std::int32_t height, const char* label = "P") {
    return {testsupport::pictureEntryBytes(testsupport::inventedPicture(0, width, height, label)), {}, {}};
}

TEST(PicsArchive, ReadsPalettesAndPicturesInTableOrder) {
    const PicsArchiveLayout layout = testsupport::inventedArchive("ARCHIVE", 5, 9);
    const ByteImage file = testsupport::writePicsArchive(layout);
    const PictureSet set = parsePicsArchive(file);

    EXPECT_EQ(set.decodedSize, testsupport::picsArchiveData(layout).size());
    const std::array<RgbColor, 16> sixBit = testsupport::inventedPalette6(9);
    ASSERT_EQ(set.palette.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(set.palette[i], (RgbColor{colorFrom6Bit(sixBit[i].red), colorFrom6Bit(sixBit[i].green),
                                            colorFrom6Bit(sixBit[i].blue)}));
    }
    ASSERT_EQ(set.pictures.size(), 5u);
    for (std::int32_t n = 1; n <= 5; ++n) {
        // Slot 0 holds the palette, so picture n sits at position n - 1 in the result.
        const PicsImage& picture = set.pictures[static_cast<std::size_t>(n - 1)];
        const ByteImage& entry = layout.entries[static_cast<std::size_t>(n)].bytes;
        EXPECT_EQ(picture.index, n);  // the entry number, not anything stored in the entry
        EXPECT_EQ(picture.width, entry[0] | entry[1] << 8);
        EXPECT_EQ(picture.height, entry[2] | entry[3] << 8);
        // Two pixels share a byte and a row starts on a whole byte, so width 7 takes 4 bytes.
        EXPECT_EQ(picture.stride, (picture.width + 1) / 2);
        EXPECT_EQ(picture.pixels, ByteImage(entry.begin() + 4, entry.end()));
    }

    // A file cut short loses the entries that no longer fit, without an error.
    const std::uint64_t thirdEntryEnd =
        6 * 6 + 48 + layout.entries[1].bytes.size() + layout.entries[2].bytes.size();
    // Six slots of 6 bytes and a palette of 16 x 3 bytes come before the pictures. The cut is made
    // in the decoded data and encoded again, which leaves exactly 10 bytes of the third picture.
    ByteImage decodedCut = testsupport::picsArchiveData(layout);
    decodedCut.resize(thirdEntryEnd + 10);
    const PictureSet cut = parsePicsArchive(testsupport::encodeNibbleRle(decodedCut));
    ASSERT_EQ(cut.pictures.size(), 2u);
    EXPECT_EQ(cut.pictures[1], set.pictures[1]);
    EXPECT_EQ(cut.palette, set.palette);

    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "QZ_1PICS.BIN", std::string(file.begin(), file.end()));
    EXPECT_EQ(readPicsArchive(folder / "qz_1pics.bin"), set);  // the name in any letter case
    EXPECT_EQ(errorOf([&] { readPicsArchive(folder / "QZ_APICS.BIN"); }), "unable to open file");
}

TEST(PicsArchive, ValuesAreStoredHighWordFirst) {
    // The words are swapped but the bytes inside a word are little-endian: 00 00 then 58 02 is
    // 0x0000 and 0x0258, which is 600.
    const ByteImage bytes = {0x00, 0x00, 0x58, 0x02, 0x34, 0x12, 0x78, 0x56};
    EXPECT_EQ(readHighWordFirstU32(bytes, 0), 600u);
    EXPECT_EQ(readHighWordFirstU32(bytes, 4), 0x12345678u);
}

TEST(PicsArchive, TheLaterOfTwoPalettesWinsAndNoneKeepsEga) {
    std::array<RgbColor, 16> first{}, second{};
    first.fill({10, 20, 30});
    second.fill({63, 0, 42});
    second[3] = {70, 21, 1};  // components above 63 count as 63
    PicsArchiveLayout layout;
    layout.entries = {{testsupport::paletteEntryBytes(first), {}, {}},
                      pictureEntry(8, 8),
                      {testsupport::paletteEntryBytes(second), {}, {}}};
    const PictureSet set = parseLayout(layout);
    ASSERT_EQ(set.palette.size(), 16u);
    // Values scale from 0..63 to 0..255, so 63, 0, 42 become 255, 0, 170. Nothing of the first
    // palette remains.
    EXPECT_EQ(set.palette[0], (RgbColor{255, 0, 170}));
    EXPECT_EQ(set.palette[3], (RgbColor{255, 85, 4}));
    EXPECT_EQ(set.pictures.size(), 1u);

    layout.entries = {pictureEntry(8, 8)};
    EXPECT_EQ(parseLayout(layout).palette, std::vector<RgbColor>(egaPalette.begin(), egaPalette.end()));
}

TEST(PicsArchive, BadEntriesAreSkippedAndTheOthersStillLoad) {
    PicsArchiveEntry shortPixels = pictureEntry(10, 10);
    // A 10 x 10 picture needs 4 + 5 x 10 = 54 bytes and the slot now declares 53.
    shortPixels.length = static_cast<std::uint16_t>(shortPixels.bytes.size() - 1);
    PicsArchiveEntry beforeTable = pictureEntry(4, 4);
    // Offset 2 points into the slot table itself.
    beforeTable.offset = 2;
    PicsArchiveEntry pastTheEnd = pictureEntry(4, 4);
    pastTheEnd.length = 0xFFFF;
    // A 1 x 1 picture would need just 5 bytes, so it is the length of 8 that rules this entry out,
    // not missing pixels.
    PicsArchiveEntry tiny = {ByteImage{1, 0, 1, 0, 0x50, 0, 0, 0}, {}, {}};  // length 8: never a picture
    PicsArchiveEntry topBitHeight = pictureEntry(4, 4);
    topBitHeight.bytes[3] = 0x80;  // height 0x8004: the archive keeps the top bit, so 32772 rows
    PicsArchiveEntry zeroOffsetAndLength = pictureEntry(4, 4);
    zeroOffsetAndLength.offset = 0;
    zeroOffsetAndLength.length = 0;

    // 13 bytes long, so that the zero width decides and not the length rule.
    const PicsArchiveEntry zeroWidth = {ByteImage{0, 0, 5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {}};

    PicsArchiveLayout layout;
    // Sizes 641 and 401 stand one past the limits, and 640 and 400 exactly on them. Skipped slots
    // still count, so the survivors keep the numbers 0, 11, 12 and 13.
    layout.entries = {pictureEntry(6, 6, "OK"),
                      zeroWidth,
                      pictureEntry(641, 1),
                      pictureEntry(1, 401),
                      shortPixels,
                      beforeTable,
                      pastTheEnd,
                      tiny,
                      topBitHeight,
                      zeroOffsetAndLength,
                      {},
                      pictureEntry(640, 1),
                      pictureEntry(1, 400),
                      pictureEntry(3, 3)};
    const PictureSet set = parseLayout(layout);
    std::vector<std::int32_t> indices;
    for (const PicsImage& picture : set.pictures)
        indices.push_back(picture.index);
    EXPECT_EQ(indices, (std::vector<std::int32_t>{0, 11, 12, 13}));
    EXPECT_EQ(set.pictures[1].pixels.size(), 320u);
    // A row of one pixel still takes a whole byte.
    EXPECT_EQ(set.pictures[2].pixels.size(), 400u);
}

TEST(PicsArchive, TableSizeLimits) {
    auto emptySlots = [](std::size_t count) {
        PicsArchiveLayout layout;
        layout.entries.resize(count);
        return layout;
    };
    EXPECT_EQ(parseLayout(emptySlots(100)).pictures.size(), 0u);  // T = 600: 100 entries
    // 512 slots are the most a table may have, and 512 x 6 = 3072.
    EXPECT_EQ(parseLayout(emptySlots(512)).decodedSize, 3072u);
    EXPECT_EQ(errorOf([&] { parseLayout(emptySlots(513)); }), "PICS archive entry table is out of range");

    struct Case {
        std::uint32_t tableSize;
        std::size_t slots;
    };
    // 601 is not a multiple of 6 although the data is long enough for it, 0 leaves no table, 606
    // needs 101 slots where 100 are written, and the last value lies far beyond the data.
    for (const Case c : {Case{601, 110}, Case{0, 10}, Case{606, 100}, Case{0xFFFFFFFA, 10}}) {
        PicsArchiveLayout layout = emptySlots(c.slots);
        layout.tableSize = c.tableSize;
        EXPECT_EQ(errorOf([&] { parseLayout(layout); }), "PICS archive header was not recognized")
            << c.tableSize;
    }
    // The seven bytes hold a complete slot whose first value is 6, a plausible one-slot table, and
    // are still refused for their size.
    for (const ByteImage& decoded : {ByteImage{}, ByteImage{0, 0, 6, 0, 0, 0, 0}})
        EXPECT_EQ(errorOf([&] { parsePicsArchive(testsupport::encodeNibbleRle(decoded)); }),
                  "PICS archive decoded data is too small");
}

}  // namespace
