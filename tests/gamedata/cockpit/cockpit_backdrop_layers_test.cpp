/*
 * Builds a small cockpit folder from invented pictures and runs the backdrop, layer and sprite
 * archive loaders on it. The fixture writes a complete, valid set of files and the paths to them;
 * a test then loads it as it is, or first replaces, removes or redirects one part to provoke a
 * failure. Results are compared with the pictures that went in, pixel by pixel where colours
 * matter, and failures by their status text. Each test has its own fixture object, so files
 * changed in one do not reach the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gamedata/cockpit_backdrop.h"
#include "gamedata/cockpit_layers.h"
#include "gamedata/cockpit_palette.h"
#include "gamedata/sprite_archive.h"
#include "tests/gamedata/cockpit/cockpit_test_util.h"
#include "tests/support/cockpit_writer.h"
#include "tests/support/fnt_writer.h"
#include "tests/support/pics_writer.h"

namespace {

using cockpittest::writeBytes;
using testsupport::cockpitChunk;
using testsupport::cockpitContainer;

// A cockpit folder: backdrop, palette, three sheets, font and prompt, with bank 0 the identity so
// that nibble n shows as EGA colour n.
class CockpitFolder : public ::testing::Test {
  protected:
    // Writes each file first and records its path after, leaving a set that loads without error.
    // The tests rely on this as their starting point, so that whatever fails later is due to their
    // own change.
    void SetUp() override {
        testsupport::CockpitPaletteBanks banks = testsupport::inventedPaletteBanks(0);
        writeBytes(folder / "DESERT.PAL", testsupport::cockpitPalFile(banks));
        writeBytes(folder / "LIGHT.SCR", testsupport::cockpitScrFile(testsupport::packedBackdrop(backdrop)));
        writeBytes(folder / "STRUTS.BMP",
                   testsupport::cockpitBmpFile(testsupport::inventedSpriteSheet("S", 3, 9, 7)));
        writeBytes(folder / "COCKPIT.BMP",
                   testsupport::cockpitBmpFile(testsupport::inventedSpriteSheet("C", 2, 6, 5)));
        writeBytes(folder / "HUD_NUMS.BMP",
                   testsupport::cockpitBmpFile(testsupport::inventedSpriteSheet("", 4, 5, 7)));
        writeBytes(folder / "6X6B.FNT", testsupport::cockpitFntFile(font));
        // No field of paths names this file. The loader finds it in the folder by itself, as the
        // test that removes it shows.
        writeBytes(folder / "PROMPT.BMP",
                   testsupport::cockpitBmpFile({testsupport::inventedPromptPicture()}));
        // Needed for anything to load: with it off, both loaders refuse at once, even if all the
        // files are there.
        paths.enabled = true;
        paths.screenPath = folder / "LIGHT.SCR";
        paths.palettePath = folder / "DESERT.PAL";
        paths.strutsPath = folder / "STRUTS.BMP";
        paths.cockpitPath = folder / "COCKPIT.BMP";
        paths.hudDigitsPath = folder / "HUD_NUMS.BMP";
        paths.hudFontPath = folder / "6X6B.FNT";
    }

    testsupport::TempFolder folder;
    // Kept as a member because the tests look up the expected nibbles in the same picture that was
    // packed into the file.
    PicsImage backdrop = testsupport::inventedBackdrop("LIGHT", 0);
    FntFont font = testsupport::inventedFont(6, 6, 32, 96);
    CockpitResourcePaths paths;
};

TEST_F(CockpitFolder, BackdropPixelsInPaletteColours) {
    // The same picture is stored with each of the two codecs in turn; the pixels must not depend
    // on which was used, and the image must report the one it found.
    for (const std::uint8_t codec : {std::uint8_t{1}, std::uint8_t{2}}) {
        writeBytes(folder / "LIGHT.SCR",
                   testsupport::cockpitScrFile(testsupport::packedBackdrop(backdrop), codec));
        const CockpitImage image = loadCockpitBackdrop(paths);
        ASSERT_TRUE(image.ok) << image.status;
        EXPECT_EQ(image.status, "");
        EXPECT_EQ(image.codec, codec);
        EXPECT_EQ(image.width, 320);
        EXPECT_EQ(image.height, 200);
        EXPECT_EQ(image.scrPath, paths.screenPath);
        EXPECT_EQ(image.palPath, paths.palettePath);
        // Stops the test here on a wrong size, before the loops index the pixels up to 63999.
        ASSERT_EQ(image.pixels.size(), 64000u);
        // Gathered into one flag, so that a wrong palette gives one failure and not 64000.
        bool all = true;
        for (std::int32_t y = 0; y < 200; ++y) {
            for (std::int32_t x = 0; x < 320; ++x)
                all = all && image.pixels[static_cast<std::size_t>(y * 320 + x)] ==
                                 opaqueArgb(egaPalette[backdrop.nibbleAt(x, y)]);
        }
        EXPECT_TRUE(all);
    }
}

TEST_F(CockpitFolder, BackdropFailures) {
    // Holds what every failed load has in common, no pixels and codec 0, and returns the status
    // for the caller to compare.
    const auto statusOf = [&](const CockpitResourcePaths& request) {
        const CockpitImage image = loadCockpitBackdrop(request);
        EXPECT_FALSE(image.ok);
        EXPECT_TRUE(image.pixels.empty());
        EXPECT_EQ(image.codec, 0);
        EXPECT_EQ(image.scrPath, request.screenPath);  // kept whatever failed
        EXPECT_EQ(image.palPath, request.palettePath);
        return image.status;
    };
    // A copy is changed, so paths stays valid for the cases that follow.
    CockpitResourcePaths off = paths;
    off.enabled = false;
    EXPECT_EQ(statusOf(off), "campaign_cockpit_resources_invalid");

    // At two pixels to a byte, 320x200 takes 32000 bytes. One byte less, one more and none at all
    // must each be refused, so the check is for equality and not for a minimum.
    for (const std::size_t size : {std::size_t{31999}, std::size_t{32001}, std::size_t{0}}) {
        writeBytes(
            folder / "LIGHT.SCR",
            cockpitContainer("SCR:",
                             {cockpitChunk("BIN:", testsupport::cockpitBinData(ByteImage(size, 0x12), 1))}));
        EXPECT_EQ(statusOf(paths), "cockpit SCR is not packed 320x200 4bpp") << size;
    }
    // A well-formed container without the chunk that is needed gives a message of its own, which
    // names the file.
    writeBytes(folder / "LIGHT.SCR", cockpitContainer("SCR:", {cockpitChunk("EGA:", ByteImage(128, 0))}));
    EXPECT_EQ(statusOf(paths), "cockpit SCR has no BIN chunk: " + paths.screenPath.string());
    CockpitResourcePaths missing = paths;
    missing.screenPath = folder / "HEAVY.SCR";
    EXPECT_EQ(statusOf(missing), "could not open cockpit SCR: " + missing.screenPath.string());

    // Puts the good screen back first; otherwise the screen would fail and the palette would not
    // be what is tested.
    writeBytes(folder / "LIGHT.SCR", testsupport::cockpitScrFile(testsupport::packedBackdrop(backdrop)));
    CockpitResourcePaths noPalette = paths;
    noPalette.palettePath = folder / "NONE.PAL";
    EXPECT_EQ(statusOf(noPalette), "could not open cockpit PAL: " + noPalette.palettePath.string());
}

TEST_F(CockpitFolder, LayersAndRetreatPrompt) {
    // Loads the three sheets, the font and the prompt in one call, and the test then rebuilds the
    // prompt's text from the font to check where it was drawn.
    const CockpitDynamicLayers layers = loadCockpitDynamicLayers(paths);
    ASSERT_TRUE(layers.ok) << layers.status;
    EXPECT_EQ(layers.status, "");
    EXPECT_EQ(layers.struts.size(), 3u);
    EXPECT_EQ(layers.cockpit.size(), 2u);
    EXPECT_EQ(layers.numerals.size(), 4u);
    EXPECT_EQ(layers.font, font);

    // The prompt has a result of its own within the layers, with its own ok and status.
    const CockpitImage& prompt = layers.retreatPrompt;
    ASSERT_TRUE(prompt.ok) << prompt.status;
    EXPECT_EQ(prompt.width, 107);
    EXPECT_EQ(prompt.height, 27);
    EXPECT_TRUE(prompt.scrPath.empty());
    EXPECT_TRUE(prompt.palPath.empty());
    ASSERT_EQ(prompt.pixels.size(), 107u * 27u);
    // The text is PAL colour 7; the source picture uses none of it, so its pixels are the glyphs' alone.
    const std::uint32_t text = opaqueArgb(egaPalette[7]);
    // Gives the expected colour of each pixel that no glyph covers.
    const PicsImage source = testsupport::inventedPromptPicture();
    std::size_t expectedText = 0;
    const auto glyphPixels = [&](std::string_view line, std::int32_t top) {
        // Centres a line of 6-pixel characters: 53 is half of 107, and each character takes 3
        // pixels off the left. The 14 characters of the first line start at column 11, the 13 of
        // the second at 14.
        std::int32_t left = 53 - 3 * static_cast<std::int32_t>(line.size());
        for (const char ch : line) {
            for (std::int32_t r = 0; r < font.glyphHeight; ++r) {
                for (std::int32_t c = 0; c < font.glyphWidth; ++c) {
                    // Only set pixels are counted and compared; the unset ones must let the
                    // picture show through, which the loop over the whole prompt checks.
                    if (font.pixelSet(static_cast<std::uint8_t>(ch), r, c)) {
                        ++expectedText;
                        EXPECT_EQ(prompt.pixels[static_cast<std::size_t>((top + r) * 107 + left + c)], text);
                    }
                }
            }
            left += 6;
        }
    };
    // With glyphs 6 rows high the lines fill rows 7 to 12 and 15 to 20. They do not overlap, so no
    // pixel is counted twice.
    glyphPixels("DO YOU WANT TO", 7);
    glyphPixels("RETREAT (Y/N)", 15);
    std::size_t textPixels = 0;
    for (std::int32_t y = 0; y < 27; ++y) {
        for (std::int32_t x = 0; x < 107; ++x) {
            // Each pixel is either text or still the source picture's colour, so drawing may not
            // disturb anything around the glyphs.
            const std::uint32_t pixel = prompt.pixels[static_cast<std::size_t>(y * 107 + x)];
            if (pixel == text)
                ++textPixels;
            else
                EXPECT_EQ(pixel, opaqueArgb(egaPalette[source.nibbleAt(x, y)])) << x << "," << y;
        }
    }
    // Guards against a font with hardly any set pixels, for which the comparison below would prove
    // little.
    EXPECT_GT(expectedText, 50u);
    // The glyph pixels were each checked above, so equal counts mean that no text colour appears
    // anywhere else.
    EXPECT_EQ(textPixels, expectedText);
    // Nibble 0 pixels, transparent in the sheets, are opaque in the prompt.
    EXPECT_EQ(prompt.pixels[0] >> 24, 0xFFu);
}

// The prompt is optional: layers.ok stays true in each case here, and only the prompt's own result
// reports the trouble.
TEST_F(CockpitFolder, PromptFailuresLeaveTheLayersUsable) {
    std::filesystem::remove(folder / "PROMPT.BMP");
    CockpitDynamicLayers layers = loadCockpitDynamicLayers(paths);
    EXPECT_TRUE(layers.ok);
    EXPECT_FALSE(layers.retreatPrompt.ok);
    EXPECT_EQ(layers.retreatPrompt.status, "could not open cockpit BMP: " + (folder / "PROMPT.BMP").string());
    EXPECT_TRUE(layers.retreatPrompt.pixels.empty());

    // Even 107, the width of the finished prompt, is refused for the stored picture, so the two
    // widths are not the same thing.
    for (const std::int32_t width : {111, 113, 107}) {
        writeBytes(folder / "PROMPT.BMP",
                   testsupport::cockpitBmpFile({testsupport::blankPicture(0, width, 27, 1)}));
        layers = loadCockpitDynamicLayers(paths);
        EXPECT_TRUE(layers.ok);
        EXPECT_FALSE(layers.retreatPrompt.ok);
        EXPECT_EQ(layers.retreatPrompt.status, "unexpected retreat prompt dimensions") << width;
    }
    // Only the first picture counts.
    writeBytes(folder / "PROMPT.BMP", testsupport::cockpitBmpFile({testsupport::inventedPromptPicture(),
                                                                   testsupport::blankPicture(1, 3, 3, 1)}));
    EXPECT_TRUE(loadCockpitDynamicLayers(paths).retreatPrompt.ok);

    // A font taller than the prompt is clipped to it.
    writeBytes(folder / "6X6B.FNT", testsupport::cockpitFntFile(testsupport::inventedFont(8, 16, 32, 96)));
    // Glyphs of 8x16 are larger than the layout of 6-pixel characters provides for. The load must
    // still succeed, and the image keeps its 107 * 27 = 2889 pixels.
    layers = loadCockpitDynamicLayers(paths);
    EXPECT_TRUE(layers.retreatPrompt.ok);
    EXPECT_EQ(layers.retreatPrompt.pixels.size(), 107u * 27u);
}

TEST_F(CockpitFolder, LayerFailures) {
    CockpitResourcePaths off = paths;
    off.enabled = false;
    EXPECT_EQ(loadCockpitDynamicLayers(off).status, "campaign_cockpit_resources_invalid");

    struct Case {
        // A pointer to a member lets one loop redirect a different path in each round.
        std::filesystem::path CockpitResourcePaths::*member;
        const char* kind;
    };
    const Case cases[] = {{&CockpitResourcePaths::strutsPath, "BMP"},
                          {&CockpitResourcePaths::cockpitPath, "BMP"},
                          {&CockpitResourcePaths::hudDigitsPath, "BMP"},
                          {&CockpitResourcePaths::hudFontPath, "FNT"},
                          {&CockpitResourcePaths::palettePath, "PAL"}};
    for (const Case& c : cases) {
        CockpitResourcePaths broken = paths;
        // Only one path is broken at a time, so the status must name that file and its kind.
        broken.*c.member = folder / "MISSING";
        const CockpitDynamicLayers layers = loadCockpitDynamicLayers(broken);
        EXPECT_FALSE(layers.ok);
        EXPECT_EQ(layers.status,
                  std::string("could not open cockpit ") + c.kind + ": " + (folder / "MISSING").string());
        // Holds even when a different file was the missing one: after a failure, sheets that could
        // be read are not handed out.
        EXPECT_TRUE(layers.struts.empty());
        EXPECT_TRUE(layers.font.rows.empty());
    }

    // The readers never give an empty sheet or a font without rows, so completeness is shown on the
    // record itself: a font without rows makes the layers incomplete although every sheet loaded.
    CockpitDynamicLayers layers = loadCockpitDynamicLayers(paths);
    EXPECT_TRUE(cockpitLayersComplete(layers));
    layers.font.rows.clear();
    EXPECT_FALSE(cockpitLayersComplete(layers));
    // Loads again to get the font back, so that the empty numerals are the only gap in the second
    // check.
    layers = loadCockpitDynamicLayers(paths);
    layers.numerals.clear();
    EXPECT_FALSE(cockpitLayersComplete(layers));
}

TEST_F(CockpitFolder, SpriteArchive) {
    // The fixture wrote STRUTS.BMP, so this also shows that the name is matched without regard to
    // case, even on a file system that distinguishes it.
    const IndexedSpriteArchive archive = loadIndexedSpriteArchive(folder / "struts.bmp");
    EXPECT_TRUE(archive.ok);
    EXPECT_EQ(archive.status, "");
    ASSERT_EQ(archive.pictures.size(), 3u);
    EXPECT_EQ(archive.pictures[2].index, 2);

    // The fixture does not write this file, so the same name serves first as a missing file and
    // then, once written below, as an incomplete one.
    const IndexedSpriteArchive missing = loadIndexedSpriteArchive(folder / "SM_MECHS.BMP");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, "could not open cockpit BMP: " + (folder / "SM_MECHS.BMP").string());
    // The container describes one 4x4 picture but brings no pixel data for it.
    writeBytes(folder / "SM_MECHS.BMP",
               cockpitContainer("BMP:", {cockpitChunk("INF:", testsupport::cockpitInfData(1, {4}, {4}))}));
    EXPECT_EQ(loadIndexedSpriteArchive(folder / "SM_MECHS.BMP").status,
              "cockpit BMP has no BIN chunk: " + (folder / "SM_MECHS.BMP").string());
}

}  // namespace
