#pragma once
// The project's own PNG codec on zlib, the same on every build. The writer makes 8-bit RGBA
// images with filter 0 on every row; the reader takes any non-interlaced 8-bit image (grey, grey
// with alpha, RGB, palette, RGBA), any of the five row filters and any number of image data
// chunks, checks every chunk's length and CRC, and throws std::runtime_error naming the file and
// the fault when the file is damaged or of a kind it does not read.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace testsupport {

struct PngPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row after row
};

std::vector<std::uint8_t> encodePng(const PngPicture& picture);
// `name` only names the source in error messages.
PngPicture decodePng(std::span<const std::uint8_t> bytes, const std::string& name);

// Empty when both pictures have the same size and pixels; otherwise what differs: the sizes, or how
// many pixels differ and the first of them, with both values.
std::string pictureDifference(const PngPicture& expected, const PngPicture& actual);

void writePngFile(const PngPicture& picture, const std::filesystem::path& path);
PngPicture readPngFile(const std::filesystem::path& path);

}  // namespace testsupport
