#pragma once
// The old battle program's random generator: an additive lagged generator over thirty-two 16-bit
// words with two cursors. A bounded draw takes the low 15 bits of the new word, rejects a zero
// remainder and gives up after a fixed number of rounds. The record is the whole state, so two
// equal records draw equal sequences; the campaign keeps one and every battle carries a copy.
#include <array>
#include <cstdint>

inline constexpr std::size_t kDroskWordCount = 32;
inline constexpr std::uint32_t kDroskRejectionBudget = 0x100000;

// The built-in seed table of every default-constructed generator (the project's own words).
inline constexpr std::array<std::uint16_t, kDroskWordCount> kDroskDefaultSeed = {
    0x3A41, 0x9C07, 0x51E2, 0x0D6B, 0xE4F0, 0x7219, 0xB8A6, 0x2C5D, 0x6F13, 0xA0C8, 0x1B7E,
    0xD935, 0x4462, 0x8EFA, 0x3307, 0xC29B, 0x5D84, 0x07E1, 0xF65C, 0x6A3F, 0x9912, 0x24CD,
    0xBE70, 0x1F96, 0x73AB, 0xE809, 0x4C55, 0x85E7, 0x2AF2, 0xD61C, 0x0B88, 0x6743};

struct DroskRng {
    std::array<std::uint16_t, kDroskWordCount> words = kDroskDefaultSeed;
    std::uint16_t cursorA = 0;   // the word that receives each sum and gives the value
    std::uint16_t cursorB = 15;  // the word added to it

    // A value 0..bound-1. A bound of 0 or 0xFFFF, or a cursor above 31, throws std::invalid_argument
    // "invalid DROSK RNG state or bound" with the state unchanged; 0x100000 rejected rounds throw
    // std::runtime_error "DROSK RNG rejection budget exhausted", the state keeping every round.
    std::uint16_t draw(std::uint16_t bound);

    bool operator==(const DroskRng&) const = default;
};
