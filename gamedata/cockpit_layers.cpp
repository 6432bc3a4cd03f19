/*
 * Loads the sprite sheets and the font that go over the backdrop, then composes the retreat prompt
 * from its own picture, the loaded font and a palette colour. The sheets and font stand or fall
 * together, while the prompt reports its own failure. The font must therefore be loaded before the
 * prompt is built.
 */
#include "gamedata/cockpit_layers.h"

#include <exception>
#include <stdexcept>
#include <string_view>

#include "gamedata/cockpit_font.h"
#include "gamedata/cockpit_palette.h"

namespace {

constexpr std::int32_t kPromptCharAdvance = 6;
constexpr std::int32_t kPromptCentreX = 53;

// Draws straight into the image, whose pixel vector must already hold width x height entries. Only
// set font pixels are written, so the picture shows through between the strokes.
void drawPromptLine(CockpitImage& image, const FntFont& font, std::string_view text, std::int32_t top,
                    std::uint32_t argb) {
    const std::int32_t count = static_cast<std::int32_t>(text.size());
    // Half an advance for each character puts the middle of the line on the centre column: 14
    // characters start at 53 - 42 = 11, 13 characters at 14.
    std::int32_t left = kPromptCentreX - (kPromptCharAdvance / 2) * count;
    for (const char ch : text) {
        const auto code = static_cast<std::uint8_t>(ch);
        if (font.hasGlyph(code)) {
            for (std::int32_t row = 0; row < font.glyphHeight; ++row) {
                for (std::int32_t column = 0; column < font.glyphWidth; ++column) {
                    const std::int32_t x = left + column;
                    const std::int32_t y = top + row;
                    // Clipping each pixel lets a line overhang the picture without writing outside
                    // the vector.
                    if (font.pixelSet(code, row, column) && x >= 0 && x < image.width && y >= 0 &&
                        y < image.height)
                        image.pixels[static_cast<std::size_t>(y * image.width + x)] = argb;
                }
            }
        }
        // Advances for a character without a glyph too, which leaves a gap and keeps the centring
        // right.
        left += kPromptCharAdvance;
    }
}

}  // namespace

CockpitImage buildRetreatPrompt(const RgbaPicture& source, const FntFont& font, std::uint32_t textArgb) {
    // An empty default picture passes the pixel count test, 0 against 0, but is caught by the
    // width test.
    if (source.pixels.size() !=
            static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 4 ||
        source.width != kRetreatPromptSourceWidth || source.height != kRetreatPromptHeight)
        throw std::runtime_error("unexpected retreat prompt dimensions");
    CockpitImage prompt;
    prompt.width = kRetreatPromptWidth;
    prompt.height = kRetreatPromptHeight;
    prompt.pixels.reserve(static_cast<std::size_t>(kRetreatPromptWidth * kRetreatPromptHeight));
    for (std::int32_t y = 0; y < kRetreatPromptHeight; ++y) {
        for (std::int32_t x = 0; x < kRetreatPromptWidth; ++x) {
            // Steps by the source's width, not the prompt's: row 1 begins at pixel 112, byte 448.
            // Using 107 here would slant the picture.
            const std::size_t at = static_cast<std::size_t>(y * source.width + x) * 4;
            // The source's alpha is dropped, so pixels of colour 0, transparent in the sheets,
            // show here in their own colour.
            prompt.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(source.pixels[at]) << 16 |
                                    static_cast<std::uint32_t>(source.pixels[at + 1]) << 8 |
                                    static_cast<std::uint32_t>(source.pixels[at + 2]));
        }
    }
    drawPromptLine(prompt, font, "DO YOU WANT TO", 7, textArgb);
    drawPromptLine(prompt, font, "RETREAT (Y/N)", 15, textArgb);
    prompt.ok = true;
    return prompt;
}

// The retreat prompt is left out on purpose of this test, as its absence does not make the layers
// incomplete.
bool cockpitLayersComplete(const CockpitDynamicLayers& layers) {
    return !layers.struts.empty() && !layers.cockpit.empty() && !layers.numerals.empty() &&
           !layers.font.rows.empty();
}

CockpitDynamicLayers loadCockpitDynamicLayers(const CockpitResourcePaths& paths) {
    CockpitDynamicLayers layers;
    if (!paths.enabled) {
        layers.status = "campaign_cockpit_resources_invalid";
        return layers;
    }
    try {
        layers.struts = readCockpitBmpRgba(paths.strutsPath, paths.palettePath);
        layers.cockpit = readCockpitBmpRgba(paths.cockpitPath, paths.palettePath);
        layers.numerals = readCockpitBmpRgba(paths.hudDigitsPath, paths.palettePath);
        layers.font = readCockpitFont(paths.hudFontPath);
        // The inner try keeps a prompt failure from reaching the outer handler, which would throw
        // away the sheets and font already loaded.
        try {
            const std::vector<RgbaPicture> source = readCockpitBmpRgba(
                paths.cockpitPath.parent_path() / kRetreatPromptFileName, paths.palettePath);
            const std::uint32_t text = opaqueArgb(readCockpitPalette(paths.palettePath)[7]);
            // A source file without pictures is passed on as an empty picture, so it ends in the
            // same dimension error as a wrongly sized one.
            layers.retreatPrompt =
                buildRetreatPrompt(source.empty() ? RgbaPicture{} : source.front(), layers.font, text);
        } catch (const std::exception& error) {
            layers.retreatPrompt = CockpitImage{};
            layers.retreatPrompt.status = error.what();
        }
        if (!cockpitLayersComplete(layers)) {
            // What was loaded is still returned here, with ok false; a caller must test ok and not
            // the presence of sheets.
            layers.status = "campaign_cockpit_dynamic_layers_incomplete";
            return layers;
        }
        layers.ok = true;
    } catch (const std::exception& error) {
        // A fresh object is returned so that sheets loaded before the failure do not leak into the
        // result.
        CockpitDynamicLayers failed;
        failed.status = error.what();
        return failed;
    }
    return layers;
}
