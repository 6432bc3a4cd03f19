#pragma once
// The BIN payload of the tagged cockpit files: a codec byte (1 run-length, 2 LZW), a 32-bit
// little-endian decoded size and the coded bytes. These codecs are the cockpit files' own: unlike the
// model-table container, a stream must decode to exactly the declared size and LZW has no clear
// code. The same messages (naming SCR) serve the bitmaps.
#include <cstdint>

#include "gamedata/main_image.h"

inline constexpr std::uint8_t kCockpitCodecRle = 1;
inline constexpr std::uint8_t kCockpitCodecLzw = 2;
inline constexpr std::uint64_t kCockpitBinHeaderBytes = 5;

// Real backdrops and sprite sheets decode to a few hundred kilobytes. A larger declared size is
// refused before decoding, so that a small LZW stream, whose output can grow with the square of its
// length, cannot claim gigabytes.
inline constexpr std::uint32_t kCockpitDecodedSizeLimit = 64u * 1024u * 1024u;

struct CockpitBinPayload {
    std::uint8_t codec = 0;
    ByteImage bytes;
};

// Throws "cockpit SCR BIN payload is too small" or "unsupported cockpit SCR BIN codec" besides the
// codecs' errors.
CockpitBinPayload decodeCockpitBinPayload(ByteSpan binData);

// Control byte c >= 0x80: (c & 0x7F) copies of the next byte; c < 0x80: the c bytes that follow.
// Throws "cockpit SCR codec 1 run is missing value", "cockpit SCR codec 1 literal exceeds input",
// "cockpit SCR codec 1 decoded size mismatch" (output shorter or longer than the size) or
// "cockpit SCR codec 1 decoded size exceeds the limit".
ByteImage decodeCockpitRle(ByteSpan coded, std::uint32_t decodedSize);

// Codes least-significant bit first, 9 bits wide growing to 12, new strings from 257, 256 never
// defined. Up to seven bits may be left over at the end. Throws "cockpit SCR codec 2 bad LZW code",
// "cockpit SCR codec 2 decoded size mismatch" or "cockpit SCR codec 2 decoded size exceeds the limit".
ByteImage decodeCockpitLzw(ByteSpan coded, std::uint32_t decodedSize);
