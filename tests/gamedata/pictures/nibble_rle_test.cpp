/*
 * Pins the rules of the nibble run-length code, first on hand-made streams and then by decoding
 * what the test writer encodes. Input nibbles are taken low half first, and output nibbles fill
 * the high half first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gamedata/nibble_rle.h"
#include "tests/support/pics_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(NibbleRle, DecodesTheControlsOfTheStream) {
    struct Case {
        const char* what;
        Bytes input;
        Bytes expected;
    };
    // Nibble 15 starts an escape: the next nibble is the count less one, the one after it the
    // fill. So 0x3F 0x07 reads as 15, 3, 7, 0 and gives four sevens.
    const Case cases[] = {
        {"literals come out with the nibbles of each byte exchanged", {0x21}, {0x12}},
        {"escape of 3 + 1 sevens, then a literal 0 that has no partner", {0x3F, 0x07}, {0x77, 0x77}},
        {"escape with a count nibble and no fill nibble", {0xFF}, {}},
        {"literal 0, then an escape of 10 + 1 zeros", {0xF0, 0x0A}, {0, 0, 0, 0, 0, 0}},
        {"count nibble 15 gives 16 copies", {0xFF, 0x05}, Bytes(8, 0x55)},
        {"an escape cut short keeps what came before", {0x21, 0x0F}, {0x12}},
        {"one literal alone is dropped", {0x0F}, {}},
        {"empty input", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeNibbleRle(c.input), c.expected) << c.what;
}

TEST(NibbleRle, WriterStreamsDecodeToTheirBytes) {
    Bytes data;
    for (std::uint32_t i = 0; i < 3000; ++i) {
        // Long runs, nibble 15 in both halves, and noise.
        const std::uint32_t block = i / 100;
        // A block of 100 bytes 0xFF is 200 equal nibbles, which takes several escapes because one
        // makes at most 16 copies.
        data.push_back(block % 3 == 0   ? std::uint8_t{0xFF}
                       : block % 3 == 1 ? static_cast<std::uint8_t>(i * 37 >> 3)
                                        : static_cast<std::uint8_t>(0x40 | (i / 7 % 16)));
    }
    const Bytes encoded = testsupport::encodeNibbleRle(data);
    EXPECT_EQ(decodeNibbleRle(encoded), data);
    EXPECT_LT(encoded.size(), data.size());
    for (const Bytes& small : {Bytes{}, Bytes{0xF0}, Bytes{0x0F}, Bytes{0xFF, 0xFF, 0xFF}, Bytes{1, 2, 3}})
        EXPECT_EQ(decodeNibbleRle(testsupport::encodeNibbleRle(small)), small);
}

}  // namespace
