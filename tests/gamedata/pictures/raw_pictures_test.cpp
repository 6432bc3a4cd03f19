/*
 * Tests two ways to get pictures out of one file. The raw readers decode the whole file as a
 * single nibble stream and take a picture at an offset in the decoded data, with or without its
 * own header. The ending background goes through the directory at the start of the file instead
 * and decodes one entry alone. Because a stream inside the whole-file decode can begin in the
 * middle of a byte, the bare reader also takes a nibble phase. The tests write small files with
 * known contents and compare pixels or error texts.
 */
#include <gtest/gtest.h>

#include "tests/support/error_text.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/nibble_rle.h"
#include "gamedata/picture_archive.h"
#include "gamedata/raw_pictures.h"
#include "tests/support/pics_file_writer.h"
#include "tests/support/pics_writer.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::PicsFileEntry;
using testsupport::PicsFileLayout;

using testsupport::errorOf;

class RawPictures : public ::testing::Test {
  protected:
    // A second call replaces the first file under the same name, so a path returned earlier then
    // leads to the new bytes. Finish the checks on one file before writing the next.
    std::filesystem::path write(const ByteImage& bytes) {
        const std::filesystem::path path = folder_ / "QZ_PICS.BIN";
        testsupport::writeFile(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
    // A file whose whole-file decode is exactly `decoded`.
    std::filesystem::path writeDecoded(const ByteImage& decoded) {
        return write(testsupport::encodeNibbleRle(decoded));
    }

    testsupport::TempFolder folder_;
};

// Decoded data whose nibble e counted from `base` (high nibble first) holds e mod 16.
ByteImage countingNibbles(std::size_t base, std::size_t bytes) {
    // The filler is not part of the count: with base 10, byte 10 is 0x01, byte 11 is 0x23 and so
    // on. Reading from too early an offset shows up as E nibbles.
    ByteImage data(base, 0xEE);
    for (std::size_t j = 0; j < bytes; ++j)
        data.push_back(static_cast<std::uint8_t>((2 * j % 16) << 4 | (2 * j + 1) % 16));
    return data;
}

TEST_F(RawPictures, PictureWithItsOwnHeader) {
    // Ten filler bytes put the picture at offset 10, and reading at offset 0 finds the width
    // 0x3333, which is far too large.
    ByteImage decoded(10, 0x33);
    const PicsImage picture = testsupport::inventedPicture(0, 7, 100, "H");
    // The height word's top bit is not part of the height: 0x8064 is 100 rows.
    const ByteImage entry = testsupport::pictureEntryBytes(picture, std::uint16_t{0x8064});
    decoded.insert(decoded.end(), entry.begin(), entry.end());
    const std::filesystem::path path = writeDecoded(decoded);

    const PictureSet set = readRawPicsImage(path, 10, 42);
    EXPECT_EQ(set.palette, std::vector<RgbColor>(egaPalette.begin(), egaPalette.end()));
    EXPECT_EQ(set.decodedSize, decoded.size());
    ASSERT_EQ(set.pictures.size(), 1u);
    PicsImage expected = picture;
    // The index comes from the caller, since the header stores just width and height.
    expected.index = 42;
    EXPECT_EQ(set.pictures[0], expected);

    struct Case {
        std::uint32_t offset;
        const char* message;
    };
    // Three bytes from the end there is no room for the 4-byte header, and adding 4 to 0xFFFFFFFF
    // would wrap in 32 bits.
    for (const Case c :
         {Case{static_cast<std::uint32_t>(decoded.size() - 3), "raw PICS offset is out of range"},
          Case{0xFFFFFFFFu, "raw PICS offset is out of range"},
          Case{0, "raw PICS dimensions were not recognized"}})  // width 0x3333
        EXPECT_EQ(errorOf([&] { readRawPicsImage(path, c.offset, 1); }), c.message) << c.offset;

    // A picture with its own header may end exactly where the data ends, as the first read shows;
    // one byte less is an error.
    const ByteImage shortPixels(decoded.begin(), decoded.end() - 1);
    EXPECT_EQ(errorOf([&] { readRawPicsImage(writeDecoded(shortPixels), 10, 1); }),
              "raw PICS pixels are out of range");
    // 0x8000 counts as zero, because the top bit is removed before the height is checked.
    for (const std::uint16_t badHeight : {std::uint16_t{0}, std::uint16_t{0x8000}, std::uint16_t{401}}) {
        ByteImage bad = decoded;
        testsupport::putLittleU16(bad, 12, badHeight);
        EXPECT_EQ(errorOf([&] { readRawPicsImage(writeDecoded(bad), 10, 1); }),
                  "raw PICS dimensions were not recognized");
    }
    for (const std::uint16_t badWidth : {std::uint16_t{0}, std::uint16_t{641}}) {
        ByteImage bad = decoded;
        testsupport::putLittleU16(bad, 10, badWidth);
        EXPECT_EQ(errorOf([&] { readRawPicsImage(writeDecoded(bad), 10, 1); }),
                  "raw PICS dimensions were not recognized");
    }
}

TEST_F(RawPictures, BarePixelsFollowTheNibblePhase) {
    // The pixels start 4 bytes (skip 1) after offset 6.
    const ByteImage decoded = countingNibbles(10, 8);
    const std::filesystem::path path = writeDecoded(decoded);
    struct Case {
        std::int32_t width, height;
        std::uint8_t phase;
        ByteImage pixels;
    };
    // The start is offset + 4 x skip, here 6 + 4 = 10. An odd phase moves it by one nibble, and
    // that shift applies to every row: width 3 takes 4 nibbles a row, so phase 1 reads 1 2 3 and
    // then 5 6 7. The padding nibble is written as 0 whatever the source holds there.
    const Case cases[] = {
        {3, 2, 0, {0x01, 0x20, 0x45, 0x60}},  // nibbles 0 1 2, then 4 5 6 (3 is padding)
        {3, 2, 1, {0x12, 0x30, 0x56, 0x70}},  // nibbles 1 2 3, then 5 6 7
        {3, 2, 3, {0x12, 0x30, 0x56, 0x70}},  // only the lowest bit of the phase counts
        {3, 2, 2, {0x01, 0x20, 0x45, 0x60}}, {2, 2, 1, {0x12, 0x34}}, {1, 3, 1, {0x10, 0x30, 0x50}},
    };
    for (const Case& c : cases) {
        const PictureSet set = readRawPicsPixels(path, 6, 8, c.width, c.height, 1, c.phase);
        ASSERT_EQ(set.pictures.size(), 1u);
        const PicsImage& picture = set.pictures[0];
        EXPECT_EQ(picture.index, 8);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.stride, (c.width + 1) / 2);
        EXPECT_EQ(picture.pixels, c.pixels) << c.width << "x" << c.height << " phase " << int{c.phase};
        EXPECT_EQ(set.decodedSize, decoded.size());
        EXPECT_EQ(set.palette.size(), 16u);
    }
    // Skip 0 starts at the offset itself.
    EXPECT_EQ(readRawPicsPixels(path, 10, 0, 2, 1, 0, 0).pictures[0].pixels, ByteImage{0x01});
}

// With an odd phase and an even width, the last pixel of a row lies in the byte after the row. The
// reader asks for that extra byte even at width 3, where the pixels themselves don't reach it.
TEST_F(RawPictures, BarePixelsNeedOneByteBeyondThem) {
    // 15 bytes: base 10 + 2 rows x 2 bytes + 1 fits exactly at offset 6 with skip 1, width 3.
    const std::filesystem::path path = writeDecoded(countingNibbles(10, 5));
    EXPECT_NO_THROW(readRawPicsPixels(path, 6, 0, 3, 2, 1, 1));
    // One byte later the need is 7 + 4 + 4 + 1 = 16 bytes, and there are 15.
    EXPECT_EQ(errorOf([&] { readRawPicsPixels(path, 7, 0, 3, 2, 1, 1); }),
              "raw PICS pixels are out of range");
    // The skip adds 4 x 255 = 1020 bytes, which takes the start beyond the 32-bit range.
    EXPECT_EQ(errorOf([&] { readRawPicsPixels(path, 0xFFFFFFFFu, 0, 3, 2, 255, 1); }),
              "raw PICS pixels are out of range");
    struct Size {
        std::int32_t width, height;
    };
    // Width and height are signed here, so a negative width has to be refused too.
    for (const Size s : {Size{0, 1}, Size{641, 1}, Size{1, 0}, Size{1, 401}, Size{-1, 1}})
        EXPECT_EQ(errorOf([&] { readRawPicsPixels(path, 0, 0, s.width, s.height, 1, 0); }),
                  "raw PICS dimensions were not recognized");
}

TEST_F(RawPictures, OneFileValidInBothViews) {
    const testsupport::WrittenPicsFile written = testsupport::writePicsFile(testsupport::inventedPicsFile());
    const std::filesystem::path path = write(written.bytes);
    const ByteImage decoded = decodeNibbleRle(written.bytes);

    for (const testsupport::PlacedPicture& placed : testsupport::inventedPicsFilePictures()) {
        const PicsImage& picture = placed.picture;
        SCOPED_TRACE(picture.index);
        // decodedOffset is where the entry's header begins in the whole-file decode, so a skip of
        // 1 steps over those 4 bytes to the pixels.
        const PictureSet bare = readRawPicsPixels(path, placed.decodedOffset, picture.index, picture.width,
                                                  picture.height, 1, placed.phase);
        EXPECT_EQ(bare.pictures.at(0), picture);
        EXPECT_EQ(bare.decodedSize, decoded.size());
        // An odd phase puts the header half a byte off as well, so just the pictures at phase 0
        // can be read through it.
        if (placed.phase == 0) {
            EXPECT_EQ(readRawPicsImage(path, placed.decodedOffset, picture.index).pictures.at(0), picture);
        }
    }

    const PictureSet ending = readEndingBackground(path);
    // Zero, because this reader doesn't decode the whole file as the raw readers do.
    EXPECT_EQ(ending.decodedSize, 0u);
    EXPECT_EQ(ending.palette.size(), 16u);
    ASSERT_EQ(ending.pictures.size(), 1u);
    EXPECT_EQ(ending.pictures[0], testsupport::inventedPicsFilePictures().back().picture);

    // Every directory slot leads to a stream that decodes alone to its entry.
    const PicsFileLayout layout = testsupport::inventedPicsFile();
    for (std::size_t i = 0; i < layout.entries.size(); ++i) {
        const PicsFileEntry& entry = layout.entries[i];
        // The directory has 100 offsets of 4 bytes, high word first, followed from byte 400 by 100
        // little-endian lengths of 2 bytes. Slot 3, for instance, has its offset at 12 and its
        // length at 406.
        const std::uint64_t offset =
            readHighWordFirstU32(written.bytes, 4 * static_cast<std::uint64_t>(entry.slot));
        const std::uint64_t length = written.bytes[400 + 2 * entry.slot] | written.bytes[401 + 2 * entry.slot]
                                                                               << 8;
        EXPECT_EQ(offset, written.rawOffsets[i]);
        // Decoding must start at the stream's own first byte and stop at its length; running on
        // would add nibbles from whatever follows.
        const ByteSpan stream(written.bytes.data() + offset, length);
        EXPECT_EQ(decodeNibbleRle(stream), entry.bytes) << entry.slot;
    }
}

TEST_F(RawPictures, EndingBackgroundErrors) {
    const PicsImage background = testsupport::inventedPicture(77, 320, 134, "END");
    auto writtenWith = [](const ByteImage& entry) {
        PicsFileLayout layout;
        // The third field is left empty so that the writer chooses where the stream goes.
        layout.entries.push_back({kEndingBackgroundEntry, entry, {}, 0});
        return testsupport::writePicsFile(layout);
    };
    auto fileWith = [&](const ByteImage& entry) { return writtenWith(entry).bytes; };
    const testsupport::WrittenPicsFile written = writtenWith(testsupport::pictureEntryBytes(background));
    const ByteImage& good = written.bytes;
    EXPECT_EQ(readEndingBackground(write(good)).pictures.at(0), background);

    // Slot 77 has its offset at byte 308 and its length at byte 554. A file of 555 bytes loses the
    // second byte of the length, and one of 309 the second byte of the offset.
    for (const std::size_t size : {std::size_t{555}, std::size_t{309}, std::size_t{0}}) {
        EXPECT_EQ(errorOf([&] { readEndingBackground(write(ByteImage(good.begin(), good.begin() + size))); }),
                  "unexpected end of data while reading u16")
            << size;
    }
    // The stream may end exactly at the end of the file; one byte less and the slot points outside
    // it.
    const std::size_t entryEnd = written.rawOffsets[0] + written.rawLengths[0];
    EXPECT_NO_THROW(readEndingBackground(write(ByteImage(good.begin(), good.begin() + entryEnd))));
    const ByteImage cut(good.begin(), good.begin() + entryEnd - 1);
    EXPECT_EQ(errorOf([&] { readEndingBackground(write(cut)); }), "ending background out of range");
    ByteImage farOffset = good;
    // An offset this large plus the length would wrap in 32 bits and could look as if it fitted.
    testsupport::putHighWordFirstU32(farOffset, 308, 0xFFFFFFFFu);
    EXPECT_EQ(errorOf([&] { readEndingBackground(write(farOffset)); }), "ending background out of range");

    // From here on the stream lies within the file and what it decodes to is wrong, hence the
    // other message. This header says 135 rows over pixels for 134.
    ByteImage wrongHeight = testsupport::pictureEntryBytes(background, std::uint16_t{135});
    EXPECT_EQ(errorOf([&] { readEndingBackground(write(fileWith(wrongHeight))); }),
              "invalid ending background");
    // Width 319 also takes 160 bytes a row, so the entry has the same size as a good one and the
    // width alone gives it away.
    ByteImage narrow = testsupport::pictureEntryBytes(testsupport::inventedPicture(77, 319, 134, "END"));
    EXPECT_EQ(errorOf([&] { readEndingBackground(write(fileWith(narrow))); }), "invalid ending background");
    ByteImage shortEntry = testsupport::pictureEntryBytes(background);
    shortEntry.pop_back();
    EXPECT_EQ(errorOf([&] { readEndingBackground(write(fileWith(shortEntry))); }),
              "invalid ending background");
}

TEST(PicsFileWriter, RefusesLayoutsItCannotWrite) {
    const ByteImage entry = testsupport::pictureEntryBytes(testsupport::inventedPicture(1, 20, 20, "A"));
    PicsFileLayout overlap;
    // The entry is 4 + 10 x 20 = 204 bytes, or 408 nibbles. At 16 copies to an escape of 3
    // nibbles, its stream can't be shorter than 39 bytes, so one placed 10 bytes later must
    // overlap it.
    overlap.entries = {{1, entry, 700u, 0}, {2, entry, 710u, 0}};
    EXPECT_THROW(testsupport::writePicsFile(overlap), std::invalid_argument);
    PicsFileLayout early;
    early.entries = {{1, entry, 100u, 0}};  // inside the decode of the directory itself
    EXPECT_THROW(testsupport::writePicsFile(early), std::invalid_argument);
    PicsFileLayout twice;
    // The offsets are left to the writer, so the streams need not collide; the repeated slot
    // number is what gets refused.
    twice.entries = {{3, entry, {}, 0}, {3, entry, {}, 0}};
    EXPECT_THROW(testsupport::writePicsFile(twice), std::invalid_argument);
}

}  // namespace
