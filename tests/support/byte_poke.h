#pragma once
// Little-endian stores into a byte image, for writers and for tests that break one field of a
// written file on purpose. They grow nothing: a store past the end throws std::out_of_range.
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace testsupport {

inline void pokeU8(std::vector<std::uint8_t>& bytes, std::size_t position, std::uint8_t value) {
    if (position >= bytes.size())
        throw std::out_of_range("byte store past the end of the image");
    bytes[position] = value;
}

inline void pokeU16(std::vector<std::uint8_t>& bytes, std::size_t position, std::uint16_t value) {
    pokeU8(bytes, position, static_cast<std::uint8_t>(value & 0xFF));
    pokeU8(bytes, position + 1, static_cast<std::uint8_t>(value >> 8));
}

inline void pokeU32(std::vector<std::uint8_t>& bytes, std::size_t position, std::uint32_t value) {
    pokeU16(bytes, position, static_cast<std::uint16_t>(value & 0xFFFF));
    pokeU16(bytes, position + 2, static_cast<std::uint16_t>(value >> 16));
}

inline void appendU16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void appendU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    appendU16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    appendU16(bytes, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace testsupport
