/*
 * Checks how status bitmaps are laid over chassis pictures: the search for the offset where white
 * mask pixels meet raw 15s, the test that purple pixels land on raw 0, the palette, and the
 * registration that reads eight bitmaps from a folder. The registration tests share one fixture
 * that keeps a temporary folder, the chassis pictures and the outputs of a run together. A test
 * may damage the folder or the chassis pictures first, then calls run() and compares the error
 * text and whatever the run left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/sprite_archive.h"
#include "gamedata/status_pictures.h"
#include "tests/support/cockpit_writer.h"
#include "tests/support/error_text.h"
#include "tests/support/pics_writer.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::blankPicture;
using testsupport::setNibble;

// Raw nibbles of the chassis pictures by what they show.
constexpr std::uint8_t kWhite = 2;     // shown 15
constexpr std::uint8_t kPurple = 0;    // shown 5
constexpr std::uint8_t kMagenta = 15;  // shown 13
constexpr std::uint8_t kBlack = 1;     // shown 0

// All points get the same nibble, so their order and any duplicates make no difference to the
// picture.
PicsImage pictureWith(std::int32_t width, std::int32_t height, std::uint8_t fill,
                      const std::vector<std::pair<std::int32_t, std::int32_t>>& points, std::uint8_t nibble) {
    PicsImage picture = blankPicture(0, width, height, fill);
    for (const auto& [x, y] : points)
        setNibble(picture, x, y, nibble);
    return picture;
}

TEST(FindBestMaskOffset, FirstHighestCountWinsRowsBeforeColumns) {
    // A mask of two white pixels side by side; the target's raw 15s decide.
    const PicsImage mask = pictureWith(2, 1, kBlack, {{0, 0}, {1, 0}}, kWhite);
    struct Case {
        const char* what;
        std::vector<std::pair<std::int32_t, std::int32_t>> fifteens;
        StatusImageRegistration expected;
    };
    // Expected values read as exact, x, y and the number of matching pixels. With a single 15 at
    // (3, 0), offset 2 already puts the mask's second pixel on it, so x is 2 and not 3, with a
    // count of 1. With pairs at (1, 2) and (4, 1), both offsets count 2, and row 1 is reached
    // before row 2.
    const Case cases[] = {
        {"no match anywhere stays at (0, 0)", {}, {false, 0, 0, 0}},
        {"a half match: the first placement that reaches it", {{3, 0}}, {false, 2, 0, 1}},
        {"two exact placements: the smaller row wins over the smaller column",
         {{1, 2}, {2, 2}, {4, 1}, {5, 1}},
         {true, 4, 1, 2}},
        {"two exact placements in one row: the smaller column wins",
         {{4, 1}, {5, 1}, {1, 1}, {2, 1}},
         {true, 1, 1, 2}},
        {"a full match beats an earlier half match", {{0, 0}, {3, 2}, {4, 2}}, {true, 3, 2, 2}},
    };
    for (const Case& c : cases) {
        // The fill 8 can never match, so only the listed points count. A 2x1 mask on this 7x3
        // target can stand at x 0 to 5 and y 0 to 2.
        const PicsImage target = pictureWith(7, 3, 8, c.fifteens, 15);
        EXPECT_EQ(findBestMaskOffset(mask, target), c.expected) << c.what;
    }
}

TEST(FindBestMaskOffset, NoMaskPixelOrAMaskLargerThanTheTargetGivesTheDefault) {
    const PicsImage target = blankPicture(0, 152, 193, 15);
    // Raw 15 shows colour 13: the mask is read through the palette map, the target raw.
    EXPECT_EQ(findBestMaskOffset(blankPicture(0, 10, 10, 15), target), StatusImageRegistration{});
    // One column or one row too many leaves no offset at which the mask fits, so nothing is
    // counted even though the whole target is raw 15.
    EXPECT_EQ(findBestMaskOffset(blankPicture(0, 153, 10, kWhite), target), StatusImageRegistration{});
    EXPECT_EQ(findBestMaskOffset(blankPicture(0, 10, 194, kWhite), target), StatusImageRegistration{});
    // Equal sizes leave (0, 0) as the only offset, and all 152 x 193 = 29336 pixels match there.
    EXPECT_EQ(findBestMaskOffset(blankPicture(0, 152, 193, kWhite), target),
              (StatusImageRegistration{true, 0, 0, 152 * 193}));
}

TEST(ArmorStencil, EveryPurplePixelMustLieOnBlack) {
    const PicsImage chassis = pictureWith(4, 2, kBlack, {{1, 0}}, kPurple);
    PicsImage withMagenta = chassis;
    setNibble(withMagenta, 2, 1, kMagenta);
    PicsImage status = blankPicture(0, 10, 10, 7);
    setNibble(status, 4, 3, 0);
    setNibble(status, 5, 4, 0);
    // Offset (3, 3) carries the purple pixel from (1, 0) to (4, 3) and the magenta one from (2, 1)
    // to (5, 4), the two places set to raw 0 above. The count of 0 does not stop the match.
    const StatusImageRegistration at{true, 3, 3, 0};
    EXPECT_TRUE(armorStencilMatches(chassis, status, at));
    EXPECT_TRUE(armorStencilMatches(withMagenta, status, at));
    // One column to the left, the purple pixel lands on (3, 3), which still holds the fill 7.
    EXPECT_FALSE(armorStencilMatches(withMagenta, status, {true, 2, 3, 0}));
    EXPECT_FALSE(armorStencilMatches(blankPicture(0, 4, 2, kBlack), status, at)) << "no purple pixel";
}

TEST(StatusPalette, NibbleNShowsEgaColourN) {
    const std::vector<RgbColor> palette = statusPicturePalette();
    // Stops the test here on a wrong size, because the loop below indexes the palette through the
    // map.
    ASSERT_EQ(palette.size(), 16u);
    for (std::size_t n = 0; n < 16; ++n)
        EXPECT_EQ(palette[nibblePaletteMap[n]], egaPalette[n]);
}

// ---- Registration of the eight bitmaps -----------------------------------------------------

constexpr std::array<std::int32_t, 10> kPictureIndex = {7, 7, 8, 9, 10, 10, 11, 12, 13, 14};

// Folder and chassis start as a matching pair, since the bitmaps are made from these same chassis
// pictures. Changing only one of the two is how a test provokes a registration error.
struct Registration {
    testsupport::TempFolder folder;
    PictureSet chassis;
    PictureSet pictures;
    StatusRegistrations registrations;

    Registration() {
        chassis.pictures = testsupport::syntheticChassisPictures();
        for (const testsupport::CockpitFile& file : testsupport::syntheticCockpitFiles(chassis.pictures))
            testsupport::writeFile(folder / file.name, std::string(file.bytes.begin(), file.bytes.end()));
    }
    // The outputs are members and not locals, so what was filled in before an error can still be
    // inspected after it.
    std::string run() {
        return testsupport::errorOf(
            [&] { registerStatusPictures(folder.path(), chassis, kPictureIndex, pictures, registrations); });
    }
    void writeBitmap(const std::string& name, const std::vector<PicsImage>& bitmaps) {
        const ByteImage bytes = testsupport::cockpitBmpFile(bitmaps);
        testsupport::writeFile(folder / name, std::string(bytes.begin(), bytes.end()));
    }
    // Searches by the picture's own index, which is not its position in the vector. The result
    // refers into chassis.pictures, so edits through it reach the next run(); it must not be used
    // after that vector is cleared or resized.
    PicsImage& chassisPicture(std::int32_t index) {
        for (PicsImage& picture : chassis.pictures) {
            if (picture.index == index)
                return picture;
        }
        throw std::logic_error("no such chassis picture");
    }
};

TEST(RegisterStatusPictures, TheSyntheticBitmapsRegisterWhereTheyWereDrawn) {
    Registration r;
    ASSERT_EQ(r.run(), "no error");
    EXPECT_EQ(r.pictures.palette, statusPicturePalette());
    EXPECT_EQ(r.pictures.decodedSize, 0u);
    ASSERT_EQ(r.pictures.pictures.size(), 8u);
    for (std::size_t k = 0; k < kStatusBitmapCount; ++k) {
        const PicsImage& chassis = r.chassis.pictures[k];
        const PicsImage& status = r.pictures.pictures[k];
        EXPECT_EQ(status.index, chassis.index);
        EXPECT_EQ(status.width, 152);
        EXPECT_EQ(status.height, 193);
        // The cockpit writer centres the chassis picture and puts it 14 rows down where it fits.
        const std::size_t layout = armorLayoutIndex(statusBitmapTable[k].chassisRow);
        // Layouts follow the order of the bitmaps. The failure test below depends on this when it
        // compares a layout number with the count of rows done.
        EXPECT_EQ(layout, k);
        const StatusImageRegistration& reg = r.registrations[layout];
        EXPECT_TRUE(reg.exact);
        EXPECT_EQ(reg.x, (152 - chassis.width) / 2);
        // A chassis picture taller than 193 - 14 = 179 rows has to start higher: a height of 185
        // would give y = 8.
        EXPECT_EQ(reg.y, std::min(14, 193 - chassis.height));
    }
}

TEST(RegisterStatusPictures, EachFailureStopsWithItsMessageAndKeepsTheRowsDone) {
    struct Case {
        const char* what;
        std::function<void(Registration&)> damage;
        std::string message;
        // Bitmaps registered before the failing one, which is also the number of pictures kept.
        std::size_t rowsDone;
    };
    const std::string stencil =
        "battle status BMP black armor stencil does not exactly match QZ_PICS purple armor pixels";
    // Each case does its damage one row later than the case before it, so rowsDone runs from 0 to
    // 5.
    const Case cases[] = {
        {"no chassis pictures", [](Registration& r) { r.chassis.pictures.clear(); },
         "QZ_PICS status image missing for battle BMP registration", 0},
        {"a bitmap one row short",
         [](Registration& r) { r.writeBitmap("TAL.BMP", {blankPicture(0, 152, 192, 7)}); },
         "battle status BMP does not have original 152x193 dimensions", 1},
        {"a bitmap of two pictures",
         [](Registration& r) {
             r.writeBitmap("OST.BMP", {blankPicture(0, 152, 193, 7), blankPicture(1, 152, 193, 7)});
         },
         "battle status BMP decode failed: ", 2},
        {"a chassis picture without white",
         [](Registration& r) {
             // Without a white pixel the mask is empty, and the offset search returns its default,
             // which is not exact.
             PicsImage& picture = r.chassisPicture(10);
             for (std::int32_t y = 0; y < picture.height; ++y) {
                 for (std::int32_t x = 0; x < picture.width; ++x) {
                     if (picture.nibbleAt(x, y) == kWhite)
                         setNibble(picture, x, y, 3);
                 }
             }
         },
         "battle status BMP could not be registered exactly to QZ_PICS armor masks", 3},
        {"one purple pixel on a pixel that is not black",
         [](Registration& r) {
             // Drawn again from the chassis picture with one armour pixel grey.
             PicsImage chassis = r.chassisPicture(11);
             // Must be the offset at which the folder's own bitmap was drawn, so that the white
             // mask still registers and only the armour check can fail.
             const std::int32_t x = (152 - chassis.width) / 2, y = std::min(14, 193 - chassis.height);
             PicsImage status = testsupport::statusBitmapFor(chassis, x, y, "TES");
             for (std::int32_t row = 0; row < chassis.height; ++row) {
                 for (std::int32_t column = 0; column < chassis.width; ++column) {
                     if (chassis.nibbleAt(column, row) == kPurple) {
                         setNibble(status, x + column, y + row, 8);
                         r.writeBitmap("TES.BMP", {status});
                         // One wrong pixel is enough; the rest of the purple pixels stay on black.
                         return;
                     }
                 }
             }
         },
         stencil, 4},
        {"a chassis picture without purple",
         [](Registration& r) {
             // White is left alone, so the offset is still found exactly. The failure then comes
             // from the stencil check, which refuses a chassis picture with no purple pixel.
             PicsImage& picture = r.chassisPicture(12);
             for (std::int32_t y = 0; y < picture.height; ++y) {
                 for (std::int32_t x = 0; x < picture.width; ++x) {
                     const std::uint8_t n = picture.nibbleAt(x, y);
                     if (n == kPurple || n == kMagenta)
                         setNibble(picture, x, y, 3);
                 }
             }
         },
         stencil, 5},
    };
    for (const Case& c : cases) {
        Registration r;
        // Every entry starts as exact with odd values, so one that reads as not exact afterwards
        // was reset by the run and did not merely keep its default.
        r.registrations.fill({true, 9, 9, 9});
        c.damage(r);
        const std::string message = r.run();
        // An expected message ending in a colon and a space is only a prefix; the reader's own
        // text follows it.
        if (c.message.ends_with(": "))
            EXPECT_TRUE(message.starts_with(c.message)) << c.what << ": " << message;
        else
            EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(r.pictures.pictures.size(), c.rowsDone) << c.what;
        for (std::size_t layout = 0; layout < kStatusBitmapCount; ++layout)
            EXPECT_EQ(r.registrations[layout].exact, layout < c.rowsDone) << c.what << " layout " << layout;
    }
}

TEST(RegisterStatusPictures, AMissingBitmapCarriesTheReadersText) {
    Registration r;
    std::filesystem::remove(r.folder / "SKL.BMP");
    // The expected text comes from loading the same missing path directly, so the reader's wording
    // may change without breaking this test.
    const std::string status = loadIndexedSpriteArchive(r.folder / "SKL.BMP").status;
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(r.run(), "battle status BMP decode failed: " + status);
    // The six bitmaps registered before SKL.BMP are kept.
    EXPECT_EQ(r.pictures.pictures.size(), 6u);
}

}  // namespace
