// The font reader on any input taken as a file, bare or chunked; a font it returns keeps its
// invariants, and every glyph lookup stays inside its rows.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "gamedata/fnt_font.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/support/fnt_writer.h"

namespace {

// Seeds are numbered in the order they are added, seed_0 upward, so a new one in the middle
// renames those after it.
void writeSeeds(const std::filesystem::path& folder) {
    int count = 0;
    const auto seed = [&](const ByteImage& bytes) {
        std::ofstream file(folder / ("seed_" + std::to_string(count++)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    const ByteImage eight = testsupport::fntPayload(testsupport::inventedFont(8, 8, 32, 96));
    const ByteImage six = testsupport::fntPayload(testsupport::inventedFont(6, 6, 0, 255));
    seed(eight);
    seed(six);
    seed(testsupport::fntPayload(testsupport::inventedFont(8, 16, 65, 26)));
    seed(testsupport::fntChunk(eight));
    seed(testsupport::fntChunk(six, 3));
    seed(testsupport::fntChunk(six, 0xFFFFFFFFu));
    // One byte short, so the size check on the last row is reached with everything before it
    // intact.
    ByteImage cut = eight;
    cut.pop_back();
    seed(cut);
    // Width 9 and height 17 are each one past the largest values the target accepts, 8 and 16.
    seed(testsupport::fntPayload(9, 17, 0, 1, ByteImage(17, 0xFF)));
    seed(ByteImage{8, 8, 0, 0});
    seed(ByteImage{'F', 'N', 'T', ':'});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::writeSeedsToFolderIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FntFont font;
    try {
        font = parseFntFont(ByteSpan(data, size));
    } catch (const std::exception&) {
        return 0;
    }
    // Both factors are widened before multiplying. A font of 96 glyphs, 8 rows high, must hold
    // exactly 768 rows.
    if (font.glyphWidth < 1 || font.glyphWidth > 8 || font.glyphHeight < 1 || font.glyphHeight > 16 ||
        font.rows.size() !=
            static_cast<std::size_t>(font.glyphCount) * static_cast<std::size_t>(font.glyphHeight))
        std::abort();
    unsigned sum = 0;
    // Every 8-bit code is tried, including those the font has no glyph for, and rows run from one
    // above the glyph to one below it.
    for (int code = 0; code < 256; ++code) {
        for (int row = -1; row <= font.glyphHeight; ++row) {
            sum += font.glyphRow(static_cast<std::uint8_t>(code), row);
            // The column goes out of range too: row -1 gives column -1, and row 8 gives column 8,
            // past the widest glyph.
            sum += font.pixelSet(static_cast<std::uint8_t>(code), row, row % 10) ? 1u : 0u;
        }
    }
    static volatile unsigned sink = 0;  // keeps the lookups from being optimised away
    sink = sink + sum;
    return 0;
}
