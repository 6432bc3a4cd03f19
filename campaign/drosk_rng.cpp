/*
 * Draws bounded values by adding one state word to another and stepping both cursors round the
 * table.
 */
#include "campaign/drosk_rng.h"

#include <stdexcept>

std::uint16_t DroskRng::draw(std::uint16_t bound) {
    const auto boundLess1 = static_cast<std::uint16_t>(bound - 1u);
    // Bound 0 wraps to 0xFFFF here, so one comparison rejects both 0 and 0xFFFF.
    if (boundLess1 > 0xFFFDu || cursorA >= kDroskWordCount || cursorB >= kDroskWordCount)
        throw std::invalid_argument("invalid DROSK RNG state or bound");
    // With bound 6 the divisor is 7: value 20 leaves 6 and returns 5, while value 21 leaves 0 and
    // is redrawn.
    const std::uint32_t divisor = static_cast<std::uint32_t>(bound) + 1u;
    for (std::uint32_t round = 0; round < kDroskRejectionBudget; ++round) {
        words[cursorA] = static_cast<std::uint16_t>(words[cursorA] + words[cursorB]);
        const std::uint32_t value = words[cursorA] & 0x7FFFu;
        cursorA = static_cast<std::uint16_t>((cursorA + 1u) & 31u);
        cursorB = static_cast<std::uint16_t>((cursorB + 1u) & 31u);
        const std::uint32_t remainder = value % divisor;
        if (remainder != 0)
            return static_cast<std::uint16_t>(remainder - 1u);
    }
    throw std::runtime_error("DROSK RNG rejection budget exhausted");
}
