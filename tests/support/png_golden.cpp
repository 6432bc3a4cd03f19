/*
 * Compares rendered pictures with stored golden PNGs and leaves image files behind for inspection
 * when they do not match. A frame is first converted to a PngPicture, then compared either exactly
 * or with a tolerance per channel and a permitted share of failing pixels. Both comparisons follow
 * one path: in update mode they record the picture and pass; otherwise a match deletes leftovers
 * of earlier failures, and a mismatch writes the actual image next to the golden.
 */
#include "tests/support/png_golden.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace testsupport {
namespace {

// Only the exact value "1" counts; unset, empty or "0" leaves the comparison on.
bool updateRequested() {
    const char* value = std::getenv("QZ_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

PngPicture pictureOf(const FrameBuffer& frame) {
    PngPicture picture;
    picture.width = FrameBuffer::width;
    picture.height = FrameBuffer::height;
    picture.pixels.assign(frame.pixels.begin(), frame.pixels.end());
    return picture;
}

// The shifts 0, 8, 16 and 24 visit blue, green, red and alpha, so a difference in alpha alone can
// fail a pixel. The limit is inclusive: 0x10 against 0x13 passes with channel 3 and fails with 2.
bool channelsWithin(std::uint32_t a, std::uint32_t b, std::int32_t channel) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(x - y) > channel)
            return false;
    }
    return true;
}

PngPicture differenceImage(const PngPicture& expected, const PngPicture& actual, std::int32_t channel) {
    PngPicture difference = actual;
    for (std::size_t i = 0; i < difference.pixels.size(); ++i) {
        const std::uint32_t p = actual.pixels[i];
        if (i < expected.pixels.size() && channelsWithin(expected.pixels[i], p, channel)) {
            // Dividing the sum of three channels by 9 gives a third of their average. White
            // becomes 765 / 9 = 85, dark enough for the red pixels to stand out.
            const std::uint32_t grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 9;
            difference.pixels[i] = 0xFF000000u | grey << 16 | grey << 8 | grey;
        } else {
            difference.pixels[i] = 0xFFFF0000u;
        }
    }
    return difference;
}

}  // namespace

void writeFramePng(const FrameBuffer& frame, const std::filesystem::path& path) {
    writePngFile(pictureOf(frame), path);
}

PngPicture readPng(const std::filesystem::path& path) {
    return readPngFile(path);
}

std::filesystem::path actualImagePath(const std::filesystem::path& golden) {
    std::filesystem::path actual = golden;
    // The stem loses only the last extension, so "title.v2.png" becomes "title.v2.actual.png".
    actual.replace_filename(golden.stem().string() + ".actual.png");
    return actual;
}

::testing::AssertionResult matchesGoldenPng(const FrameBuffer& frame, const std::filesystem::path& golden) {
    return matchesGoldenPng(pictureOf(frame), golden);
}

::testing::AssertionResult matchesGoldenPng(const PngPicture& picture, const std::filesystem::path& golden) {
    const std::filesystem::path actual = actualImagePath(golden);
    // Passing an error code keeps remove from throwing, so a failed clean-up does not change the
    // test's result.
    std::error_code ignored;
    // Tested before the golden is opened, so a missing or damaged golden can be recorded anew.
    if (updateRequested()) {
        writePngFile(picture, golden);
        std::filesystem::remove(actual, ignored);
        return ::testing::AssertionSuccess() << "recorded " << golden.string();
    }
    std::string problem;
    if (!std::filesystem::exists(golden)) {
        problem = "no golden image " + golden.string();
    } else {
        // A golden that cannot be decoded raises an exception here instead of returning a failed
        // assertion.
        problem = pictureDifference(readPngFile(golden), picture);
        if (problem.empty()) {
            std::filesystem::remove(actual, ignored);
            return ::testing::AssertionSuccess();
        }
        problem = golden.string() + ": " + problem;
    }
    writePngFile(picture, actual);
    return ::testing::AssertionFailure() << problem << "; actual image written to " << actual.string()
                                         << " (QZ_UPDATE_GOLDEN=1 records it as the golden)";
}

}  // namespace testsupport

namespace testsupport {

std::filesystem::path differenceImagePath(const std::filesystem::path& golden) {
    std::filesystem::path difference = golden;
    difference.replace_filename(golden.stem().string() + ".diff.png");
    return difference;
}

// Compares by index over the length both pictures share, which is why the widths must agree:
// otherwise the same index would mean different positions.
std::size_t countFailingPixels(const PngPicture& expected, const PngPicture& actual, std::int32_t channel) {
    std::size_t failing = 0;
    for (std::size_t i = 0; i < expected.pixels.size() && i < actual.pixels.size(); ++i)
        failing += channelsWithin(expected.pixels[i], actual.pixels[i], channel) ? 0 : 1;
    return failing;
}

::testing::AssertionResult matchesGoldenPng(const PngPicture& picture, const std::filesystem::path& golden,
                                            const GoldenTolerance& tolerance) {
    const std::filesystem::path actual = actualImagePath(golden);
    const std::filesystem::path difference = differenceImagePath(golden);
    std::error_code ignored;
    if (updateRequested()) {
        writePngFile(picture, golden);
        std::filesystem::remove(actual, ignored);
        std::filesystem::remove(difference, ignored);
        return ::testing::AssertionSuccess() << "recorded " << golden.string();
    }
    if (!std::filesystem::exists(golden)) {
        writePngFile(picture, actual);
        return ::testing::AssertionFailure()
               << "no golden image " << golden.string() << "; actual image written to " << actual.string()
               << " (QZ_UPDATE_GOLDEN=1 records it as the golden)";
    }
    const PngPicture expected = readPngFile(golden);
    std::string problem;
    // Sizes are settled first, because a pixel count is meaningful only between equal layouts.
    if (expected.width != picture.width || expected.height != picture.height) {
        problem = pictureDifference(expected, picture);
    } else {
        const std::size_t failing = countFailingPixels(expected, picture, tolerance.channel);
        const double allowed = tolerance.failingShare * static_cast<double>(picture.pixels.size());
        // The limit is inclusive. A share of 0.25 on 320x200 lets 16000 of the 64000 pixels fail,
        // and a share of 0 lets none.
        if (static_cast<double>(failing) <= allowed) {
            std::filesystem::remove(actual, ignored);
            std::filesystem::remove(difference, ignored);
            return ::testing::AssertionSuccess();
        }
        // Cutting the limit down to a whole number agrees with the test above: at 1.5 one failing
        // pixel passes and two do not, so "at most 1" is right.
        problem = std::to_string(failing) + " of " + std::to_string(picture.pixels.size()) +
                  " pixels differ by more than " + std::to_string(tolerance.channel) +
                  " in a channel (at most " + std::to_string(static_cast<std::size_t>(allowed)) + " may)";
        // Uses the same channel limit as the count, so the red pixels are exactly the ones counted
        // as failing.
        writePngFile(differenceImage(expected, picture, tolerance.channel), difference);
    }
    writePngFile(picture, actual);
    return ::testing::AssertionFailure()
           << golden.string() << ": " << problem << "; actual image written to " << actual.string()
           << ", differences to " << difference.string() << " (QZ_UPDATE_GOLDEN=1 records it as the golden)";
}

}  // namespace testsupport
