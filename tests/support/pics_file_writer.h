#pragma once
// Writer of the large picture file, one file valid in both of its views. Each entry is a run-length
// stream of its own, listed in the raw directory at the start of the file (offset slots from byte
// 0, length slots from byte 400). The whole file, directory included, is also one run-length
// stream: the writer puts filler between the entries so that each entry given a decoded offset
// begins exactly there in the decode of the whole file, in the high nibble of that byte (phase 0)
// or in its low nibble (phase 1), the way the old file's pictures fall.
#include <cstdint>
#include <optional>
#include <vector>

#include "gamedata/main_image.h"
#include "gamedata/picture_set.h"

namespace testsupport {

struct PicsFileEntry {
    std::int32_t slot = -1;  // directory slot 0..99, or -1 for none (seen in the whole view only)
    ByteImage bytes;         // the entry's decoded content, usually pictureEntryBytes
    std::optional<std::uint32_t> decodedOffset;  // where the content starts in the whole view
    std::uint8_t phase = 0;                      // 1: one nibble later, in the low nibble
};

struct PicsFileLayout {
    std::vector<PicsFileEntry> entries;
};

struct WrittenPicsFile {
    ByteImage bytes;
    std::vector<std::uint64_t> rawOffsets;  // of each entry of the layout, in layout order
    std::vector<std::uint64_t> rawLengths;
};

// Entries with a decoded offset are written first, in the order of their offsets, then the others
// in layout order. Throws std::invalid_argument when a slot is out of range or used twice, when an
// entry is too long for its length slot, or when the decoded offsets cannot be met (they overlap,
// or the directory's own decode reaches past the first of them).
WrittenPicsFile writePicsFile(const PicsFileLayout& layout);

// A small file of both views: the ending background in slot 77 (also seen at a decoded offset),
// and invented pictures at decoded offsets in both phases, of even and odd widths.
PicsFileLayout inventedPicsFile();
// The decoded offsets the pictures of inventedPicsFile land at, with their size and phase.
struct PlacedPicture {
    PicsImage picture;
    std::uint32_t decodedOffset = 0;
    std::uint8_t phase = 0;
};
std::vector<PlacedPicture> inventedPicsFilePictures();

}  // namespace testsupport
