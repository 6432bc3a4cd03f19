#include "gamedata/nibble_rle.h"

std::vector<std::uint8_t> decodeNibbleRle(std::span<const std::uint8_t> encoded) {
    const std::uint64_t total = static_cast<std::uint64_t>(encoded.size()) * 2;
    // Every three input nibbles give at most sixteen: the output never grows past this, so it is
    // written in place and cut to its length at the end. The large picture file is decoded whole
    // for every picture taken from it, so this loop is most of the start-up load.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(total / 3 * 8 + total % 3 + 1));
    std::uint8_t* const bytes = out.data();
    std::uint64_t emitted = 0;  // nibbles; an odd count leaves a nibble in the high half of its byte
    const auto nibbleAt = [&](std::uint64_t k) {
        const std::uint8_t byte = encoded[static_cast<std::size_t>(k / 2)];
        return static_cast<std::uint8_t>(k % 2 == 0 ? byte & 0x0F : byte >> 4);
    };
    const auto emit = [&](std::uint8_t nibble) {
        std::uint8_t& target = bytes[static_cast<std::size_t>(emitted / 2)];
        target = emitted % 2 == 0 ? static_cast<std::uint8_t>(nibble << 4)
                                  : static_cast<std::uint8_t>(target | nibble);
        ++emitted;
    };
    std::uint64_t k = 0;
    while (k < total) {
        const std::uint8_t value = nibbleAt(k);
        if (value != kNibbleRunEscape) {
            emit(value);
            ++k;
            continue;
        }
        if (total - k < 3)
            break;
        std::uint32_t left = static_cast<std::uint32_t>(nibbleAt(k + 1)) + 1;
        const std::uint8_t fill = nibbleAt(k + 2);
        k += 3;
        if (emitted % 2 != 0) {
            emit(fill);
            --left;
        }
        // Whole bytes of the run at once (at most eight).
        const std::uint8_t pair = static_cast<std::uint8_t>(fill * 0x11);
        std::uint8_t* target = bytes + emitted / 2;
        for (std::uint32_t p = 0; p < left / 2; ++p)
            target[p] = pair;
        emitted += 2 * static_cast<std::uint64_t>(left / 2);
        if (left % 2 != 0)
            emit(fill);
    }
    // An odd last nibble has no partner.
    out.resize(static_cast<std::size_t>(emitted / 2));
    return out;
}
