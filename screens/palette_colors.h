#pragma once
// How the screens name colours. A palette index (only its low four bits count) is resolved at
// every draw against the palette of the interface picture set (the set read from "QZ_1PICS.BIN")
// when it holds 16 entries, else against the 16 EGA colours, so a resource reload recolours the very
// next frame. A raw colour is a 32-bit pixel value stored as it is.
#include <array>
#include <cstdint>

#include "gamedata/picture_set.h"

// The palette indexes the screens use most.
inline constexpr std::uint32_t kColorBlack = 0;       // shadows and outlines
inline constexpr std::uint32_t kColorConfirm = 2;     // confirmation text
inline constexpr std::uint32_t kColorText = 7;        // normal text
inline constexpr std::uint32_t kColorPanel = 8;       // panel fill
inline constexpr std::uint32_t kColorWarning = 12;    // warnings
inline constexpr std::uint32_t kColorHighlight = 14;  // highlighted rows and values
inline constexpr std::uint32_t kColorTitle = 15;      // titles

constexpr std::uint32_t rgbPixel(const RgbColor& colour) {
    return 0xFF000000u | static_cast<std::uint32_t>(colour.red) << 16 |
           static_cast<std::uint32_t>(colour.green) << 8 | static_cast<std::uint32_t>(colour.blue);
}

// The pixel value of a palette index against the interface set's palette.
std::uint32_t paletteColor(const PictureSet& interfacePictures, std::uint32_t index);

// The pixel values of the 16 nibbles of a set's pictures: nibble n shows palette entry
// nibblePaletteMap[n] of the set, or of the EGA colours when the set has fewer than 16 entries.
std::array<std::uint32_t, 16> nibbleColors(const PictureSet& set);
