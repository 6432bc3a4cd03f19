#pragma once
// Golden images of the 320x200 frame: the frame written as an 8-bit RGBA PNG through libpng (the
// alpha channel is the pixel's top byte, so every 32-bit value survives), and a comparison with a
// stored PNG that writes the actual image beside the expected one when they differ. Native builds
// only: the Windows cross-build has no libpng, and its tests do not use these.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "screens/frame_buffer.h"

namespace testsupport {

struct PngPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row after row
};

// Throws std::runtime_error when the file cannot be written or read.
void writeFramePng(const FrameBuffer& frame, const std::filesystem::path& path);
PngPicture readPng(const std::filesystem::path& path);

// Where the actual image of a mismatch goes: "name.png" -> "name.actual.png" in the same folder.
std::filesystem::path actualImagePath(const std::filesystem::path& golden);

// Passes when the golden PNG holds exactly the frame's pixels, and removes a stale actual image.
// Otherwise (a different size or pixel, or no golden at all) writes the frame to actualImagePath
// and fails naming the first differing pixel and how many differ. With the environment variable
// QZ_UPDATE_GOLDEN=1 it records the frame as the new golden and passes.
::testing::AssertionResult matchesGoldenPng(const FrameBuffer& frame, const std::filesystem::path& golden);

}  // namespace testsupport
