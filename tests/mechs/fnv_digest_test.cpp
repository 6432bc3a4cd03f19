/*
 * Checks the hasher's byte layout by comparing its result with a reference loop that is handed the
 * expected bytes one at a time. Values go in through the mix calls, are turned into words of a
 * configured width, and come out as one running state, so the order of the calls is part of the
 * result. The cases cover widening, truncation, scaled reals and both text modes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>

#include "gamedata/fnv_digest.h"

namespace {

using qz::FnvDigest;
using qz::FnvMixing;
using qz::FnvTextMode;

// FNV-1a written out byte by byte, independent of the hasher.
std::uint64_t rawFnv(std::initializer_list<std::uint8_t> bytes, std::uint64_t state = qz::kFnvOffsetBasis) {
    // The xor comes before the multiply, which is what makes this FNV-1a; the product wraps modulo
    // 2^64.
    for (const std::uint8_t b : bytes)
        state = (state ^ b) * 0x100000001b3ull;
    return state;
}

TEST(FnvDigest, ValuesAreWidenedWordsLowByteFirst) {
    FnvDigest range;
    // 4000 is 0x0FA0, so A0 goes first, then 0F, then six zero bytes of widening.
    range.mixValue(std::uint16_t{4000});
    EXPECT_EQ(range.value(), rawFnv({0xA0, 0x0F, 0, 0, 0, 0, 0, 0}));
    FnvDigest negative;
    // Signed values are sign-extended: -2 becomes FE followed by seven FF bytes.
    negative.mixValue(std::int8_t{-2});
    EXPECT_EQ(negative.value(), rawFnv({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    FnvDigest flag;
    flag.mixValue(true);
    EXPECT_EQ(flag.value(), rawFnv({1, 0, 0, 0, 0, 0, 0, 0}));
    // At width 4 a word keeps its low 32 bits, so 0x1122334455667788 contributes 88 77 66 55 and
    // its upper half is dropped.
    FnvDigest narrow(FnvMixing{qz::kFnvOffsetBasis, 4, 1000.0, FnvTextMode::LengthThenBytes});
    narrow.mixValue(std::int16_t{-1});
    narrow.mixValue(std::uint64_t{0x1122334455667788ull});
    EXPECT_EQ(narrow.value(), rawFnv({0xFF, 0xFF, 0xFF, 0xFF, 0x88, 0x77, 0x66, 0x55}));
}

// A word mixes as its bytes, low first, whatever its magnitude: the hasher takes shortcuts over
// zero high bytes, so the rows sit on both sides of each shortcut's edge.
TEST(FnvDigest, WordsOfEveryMagnitudeMixAsTheirBytes) {
    const std::uint64_t words[] = {0,
                                   1,
                                   0xFF,
                                   0x100,
                                   0x1234,
                                   0xFFFF,
                                   0x10000,
                                   0xABCDEF,
                                   0xFFFFFFFF,
                                   0x100000000,
                                   0x123456789AB,
                                   0x00FF000000000000ull,
                                   ~0ull,
                                   0x8000000000000000ull};
    for (const unsigned width : {8u, 4u, 2u, 12u}) {
        for (const std::uint64_t word : words) {
            FnvDigest digest(FnvMixing{qz::kFnvOffsetBasis, width, 1000.0, FnvTextMode::LengthThenBytes});
            digest.mixWord(0x0102);  // a state other than the basis
            digest.mixWord(word);
            std::uint64_t expected = qz::kFnvOffsetBasis;
            // A width of 12 must act like 8; without the clamp the shift below would reach 64
            // bits, which is undefined.
            const unsigned bytes = width < 8 ? width : 8;
            for (const std::uint64_t w : {std::uint64_t{0x0102}, word})
                for (unsigned k = 0; k < bytes; ++k)
                    expected = (expected ^ ((w >> (8 * k)) & 0xFF)) * 0x100000001b3ull;
            EXPECT_EQ(digest.value(), expected) << "width " << width << " word " << std::hex << word;
            EXPECT_EQ(digest.mixedBytes(), 2u * bytes);
        }
    }
}

TEST(FnvDigest, RealsTextsAndBasis) {
    const auto real = [](double x) {
        FnvDigest d;
        d.mixReal(x);
        return d.value();
    };
    const auto word = [](std::int64_t v) {
        FnvDigest d;
        d.mixValue(v);
        return d.value();
    };
    // Reals are scaled by 1000 and rounded with halves away from zero: 0.0005 gives 0.5, then 1.
    EXPECT_EQ(real(0.0005), word(1));
    EXPECT_EQ(real(-0.0005), word(-1));
    EXPECT_EQ(real(1.2344), word(1234));
    // NaN and results too large for 64 bits share one sentinel, the smallest signed value.
    EXPECT_EQ(real(std::numeric_limits<double>::quiet_NaN()), word(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(real(1e300), word(std::numeric_limits<std::int64_t>::min()));

    FnvDigest empty;
    // An empty text still mixes its length word.
    empty.mixText("");
    EXPECT_EQ(empty.value(), rawFnv({0, 0, 0, 0, 0, 0, 0, 0}));
    FnvDigest text;
    text.mixText("ab");
    EXPECT_EQ(text.value(), rawFnv({2, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}));

    // This mode writes no length and widens 'a' to a full word; 0.5 times 1e6 is 500000, or
    // 0x07A120.
    FnvDigest profile(FnvMixing{qz::kFnvMechStateBasis, 8, 1e6, FnvTextMode::CharactersAsValues});
    EXPECT_EQ(profile.value(), 0x14650fb0739d0383ull);
    profile.mixText("a");
    profile.mixReal(0.5);
    EXPECT_EQ(profile.value(),
              rawFnv({'a', 0, 0, 0, 0, 0, 0, 0, 0x20, 0xA1, 0x07, 0, 0, 0, 0, 0}, qz::kFnvMechStateBasis));
}

}  // namespace
