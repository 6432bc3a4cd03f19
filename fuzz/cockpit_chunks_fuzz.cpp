// The tagged chunk search on any input, and the cockpit readers that work from it (sprite sheets,
// palettes, fonts): each returns or throws a runtime error, never crashes, hangs or recurses without
// bound, and a chunk it finds lies inside the file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "fuzz/fuzz_seeds.h"
#include "gamedata/cockpit_bitmap.h"
#include "gamedata/cockpit_chunks.h"
#include "gamedata/cockpit_font.h"
#include "gamedata/cockpit_palette.h"
#include "tests/support/cockpit_writer.h"
#include "tests/support/fnt_writer.h"
#include "tests/support/pics_writer.h"

namespace {

using namespace testsupport;

template <typename Seed>
void writeSeeds(Seed&& add) {
    const auto seed = [&](const ByteImage& bytes) { add(bytes); };
    // Small files of every kind; the backdrops' 32000 bytes would only slow the search down.
    for (const CockpitFile& file : syntheticCockpitFiles()) {
        if (file.bytes.size() < 8000)
            seed(file.bytes);
    }
    ByteImage nested = cockpitChunk("BIN:", {1, 2, 3});
    for (int k = 0; k < 40; ++k)
        nested = cockpitContainer("SCR:", {nested});
    seed(nested);
    seed(joinBytes({cockpitChunk("SCR:", {}, false, 0x80000000u), cockpitChunk("EGA:", ByteImage(128, 3))}));
    seed(cockpitChunk("PAL:", cockpitChunk("EGA:", ByteImage(126, 1)), true));
    seed(cockpitChunk("BMP:", cockpitChunk("INF:", cockpitInfData(1, {641}, {1})), true, 0xFFFFFFFFu));
    seed(fntPayload(inventedFont(6, 6, 32, 96)));
    seed(ByteImage{'B', 'I', 'N', ':', 3, 0});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::writeSeedsIfAsked([](auto&& add) { writeSeeds(add); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteSpan bytes(data, size);
    const std::filesystem::path path = "FUZZ";
    for (const std::string_view tag : kCockpitTags) {
        try {
            const TaggedChunk chunk = findTaggedChunk(bytes, tag);
            if (chunk.found && (chunk.dataOffset > size || chunk.dataLength > size - chunk.dataOffset))
                std::abort();
        } catch (const std::runtime_error&) {
        }
    }
    try {
        const std::vector<PicsImage> pictures = parseCockpitBmp(bytes, path);
        for (const PicsImage& picture : pictures) {
            if (picture.pixels.size() !=
                static_cast<std::size_t>(picture.stride) * static_cast<std::size_t>(picture.height))
                std::abort();
        }
    } catch (const std::runtime_error&) {
    }
    try {
        parseCockpitPalette(bytes, path);
    } catch (const std::runtime_error&) {
    }
    try {
        const FntFont font = parseCockpitFont(bytes, path);
        if (font.rows.size() !=
            static_cast<std::size_t>(font.glyphCount) * static_cast<std::size_t>(font.glyphHeight))
            std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
