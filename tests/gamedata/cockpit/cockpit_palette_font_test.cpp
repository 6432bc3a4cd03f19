/*
 * Builds small palette, bitmap and font files, reads them back and compares colours, glyph data
 * and error texts. The palette readers report failure in two ways: readCockpitPalette throws,
 * while loadCockpitPaletteArgb and readCockpitPaletteBank return ok as false and put the same text
 * in status. The bitmap test joins a picture with a palette file, so it covers the step from pixel
 * index to colour and transparency. The font tests read real files for the good cases and pass
 * bytes straight to the parser for the bad ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gamedata/cockpit_bitmap.h"
#include "gamedata/cockpit_font.h"
#include "gamedata/cockpit_palette.h"
#include "tests/gamedata/cockpit/cockpit_test_util.h"
#include "tests/support/cockpit_writer.h"
#include "tests/support/fnt_writer.h"
#include "tests/support/pics_writer.h"

namespace {

using cockpittest::errorOf;
using cockpittest::writeBytes;
using testsupport::cockpitChunk;
using testsupport::cockpitContainer;
using testsupport::CockpitPaletteBanks;

// Gives every entry its own value from 0 to 63, so a read from the wrong bank or position shows
// up. Bank 3, entry 5 is 3 * 16 + 5 = 53. The low nibble equals the entry number, which makes bank
// 0 map entry i to EGA colour i.
CockpitPaletteBanks distinctBanks() {
    CockpitPaletteBanks banks{};
    for (std::size_t b = 0; b < 4; ++b) {
        for (std::size_t i = 0; i < 16; ++i)
            banks[b][i] = static_cast<std::uint8_t>(b * 16 + i);  // bank in the high nibble
    }
    return banks;
}

TEST(CockpitPalette, EgaColoursOfBankZero) {
    testsupport::TempFolder folder;
    CockpitPaletteBanks banks = distinctBanks();
    banks[0][3] = 0xF6;  // only the low four bits count: EGA colour 6
    writeBytes(folder / "DESERT.PAL", testsupport::cockpitPalFile(banks));
    const std::array<RgbColor, 16> colours = readCockpitPalette(folder / "DESERT.PAL");
    EXPECT_EQ(colours[0], (RgbColor{0, 0, 0}));
    // 0xF6 & 15 is 6, the brown of the EGA set. Its green is 0x55, not the 0xAA that a plain bit
    // rule would give.
    EXPECT_EQ(colours[3], (RgbColor{0xAA, 0x55, 0x00}));
    EXPECT_EQ(colours[9], (RgbColor{0x55, 0x55, 0xFF}));
    EXPECT_EQ(colours[15], (RgbColor{0xFF, 0xFF, 0xFF}));

    // The file was written as DESERT.PAL, so this also needs a lookup that ignores letter case.
    const CockpitPaletteArgb argb = loadCockpitPaletteArgb(folder / "desert.pal");
    EXPECT_TRUE(argb.ok);
    EXPECT_EQ(argb.status, "");
    // Packed as alpha, red, green, blue from the top byte down, with alpha always 0xFF in the
    // entries checked here.
    EXPECT_EQ(argb.colors[3], 0xFFAA5500u);
    EXPECT_EQ(argb.colors[12], 0xFFFF5555u);
}

TEST(CockpitPalette, Banks) {
    testsupport::TempFolder folder;
    const std::filesystem::path path = folder / "TROPIC.PAL";
    // Entries are 16-bit: a high byte is ignored.
    writeBytes(path, cockpitContainer(
                         "PAL:", {cockpitChunk("EGA:", testsupport::cockpitEgaData(distinctBanks(), 0x77))}));
    // Four banks of sixteen 16-bit entries make 128 bytes, so bank 3 starts at byte 3 * 32 = 96.
    // The entries come back as stored, 48 to 63, and are not cut to four bits as the colour
    // readers do.
    const CockpitPaletteBank bank3 = readCockpitPaletteBank(path, 3);
    EXPECT_TRUE(bank3.ok);
    EXPECT_EQ(bank3.bank, 3u);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(bank3.colors[i], 48 + i) << i;  // chunk bytes 96, 98, ... 126
    EXPECT_EQ(readCockpitPaletteBank(path, 0).colors[5], 5);

    // Bank 4 reads no file: a missing one makes no difference.
    const CockpitPaletteBank four = readCockpitPaletteBank(folder / "MISSING.PAL", 4);
    // The range check comes before the file is opened, otherwise the status would be the open
    // error. The requested number is still handed back in bank.
    EXPECT_FALSE(four.ok);
    EXPECT_EQ(four.status, "campaign_ega_palette_bank_out_of_range");
    EXPECT_EQ(four.bank, 4u);
    // The same absent file with a bank in range does reach the open step and reports that instead.
    const CockpitPaletteBank missing = readCockpitPaletteBank(folder / "MISSING.PAL", 1);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, "could not open cockpit PAL: " + (folder / "MISSING.PAL").string());
}

TEST(CockpitPalette, Errors) {
    testsupport::TempFolder folder;
    const std::filesystem::path path = folder / "ARCTIC.PAL";
    ByteImage short126 = testsupport::cockpitEgaData(distinctBanks());
    // Drops exactly one 16-bit entry, the smallest shortfall that keeps the entries whole.
    short126.resize(126);
    struct Case {
        const char* what;
        ByteImage bytes;
        std::string message;
    };
    // The size must be exactly 128, so both two bytes less and two bytes more fail. The 130-byte
    // case has no container around its chunk, yet gets the size message, so a bare chunk is found
    // too. The last case carries 128 bytes but is built with a length of 200, which runs past the
    // end of the file.
    const Case cases[] = {
        {"no EGA chunk", cockpitContainer("PAL:", {cockpitChunk("CGA:", ByteImage(128, 0))}),
         "cockpit PAL has no EGA chunk: " + path.string()},
        {"126 bytes", cockpitContainer("PAL:", {cockpitChunk("EGA:", short126)}),
         "cockpit PAL EGA chunk is not 128 bytes: " + path.string()},
        {"130 bytes", cockpitChunk("EGA:", ByteImage(130, 1)),
         "cockpit PAL EGA chunk is not 128 bytes: " + path.string()},
        {"broken chunk", cockpitChunk("EGA:", ByteImage(128, 1), false, 200),
         "tagged cockpit resource exceeds file size"},
    };
    for (const Case& c : cases) {
        // Each pass overwrites the same file, because the expected messages were built from this
        // one path.
        writeBytes(path, c.bytes);
        EXPECT_EQ(errorOf([&] { readCockpitPalette(path); }), c.message) << c.what;
        const CockpitPaletteArgb argb = loadCockpitPaletteArgb(path);
        EXPECT_FALSE(argb.ok);
        EXPECT_EQ(argb.status, c.message);
        const CockpitPaletteBank bank = readCockpitPaletteBank(path, 2);
        EXPECT_FALSE(bank.ok);
        EXPECT_EQ(bank.status, c.message);
    }
}

TEST(CockpitPalette, ColouredBitmapUsesTheFilePalette) {
    testsupport::TempFolder folder;
    // A picture of two pixels in one row: the left one keeps index 0 and the right one gets index
    // 1.
    PicsImage picture = testsupport::blankPicture(0, 2, 1, 0);
    testsupport::setNibble(picture, 1, 0, 1);
    writeBytes(folder / "POINT.BMP", testsupport::cockpitBmpFile({picture}));
    CockpitPaletteBanks banks{};
    banks[0][0] = 4;   // red, but transparent
    banks[0][1] = 14;  // yellow
    writeBytes(folder / "DMGPAL.PAL", testsupport::cockpitPalFile(banks));
    const std::vector<RgbaPicture> rgba = readCockpitBmpRgba(folder / "POINT.BMP", folder / "DMGPAL.PAL");
    ASSERT_EQ(rgba.size(), 1u);
    // Four bytes per pixel, in the order red, green, blue, alpha. Index 0 gets alpha 0 but keeps
    // the red of its palette entry, and index 1 becomes opaque yellow.
    EXPECT_EQ(rgba[0].pixels, (std::vector<std::uint8_t>{0xAA, 0, 0, 0, 0xFF, 0xFF, 0x55, 0xFF}));
    // The bitmap exists here, so the error can only come from the palette.
    EXPECT_EQ(errorOf([&] { readCockpitBmpRgba(folder / "POINT.BMP", folder / "NONE.PAL"); }),
              "could not open cockpit PAL: " + (folder / "NONE.PAL").string());
}

TEST(CockpitFont, TaggedAndPlainFiles) {
    testsupport::TempFolder folder;
    const FntFont font = testsupport::inventedFont(6, 6, 32, 96);
    const ByteImage payload = testsupport::fntPayload(font);
    const std::filesystem::path path = folder / "6X6B.FNT";
    struct Case {
        const char* what;
        ByteImage bytes;
    };
    // All three forms must give an equal font. In the container an empty EGA chunk comes first, so
    // the search has to step over a chunk without data to reach the FNT one.
    const Case cases[] = {
        {"plain payload", payload},
        {"FNT chunk", testsupport::cockpitFntFile(font)},
        {"FNT chunk inside a container",
         cockpitContainer("IBM:", {cockpitChunk("EGA:", {}), cockpitChunk("FNT:", payload)})},
    };
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        EXPECT_EQ(readCockpitFont(path), font) << c.what;
    }
    EXPECT_EQ(errorOf([&] { readCockpitFont(folder / "8X8B.FNT"); }),
              "could not open cockpit FNT: " + (folder / "8X8B.FNT").string());
}

TEST(CockpitFont, Errors) {
    // The path only serves the messages; the parser works on the bytes it is given and no such
    // file is needed.
    const std::filesystem::path path = "FNT/6X6B.FNT";
    const std::string small = "cockpit FNT payload is too small: " + path.string();
    const std::string layout = "cockpit FNT payload has unsupported layout: " + path.string();
    // Two glyphs of six rows at one byte a row take 12 bytes.
    const ByteImage rows(12, 0x70);
    ByteImage longer = testsupport::fntPayload(6, 6, 65, 2, rows);
    longer.push_back(0);
    struct Case {
        const char* what;
        ByteImage bytes;
        std::string message;
    };
    // Each layout case breaks one condition and leaves the others intact. Height 17 comes with 2 *
    // 17 = 34 row bytes, so the byte count fits and the height alone is refused. A payload of
    // three bytes cannot hold the four values before the rows, which is why it has a message of
    // its own.
    const Case cases[] = {
        {"three bytes", {6, 6, 0}, small},
        {"an FNT chunk of three bytes", cockpitChunk("FNT:", {6, 6, 0}), small},
        {"count 0", testsupport::fntPayload(6, 6, 65, 0, {}), layout},
        {"width 9", testsupport::fntPayload(9, 6, 65, 2, rows), layout},
        {"height 17", testsupport::fntPayload(6, 17, 65, 2, ByteImage(34, 1)), layout},
        {"a row byte over", longer, layout},
        // A tagged file without an FNT chunk is taken whole, tag and all.
        {"tagged without FNT", cockpitChunk("EGA:", testsupport::fntPayload(6, 6, 65, 2, rows)), layout},
        {"broken tagged file", cockpitChunk("FNT:", rows, false, 100),
         "tagged cockpit resource exceeds file size"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { parseCockpitFont(c.bytes, path); }), c.message) << c.what;
    // Seven bytes or fewer are never searched for tags.
    EXPECT_EQ(errorOf([&] { parseCockpitFont(ByteImage{'F', 'N', 'T', ':', 0, 0, 0}, path); }), layout);
}

}  // namespace
