#pragma once
// The picture archive files: one nibble run-length stream whose decoded data starts with an entry
// table (offsets, then lengths) followed by palettes and 4-bit pictures. The 32-bit values of these
// files are two little-endian 16-bit words, the high word first.
#include <cstdint>
#include <filesystem>

#include "gamedata/main_image.h"
#include "gamedata/picture_set.h"

inline constexpr std::uint32_t kMaxPicsArchiveEntries = 512;
inline constexpr std::uint64_t kPicsPaletteEntryLength = 48;

// The 32-bit value at an offset, high word first; the caller has checked the four bytes exist.
std::uint32_t readHighWordFirstU32(ByteSpan data, std::uint64_t offset);

// The set of one archive file's bytes. Throws "PICS archive decoded data is too small",
// "PICS archive header was not recognized" or "PICS archive entry table is out of range"; bad
// entries are left out without an error.
PictureSet parsePicsArchive(ByteSpan fileBytes);

// The same from the file, read anew on every call (loadFileBytes and its errors).
PictureSet readPicsArchive(const std::filesystem::path& path);
