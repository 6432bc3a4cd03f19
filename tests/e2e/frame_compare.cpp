// Compares a frame that the program captured (a raw dump of QZ_AUTOMATION_SCRIPT's capture step)
// with a golden PNG: exit code 0 when they are the same, 1 when they differ (the actual image is
// then written beside the golden as NAME.actual.png), 2 when a file cannot be read. With
// QZ_UPDATE_GOLDEN=1 the capture is recorded as the golden. With a third argument `--view` the
// capture is the battle view's region at the client's resolution (NAME.view.rgba), and it passes
// within the tolerance the GL frame goldens allow: each channel within 2, at most 0.2% of the pixels
// outside that.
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

// Reads the whole file at once and turns it into 320x200 packed pixels. A failure is thrown as a
// runtime_error, which main reports and turns into exit code 2.
testsupport::PngPicture readCapture(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read the capture " + path.string());
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    // The dump has no header, so its length is the one thing that can be checked. An exact match
    // also keeps the loop below in range: the last pixel, i = 63999, reads bytes 255996 to 255999.
    if (bytes.size() != 320 * 200 * 4)
        throw std::runtime_error("the capture " + path.string() + " holds " + std::to_string(bytes.size()) +
                                 " bytes, not 256000");
    testsupport::PngPicture picture{320, 200, std::vector<std::uint32_t>(320 * 200)};
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // The first byte of a pixel lands in the lowest eight bits, so the bytes 11 22 33 FF
        // become 0xFF332211. Each byte is widened before its shift, because a plain unsigned char
        // would promote to a signed int and a shift by 24 could reach the sign bit.
        picture.pixels[i] = static_cast<std::uint32_t>(bytes[4 * i]) |
                            static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8 |
                            static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16 |
                            static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24;
    }
    return picture;
}

// Assembles four bytes, lowest first, whatever the byte order of the machine. It does no bounds
// check: the caller must know that at + 3 is inside the vector.
std::uint32_t readNumber(const std::vector<unsigned char>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Unlike the fixed-size capture, this one starts with its width and height, four bytes each, and
// the pixels follow from byte 8.
testsupport::PngPicture readViewCapture(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read the capture " + path.string());
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    // Must come before the two reads below, which touch bytes 0 to 7.
    if (bytes.size() < 8)
        throw std::runtime_error("the capture " + path.string() + " has no size");
    const std::uint32_t width = readNumber(bytes, 0);
    const std::uint32_t height = readNumber(bytes, 4);
    // The width is widened first so that the product is formed in size_t rather than in 32 bits.
    const std::size_t count = static_cast<std::size_t>(width) * height;
    // The length has to match exactly: a 2x1 capture is 8 + 4 * 2 = 16 bytes. The cap of 8192 on
    // each side also lets both numbers fit the signed fields of the picture.
    if (width == 0 || height == 0 || width > 8192 || height > 8192 || bytes.size() != 8 + 4 * count)
        throw std::runtime_error("the capture " + path.string() + " does not hold its " +
                                 std::to_string(width) + "x" + std::to_string(height) + " pixels");
    testsupport::PngPicture picture{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                                    std::vector<std::uint32_t>(count)};
    for (std::size_t i = 0; i < count; ++i)
        picture.pixels[i] = readNumber(bytes, 8 + 4 * i);
    return picture;
}

// Empty when the pictures agree within the GL goldens' tolerance.
std::string viewDifference(const testsupport::PngPicture& expected, const testsupport::PngPicture& actual) {
    // Equal sizes are a precondition of the loop below, which uses one index for both pixel
    // vectors.
    if (expected.width != actual.width || expected.height != actual.height)
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    constexpr std::int32_t kChannel = 2;
    constexpr double kFailingShare = 0.002;
    std::size_t failing = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        // Visits all four bytes of the pixel, the top one included. The break below makes a pixel
        // count once however many of its channels are off.
        for (int shift = 0; shift < 32; shift += 8) {
            const std::int32_t a = static_cast<std::int32_t>((actual.pixels[i] >> shift) & 0xFF);
            const std::int32_t e = static_cast<std::int32_t>((expected.pixels[i] >> shift) & 0xFF);
            // Both values are signed, so the differences may go negative: 10 against 12 passes, 10
            // against 13 fails.
            if (a - e > kChannel || e - a > kChannel) {
                ++failing;
                break;
            }
        }
    }
    // The limit itself still passes: of 64000 pixels, 128 may fail, and 129 give a message.
    if (static_cast<double>(failing) <= kFailingShare * static_cast<double>(actual.pixels.size()))
        return "";
    return std::to_string(failing) + " of " + std::to_string(actual.pixels.size()) +
           " pixels differ by more than " + std::to_string(kChannel);
}

}  // namespace

int main(int argc, char** argv) {
    // A third argument other than --view leaves this false, and the call then ends in the usage
    // text.
    const bool view = argc == 4 && std::string(argv[3]) == "--view";
    if (argc != 3 && !view) {
        std::fprintf(stderr, "usage: %s CAPTURE.rgba GOLDEN.png [--view]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path capture = argv[1];
    const std::filesystem::path golden = argv[2];
    std::filesystem::path actual = golden;
    // Only the last extension is dropped, so desert.png gives desert.actual.png in the same
    // folder.
    actual.replace_filename(golden.stem().string() + ".actual.png");
    // Passed to the calls that create folders and delete files, so that a failure there does not
    // throw; a write that then fails is left to report the trouble.
    std::error_code ignored;
    try {
        // The capture is read before anything is changed on disk, so an unreadable one leaves the
        // golden and an earlier actual image as they were.
        const testsupport::PngPicture picture = view ? readViewCapture(capture) : readCapture(capture);
        std::filesystem::create_directories(golden.parent_path(), ignored);
        const char* update = std::getenv("QZ_UPDATE_GOLDEN");
        // Only the exact text 1 records; an unset variable or any other value compares.
        if (update != nullptr && std::string(update) == "1") {
            testsupport::writePngFile(picture, golden);
            std::filesystem::remove(actual, ignored);
            std::printf("recorded %s\n", golden.string().c_str());
            return 0;
        }
        std::string problem;
        // A missing golden counts as a difference, not as a read error: the actual image is still
        // written and the exit code is 1.
        if (!std::filesystem::exists(golden)) {
            problem = "no golden image";
        } else {
            const testsupport::PngPicture expected = testsupport::readPngFile(golden);
            problem =
                view ? viewDifference(expected, picture) : testsupport::pictureDifference(expected, picture);
            if (problem.empty()) {
                // Clears the image left by an earlier failing run, which would otherwise suggest
                // that the frames still differ.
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
