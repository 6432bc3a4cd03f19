#include "gamedata/nibble_rle.h"

namespace {

std::uint8_t nibbleAt(std::span<const std::uint8_t> bytes, std::uint64_t k) {
    const std::uint8_t byte = bytes[static_cast<std::size_t>(k / 2)];
    return static_cast<std::uint8_t>(k % 2 == 0 ? byte & 0x0F : byte >> 4);
}

}  // namespace

std::vector<std::uint8_t> decodeNibbleRle(std::span<const std::uint8_t> encoded) {
    const std::uint64_t total = static_cast<std::uint64_t>(encoded.size()) * 2;
    std::vector<std::uint8_t> out;
    out.reserve(encoded.size() * 2);
    bool highPending = false;  // a nibble waits in the high half of out.back()
    auto emit = [&](std::uint8_t nibble) {
        if (highPending) {
            out.back() = static_cast<std::uint8_t>(out.back() | nibble);
        } else {
            out.push_back(static_cast<std::uint8_t>(nibble << 4));
        }
        highPending = !highPending;
    };
    std::uint64_t k = 0;
    while (k < total) {
        const std::uint8_t value = nibbleAt(encoded, k);
        if (value != kNibbleRunEscape) {
            emit(value);
            ++k;
            continue;
        }
        if (total - k < 3)
            break;
        const std::uint8_t count = nibbleAt(encoded, k + 1);
        const std::uint8_t fill = nibbleAt(encoded, k + 2);
        for (std::uint32_t i = 0; i <= count; ++i)
            emit(fill);
        k += 3;
    }
    if (highPending)
        out.pop_back();  // an odd last nibble has no partner
    return out;
}
