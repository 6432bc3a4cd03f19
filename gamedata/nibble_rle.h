#pragma once
// The nibble run-length code that compresses every picture archive. The input is read two nibbles
// to a byte, low nibble first; 15 escapes a run (count - 1, then the fill nibble). The output packs
// the nibbles the other way round, the first of each pair in the high nibble, so a run of literals
// comes out with the two nibbles of each byte exchanged.
#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::uint8_t kNibbleRunEscape = 15;

// Never fails: an escape cut short by the end of the input ends the output, and an odd last nibble
// is dropped. The output is at most 16/3 times the input's nibble count over two.
std::vector<std::uint8_t> decodeNibbleRle(std::span<const std::uint8_t> encoded);
