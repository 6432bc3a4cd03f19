#pragma once
// The cockpit sprite archives (.BMP): an "INF:" chunk with the pictures' sizes and a "BIN:" chunk
// whose decoded bytes hold the 4-bit pictures one after the other, each (width + 1) / 2 bytes a row,
// high nibble first. Read as PicsImage records, or coloured through a cockpit palette.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/main_image.h"
#include "gamedata/picture_set.h"

struct RgbaPicture {
    std::int32_t index = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width x height x (R, G, B, A), row after row

    friend bool operator==(const RgbaPicture&, const RgbaPicture&) = default;
};

struct CockpitBmpInf {
    std::vector<std::int32_t> widths;   // 1..640
    std::vector<std::int32_t> heights;  // 1..400
};

// A 16-bit count n >= 1, n widths, n heights. Throws "cockpit BMP INF payload has invalid size",
// "cockpit BMP INF dimensions do not match record count" or
// "cockpit BMP INF contains invalid dimensions".
CockpitBmpInf parseCockpitBmpInf(ByteSpan infData);

// The pictures of a file's bytes, numbered from 0; the path only names the file in messages. Throws
// "cockpit BMP has no INF chunk: ", "cockpit BMP has no BIN chunk: " (with the path), the chunk,
// INF and codec errors, "cockpit BMP decoded data is shorter than INF dimensions require" or
// "cockpit BMP decoded data has trailing bytes".
std::vector<PicsImage> parseCockpitBmp(ByteSpan fileBytes, const std::filesystem::path& path);

// The same from the file, read anew on every call.
std::vector<PicsImage> readCockpitBmp(const std::filesystem::path& path);

// The pictures in the palette's colours: nibble n (no nibble map) is colour n, opaque, except 0,
// which keeps colour 0 with alpha 0.
std::vector<RgbaPicture> colourCockpitPictures(const std::vector<PicsImage>& pictures,
                                               const std::array<RgbColor, 16>& palette);

// readCockpitBmp coloured with readCockpitPalette of the PAL file.
std::vector<RgbaPicture> readCockpitBmpRgba(const std::filesystem::path& bmpPath,
                                            const std::filesystem::path& palPath);
