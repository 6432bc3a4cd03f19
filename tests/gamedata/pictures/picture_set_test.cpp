/*
 * Tests the in-memory picture types that the readers share: the built-in colour tables, the
 * scaling of 6-bit colours, pixel access and the merging of two sets. Merging moves from its
 * source, so the cases pass a copy and compare with the original.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "gamedata/picture_set.h"
#include "tests/support/pics_writer.h"

namespace {

TEST(PictureSet, BuiltInTables) {
    EXPECT_EQ(egaPalette[0], (RgbColor{0, 0, 0}));
    EXPECT_EQ(egaPalette[6], (RgbColor{170, 85, 0}));
    EXPECT_EQ(egaPalette[9], (RgbColor{85, 85, 255}));
    EXPECT_EQ(egaPalette[15], (RgbColor{255, 255, 255}));
    // A permutation: the values 0 to 15 appear once each, so no two nibbles share an entry.
    const std::array<std::uint8_t, 16> map = {5, 0, 15, 7, 8, 11, 9, 1, 12, 4, 10, 3, 2, 14, 6, 13};
    EXPECT_EQ(nibblePaletteMap, map);
}

TEST(PictureSet, SixBitComponentsScaleToEightBits) {
    struct Case {
        std::uint8_t in, out;
    };
    // Shifting left by two would give 84 for 21 and 252 for 63, so full brightness would fall
    // short of 255. Inputs above 63 are clamped first.
    for (const Case c :
         {Case{0, 0}, Case{21, 85}, Case{42, 170}, Case{63, 255}, Case{1, 4}, Case{64, 255}, Case{255, 255}})
        EXPECT_EQ(colorFrom6Bit(c.in), c.out) << int{c.in};
}

TEST(PictureSet, NibblesReadHighFirstAndSkipThePadding) {
    PicsImage picture = testsupport::blankPicture(3, 3, 2);
    // Rows of 3 pixels take 2 bytes; the F in 0x3F and 0x6F is padding and must not come out.
    picture.pixels = {0x12, 0x3F, 0x45, 0x6F};
    EXPECT_EQ(picture.nibbleAt(0, 0), 1);
    EXPECT_EQ(picture.nibbleAt(1, 0), 2);
    EXPECT_EQ(picture.nibbleAt(2, 0), 3);
    EXPECT_EQ(picture.nibbleAt(0, 1), 4);
    EXPECT_EQ(picture.nibbleAt(2, 1), 6);
    EXPECT_EQ(picture.nibbleAt(3, 0), 0);  // the padding nibble is outside the picture
    EXPECT_EQ(picture.nibbleAt(0, 2), 0);
}

TEST(PictureSet, MergeAppendsAndKeepsTheLargerSize) {
    PictureSet source = egaPictureSet();
    source.palette[0] = {1, 2, 3};
    source.decodedSize = 500;
    source.pictures = {testsupport::blankPicture(4, 2, 2, 7), testsupport::blankPicture(9, 1, 1, 3)};

    PictureSet empty;
    PictureSet copy = source;
    mergePictureSet(empty, std::move(copy));
    EXPECT_EQ(empty.palette, source.palette);  // an empty target takes the palette too
    EXPECT_EQ(empty.pictures, source.pictures);
    EXPECT_EQ(empty.decodedSize, 500u);

    PictureSet target = egaPictureSet();
    target.decodedSize = 800;
    target.pictures = {testsupport::blankPicture(1, 1, 1)};
    copy = source;
    mergePictureSet(target, std::move(copy));
    EXPECT_EQ(target.palette[0], egaPalette[0]);  // a target with a palette keeps it
    ASSERT_EQ(target.pictures.size(), 3u);
    EXPECT_EQ(target.pictures[1].index, 4);
    EXPECT_EQ(target.pictures[2].index, 9);
    // The larger of 800 and 500, not their sum.
    EXPECT_EQ(target.decodedSize, 800u);
    ASSERT_NE(findPicture(target, 9), nullptr);
    EXPECT_EQ(findPicture(target, 9)->pixels, source.pictures[1].pixels);
    // Lookup goes by the picture's own index: position 2 exists, but the indices are 1, 4 and 9.
    EXPECT_EQ(findPicture(target, 2), nullptr);

    // Appending a set to itself could double its pictures or leave them moved from.
    mergePictureSet(target, std::move(target));  // a set merged into itself stays as it was
    EXPECT_EQ(target.pictures.size(), 3u);
}

}  // namespace
