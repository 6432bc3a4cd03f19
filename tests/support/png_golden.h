#pragma once
// Golden images of the 320x200 frame: the frame written as an 8-bit RGBA PNG through the project's
// codec (the alpha channel is the pixel's top byte, so every 32-bit value survives), and a
// comparison with a stored PNG that writes the actual image beside the expected one when they
// differ. The same on the native and the Windows builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "screens/frame_buffer.h"
#include "tests/support/png_codec.h"

namespace testsupport {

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
// The same for any picture (a frame read back from a window, say).
::testing::AssertionResult matchesGoldenPng(const PngPicture& actual, const std::filesystem::path& golden);

// For pictures that two renderers draw a little differently (the GL view on both builds): a pixel
// passes when each of its channels is within `channel` of the golden's, and the picture when at
// most `failingShare` of its pixels fail. On a mismatch the actual image is written beside the
// golden, and a difference image too: failing pixels red, the others a dim grey of the actual.
struct GoldenTolerance {
    std::int32_t channel = 0;
    double failingShare = 0.0;
};
std::filesystem::path differenceImagePath(const std::filesystem::path& golden);  // "name.diff.png"
// How many pixels fail the channel tolerance; the sizes must agree.
std::size_t countFailingPixels(const PngPicture& expected, const PngPicture& actual, std::int32_t channel);
::testing::AssertionResult matchesGoldenPng(const PngPicture& actual, const std::filesystem::path& golden,
                                            const GoldenTolerance& tolerance);

}  // namespace testsupport
