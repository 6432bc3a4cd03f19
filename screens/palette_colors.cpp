/*
 * Turns palette indexes and picture nibbles into 32-bit pixels through one lookup, which chooses
 * between the set's palette and the EGA colours.
 */
#include "screens/palette_colors.h"

#include <cstddef>

namespace {

// The entry is not checked here: callers keep it below 16, as the mask in paletteColor does.
const RgbColor& paletteEntry(const PictureSet& set, std::size_t entry) {
    return set.palette.size() >= 16 ? set.palette[entry] : egaPalette[entry];
}

}  // namespace

std::uint32_t paletteColor(const PictureSet& interfacePictures, std::uint32_t index) {
    return rgbPixel(paletteEntry(interfacePictures, index & 15u));
}

std::array<std::uint32_t, 16> nibbleColors(const PictureSet& set) {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t n = 0; n < colours.size(); ++n)
        colours[n] = rgbPixel(paletteEntry(set, nibblePaletteMap[n]));
    return colours;
}
