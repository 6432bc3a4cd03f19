#pragma once
// A battle generator whose next draws are chosen by the test: each of the first words holds one
// more than its value and the words added to them are zero, so every draw returns its value
// unrejected. At most 15 values, each below the bound it is drawn with; the draws after them are
// the generator's own.
#include <cstdint>
#include <initializer_list>
#include <stdexcept>

#include "campaign/drosk_rng.h"

namespace testsupport {

inline DroskRng scriptedDrosk(std::initializer_list<std::uint16_t> values) {
    if (values.size() > 15)
        throw std::invalid_argument("a scripted generator holds at most 15 draws");
    DroskRng rng;
    rng.words.fill(0);
    rng.cursorA = 0;
    rng.cursorB = 15;
    std::size_t i = 0;
    for (const std::uint16_t v : values)
        rng.words[i++] = static_cast<std::uint16_t>(v + 1);
    return rng;
}

// Draws taken from a scripted generator so far (while within its script).
inline std::uint16_t scriptedDraws(const DroskRng& rng) {
    return rng.cursorA;
}

}  // namespace testsupport
