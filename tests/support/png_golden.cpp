#include "tests/support/png_golden.h"

// The cross-build has no libpng: there this file compiles to nothing and nothing calls it.
#if __has_include(<png.h>)

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {
namespace {

// libpng's simplified interface reports errors through the image record, so no longjmp crosses
// C++ frames.
struct PngImage {
    png_image image{};
    PngImage() {
        image.version = PNG_IMAGE_VERSION;
        image.format = PNG_FORMAT_RGBA;
    }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

std::string hexPixel(std::uint32_t value) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

bool updateRequested() {
    const char* value = std::getenv("QZ_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

}  // namespace

void writeFramePng(const FrameBuffer& frame, const std::filesystem::path& path) {
    std::vector<std::uint8_t> rgba(frame.pixels.size() * 4);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        const std::uint32_t pixel = frame.pixels[i];
        rgba[4 * i + 0] = static_cast<std::uint8_t>(pixel >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(pixel >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(pixel);
        rgba[4 * i + 3] = static_cast<std::uint8_t>(pixel >> 24);
    }
    PngImage png;
    png.image.width = FrameBuffer::width;
    png.image.height = FrameBuffer::height;
    if (png_image_write_to_file(&png.image, path.string().c_str(), 0, rgba.data(), 0, nullptr) == 0)
        throw std::runtime_error("cannot write PNG " + path.string() + ": " + png.image.message);
}

PngPicture readPng(const std::filesystem::path& path) {
    PngImage png;
    if (png_image_begin_read_from_file(&png.image, path.string().c_str()) == 0)
        throw std::runtime_error("cannot read PNG " + path.string() + ": " + png.image.message);
    png.image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png.image));
    if (png_image_finish_read(&png.image, nullptr, rgba.data(), 0, nullptr) == 0)
        throw std::runtime_error("cannot decode PNG " + path.string() + ": " + png.image.message);
    PngPicture picture;
    picture.width = static_cast<std::int32_t>(png.image.width);
    picture.height = static_cast<std::int32_t>(png.image.height);
    picture.pixels.resize(static_cast<std::size_t>(png.image.width) * png.image.height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = static_cast<std::uint32_t>(rgba[4 * i + 3]) << 24 |
                            static_cast<std::uint32_t>(rgba[4 * i + 0]) << 16 |
                            static_cast<std::uint32_t>(rgba[4 * i + 1]) << 8 | rgba[4 * i + 2];
    }
    return picture;
}

std::filesystem::path actualImagePath(const std::filesystem::path& golden) {
    std::filesystem::path actual = golden;
    actual.replace_filename(golden.stem().string() + ".actual.png");
    return actual;
}

::testing::AssertionResult matchesGoldenPng(const FrameBuffer& frame, const std::filesystem::path& golden) {
    const std::filesystem::path actual = actualImagePath(golden);
    std::error_code ignored;
    if (updateRequested()) {
        writeFramePng(frame, golden);
        std::filesystem::remove(actual, ignored);
        return ::testing::AssertionSuccess() << "recorded " << golden.string();
    }
    std::ostringstream problem;
    if (!std::filesystem::exists(golden)) {
        problem << "no golden image " << golden.string();
    } else {
        const PngPicture expected = readPng(golden);
        if (expected.width != FrameBuffer::width || expected.height != FrameBuffer::height) {
            problem << golden.string() << " is " << expected.width << "x" << expected.height << ", not "
                    << FrameBuffer::width << "x" << FrameBuffer::height;
        } else {
            std::size_t differing = 0;
            std::size_t first = 0;
            for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
                if (expected.pixels[i] != frame.pixels[i] && differing++ == 0)
                    first = i;
            }
            if (differing == 0) {
                std::filesystem::remove(actual, ignored);
                return ::testing::AssertionSuccess();
            }
            problem << differing << " pixels differ from " << golden.string() << "; the first at ("
                    << first % FrameBuffer::width << ", " << first / FrameBuffer::width << "): expected "
                    << hexPixel(expected.pixels[first]) << ", actual " << hexPixel(frame.pixels[first]);
        }
    }
    writeFramePng(frame, actual);
    return ::testing::AssertionFailure() << problem.str() << "; actual image written to " << actual.string()
                                         << " (QZ_UPDATE_GOLDEN=1 records it as the golden)";
}

}  // namespace testsupport

#endif
