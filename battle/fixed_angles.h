#pragma once
// The old battle program's 16-bit angles: 65536 to the turn, 0 along +z, 16384 along -x, 32768
// along -z and 49152 along +x. Its arc tangent reads a 512-entry table, so every build gives the
// same angle for the same integers.
#include <array>
#include <cstdint>

namespace qz::battle {

// floor(atan(i / 512) x 2048 / pi) for i = 0..511, in old-angle units of a sixteenth.
extern const std::array<std::uint16_t, 512> kFixedAtanTable;

// The old angle of the vector whose x-like component is `a` and z-like component is `b`:
// (0, +) gives 0, (-, 0) 16384, (+, 0) -16384, (0, -) -32768 and (0, 0) 0.
std::int16_t fixedAtan2(std::int32_t a, std::int32_t b);

// The old program's fixed-point cosine, 16384 for 1.0, read from 1024 steps of a quarter turn.
std::int16_t fixedCos(std::uint16_t angle);
// fixedCos(angle - 16384).
std::int16_t fixedSin(std::uint16_t angle);

// Two's-complement reduction of a wider value to the old program's 16 bits.
constexpr std::int16_t wrap16(std::int64_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFFu));
}

}  // namespace qz::battle
