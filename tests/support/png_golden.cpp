#include "tests/support/png_golden.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace testsupport {
namespace {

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

}  // namespace

void writeFramePng(const FrameBuffer& frame, const std::filesystem::path& path) {
    writePngFile(pictureOf(frame), path);
}

PngPicture readPng(const std::filesystem::path& path) {
    return readPngFile(path);
}

std::filesystem::path actualImagePath(const std::filesystem::path& golden) {
    std::filesystem::path actual = golden;
    actual.replace_filename(golden.stem().string() + ".actual.png");
    return actual;
}

::testing::AssertionResult matchesGoldenPng(const FrameBuffer& frame, const std::filesystem::path& golden) {
    return matchesGoldenPng(pictureOf(frame), golden);
}

::testing::AssertionResult matchesGoldenPng(const PngPicture& picture, const std::filesystem::path& golden) {
    const std::filesystem::path actual = actualImagePath(golden);
    std::error_code ignored;
    if (updateRequested()) {
        writePngFile(picture, golden);
        std::filesystem::remove(actual, ignored);
        return ::testing::AssertionSuccess() << "recorded " << golden.string();
    }
    std::string problem;
    if (!std::filesystem::exists(golden)) {
        problem = "no golden image " + golden.string();
    } else {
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
