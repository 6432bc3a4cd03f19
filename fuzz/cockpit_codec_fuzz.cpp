// One cockpit BIN codec (QZ_COCKPIT_FUZZ_CODEC: 1 run-length, 2 LZW) on any input: four bytes of
// declared size (little-endian), then the coded bytes. A decode gives exactly the declared size or
// throws a runtime error, never crashes, hangs or allocates beyond the size limit; what it gives
// comes back unchanged through the writer's encoder.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "fuzz/fuzz_seeds.h"
#include "gamedata/cockpit_scr_codec.h"
#include "tests/support/cockpit_writer.h"

namespace {

using namespace testsupport;

constexpr std::uint8_t kCodec = QZ_COCKPIT_FUZZ_CODEC;

ByteImage decode(ByteSpan coded, std::uint32_t size) {
    return kCodec == 1 ? decodeCockpitRle(coded, size) : decodeCockpitLzw(coded, size);
}

template <typename Seed>
void writeSeeds(Seed&& add) {
    // The target's input is BIN data without its codec byte.
    const auto seed = [&](const ByteImage& bin) { add(ByteImage(bin.begin() + 1, bin.end())); };
    ByteImage data(5000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = (i / 250) % 2 == 0 ? static_cast<std::uint8_t>(i / 40 % 3)
                                     : static_cast<std::uint8_t>((i * 167u) >> 4);
    seed(cockpitBinData(data, kCodec));
    seed(cockpitBinData(ByteImage(3000, 0x44), kCodec));
    seed(cockpitBinData(ByteImage{7}, kCodec));
    ByteImage cut = cockpitBinData(data, kCodec);
    cut.resize(cut.size() / 2);
    seed(cut);
    if (kCodec == 1) {
        seed(cockpitBinData(1, 5, {0x83, 7, 0x02, 1, 2}));
        seed(cockpitBinData(1, 2, {0x03, 1, 2, 3}));
        seed(cockpitBinData(1, 6, {0x01, 5, 0x85}));
    } else {
        seed(cockpitBinData(2, 7, packCockpitLzwCodes({{65, 9}, {66, 9}, {257, 9}, {259, 9}})));
        seed(cockpitBinData(2, 2, packCockpitLzwCodes({{65, 9}, {256, 9}})));
        seed(cockpitBinData(2, 1, packCockpitLzwCodes({{257, 9}})));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::writeSeedsIfAsked([](auto&& add) { writeSeeds(add); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    const std::uint32_t declared =
        static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
        static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    ByteImage decoded;
    try {
        decoded = decode(ByteSpan(data + 4, size - 4), declared);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (decoded.size() != declared)
        std::abort();
    const ByteImage again = kCodec == 1 ? encodeCockpitRle(decoded) : encodeCockpitLzw(decoded);
    if (decode(again, declared) != decoded)
        std::abort();
    return 0;
}
