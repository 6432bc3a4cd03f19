#pragma once
// The large picture file, read two ways. Whole: the entire file, directory included, is decoded as
// one run-length stream and pictures are taken at fixed offsets into that decode, with their own
// 4-byte header or as bare pixels of a given size and nibble phase. As a directory: the raw file
// starts with 100 entry offsets (32-bit, high word first) and, from byte 400, 100 entry lengths;
// each entry is a run-length stream of its own. Only the ending background is read that way.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "gamedata/main_image.h"
#include "gamedata/picture_set.h"

inline constexpr std::string_view kPicsFileName = "QZ_PICS.BIN";

inline constexpr std::uint64_t kPicsDirectorySlots = 100;
inline constexpr std::uint64_t kPicsDirectoryLengthsOffset = 400;
inline constexpr std::uint64_t kPicsDirectorySize = 600;

inline constexpr std::int32_t kEndingBackgroundEntry = 77;
inline constexpr std::int32_t kEndingBackgroundWidth = 320;
inline constexpr std::int32_t kEndingBackgroundHeight = 134;

// From the whole-file decode: a picture with its own header at the offset. The height word's top
// bit is not part of the height. Throws "raw PICS offset is out of range",
// "raw PICS dimensions were not recognized" or "raw PICS pixels are out of range".
PictureSet rawPicsImageFrom(ByteSpan decoded, std::uint32_t offset, std::int32_t index);

// From the whole-file decode: bare pixels from offset + 4 x skip, where the first pixel is the high
// nibble of its byte for an even phase and the low nibble for an odd one; every row starts on a
// nibble of the phase's parity. Throws "raw PICS dimensions were not recognized" or
// "raw PICS pixels are out of range".
PictureSet rawPicsPixelsFrom(ByteSpan decoded, std::uint32_t offset, std::int32_t index, std::int32_t width,
                             std::int32_t height, std::uint8_t skip, std::uint8_t phase);

// From the raw file: directory entry 77, 320 x 134. Throws
// "unexpected end of data while reading u16", "ending background out of range" or
// "invalid ending background".
PictureSet endingBackgroundFrom(ByteSpan fileBytes);

// The file as read from the disk and its whole-file decode, for a load that takes many pictures
// from it: the file is read and decoded once.
struct PicsFileContents {
    ByteImage fileBytes;
    ByteImage decoded;
};

// Throws as loadGameFileBytes does.
PicsFileContents readPicsFileContents(const std::filesystem::path& path);

// The readers of the file itself: each loads and decodes the whole file again.
PictureSet readRawPicsImage(const std::filesystem::path& path, std::uint32_t offset, std::int32_t index);
PictureSet readRawPicsPixels(const std::filesystem::path& path, std::uint32_t offset, std::int32_t index,
                             std::int32_t width, std::int32_t height, std::uint8_t skip, std::uint8_t phase);
PictureSet readEndingBackground(const std::filesystem::path& path);
