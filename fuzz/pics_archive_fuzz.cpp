// The picture readers on one input taken as a file: as an archive, as the large picture file's
// directory, and decoded whole with pictures taken at places that the first 12 bytes choose. A
// reader may throw its error, never crash, hang or allocate beyond its bounds.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gamedata/nibble_rle.h"
#include "gamedata/picture_archive.h"
#include "gamedata/raw_pictures.h"
#include "tests/support/pics_file_writer.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/support/pics_writer.h"

namespace {

using fuzzseeds::tryRead;

void writeSeeds(const std::filesystem::path& folder) {
    int count = 0;
    const auto seed = [&](const ByteImage& bytes) {
        std::ofstream file(folder / ("seed_" + std::to_string(count++)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    const testsupport::PicsArchiveLayout archive = testsupport::inventedArchive("FUZZ", 6, 3);
    const ByteImage archiveFile = testsupport::writePicsArchive(archive);
    seed(archiveFile);
    seed(ByteImage(archiveFile.begin(),
                   archiveFile.begin() + static_cast<std::ptrdiff_t>(archiveFile.size() / 3)));
    testsupport::PicsArchiveLayout badTable = archive;
    badTable.tableSize = 601;
    seed(testsupport::writePicsArchive(badTable));
    testsupport::PicsArchiveLayout wideTable;
    wideTable.entries.resize(513);
    seed(testsupport::writePicsArchive(wideTable));
    testsupport::PicsArchiveLayout wildEntries = archive;
    wildEntries.entries[1].offset = 0xFFFFFF00u;
    wildEntries.entries[2].length = 0xFFFF;
    wildEntries.entries[3].bytes[3] = 0x80;
    seed(testsupport::writePicsArchive(wildEntries));

    const ByteImage picsFile = testsupport::writePicsFile(testsupport::inventedPicsFile()).bytes;
    seed(picsFile);
    seed(ByteImage(picsFile.begin(), picsFile.begin() + 555));
    ByteImage farEnding = picsFile;
    testsupport::putHighWordFirstU32(farEnding, 308, 0xFFFFFFF0u);
    seed(farEnding);
    // Places the readers of the whole view take pictures from: offset, width, height, skip, phase.
    for (const testsupport::PlacedPicture& placed : testsupport::inventedPicsFilePictures()) {
        ByteImage aimed = picsFile;
        testsupport::putHighWordFirstU32(aimed, 0, placed.decodedOffset);
        testsupport::putLittleU16(aimed, 4, static_cast<std::uint16_t>(placed.picture.width));
        testsupport::putLittleU16(aimed, 6, static_cast<std::uint16_t>(placed.picture.height));
        aimed[8] = 1;
        aimed[9] = placed.phase;
        seed(aimed);
    }
    seed(ByteImage{0xFF});
    seed(testsupport::encodeNibbleRle(ByteImage(64, 0xFF)));
}

std::uint32_t u32At(const std::uint8_t* data) {
    return static_cast<std::uint32_t>(data[0]) << 24 | static_cast<std::uint32_t>(data[1]) << 16 |
           static_cast<std::uint32_t>(data[2]) << 8 | data[3];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzseeds::writeSeedsToFolderIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteSpan file(data, size);
    tryRead([&] { parsePicsArchive(file); });
    tryRead([&] { endingBackgroundFrom(file); });
    if (size < 12)
        return 0;
    const std::vector<std::uint8_t> decoded = decodeNibbleRle(file);
    // Bytes 0..3 in the high-word-first order of the file, so the writer's seeds aim where they mean.
    const std::uint32_t offset = static_cast<std::uint32_t>(data[1]) << 24 |
                                 static_cast<std::uint32_t>(data[0]) << 16 |
                                 static_cast<std::uint32_t>(data[3]) << 8 | data[2];
    const std::int32_t width = static_cast<std::int32_t>(data[4] | (data[5] & 0x03) << 8);
    const std::int32_t height = static_cast<std::int32_t>(data[6] | (data[7] & 0x01) << 8);
    tryRead([&] { rawPicsImageFrom(decoded, offset, 1); });
    tryRead([&] { rawPicsPixelsFrom(decoded, offset, 2, width, height, data[8], data[9]); });
    // An offset folded into the decode reaches real pictures more often than a wild one.
    const std::uint32_t near = static_cast<std::uint32_t>(u32At(data + 8) % (decoded.size() + 1));
    tryRead([&] { rawPicsImageFrom(decoded, near, 3); });
    tryRead([&] { rawPicsPixelsFrom(decoded, near, 4, width, height, 1, data[10]); });
    return 0;
}
