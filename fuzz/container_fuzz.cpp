// The container decoder on any input: a decode returns bytes or throws ParseError, never crashes,
// hangs or allocates beyond the 64 MiB cap of the declared size.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gamedata/container_codecs.h"
#include "gamedata/legacy3d_parse_error.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/support/container_writer.h"

namespace {

using testsupport::Bytes;
using testsupport::LzwCode;

void writeSeeds(const std::filesystem::path& folder) {
    int count = 0;
    const auto seed = [&](const Bytes& bytes) {
        std::ofstream file(folder / ("seed_" + std::to_string(count++)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    Bytes data(6000);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = (i / 200) % 2 == 0 ? static_cast<std::uint8_t>(i % 5)
                                     : static_cast<std::uint8_t>((i * 131u) >> 3);
    }
    seed(testsupport::storedContainer(data));
    seed(testsupport::rleContainer(data));
    seed(testsupport::lzwContainer(data, true));
    seed(testsupport::lzwContainer(data, false));
    const Bytes runs(3000, 0x21);
    seed(testsupport::lzwContainer(runs));
    seed(testsupport::rleContainer(runs));
    // Hand streams: a clear as third code, a not-yet-defined code, a truncated stream.
    const std::vector<LzwCode> codes = {{65, 9}, {66, 9}, {256, 9}, {1, 9},  {1, 9},   {1, 9},
                                        {1, 9},  {1, 9},  {67, 9},  {68, 9}, {257, 9}, {259, 9}};
    seed(testsupport::containerBytes(2, 9, testsupport::packLzwCodes(codes)));
    Bytes truncated = testsupport::lzwContainer(data);
    truncated.resize(truncated.size() / 2);
    seed(truncated);
    seed(testsupport::containerBytes(1, 40, Bytes{0x05, 1, 2, 0x85}));
    seed(testsupport::containerBytes(0, 0, {}));
    seed(Bytes{2, 0, 0});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::writeSeedsToFolderIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qz::legacy3d::ByteSpan input(data, size);
    try {
        const std::vector<std::uint8_t> decoded = qz::legacy3d::decodeResourceFile(input, "FUZZ.TBL");
        // A container gives exactly its declared size; anything else comes back unchanged.
        const std::uint32_t declared = qz::legacy3d::readU32At(input, 1);
        const bool container = data[0] <= 2 && declared != 0 && declared <= qz::legacy3d::kContainerSizeLimit;
        if (container ? decoded.size() != declared
                      : !std::equal(decoded.begin(), decoded.end(), data, data + size)) {
            std::abort();
        }
    } catch (const qz::legacy3d::ParseError&) {
    }
    return 0;
}
