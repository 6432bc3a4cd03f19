/*
 * Checks the decoding of resource containers, which start with a codec byte and a 32-bit size,
 * five bytes in all, followed by the payload. Input whose header does not fit is handed back
 * unchanged, output beyond the declared size is cut, and output short of it is an error. The rows
 * for run-length data go through the bare decoder and, when they succeed, through the container as
 * well. The last test checks how decodeResourceFile adds the file's name and header values to such
 * errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/container_codecs.h"
#include "tests/gamedata/legacy3d/parse_error_text.h"
#include "tests/support/container_writer.h"

namespace {

using namespace qz::legacy3d;
using legacy3dtest::parseErrorText;
using testsupport::Bytes;
using testsupport::containerBytes;

// Repeatable data for a given seed, in blocks of 64 bytes. Every third block, from the first on,
// holds runs of eight equal bytes. The blocks between take the top five bits of the generator, so
// their values stay within 0 to 31.
Bytes patterned(std::size_t size, std::uint32_t seed) {
    Bytes out(size);
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        // Runs and repeats as real tables have them, mixed with noise.
        out[i] =
            (i / 64) % 3 == 0 ? static_cast<std::uint8_t>(i / 8) : static_cast<std::uint8_t>(state >> 27);
    }
    return out;
}

TEST(Container, FilesThatAreNoContainerPassThroughUnchanged) {
    const std::vector<Bytes> inputs = {
        containerBytes(0, 0, {}),                     // declared size 0: header included in the result
        containerBytes(3, 4, Bytes{1, 2, 3, 4}),      // unknown codec
        containerBytes(1, 67108865, Bytes{0x81, 1}),  // declared size above 64 MiB
        containerBytes(255, 0xFFFFFFFFu, Bytes{9}),
    };
    for (const Bytes& input : inputs)
        EXPECT_EQ(decodeCodecPayload(input), input);
    // Four bytes cannot hold the header, and this is an error, not a case of passing the input
    // through.
    EXPECT_EQ(parseErrorText([] { decodeCodecPayload(Bytes{0, 1, 0, 0}); }), "input too short");
}

TEST(Container, DeclaredSizeOf64MiBIsDecoded) {
    // 263,173 repeats of 255 bytes reach 67,108,864 (the last run is cut).
    Bytes payload;
    // Here the low seven bits are the value and the next byte is the count, so 0x85, 0xFF is 255
    // fives. Before the last repeat 67,108,860 bytes are out, and only four of its 255 still fit.
    for (std::uint32_t i = 0; i < 263173; ++i)
        payload.insert(payload.end(), {0x85, 0xFF});
    const Bytes decoded = decodeCodecPayload(containerBytes(1, 67108864, payload));
    ASSERT_EQ(decoded.size(), 67108864u);
    EXPECT_EQ(decoded.front(), 5);
    EXPECT_EQ(decoded.back(), 5);
}

TEST(Container, StoredPayloadIsCutToTheDeclaredSize) {
    EXPECT_EQ(decodeCodecPayload(containerBytes(0, 3, Bytes{7, 8, 9, 10, 11})), (Bytes{7, 8, 9}));
    EXPECT_EQ(decodeCodecPayload(containerBytes(0, 3, Bytes{7, 8, 9})), (Bytes{7, 8, 9}));
    EXPECT_EQ(parseErrorText([] {
                  decodeCodecPayload(containerBytes(0, 4, Bytes{7, 8, 9}));
              }),
              "stored Vandrel payload shorter than declared size");
}

// An empty error marks a row that must succeed; otherwise expected is not looked at.
struct RleCase {
    const char* name;
    Bytes payload;
    std::uint32_t declared;
    Bytes expected;
    std::string error;
};

TEST(Container, RunLengthRows) {
    // In the overshooting row, 9 is copied and 0xFF, 10 asks for ten bytes of 0x7F, of which three
    // fit. In the row after it, two ones fill the output, so the trailing 0x05 is never read and
    // its missing literals cause no error.
    const std::vector<RleCase> cases = {
        {"repeat", {0x85, 3}, 3, {5, 5, 5}, ""},
        {"literal", {0x03, 0xA0, 0xFF, 0x81}, 3, {0xA0, 0xFF, 0x81}, ""},
        {"empty literal and empty repeat", {0x00, 0x90, 0x00, 0x82, 2}, 2, {2, 2}, ""},
        {"overshooting run is cut", {0x01, 9, 0xFF, 10}, 4, {9, 0x7F, 0x7F, 0x7F}, ""},
        {"bytes after the output is full are ignored", {0x81, 2, 0x05}, 2, {1, 1}, ""},
        {"repeat without count", {0x01, 7, 0x85}, 4, {}, "RLE repeat command lacks count byte"},
        {"literal past the end", {0x05, 1, 2}, 5, {}, "RLE literal run exceeds payload"},
        {"output short", {0x81, 2}, 3, {}, "RLE output too short"},
        {"empty payload", {}, 1, {}, "RLE output too short"},
    };
    for (const RleCase& c : cases) {
        // Adds the row's name to any failure inside the loop.
        SCOPED_TRACE(c.name);
        if (c.error.empty()) {
            EXPECT_EQ(rleDecode(c.payload, c.declared), c.expected);
            EXPECT_EQ(decodeCodecPayload(containerBytes(1, c.declared, c.payload)), c.expected);
        } else {
            EXPECT_EQ(parseErrorText([&] { rleDecode(c.payload, c.declared); }), c.error);
        }
    }
}

TEST(Container, WrittenContainersDecodeToTheirData) {
    const Bytes data = patterned(50000, 7);
    EXPECT_EQ(decodeCodecPayload(testsupport::storedContainer(data)), data);
    EXPECT_EQ(decodeCodecPayload(testsupport::rleContainer(data)), data);
    EXPECT_EQ(decodeCodecPayload(testsupport::lzwContainer(data)), data);
    EXPECT_EQ(decodeCodecPayload(testsupport::lzwContainer(data, false)), data);
    const Bytes runs(1000, 0x42);
    // The value 0x42 fits in seven bits, so repeats can carry it: three of 255 and one of 235 make
    // 1000, in eight bytes.
    EXPECT_LT(testsupport::rleEncode(runs).size(), 10u);
    EXPECT_EQ(decodeCodecPayload(testsupport::rleContainer(runs)), runs);
}

TEST(Container, ResourceFileErrorsCarryTheFileContext) {
    const std::filesystem::path path = std::filesystem::path("models") / "WALKER.TBL";
    // The separator differs between platforms, so the expected text is taken from the path itself.
    const std::string shown = path.string();
    // Five header bytes and one of payload make the six in the message.
    EXPECT_EQ(
        parseErrorText([&] { decodeResourceFile(containerBytes(1, 5, Bytes{0x85}), path); }),
        "WALKER.TBL: RLE repeat command lacks count byte [file_bytes=6, codec=1, declared_bytes=5, path=" +
            shown + "]");
    // Three bytes hold no complete header, so the message leaves out codec and declared size.
    EXPECT_EQ(parseErrorText([&] {
                  decodeResourceFile(Bytes{2, 0, 0}, path);
              }),
              "WALKER.TBL: input too short [file_bytes=3, path=" + shown + "]");
    // One 9-bit code packs into two bytes, which with the header makes seven, and it decodes to a
    // single byte of the 300.
    EXPECT_EQ(
        parseErrorText([&] {
            decodeResourceFile(
                containerBytes(2, 300, testsupport::packLzwCodes(std::vector<testsupport::LzwCode>{{65, 9}})),
                path);
        }),
        "WALKER.TBL: compressed stream ended early (decoded 1/300 bytes) [file_bytes=7, codec=2, "
        "declared_bytes=300, path=" +
            shown + "]");
    // 9 is no known codec, so the data is taken as plain.
    const Bytes plain{9, 9, 9, 9, 9, 9};
    EXPECT_EQ(decodeResourceFile(plain, path), plain);
}

}  // namespace
