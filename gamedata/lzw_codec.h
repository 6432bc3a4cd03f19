#pragma once
// The LZW codec of the container: codes packed least-significant bit first, 9 to 12 bits wide,
// 256 the clear code, new entries from 257, a dictionary of 4096 entries.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gamedata/legacy3d_reads.h"

namespace qz::legacy3d {

inline constexpr std::uint32_t kLzwClearCode = 256;
inline constexpr std::uint32_t kLzwFirstFreeCode = 257;
inline constexpr std::uint32_t kLzwDictionarySize = 4096;
inline constexpr std::uint32_t kLzwStartWidth = 9;
inline constexpr std::uint32_t kLzwMaxWidth = 12;

struct LzwEntry {
    std::uint16_t prefix = 0;
    std::uint8_t suffix = 0;
    std::uint8_t valid = 0;
};

// The code reader: the current byte, how many of its bits are used (8: fetch a new byte first),
// the read position and the number of codes read at the current width.
struct LzwCodeReader {
    ByteSpan payload;
    std::size_t position = 0;
    std::uint8_t current = 0;
    std::uint32_t bitsUsed = 8;
    std::uint32_t codesAtWidth = 0;

    std::uint64_t bitsLeft() const { return (payload.size() - position) * 8u + (8u - bitsUsed); }
};

struct LzwDecodeState {
    std::uint32_t width = kLzwStartWidth;
    std::uint32_t nextCode = kLzwFirstFreeCode;
    bool hasPrevious = false;
    std::uint32_t previous = 0;
    std::uint8_t firstByte = 0;
};

// Reads one code of `width` bits; throws "compressed stream ended early (decoded N/S bytes)" with
// the output length so far and the declared size when the payload runs out.
std::uint32_t readLzwCode(LzwCodeReader& reader, std::uint32_t width, std::size_t decodedBytes,
                          std::uint32_t declaredSize);

// After a clear code: discards codes until the count of codes read at this width is a multiple of
// 8 (the end of the payload ends the skip), then starts again at width 9 with code 257.
void resetLzwAfterClear(LzwCodeReader& reader, LzwDecodeState& state);

// Exactly declaredSize bytes, or ParseError.
std::vector<std::uint8_t> lzwDecode(ByteSpan payload, std::uint32_t declaredSize);

}  // namespace qz::legacy3d
