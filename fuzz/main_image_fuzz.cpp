// Every reader of the main image on one input taken as a whole image; the first 16 bytes also make
// a text block reference with wild offsets and lengths. A reader may throw its error, never crash.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "gamedata/main_image.h"
#include "gamedata/pilot_catalog.h"
#include "gamedata/pilot_descriptors.h"
#include "gamedata/planet_catalog.h"
#include "gamedata/text_block.h"
#include "gamedata/text_block_table.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/support/main_image_builder.h"

namespace {

using fuzzseeds::tryRead;

void writeSeeds(const std::filesystem::path& folder) {
    const ByteImage complete = testsupport::completeMainImage();
    int count = 0;
    auto seed = [&](const ByteImage& image) {
        testsupport::writeImageFile(folder / ("seed_" + std::to_string(count++)), image);
    };
    seed(complete);
    // Prefixes that stop at or inside the tables, plus one that lacks only the last byte. 16 is
    // the smallest size at which the target also builds its wild reference. No size may exceed the
    // complete image, since the copy takes its end from begin() + size.
    for (const std::uint64_t size :
         {std::uint64_t{16}, kPlanetPointerTableOffset + 7, kPlanetListOrderOffset + 100,
          kPilotRecordsOffset + 20, std::uint64_t{80000}, complete.size() - 1}) {
        seed(ByteImage(complete.begin(), complete.begin() + static_cast<std::ptrdiff_t>(size)));
    }
    // One pointer entry gets the largest 16-bit value while the rest of the image stays valid.
    ByteImage farPointer = complete;
    testsupport::putU16(farPointer, kPlanetPointerTableOffset + 10, 0xFFFF);
    seed(farPointer);
    // Every 97th byte becomes a value from 0x80 to 0xFF, outside ASCII: offset 97 gets 0xE1,
    // offset 194 gets 0xC2.
    ByteImage badBytes = complete;
    for (std::size_t i = 0; i < badBytes.size(); i += 97)
        badBytes[i] = static_cast<std::uint8_t>(0x80 + i % 128);
    seed(badBytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::writeSeedsToFolderIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteSpan image(data, size);
    for (const TextBlockRef& ref : kMainTextBlocks) {
        tryRead([&] { readTextBlock(image, ref); });
        // Called outside tryRead, so the split must not throw even for a block that readTextBlock
        // refuses.
        splitTextBlockLines(image, ref);
    }
    tryRead([&] { readPilotTable(image); });
    tryRead([&] { readPlanetTableFromImage(image); });
    if (size >= 16) {
        TextBlockRef wild{"qz_main.fuzz.000000", 0, 0, 0};
        std::memcpy(&wild.offset, data, 8);
        std::memcpy(&wild.length, data + 8, 8);
        // Only the low byte is kept, so the line count stays within 0 to 255 however large the
        // length: 0x1234 gives 52.
        wild.lineCount = wild.length & 0xFF;
        tryRead([&] { readTextBlock(image, wild); });
        splitTextBlockLines(image, wild);
        // The same two numbers serve as plain offsets for the other readers; the planet pointer
        // keeps just the low 16 bits, so 0x12345 becomes 0x2345.
        tryRead([&] { readAsciiString(image, wild.offset); });
        tryRead([&] { readImageU16(image, wild.length); });
        tryRead([&] { readPlanetRecord(image, static_cast<std::uint16_t>(wild.offset), 1); });
    }
    return 0;
}
