#pragma once
// The tagged cockpit resources (.SCR, .PAL, .BMP, .FNT): a tree of chunks, each a four-character
// tag, a 32-bit little-endian word (bits 0..30 the data length, bit 31 set when the data is itself a
// sequence of chunks) and the data. The cockpit readers throw std::runtime_error.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "gamedata/main_image.h"

inline constexpr std::uint64_t kCockpitChunkHeaderBytes = 8;
inline constexpr std::uint32_t kCockpitContainerBit = 0x80000000u;
inline constexpr std::uint32_t kCockpitLengthMask = 0x7FFFFFFFu;

// The known tags in the order they are tested.
inline constexpr std::array<std::string_view, 9> kCockpitTags = {
    "SCR:", "BIN:", "INF:", "BMP:", "PAL:", "FNT:", "EGA:", "CGA:", "IBM:"};

// Containers nest in real files two or three deep; deeper nesting is refused so that a file of
// nested headers cannot drive the search's recursion without bound.
inline constexpr std::uint32_t kCockpitChunkDepthLimit = 32;

struct TaggedChunk {
    bool found = false;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataLength = 0;
};

// The whole file. Any failure to read it throws "could not open cockpit <kind>: <path>" with the path
// in the file system's narrow code page. The name is found in any letter case.
ByteImage readCockpitFile(const std::filesystem::path& path, std::string_view kind);

// Whether at least four bytes remain at the offset and they are one of the known tags.
bool isCockpitTag(ByteSpan bytes, std::uint64_t offset);

// The first chunk with the tag in [start, end), depth first, a container's own tag before its
// children. An unknown tag ends the search of its level. Throws "unexpected end of tagged cockpit
// resource", "tagged cockpit resource exceeds file size" or, beyond kCockpitChunkDepthLimit levels,
// "tagged cockpit resource nests containers too deeply".
TaggedChunk findTaggedChunk(ByteSpan bytes, std::string_view tag, std::uint64_t start, std::uint64_t end);

// The search over the whole file.
TaggedChunk findTaggedChunk(ByteSpan bytes, std::string_view tag);

// The chunk's data; the chunk must lie inside the bytes (as a find guarantees).
ByteSpan taggedChunkData(ByteSpan bytes, const TaggedChunk& chunk);
