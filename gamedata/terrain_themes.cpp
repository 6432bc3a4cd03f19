/*
 * Picks the EGA colour of a terrain colour byte for a theme and layer, and builds the mask that
 * mixes the layers. The byte's low nibble selects an entry of the theme's table, and the entry's
 * two nibbles supply the colours, with exceptions for the dither nibble.
 */
#include "gamedata/terrain_themes.h"

namespace qz::legacy3d {
namespace {

constexpr TerrainRemapTable kDesertRemap{0x6f, 0x84, 0x76, 0x44, 0x86, 0xe6, 0x36, 0x76,
                                         0x86, 0x78, 0x70, 0xf6, 0x8f, 0x80, 0x64, 0x7f};
constexpr TerrainRemapTable kSnowRemap{0xf7, 0x07, 0x77, 0x88, 0x8f, 0xff, 0x38, 0x7f,
                                       0x87, 0x78, 0x70, 0xff, 0x8f, 0x37, 0x83, 0x7f};
constexpr TerrainRemapTable kGreenRemap{0x2a, 0x12, 0xaa, 0x32, 0x82, 0xe2, 0x32, 0x72,
                                        0x82, 0x78, 0x70, 0xf2, 0x8f, 0x80, 0x62, 0x7f};

// Dither nibbles that the old palettes leave without a colour of their own.
bool isRepeatNibble(std::uint8_t h) {
    return h == 1 || h == 3 || h == 5 || h == 9 || h == 11;
}

}  // namespace

const TerrainRemapTable& terrainThemeRemap(std::string_view theme) {
    if (theme == kDesertTheme)
        return kDesertRemap;
    if (theme == kSnowTheme)
        return kSnowRemap;
    return kGreenRemap;
}

LegacyRgb terrainThemeColor(std::uint8_t colorByte, std::string_view theme, bool ditherLayer) {
    if (theme == "debug" || theme == "flat" || colorByte < 16)
        return egaColor(colorByte % 16);
    // Desert byte 0x10 reads entry 0, 0x6f: colour 15 in the base layer and 6 in the dither layer.
    const std::uint8_t t = terrainThemeRemap(theme)[colorByte % 16];
    const std::uint8_t base = static_cast<std::uint8_t>(t % 16);
    if (!ditherLayer)
        return egaColor(base);
    const std::uint8_t h = static_cast<std::uint8_t>(t >> 4);
    const bool blackDither = theme == kDesertTheme || theme == kGreenTheme;
    // Desert and green dither these with black; otherwise the base colour is repeated, so the mix
    // looks plain. Snow byte 0x16 reads 0x38, and its nibble 3 gives colour 8 in both layers.
    if (isRepeatNibble(h))
        return egaColor(blackDither ? 0 : base);
    if (theme == kGreenTheme && h == 2)
        return egaColor(0);
    return egaColor(h);
}

TerrainStipple makeCheckerStipple() {
    TerrainStipple mask{};
    for (std::size_t row = 0; row < 32; ++row) {
        // Rows 0 to 3 set the right half of each eight pixels and rows 4 to 7 the left half, so
        // half of the mask is set.
        const std::uint8_t pattern = (row & 4) != 0 ? 0xF0 : 0x0F;
        for (std::size_t k = 0; k < 4; ++k)
            mask[row * 4 + k] = pattern;
    }
    return mask;
}

}  // namespace qz::legacy3d
