/*
 * Checks three steps of reading a cockpit bitmap: parsing the INF list of sizes, splitting the
 * decoded BIN data into pictures with two pixels to a byte, and turning those pixels into RGBA
 * through a 16-colour palette. Input bytes are built in memory by the writer helpers, so a test
 * can spoil one property and leave the rest valid. Failures are compared as message text, which
 * errorOf returns, with "<no error>" standing for a call that succeeds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/cockpit_bitmap.h"
#include "tests/gamedata/cockpit/cockpit_test_util.h"
#include "tests/support/cockpit_writer.h"
#include "tests/support/pics_writer.h"

namespace {

using cockpittest::errorOf;
using testsupport::cockpitBinData;
using testsupport::cockpitChunk;
using testsupport::cockpitContainer;
using testsupport::cockpitInfData;

// The accepted ranges are 1 to 640 for widths and 1 to 400 for heights: 640 x 400 passes here,
// while 0, 641 and 401 fail in the table below.
TEST(CockpitBmpInf, Limits) {
    const CockpitBmpInf largest = parseCockpitBmpInf(cockpitInfData(1, {640}, {400}));
    EXPECT_EQ(largest.widths, std::vector<std::int32_t>{640});
    EXPECT_EQ(largest.heights, std::vector<std::int32_t>{400});
    // Six different values make a swap of widths and heights, or a wrong record order, show up.
    const CockpitBmpInf three = parseCockpitBmpInf(cockpitInfData(3, {1, 2, 3}, {4, 5, 6}));
    EXPECT_EQ(three.widths, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(three.heights, (std::vector<std::int32_t>{4, 5, 6}));

    struct Case {
        const char* what;
        ByteImage data;
        const char* message;
    };
    // Count and sizes stay valid and one byte is added, so only the length check can reject this
    // payload.
    ByteImage odd = cockpitInfData(1, {8}, {8});
    odd.push_back(0);
    // In the dimension cases the other values are legal, so a single bad number causes the error.
    // The last case puts its zero in the second record, which proves that checking goes on past
    // the first.
    const Case cases[] = {
        {"four bytes", {1, 0, 8, 0}, "cockpit BMP INF payload has invalid size"},
        {"odd length", odd, "cockpit BMP INF payload has invalid size"},
        {"count 0", cockpitInfData(0, {8}, {8}), "cockpit BMP INF dimensions do not match record count"},
        {"count 2 with one size", cockpitInfData(2, {8}, {8}),
         "cockpit BMP INF dimensions do not match record count"},
        {"count 1 with two sizes", cockpitInfData(1, {8, 8}, {8, 8}),
         "cockpit BMP INF dimensions do not match record count"},
        {"width 641", cockpitInfData(1, {641}, {400}), "cockpit BMP INF contains invalid dimensions"},
        {"width 0", cockpitInfData(1, {0}, {4}), "cockpit BMP INF contains invalid dimensions"},
        {"height 401", cockpitInfData(1, {640}, {401}), "cockpit BMP INF contains invalid dimensions"},
        {"height 0 of the second", cockpitInfData(2, {5, 5}, {5, 0}),
         "cockpit BMP INF contains invalid dimensions"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { parseCockpitBmpInf(c.data); }), c.message) << c.what;
}

TEST(CockpitBmp, PicturesInOrder) {
    // Odd widths keep their padding nibble; indices count from 0 whatever the pictures said.
    std::vector<PicsImage> written = {testsupport::inventedPicture(7, 5, 3, "A"),
                                      testsupport::inventedPicture(8, 40, 30, "B"),
                                      testsupport::inventedPicture(9, 1, 1, "")};
    testsupport::TempFolder folder;
    // Both codecs must give back the same pictures; the second pass overwrites the file of the
    // first.
    for (const std::uint8_t codec : {std::uint8_t{1}, std::uint8_t{2}}) {
        cockpittest::writeBytes(folder / "SHEET.BMP", testsupport::cockpitBmpFile(written, codec));
        // Written as SHEET.BMP but opened as sheet.bmp, so the lookup has to ignore letter case.
        const std::vector<PicsImage> read = readCockpitBmp(folder / "sheet.bmp");
        // Must be an ASSERT: the loop below runs to read.size() and would index past the end of
        // written if too many pictures came back.
        ASSERT_EQ(read.size(), 3u);
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].index, static_cast<std::int32_t>(i));
            EXPECT_EQ(read[i].width, written[i].width);
            EXPECT_EQ(read[i].height, written[i].height);
            // Two pixels share a byte and an odd width rounds up: 7 gives 4 bytes a row, 40 gives
            // 20, 1 gives 1.
            EXPECT_EQ(read[i].stride, (written[i].width + 1) / 2);
            EXPECT_EQ(read[i].pixels, written[i].pixels);
        }
    }
    EXPECT_EQ(errorOf([&] { readCockpitBmp(folder / "NONE.BMP"); }),
              "could not open cockpit BMP: " + (folder / "NONE.BMP").string());
}

TEST(CockpitBmp, Errors) {
    const std::vector<PicsImage> two = {testsupport::blankPicture(0, 4, 2, 1),
                                        testsupport::blankPicture(1, 3, 3, 2)};
    const ByteImage inf = cockpitChunk("INF:", cockpitInfData(two));
    const ByteImage pixels = testsupport::cockpitPictureBytes(two);  // 4 + 6 bytes
    // The INF sizes require exactly 10 bytes, so this has 11 and the next one 9.
    ByteImage longer = pixels;
    longer.push_back(0);
    ByteImage shorter = pixels;
    shorter.pop_back();
    // Keeps INF and codec fixed, so that the decoded length is all that differs between the cases
    // using it.
    const auto file = [&](const ByteImage& decoded) {
        return cockpitContainer("BMP:", {inf, cockpitChunk("BIN:", cockpitBinData(decoded, 1))});
    };
    // Parsing works on the bytes passed in; the path is there to be quoted when a chunk is
    // missing.
    const std::filesystem::path path = "ART/SHEET.BMP";
    struct Case {
        const char* what;
        ByteImage bytes;
        std::string message;
    };
    // The "bad INF" container has no BIN either, yet the INF error is expected, so INF must be
    // parsed before a missing BIN is reported.
    const Case cases[] = {
        {"no INF", cockpitContainer("BMP:", {cockpitChunk("BIN:", cockpitBinData(pixels, 1))}),
         "cockpit BMP has no INF chunk: " + path.string()},
        {"no BIN", cockpitContainer("BMP:", {inf}), "cockpit BMP has no BIN chunk: " + path.string()},
        {"a decoded byte short", file(shorter),
         "cockpit BMP decoded data is shorter than INF dimensions require"},
        {"a decoded byte over", file(longer), "cockpit BMP decoded data has trailing bytes"},
        {"bad INF", cockpitContainer("BMP:", {cockpitChunk("INF:", {0, 0, 1, 0, 1, 0})}),
         "cockpit BMP INF dimensions do not match record count"},
        {"bad codec", cockpitContainer("BMP:", {inf, cockpitChunk("BIN:", cockpitBinData(7, 10, pixels))}),
         "unsupported cockpit SCR BIN codec"},
        {"BIN before INF is found all the same",
         cockpitContainer("BMP:", {cockpitChunk("BIN:", cockpitBinData(pixels, 2)), inf}), "<no error>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { parseCockpitBmp(c.bytes, path); }), c.message) << c.what;
}

TEST(CockpitBmp, ColouredPixels) {
    // Width 3 leaves a padding nibble in each row, which must not become a pixel: the result has 6
    // pixels, not 8.
    PicsImage picture = testsupport::blankPicture(0, 3, 2, 0);
    testsupport::setNibble(picture, 1, 0, 6);
    testsupport::setNibble(picture, 2, 1, 15);
    std::array<RgbColor, 16> palette{};
    // Red and green differ for every index but 0, which exposes swapped channels; the constant
    // blue of 200 shows that transparent pixels still get their palette colour.
    for (std::size_t n = 0; n < 16; ++n)
        palette[n] = RgbColor{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n * 2), 200};
    const std::vector<RgbaPicture> rgba = colourCockpitPictures({picture}, palette);
    ASSERT_EQ(rgba.size(), 1u);
    EXPECT_EQ(rgba[0].width, 3);
    EXPECT_EQ(rgba[0].height, 2);
    // Nibble 0 keeps colour 0 but is transparent; the nibble picks the colour directly, no map.
    const std::vector<std::uint8_t> expected = {0, 0, 200, 0, 6, 12, 200, 255, 0,  0,  200, 0,
                                                0, 0, 200, 0, 0, 0,  200, 0,   15, 30, 200, 255};
    // Pixel (1, 0) holds nibble 6 and becomes 6, 12, 200 at full alpha; (2, 1) holds 15 and
    // becomes 15, 30, 200.
    EXPECT_EQ(rgba[0].pixels, expected);
}

}  // namespace
