#pragma once
// Bounded little-endian reads over decoded file bytes. Every position is checked in 64-bit
// arithmetic, so no field value of a file can wrap a check.
#include <cstdint>
#include <span>
#include <string_view>

namespace qz::legacy3d {

using ByteSpan = std::span<const std::uint8_t>;

// Passes when the region [position, position + length) lies inside the data; an empty region at the
// very end passes. Otherwise throws ParseError "<name> out of range at 0x<position in hex>".
void requireRange(ByteSpan data, std::uint64_t position, std::uint64_t length, std::string_view name);

// Single reads check only their own bytes: "u8 read out of range", "u16 read out of range",
// "u32 read out of range".
std::uint8_t readU8At(ByteSpan data, std::uint64_t position);
std::uint16_t readU16At(ByteSpan data, std::uint64_t position);
std::int16_t readI16At(ByteSpan data, std::uint64_t position);
std::uint32_t readU32At(ByteSpan data, std::uint64_t position);

}  // namespace qz::legacy3d
