#pragma once
// The writer of the main image: one builder that places each table of the image through a function
// named after the table, at the offsets the readers use, and keeps a map of the byte ranges every
// table occupies (records reached through pointers included). A placement that overlaps an earlier
// one is refused, so tables added later cannot silently corrupt earlier ones. The image is as long
// as the furthest range placed. Every name and text it writes is invented.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/main_image.h"
#include "gamedata/planet_catalog.h"
#include "gamedata/text_block.h"

namespace testsupport {

// Where the synthetic planet records start: just past the list-order table.
inline constexpr std::uint64_t kSyntheticPlanetRecordsOffset =
    kPlanetListOrderOffset + 2 * kPlanetListOrderCount;

// Invented text of exactly `length` bytes in `lines` lines joined by CR LF, beginning with `label`.
std::string inventedText(std::string_view label, std::uint64_t length, std::uint64_t lines);

// The planet tables as records and the two pointer tables as indices into them. The records are
// written back to back from recordsOffset in their order; a record's id, listPosition and tier
// are not written, its population is written in millions (16 bits).
struct PlanetCatalogLayout {
    std::vector<PlanetRecord> records;
    std::vector<std::size_t> pointerTable;  // 146 indices into records
    std::vector<std::size_t> listOrder;     // 145 indices into records
    std::uint64_t recordsOffset = kSyntheticPlanetRecordsOffset;
};

// 146 records "PLANET 1".."PLANET 145" with varied header bytes, and a 146th record that repeats
// the name of the first, so the pointer table gives 145 unique planets; the list order visits them
// as (37 m) mod 145.
PlanetCatalogLayout defaultPlanetCatalog();

// One pilot record. The name is padded with blanks to its 10-byte field, the quote with zero bytes
// to the length of its descriptor; either may hold any bytes.
struct PilotRow {
    std::uint8_t portrait = 1;
    std::uint8_t gunnery = 0;
    std::uint8_t piloting = 0;
    std::string name;
    std::string quote;
};

// 42 pilots with invented names and quotes of exactly the lengths and line counts of the built-in
// descriptors; portrait row mod 21 + 1, gunnery row mod 4, piloting (row / 4) mod 4.
std::vector<PilotRow> defaultPilotRows();

class MainImageBuilder {
  public:
    struct Range {
        std::uint64_t begin = 0;
        std::uint64_t end = 0;  // one past the last byte
        std::string table;
    };

    // Every block of the built-in text table with an invented text of exactly its length and line
    // count, followed by a NUL (a block referenced several times is written once).
    MainImageBuilder& placeTextBlocks();
    // One block: the text and a NUL at the reference's offset.
    MainImageBuilder& placeTextBlock(const TextBlockRef& ref, std::string_view text);
    // The records, the planet pointer table and the list-order table.
    MainImageBuilder& placePlanetRecords(const PlanetCatalogLayout& layout = defaultPlanetCatalog());
    // The 42 pilot records at the offsets of the built-in pilot descriptors.
    MainImageBuilder& placePilotRows(const std::vector<PilotRow>& rows = defaultPilotRows());
    // Raw bytes as a table of their own; the place functions of every table end here.
    MainImageBuilder& placeBytes(std::string_view table, std::uint64_t offset, std::string_view bytes);

    // Every table the readers know, with its defaults.
    MainImageBuilder& placeAllTables();

    std::vector<Range> ranges() const;
    std::uint64_t size() const { return image_.size(); }
    const ByteImage& image() const { return image_; }

  private:
    std::map<std::uint64_t, Range> ranges_;  // by first byte
    ByteImage image_;
};

// A complete, valid image: every table with its defaults.
ByteImage completeMainImage();

// Patches a little-endian u16 into an image; the image grows when needed.
void putU16(ByteImage& image, std::uint64_t offset, std::uint16_t value);

void writeImageFile(const std::filesystem::path& path, const ByteImage& image);

}  // namespace testsupport
