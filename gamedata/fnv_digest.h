#pragma once
// 64-bit FNV-1a over values mixed one at a time. The digests of the system differ only in their
// start value and in how a value, a real and a text become bytes, so those are parameters of one
// hasher: saves, snapshots, plans and model fingerprints each name their own FnvMixing.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

namespace qz {

inline constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
inline constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
// The start value of the mech-state companion's checksum and of the model fingerprints.
inline constexpr std::uint64_t kFnvMechStateBasis = 0x14650fb0739d0383ull;

enum class FnvTextMode : std::uint8_t {
    LengthThenBytes,     // the length as a value, then each byte
    CharactersAsValues,  // each byte widened and mixed as a value, no length
};

struct FnvMixing {
    std::uint64_t basis = kFnvOffsetBasis;
    unsigned valueBytes = 8;    // 8: values are 64-bit words; 4: values are cut to 32 bits
    double realScale = 1000.0;  // a real r is mixed as the value llround(r x realScale)
    FnvTextMode textMode = FnvTextMode::LengthThenBytes;
};

// Saves, exact mech states, snapshots and plans.
inline constexpr FnvMixing kStandardDigestMixing{};

class FnvDigest {
  public:
    explicit FnvDigest(const FnvMixing& mixing = kStandardDigestMixing)
        : mixing_(mixing), state_(mixing.basis) {}

    std::uint64_t value() const { return state_; }
    const FnvMixing& mixing() const { return mixing_; }

    // How many bytes went in so far (a benchmark compares the digest with a bare pass over as many).
    std::uint64_t mixedBytes() const { return mixedBytes_; }

    void mixByte(std::uint8_t byte) {
        ++mixedBytes_;
        state_ ^= byte;
        state_ *= kFnvPrime;
    }

    // A value widened to 64 bits (signed types sign-extended), low byte first; with 4-byte mixing
    // only its low 32 bits.
    template <std::integral T>
    [[gnu::always_inline]] void mixValue(T value) {
        std::uint64_t word = 0;
        if constexpr (std::same_as<T, bool>) {
            word = value ? 1u : 0u;
        } else if constexpr (std::is_signed_v<T>) {
            word = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
        } else {
            word = static_cast<std::uint64_t>(value);
        }
        mixWord(word);
    }

    // The mixers of single values are inlined at every call, also at -O2, which would call them:
    // the digest then keeps its state in a register and drops the size tests a value's type already
    // answers.
    [[gnu::always_inline]] void mixWord(std::uint64_t word) {
        if (mixing_.valueBytes >= 8) {
            mixedBytes_ += 8;
            state_ = mixedLowBytes<8>(state_, word);
        } else if (mixing_.valueBytes == 4) {
            mixedBytes_ += 4;
            state_ = mixedLowBytes<4>(state_, word);
        } else {
            for (unsigned k = 0; k < mixing_.valueBytes; ++k)
                mixByte(static_cast<std::uint8_t>(word >> (8 * k)));
        }
    }

    // A section tag: a 64-bit constant mixed as a value.
    [[gnu::always_inline]] void mixTag(std::uint64_t tag) { mixWord(tag); }

    [[gnu::always_inline]] void mixReal(double real) { mixValue(roundedReal(real * mixing_.realScale)); }

    void mixText(std::string_view text) {
        if (mixing_.textMode == FnvTextMode::LengthThenBytes) {
            mixValue(static_cast<std::uint64_t>(text.size()));
            for (const char c : text)
                mixByte(static_cast<std::uint8_t>(c));
        } else {
            for (const char c : text)
                mixValue(static_cast<std::uint8_t>(c));
        }
    }

    // llround, rounding half away from zero. A value outside the 64-bit range or not a number gives
    // the lowest 64-bit value, as the x86 conversion does, so every build mixes the same bytes.
    static std::int64_t roundedReal(double scaled) {
        constexpr double kLimit = 9223372036854775808.0;  // 2^63
        if (!(scaled > -kLimit && scaled < kLimit))
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(std::llround(scaled));
    }

  private:
    // The state after the low Width bytes of a word, low byte first. A zero byte only multiplies the
    // state by the prime, so the zero high bytes of a small value are one multiplication by a power
    // of the prime: most values of a digest are small, and the chain of multiplications is what a
    // digest costs. The bytes are written out, as a loop over a run-time width is unrolled only at -O3.
    template <unsigned Width>
    static std::uint64_t mixedLowBytes(std::uint64_t state, std::uint64_t word) {
        constexpr std::uint64_t kZeroBytesAfterOne = primePower(Width);
        constexpr std::uint64_t kZeroBytesAfterTwo = primePower(Width - 2);
        constexpr std::uint64_t kZeroBytesAfterFour = primePower(Width - 4);
        if constexpr (Width < 8)
            word &= (std::uint64_t{1} << (8 * Width)) - 1;
        if (word <= 0xFF)
            return (state ^ word) * kZeroBytesAfterOne;
        if (word <= 0xFFFF)
            return eachByte(state, word, std::make_integer_sequence<unsigned, 2>{}) * kZeroBytesAfterTwo;
        if constexpr (Width == 8) {
            if (word <= 0xFFFFFFFF)
                return eachByte(state, word, std::make_integer_sequence<unsigned, 4>{}) * kZeroBytesAfterFour;
        }
        return eachByte(state, word, std::make_integer_sequence<unsigned, Width>{});
    }

    template <unsigned... K>
    static std::uint64_t eachByte(std::uint64_t state, std::uint64_t word,
                                  std::integer_sequence<unsigned, K...>) {
        ((state = (state ^ ((word >> (8 * K)) & 0xFF)) * kFnvPrime), ...);
        return state;
    }

    static constexpr std::uint64_t primePower(unsigned exponent) {
        std::uint64_t power = 1;
        for (unsigned k = 0; k < exponent; ++k)
            power *= kFnvPrime;
        return power;
    }

    FnvMixing mixing_;
    std::uint64_t state_;
    std::uint64_t mixedBytes_ = 0;
};

}  // namespace qz
