// Compares a frame that the program captured (a raw dump of QZ_AUTOMATION_SCRIPT's capture step)
// with a golden PNG: exit code 0 when they are the same, 1 when they differ (the actual image is
// then written beside the golden as NAME.actual.png), 2 when a file cannot be read. With
// QZ_UPDATE_GOLDEN=1 the capture is recorded as the golden.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/png_codec.h"

namespace {

testsupport::PngPicture readCapture(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read the capture " + path.string());
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() != 320 * 200 * 4)
        throw std::runtime_error("the capture " + path.string() + " holds " + std::to_string(bytes.size()) +
                                 " bytes, not 256000");
    testsupport::PngPicture picture{320, 200, std::vector<std::uint32_t>(320 * 200)};
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = static_cast<std::uint32_t>(bytes[4 * i]) |
                            static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8 |
                            static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16 |
                            static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24;
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CAPTURE.rgba GOLDEN.png\n", argv[0]);
        return 2;
    }
    const std::filesystem::path capture = argv[1];
    const std::filesystem::path golden = argv[2];
    std::filesystem::path actual = golden;
    actual.replace_filename(golden.stem().string() + ".actual.png");
    std::error_code ignored;
    try {
        const testsupport::PngPicture picture = readCapture(capture);
        std::filesystem::create_directories(golden.parent_path(), ignored);
        const char* update = std::getenv("QZ_UPDATE_GOLDEN");
        if (update != nullptr && std::string(update) == "1") {
            testsupport::writePngFile(picture, golden);
            std::filesystem::remove(actual, ignored);
            std::printf("recorded %s\n", golden.string().c_str());
            return 0;
        }
        std::string problem;
        if (!std::filesystem::exists(golden)) {
            problem = "no golden image";
        } else {
            problem = testsupport::pictureDifference(testsupport::readPngFile(golden), picture);
            if (problem.empty()) {
                std::filesystem::remove(actual, ignored);
                return 0;
            }
        }
        testsupport::writePngFile(picture, actual);
        std::printf("%s: %s; actual image written to %s (QZ_UPDATE_GOLDEN=1 records it as the golden)\n",
                    golden.string().c_str(), problem.c_str(), actual.string().c_str());
        return 1;
    } catch (const std::exception& error) {
        std::printf("%s\n", error.what());
        return 2;
    }
}
