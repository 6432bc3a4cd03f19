#pragma once
// The outcome-side fingerprint written out byte by byte, apart from the engine's mixer: the basis
// 0x14650fb0739d0383, each value as its eight little-endian bytes, each xored in and multiplied by
// the prime; a text as its length and then each byte as such a value. The tests list a record's values
// in its fingerprint's order and compare.
#include <cstdint>
#include <string_view>

namespace testsupport {

struct ReferenceFingerprint {
    std::uint64_t state = 0x14650fb0739d0383ull;

    void value(std::uint64_t v) {
        for (int k = 0; k < 8; ++k) {
            state ^= (v >> (8 * k)) & 0xFF;
            state *= 0x100000001b3ull;
        }
    }
    // Signed fields sign-extended.
    void signedValue(std::int64_t v) { value(static_cast<std::uint64_t>(v)); }
    void text(std::string_view t) {
        value(t.size());
        for (const char c : t)
            value(static_cast<unsigned char>(c));
    }
};

}  // namespace testsupport
