#pragma once
// The 4-bit pictures that all 2D drawing uses, and the sets they are loaded into. A picture's
// pixels are nibbles, two to a byte with the even column in the high nibble; a nibble n is shown in
// entry nibblePaletteMap[n] of its set's palette.
#include <array>
#include <cstdint>
#include <vector>

struct RgbColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

struct PicsImage {
    std::int32_t index = 0;            // identifier in its set; consumers look pictures up by it
    std::int32_t width = 0;            // 1..640
    std::int32_t height = 0;           // 1..400
    std::int32_t stride = 0;           // bytes per row, (width + 1) / 2
    std::vector<std::uint8_t> pixels;  // height x stride bytes, row after row

    // The nibble at a column and row; 0 outside the picture. Inline: the loader's searches call it
    // for every pixel.
    std::uint8_t nibbleAt(std::int32_t x, std::int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height || stride <= 0)
            return 0;
        const std::uint64_t at = static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(stride) +
                                 static_cast<std::uint64_t>(x) / 2;
        if (at >= pixels.size())
            return 0;
        const std::uint8_t byte = pixels[static_cast<std::size_t>(at)];
        return static_cast<std::uint8_t>(x % 2 == 0 ? byte >> 4 : byte & 0x0F);
    }

    friend bool operator==(const PicsImage&, const PicsImage&) = default;
};

struct PictureSet {
    std::vector<RgbColor> palette;    // 16 entries once read; empty in a set not loaded
    std::vector<PicsImage> pictures;  // in load order
    std::uint64_t decodedSize = 0;    // size of the decoded data the set was read from

    friend bool operator==(const PictureSet&, const PictureSet&) = default;
};

// The 16 standard EGA colours: the palette of a set whose file brings none.
inline constexpr std::array<RgbColor, 16> egaPalette = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// Which palette entry shows a pixel of nibble n.
inline constexpr std::array<std::uint8_t, 16> nibblePaletteMap = {5,  0, 15, 7, 8, 11, 9, 1,
                                                                  12, 4, 10, 3, 2, 14, 6, 13};

inline constexpr std::int32_t kMaxPictureWidth = 640;
inline constexpr std::int32_t kMaxPictureHeight = 400;

constexpr std::int32_t pictureStride(std::int32_t width) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(width) + 1) / 2);
}

// A palette component of the files (6 bits, values above 63 count as 63) on the 0..255 scale.
constexpr std::uint8_t colorFrom6Bit(std::uint8_t value) {
    const std::uint32_t v = value < 63 ? value : 63u;
    return static_cast<std::uint8_t>((v * 255u + 31u) / 63u);
}

// A set with egaPalette and nothing else.
PictureSet egaPictureSet();

// The first picture of the set with this index, or null.
const PicsImage* findPicture(const PictureSet& set, std::int32_t index);

// Appends the source's pictures to the target; the target keeps the larger decodedSize and takes
// the source's palette only when it has none.
void mergePictureSet(PictureSet& target, PictureSet&& source);
