#pragma once
// The colours of terrain objects: a planet's terrain theme remaps a colour byte to a pair of EGA
// colours, a base colour (low nibble) and a dither colour (high nibble), which the viewport mixes
// by drawing the dither layer over the base through a 4 x 4 checker stipple.
#include <array>
#include <cstdint>
#include <string_view>

#include "gamedata/legacy_shading.h"

namespace qz::legacy3d {

using TerrainRemapTable = std::array<std::uint8_t, 16>;
using TerrainStipple = std::array<std::uint8_t, 128>;

inline constexpr std::string_view kDesertTheme = "desert";
inline constexpr std::string_view kSnowTheme = "snow";
inline constexpr std::string_view kGreenTheme = "green";

// The theme's 16-byte remap table: "desert", "snow", and the green table for any other text.
const TerrainRemapTable& terrainThemeRemap(std::string_view theme);

// The colour of a colour byte in one layer of the theme (texts compared exactly). Bytes below 16,
// and every byte in the themes "debug" and "flat", keep their EGA colour in both layers.
LegacyRgb terrainThemeColor(std::uint8_t colorByte, std::string_view theme, bool ditherLayer);

// A 32 x 32 one-bit polygon stipple, most significant bit first, four bytes a row: 4 x 4 checks.
TerrainStipple makeCheckerStipple();

}  // namespace qz::legacy3d
