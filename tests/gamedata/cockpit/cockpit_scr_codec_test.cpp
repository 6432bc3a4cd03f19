/*
 * Feeds hand-made and encoded streams to the two screen decoders, run-length as codec 1 and LZW as
 * codec 2, and to the payload reader that chooses between them. The hand-made streams pin down
 * control bytes, code widths and the order in which errors are found, while the encoded ones check
 * that longer data survives a round trip. Both decoders take the expected size as an argument and
 * fail on any difference from it. The payload reader gets that size, and the codec, from the five
 * bytes in front of the data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gamedata/cockpit_scr_codec.h"
#include "tests/gamedata/cockpit/cockpit_test_util.h"
#include "tests/support/cockpit_writer.h"

namespace {

using cockpittest::errorOf;
using testsupport::CockpitLzwCode;
using testsupport::packCockpitLzwCodes;

// Gives the same bytes on every run, since the state starts from a fixed number. The data changes
// character every 300 bytes: bytes 0 to 299 are runs of 37 equal values, 300 to 899 are noise of
// five values, 900 to 1199 are runs again, and 1200 to 1799 are noise over all 256 values.
ByteImage mixedData(std::size_t size) {
    ByteImage data(size);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition, which this generator relies on. The
        // noise is taken from bit 16 upwards because the lowest bits of such a generator repeat
        // after short periods.
        state = state * 1103515245u + 12345u;
        // Runs, repeats and noise, so every code width and both kinds of control byte appear.
        data[i] = (i / 300) % 3 == 0
                      ? static_cast<std::uint8_t>(i / 37 % 4)
                      : static_cast<std::uint8_t>((state >> 16) % ((i / 900) % 2 == 0 ? 5 : 256));
    }
    return data;
}

TEST(CockpitRle, DecodesRunsAndLiterals) {
    // With the top bit set, the low seven bits are a repeat count for the next byte: 0x83, 7 gives
    // three sevens. With it clear, the byte counts the literals that follow: 0x02 copies 1 and 2.
    EXPECT_EQ(decodeCockpitRle(ByteImage{0x83, 7, 0x02, 1, 2}, 5), (ByteImage{7, 7, 7, 1, 2}));
    // A run of length 0 and a literal of length 0 add nothing.
    EXPECT_EQ(decodeCockpitRle(ByteImage{0x80, 9, 0x00, 0x81, 4}, 1), (ByteImage{4}));
    // 127 is the longest run one control byte can hold.
    EXPECT_EQ(decodeCockpitRle(ByteImage{0xFF, 3}, 127), ByteImage(127, 3));
    EXPECT_TRUE(decodeCockpitRle(ByteImage{}, 0).empty());
    const ByteImage data = mixedData(20000);
    EXPECT_EQ(decodeCockpitRle(testsupport::encodeCockpitRle(data), static_cast<std::uint32_t>(data.size())),
              data);
}

TEST(CockpitRle, Errors) {
    struct Case {
        const char* what;
        ByteImage coded;
        std::uint32_t size;
        const char* message;
    };
    // The size is compared only after the whole input has been read. In the case with {0x85, 1,
    // 0x85} and size 2, the first run already gives five bytes, yet the missing value at the end
    // is what gets reported. A declared size over the limit is reported as such and not as a
    // mismatch.
    const Case cases[] = {
        // Unlike the model-table container, which cuts an overlong output, any difference fails.
        {"literal overshoots the size", {0x03, 1, 2, 3}, 2, "cockpit SCR codec 1 decoded size mismatch"},
        {"run overshoots the size", {0x85, 1}, 4, "cockpit SCR codec 1 decoded size mismatch"},
        {"output short of the size", {0x03, 1, 2, 3}, 4, "cockpit SCR codec 1 decoded size mismatch"},
        {"empty input, size 1", {}, 1, "cockpit SCR codec 1 decoded size mismatch"},
        {"run without value", {0x01, 5, 0x85}, 6, "cockpit SCR codec 1 run is missing value"},
        {"literal beyond the input", {0x05, 1, 2}, 5, "cockpit SCR codec 1 literal exceeds input"},
        {"the input's error wins over an overshoot",
         {0x85, 1, 0x85},
         2,
         "cockpit SCR codec 1 run is missing value"},
        {"declared size beyond the limit",
         {0x81, 1},
         kCockpitDecodedSizeLimit + 1,
         "cockpit SCR codec 1 decoded size exceeds the limit"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { decodeCockpitRle(c.coded, c.size); }), c.message) << c.what;
}

TEST(CockpitLzw, HandStreams) {
    // The code being defined may be read at once: 259 is "AB" + "A".
    const ByteImage abab = packCockpitLzwCodes({{65, 9}, {66, 9}, {257, 9}, {259, 9}});
    EXPECT_EQ(abab.size(), 5u);  // 36 bits, 4 spare
    EXPECT_EQ(decodeCockpitLzw(abab, 7), (ByteImage{'A', 'B', 'A', 'B', 'A', 'B', 'A'}));
    EXPECT_TRUE(decodeCockpitLzw(ByteImage{}, 0).empty());

    // 255 definitions bring the next free code to 512: the code after them is 10 bits wide.
    std::vector<CockpitLzwCode> codes(256, CockpitLzwCode{65, 9});
    // Every repeated 65 after the first defines "AA" again, and a duplicate string still uses up a
    // code: 257 + 255 = 512. A decoder that widened one code too early or too late would misread
    // 66 and 67.
    codes.push_back({66, 10});
    codes.push_back({67, 10});
    ByteImage expected(256, 'A');
    expected.insert(expected.end(), {'B', 'C'});
    EXPECT_EQ(decodeCockpitLzw(packCockpitLzwCodes(codes), 258), expected);
}

TEST(CockpitLzw, SpareBitsAndSizes) {
    // Eight 9-bit codes fill nine bytes exactly; up to seven spare bits are accepted, a spare byte is not.
    std::vector<CockpitLzwCode> eight;
    for (std::uint32_t c = 0; c < 8; ++c)
        eight.push_back({'a' + c, 9});
    const ByteImage exact = packCockpitLzwCodes(eight);
    ASSERT_EQ(exact.size(), 9u);
    EXPECT_EQ(decodeCockpitLzw(exact, 8), (ByteImage{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
    // Eight more bits are too few for another 9-bit code, so the decoded text is still right and
    // only a check on the left-over input can catch this.
    ByteImage spareByte = exact;
    spareByte.push_back(0);
    EXPECT_EQ(errorOf([&] { decodeCockpitLzw(spareByte, 8); }), "cockpit SCR codec 2 decoded size mismatch");
    // One code of nine bits in two bytes leaves seven bits over, the most that is allowed.
    const ByteImage sevenSpare = packCockpitLzwCodes({{'z', 9}});
    ASSERT_EQ(sevenSpare.size(), 2u);
    EXPECT_EQ(decodeCockpitLzw(sevenSpare, 1), (ByteImage{'z'}));

    struct Case {
        const char* what;
        ByteImage coded;
        std::uint32_t size;
        const char* message;
    };
    // Code 256 is refused wherever it would name a string. 257 cannot come first, as there is no
    // previous string to extend. After 65 and 66 the code being defined is 258, so 259 is one too
    // far. The case with 300 has already passed its size of 1, but the bad code is still the error
    // reported.
    const Case cases[] = {
        {"output longer than the size", exact, 7, "cockpit SCR codec 2 decoded size mismatch"},
        {"output shorter than the size", exact, 9, "cockpit SCR codec 2 decoded size mismatch"},
        {"empty input, size 1", {}, 1, "cockpit SCR codec 2 decoded size mismatch"},
        {"code 256", packCockpitLzwCodes({{65, 9}, {256, 9}}), 2, "cockpit SCR codec 2 bad LZW code"},
        {"the next free code first", packCockpitLzwCodes({{257, 9}}), 2, "cockpit SCR codec 2 bad LZW code"},
        {"a code beyond the next free one", packCockpitLzwCodes({{65, 9}, {66, 9}, {259, 9}}), 4,
         "cockpit SCR codec 2 bad LZW code"},
        {"a bad code after an overshoot", packCockpitLzwCodes({{65, 9}, {66, 9}, {300, 9}}), 1,
         "cockpit SCR codec 2 bad LZW code"},
        {"declared size beyond the limit", sevenSpare, kCockpitDecodedSizeLimit + 1,
         "cockpit SCR codec 2 decoded size exceeds the limit"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { decodeCockpitLzw(c.coded, c.size); }), c.message) << c.what;
}

TEST(CockpitLzw, LongStreamsPastTheLastNameableCode) {
    // Well over 4096 codes: every width up to 12, then codes defined beyond 4095 that nothing can name.
    for (const std::size_t size : {std::size_t{1}, std::size_t{600}, std::size_t{70000}}) {
        const ByteImage data = mixedData(size);
        const ByteImage coded = testsupport::encodeCockpitLzw(data);
        EXPECT_EQ(decodeCockpitLzw(coded, static_cast<std::uint32_t>(data.size())), data) << size;
    }
    // A long run: strings grow by one byte per code.
    const ByteImage run(200000, 0x5A);
    // The strings have lengths 1, 2, 3 and so on, so 632 codes suffice: 632 * 633 / 2 = 200,028.
    // Almost every code here is the one being defined at that moment.
    EXPECT_EQ(decodeCockpitLzw(testsupport::encodeCockpitLzw(run), 200000), run);
}

TEST(CockpitBinPayload, CodecByteAndHeader) {
    const ByteImage data = mixedData(3000);
    for (const std::uint8_t codec : {std::uint8_t{1}, std::uint8_t{2}}) {
        const CockpitBinPayload payload = decodeCockpitBinPayload(testsupport::cockpitBinData(data, codec));
        EXPECT_EQ(payload.codec, codec);
        EXPECT_EQ(payload.bytes, data);
    }
    // Codec and size take five bytes, so four are too few, while five with a size of 0 are a valid
    // empty payload.
    EXPECT_EQ(errorOf([] {
                  decodeCockpitBinPayload(ByteImage{1, 0, 0, 0});
              }),
              "cockpit SCR BIN payload is too small");
    EXPECT_TRUE(decodeCockpitBinPayload(ByteImage{1, 0, 0, 0, 0}).bytes.empty());
    // 0x81 must not pass as codec 1, so the whole byte is compared and the top bit is not masked
    // off.
    for (const std::uint8_t codec : {std::uint8_t{0}, std::uint8_t{3}, std::uint8_t{0x81}}) {
        EXPECT_EQ(errorOf([&] { decodeCockpitBinPayload(testsupport::cockpitBinData(codec, 0, {})); }),
                  "unsupported cockpit SCR BIN codec");
    }
    // The decoded size is little-endian.
    EXPECT_EQ(errorOf([] {
                  // The size bytes 0, 1, 0, 0 mean 256, but the single run gives one byte.
                  decodeCockpitBinPayload(ByteImage{1, 0, 1, 0, 0, 0x81, 1});
              }),
              "cockpit SCR codec 1 decoded size mismatch");
    // The size bytes 1, 1, 0, 0 mean 1 + 256 = 257, which the runs of 127, 127 and 3 fill exactly.
    // Read from the other end they would mean far more, and the decoder would fail.
    EXPECT_EQ(decodeCockpitBinPayload(ByteImage{1, 1, 1, 0, 0, 0xFF, 1, 0xFF, 1, 0x83, 1}).bytes.size(),
              257u);
}

}  // namespace
