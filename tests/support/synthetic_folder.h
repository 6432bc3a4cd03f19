#pragma once
// The synthetic resource folder: every file that verification expects, under its name at the
// folder's root, written by the project's writer of its format with invented content valid for its
// reader (pictures of simple shapes and labels, fonts of simple glyphs, texts such as "PLANET 17",
// flat terrain with a few objects, short songs, a few speaker programs). Everything is made by
// fixed rules from fixed numbers, so the bytes are the same on every build and every run; the
// expected-file data of test builds holds their sizes and digests.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/main_image.h"
#include "gamedata/picture_set.h"
#include "tests/support/synthetic_terrain.h"

namespace testsupport {

inline constexpr std::size_t kSyntheticFolderFileCount = 121;

// A picture of the large picture file as the start-up load takes it from the whole-file decode.
struct SyntheticPicsPicture {
    std::string set;    // the App member it belongs to, e.g. "menuBackdrops"
    PicsImage picture;  // as written; its index is the one the load gives it
    std::uint32_t decodedOffset = 0;
    std::uint8_t phase = 0;  // of bare pixels
    bool ownHeader = true;
    std::optional<std::uint16_t> heightWord;  // written in place of the height, to damage the header
};

// The main image: every table of the image builder (the campaign and new campaign tables
// included) and the house result texts (two tables of five pointers to texts such as "HOUSE 2 VICTORY").
ByteImage syntheticMainImage();
// The same image with one byte changed outside every table: a second accepted edition.
ByteImage syntheticAlternateMainImage();

// The chassis pictures of the large picture file in status bitmap order (KES, TAL, ... CZT): white
// outlines on the torso and head, purple armour plates, shown black around.
std::vector<PicsImage> syntheticChassisPictures();
// Every picture the start-up load takes from the large picture file, at the offsets and phases of
// the load's tables. Where a bare picture reaches into the next one (house picture 23 into 24), the
// file holds the later one there, so the earlier picture reads back with the later one's first
// bytes in its last row.
std::vector<SyntheticPicsPicture> syntheticPicsPictures();
// The ending background of directory slot 77.
PicsImage syntheticEndingBackground();
ByteImage syntheticPicsFile();
// The large picture file of other pictures (the ending background always in slot 77).
ByteImage picsFileOf(const std::vector<SyntheticPicsPicture>& pictures);

// All 121 files in byte order of name.
std::vector<NamedBytes> syntheticFolderFiles();
// Writes them into the folder's root (created when missing).
void writeSyntheticFolder(const std::filesystem::path& folder);
void writeNamedFiles(const std::filesystem::path& folder, const std::vector<NamedBytes>& files);

}  // namespace testsupport
