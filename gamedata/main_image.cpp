/*
 * Locates the main image, loads files whole and reads numbers and strings from the loaded bytes.
 * The load functions turn platform failures into exceptions; the readers work on a span, keep no
 * state and check their bounds on each call.
 */
#include "gamedata/main_image.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "platform/file_system.h"

std::filesystem::path mainImagePath(const std::filesystem::path& resourceRoot) {
    return platform::findFile(resourceRoot, kMainImageName);
}

ByteImage loadFileBytes(const std::filesystem::path& path) {
    // No file size can exceed UINT64_MAX, so it serves as no limit.
    return loadFileBytes(path, UINT64_MAX, "");
}

ByteImage loadFileBytes(const std::filesystem::path& path, std::uint64_t maxBytes, const char* tooLargeText) {
    platform::ReadFailure failure = platform::ReadFailure::None;
    std::optional<std::vector<std::uint8_t>> bytes = platform::readFileBytes(path, failure, maxBytes);
    // The explicit move avoids copying the whole file out of the optional.
    if (bytes)
        return std::move(*bytes);
    switch (failure) {
        case platform::ReadFailure::TooLarge:
            throw std::runtime_error(tooLargeText);
        case platform::ReadFailure::Size:
            throw std::runtime_error("unable to measure file");
        case platform::ReadFailure::Read:
            throw std::runtime_error("unable to read whole file");
        default:
            throw std::runtime_error("unable to open file");
    }
}

std::uint16_t readImageU16(ByteSpan image, std::uint64_t offset) {
    // The first test keeps the subtraction from wrapping, and subtracting avoids the overflow that
    // offset + 2 could cause. In a 10-byte image offset 8 passes and 9 throws.
    if (offset >= image.size() || image.size() - offset < 2) {
        throw std::runtime_error("unexpected end of data while reading u16");
    }
    const std::size_t at = static_cast<std::size_t>(offset);
    return static_cast<std::uint16_t>(image[at] | (image[at + 1] << 8));
}

AsciiString readAsciiString(ByteSpan image, std::uint64_t offset) {
    if (offset >= image.size())
        throw std::runtime_error("string offset is out of range");
    const auto begin = image.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto nul = std::find(begin, image.end(), std::uint8_t{0});
    // Tested before the characters, so a missing NUL is reported even when the bytes are also
    // unprintable.
    if (nul == image.end())
        throw std::runtime_error("unterminated ASCII string");
    if (std::any_of(begin, nul, [](std::uint8_t byte) { return byte < 0x20 || byte > 0x7E; })) {
        throw std::runtime_error("planet string contains non-ASCII data");
    }
    AsciiString result;
    result.text.assign(begin, nul);
    // Lets callers walk consecutive strings: "AB" at offset 5 has its NUL at 7 and gives 8. After
    // a final NUL this equals the image size, which the next call rejects.
    result.nextOffset = static_cast<std::uint64_t>(nul - image.begin()) + 1;
    return result;
}
