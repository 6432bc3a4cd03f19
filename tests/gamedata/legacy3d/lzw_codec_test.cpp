#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/lzw_codec.h"
#include "tests/gamedata/legacy3d/parse_error_text.h"
#include "tests/support/container_writer.h"

namespace {

using namespace qz::legacy3d;
using legacy3dtest::parseErrorText;
using testsupport::Bytes;
using testsupport::LzwCode;

// A stream of codes at one width.
std::vector<LzwCode> at(std::uint32_t width, std::initializer_list<std::uint32_t> codes) {
    std::vector<LzwCode> out;
    for (const std::uint32_t c : codes)
        out.push_back({c, width});
    return out;
}

std::vector<LzwCode> operator+(std::vector<LzwCode> a, const std::vector<LzwCode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<LzwCode> repeated(std::uint32_t code, std::uint32_t width, std::size_t count) {
    return std::vector<LzwCode>(count, LzwCode{code, width});
}

Bytes decode(const std::vector<LzwCode>& codes, std::uint32_t declared) {
    return lzwDecode(testsupport::packLzwCodes(codes), declared);
}

TEST(LzwCodeReader, CodesArePackedLeastSignificantBitFirst) {
    // 65 and 66 as 9-bit codes: 0x41, then bit 8 of 65 and the low 7 bits of 66, then its top bits.
    const Bytes payload{0x41, 0x84, 0x00};
    EXPECT_EQ(lzwDecode(payload, 2), (Bytes{65, 66}));
    EXPECT_EQ(testsupport::packLzwCodes(at(9, {65, 66})), payload);

    LzwCodeReader reader;
    reader.payload = payload;
    EXPECT_EQ(readLzwCode(reader, 9, 0, 0), 65u);
    EXPECT_EQ(readLzwCode(reader, 9, 0, 0), 66u);
    EXPECT_EQ(reader.codesAtWidth, 2u);
    EXPECT_EQ(parseErrorText([&] { readLzwCode(reader, 9, 2, 9); }),
              "compressed stream ended early (decoded 2/9 bytes)");
}

struct LzwCase {
    const char* name;
    std::vector<LzwCode> codes;
    std::uint32_t declared;
    Bytes expected;
    std::string error;
};

TEST(LzwDecode, Rows) {
    const std::vector<LzwCase> cases = {
        // 257 stands for 65 66; 259 is the code being defined and stands for 65 66 65.
        {"defined and not yet defined codes", at(9, {65, 66, 257, 259}), 7, {65, 66, 65, 66, 65, 66, 65}, ""},
        {"a code's tail past the declared size is dropped",
         at(9, {65, 66, 257, 259}),
         6,
         {65, 66, 65, 66, 65, 66},
         ""},
        // The clear is the 3rd code of its width: 5 more are discarded (300 would not be a literal).
        {"clear as third code", at(9, {65, 66, 256, 300, 300, 300, 300, 300, 67}), 3, {65, 66, 67}, ""},
        {"clear as eighth code discards nothing",
         at(9, {65, 65, 65, 65, 65, 65, 65, 256, 66}),
         8,
         {65, 65, 65, 65, 65, 65, 65, 66},
         ""},
        {"after a clear codes restart at 257",
         at(9, {65, 256, 0, 0, 0, 0, 0, 0, 66, 67, 257}),
         5,
         {65, 66, 67, 66, 67},
         ""},
        {"first code not a literal",
         at(9, {300}),
         4,
         {},
         "first LZW code after reset/start is not a literal"},
        {"first code after a clear not a literal",
         at(9, {65, 256, 0, 0, 0, 0, 0, 0, 257}),
         4,
         {},
         "first LZW code after reset/start is not a literal"},
        // 300 is far beyond the next code: it repeats 65 and leaves 300 undefined for the next step.
        {"missing entry", at(9, {65, 300, 258}), 9, {}, "missing LZW dictionary entry"},
        {"stream ends early", at(9, {65, 66}), 5, {}, "compressed stream ended early (decoded 2/5 bytes)"},
        {"stream ends inside the skip after a clear",
         at(9, {65, 256, 0}),
         5,
         {},
         "compressed stream ended early (decoded 1/5 bytes)"},
    };
    for (const LzwCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.error.empty()) {
            EXPECT_EQ(decode(c.codes, c.declared), c.expected);
        } else {
            EXPECT_EQ(parseErrorText([&] { decode(c.codes, c.declared); }), c.error);
        }
    }
}

TEST(LzwDecode, WidthGrowsAfterEntry511AndTheCodeCountRestarts) {
    // 65 then 255 literals define entries 257..511; the next code is read at 10 bits.
    const std::vector<LzwCode> fill = at(9, {65}) + repeated(66, 9, 255);
    Bytes expected(256, 66);
    expected[0] = 65;
    Bytes withLiteral = expected;
    withLiteral.push_back(67);
    EXPECT_EQ(decode(fill + at(10, {67}), 257), withLiteral);
    // 511 stands for 66 66; reading it defines 512, so 513 is the code being defined next.
    Bytes withCodes = expected;
    withCodes.insert(withCodes.end(), {66, 66, 66, 66, 66});
    EXPECT_EQ(decode(fill + at(10, {511, 513}), 261), withCodes);
    // The clear is the first code at the new width: 7 more 10-bit codes are discarded.
    EXPECT_EQ(decode(fill + at(10, {256, 1, 1, 1, 1, 1, 1, 1}) + at(9, {67}), 257), withLiteral);
}

TEST(LzwDecode, DictionaryFreezesAt4095UntilAClear) {
    // 65 then 3839 literals define entries 257..4095 at widths 9, 10, 11 and 12.
    std::vector<LzwCode> codes = at(9, {65}) + repeated(66, 9, 255) + repeated(66, 10, 512) +
                                 repeated(66, 11, 1024) + repeated(66, 12, 2048);
    Bytes expected(3840, 66);
    expected[0] = 65;
    // Frozen: codes stay 12 bits wide, 4095 keeps its meaning and defines nothing new.
    codes = codes + at(12, {4095, 67, 4095, 66});
    expected.insert(expected.end(), {66, 66, 67, 66, 66, 66});
    EXPECT_EQ(decode(codes, static_cast<std::uint32_t>(expected.size())), expected);
    // A clear (the 2053rd code at width 12) discards 3 more and leads back to 9-bit codes.
    codes = codes + at(12, {256, 0, 0, 0}) + at(9, {68, 69, 257});
    expected.insert(expected.end(), {68, 69, 68, 69});
    EXPECT_EQ(decode(codes, static_cast<std::uint32_t>(expected.size())), expected);
}

TEST(LzwDecode, DictionaryCycleIsDetected) {
    // First round: entry 300 becomes (258, 65). After the clear, 300 still holds it; entry 258 then
    // becomes (300, 66), and code 258 walks 258 -> 300 -> 258 ... forever.
    const std::vector<LzwCode> first = at(9, {65}) + repeated(65, 9, 42) + at(9, {258, 65});
    const std::vector<LzwCode> clear = at(9, {256, 0, 0});  // the 46th code, padded to 48
    const std::vector<LzwCode> second = at(9, {65, 300, 66, 258});
    EXPECT_EQ(parseErrorText([&] { decode(first + clear + second, 4000); }), "LZW dictionary cycle detected");
}

TEST(LzwDecode, WriterStreamsWithClearsAndFrozenDictionaries) {
    Bytes data(120000);
    std::uint32_t state = 99;
    for (std::size_t i = 0; i < data.size(); ++i) {
        state = state * 22695477u + 1u;
        data[i] =
            (i / 300) % 2 == 0 ? static_cast<std::uint8_t>(state >> 24) : static_cast<std::uint8_t>(i % 7);
    }
    EXPECT_EQ(lzwDecode(testsupport::lzwEncode(data, true), static_cast<std::uint32_t>(data.size())), data);
    EXPECT_EQ(lzwDecode(testsupport::lzwEncode(data, false), static_cast<std::uint32_t>(data.size())), data);
    // Payload bits after the last needed code are ignored.
    Bytes padded = testsupport::lzwEncode(data, true);
    padded.insert(padded.end(), 16, 0xFF);
    EXPECT_EQ(lzwDecode(padded, static_cast<std::uint32_t>(data.size())), data);
}

}  // namespace
