#pragma once
// The old main program's file, held whole as a byte image and read at fixed file offsets. Every
// offset and length that comes from the image is checked in 64-bit arithmetic before it is used.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using ByteImage = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

inline constexpr std::string_view kMainImageName = "QZ_MAIN.EXE";

// The old program's tables point at their strings and records with 16-bit data-segment pointers;
// the data segment starts at this file offset.
inline constexpr std::uint64_t kDataSegmentFileOffset = 0x8D00;
constexpr std::uint64_t dataSegmentOffset(std::uint16_t pointer) {
    return kDataSegmentFileOffset + pointer;
}

// The main image in the resource root, found as Windows would find it.
std::filesystem::path mainImagePath(const std::filesystem::path& resourceRoot);

// The whole file; throws "unable to open file", "unable to measure file" or
// "unable to read whole file". Nothing is cached: every call reads the file again.
ByteImage loadFileBytes(const std::filesystem::path& path);
// The same for a file of at most `maxBytes`; a longer one throws `tooLargeText` before any of it is
// read.
ByteImage loadFileBytes(const std::filesystem::path& path, std::uint64_t maxBytes, const char* tooLargeText);

// Little-endian u16 at a file offset; throws "unexpected end of data while reading u16".
std::uint16_t readImageU16(ByteSpan image, std::uint64_t offset);

struct AsciiString {
    std::string text;
    std::uint64_t nextOffset = 0;  // just past the string's NUL
};

// The NUL-terminated string at a file offset, of bytes 0x20..0x7E only. Throws
// "string offset is out of range", "unterminated ASCII string" or
// "planet string contains non-ASCII data" (the same words for every caller).
AsciiString readAsciiString(ByteSpan image, std::uint64_t offset);
