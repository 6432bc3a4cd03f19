/*
 * Reads little-endian integers out of a byte span, each after a check of its own range. All checks
 * go through one helper, and a failed one throws ParseError before any byte is touched.
 */
#include "gamedata/legacy3d_reads.h"

#include <string>

#include "gamedata/legacy3d_parse_error.h"

namespace qz::legacy3d {
namespace {

// Digits come out lowest first and are put in front, so 31 builds "f", then "1f". The loop body
// runs before its test so that zero gives "0".
std::string lowerHex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value & 0xFu]);
        value >>= 4;
    } while (value != 0);
    return text;
}

// Comparing with size - position avoids the sum position + count, which could wrap. The first test
// keeps the subtraction from wrapping. With size 10 and position 8, a count of 2 passes and 3
// fails.
bool hasBytes(ByteSpan data, std::uint64_t position, std::uint64_t count) {
    const std::uint64_t size = data.size();
    return position <= size && size - position >= count;
}

}  // namespace

void requireRange(ByteSpan data, std::uint64_t position, std::uint64_t length, std::string_view name) {
    if (!hasBytes(data, position, length)) {
        throw ParseError(std::string(name) + " out of range at 0x" + lowerHex(position));
    }
}

std::uint8_t readU8At(ByteSpan data, std::uint64_t position) {
    if (!hasBytes(data, position, 1))
        throw ParseError("u8 read out of range");
    return data[static_cast<std::size_t>(position)];
}

std::uint16_t readU16At(ByteSpan data, std::uint64_t position) {
    if (!hasBytes(data, position, 2))
        throw ParseError("u16 read out of range");
    const std::size_t p = static_cast<std::size_t>(position);
    return static_cast<std::uint16_t>(data[p] | (static_cast<std::uint16_t>(data[p + 1]) << 8));
}

std::int16_t readI16At(ByteSpan data, std::uint64_t position) {
    // Reinterprets the same 16 bits as two's complement: 0xFFFE becomes -2.
    return static_cast<std::int16_t>(readU16At(data, position));
}

std::uint32_t readU32At(ByteSpan data, std::uint64_t position) {
    if (!hasBytes(data, position, 4))
        throw ParseError("u32 read out of range");
    const std::size_t p = static_cast<std::size_t>(position);
    // Each byte is widened before its shift, as a plain byte would be promoted to signed int and a
    // top byte of 0x80 or more would reach the sign bit. Bytes 78 56 34 12 give 0x12345678.
    return static_cast<std::uint32_t>(data[p]) | (static_cast<std::uint32_t>(data[p + 1]) << 8) |
           (static_cast<std::uint32_t>(data[p + 2]) << 16) | (static_cast<std::uint32_t>(data[p + 3]) << 24);
}

}  // namespace qz::legacy3d
