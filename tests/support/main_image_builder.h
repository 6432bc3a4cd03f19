#pragma once
// The writer of the main image: one builder that places each table of the image through a function
// named after the table, at the offsets the readers use, and keeps a map of the byte ranges every
// table occupies (records reached through pointers included). A placement that overlaps an earlier
// one is refused, so tables added later cannot silently corrupt earlier ones. The image is as long
// as the furthest range placed. Every name and text it writes is invented.
#include <array>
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

// The contract tables: the class table, the direct targets behind the house pointer table, the
// house planet ranges, and per category the mission descriptors, each a type byte of its own mission
// data reached through the category's pointer list. The planet contract levels are byte 3 of the
// planet records (placePlanetRecords).
struct ContractTablesLayout {
    std::array<std::array<std::uint8_t, 8>, 5> classTable{};
    std::array<std::array<std::array<std::uint8_t, 8>, 8>, 5> directTargets{};
    std::array<std::uint16_t, 5> rangeStart{};
    std::array<std::uint16_t, 5> rangeCount{};
    // By category 1..4 (entry 0 unused): the type bytes of its descriptors, 1..256 of them.
    std::array<std::vector<std::uint8_t>, 5> missionTypes;
    std::uint64_t directTargetsOffset = 59000;
    std::uint64_t missionListsOffset = 71470;  // the four pointer lists, then one data byte per descriptor
};

// Every house opens the other four houses' slots (categories 3 and 2 in turn), slot 5 at category 1
// and slot 6 at category 4; 10, 4, 5 and 15 descriptors in categories 1, 2, 4 and 3 with type
// bytes 1..34 in table order, so types 15, 16 and 18 (rows 14, 15 and 17) are the extended ones.
ContractTablesLayout defaultContractTables();

// The contract title table: one row per title (a pointer to the text and a kind word), the texts
// back to back from stringsOffset.
struct ContractTitlesLayout {
    std::vector<std::string> titles;
    std::vector<std::uint16_t> kindWords;
    std::uint64_t stringsOffset = 57800;
};
// 34 invented upper-case titles with each row's mission kind as its kind word.
ContractTitlesLayout defaultContractTitles();

// 1000 entries of the travel square-root table: round(2 x sqrt(10 k)), so that a jump takes about
// one day per nine map units.
std::vector<std::uint16_t> defaultTravelRootTable();

// The three rows of ten chassis bytes: 8 for every type, the weapon counts of the chassis table,
// and 20 + type.
std::array<std::uint8_t, 30> defaultChassisOriginalBytes();

// The default planet catalog with contract levels p mod 5, so that category 4 has planets too.
PlanetCatalogLayout contractPlanetCatalog();

// The repair prices: per item 0..9 and chassis, per chassis and weapon slot (ten words per chassis
// from weaponPricesOffset, each chassis's list behind its pointer), per chassis for armour, and the
// parts threshold of each economy tier. The weapon counts are the chassis bytes'
// (placeChassisOriginalBytes).
struct RepairPricesLayout {
    std::array<std::array<std::uint16_t, 10>, 10> itemPrices{};    // [item][chassis]
    std::array<std::array<std::uint16_t, 10>, 10> weaponPrices{};  // [chassis][slot]
    std::array<std::uint8_t, 10> armorPrices{};
    std::array<std::uint8_t, 4> availabilityThresholds{};
    std::uint64_t weaponPricesOffset = 51700;
};
// Prices 40 + 6 item + 4 chassis, weapons 50 + 5 slot + 3 chassis, armour 20 + 3 chassis; the
// thresholds 90, 75, 60 and 40 for tiers 1..4.
RepairPricesLayout defaultRepairPrices();

// The market tables; each chassis's ammunition list (three entries of kind and highest count, all
// written) lies at ammoListsOffset + 12 x chassis behind its pointer. The weapon counts are the
// chassis bytes'.
struct MarketTablesLayout {
    std::array<std::uint8_t, 3> classSpan{};
    std::array<std::uint8_t, 3> classFirstType{};
    std::array<std::uint8_t, 10> hasJumpJets{};
    std::array<std::uint8_t, 10> ammoKindCount{};
    std::array<std::array<std::uint16_t, 3>, 10> ammoKinds{};
    std::array<std::array<std::uint16_t, 3>, 10> ammoMaximum{};
    std::array<std::uint8_t, 4> tierFactor{};
    std::array<std::uint16_t, 10> chassisValue{};
    std::uint64_t ammoListsOffset = 48200;
};
// Classes 0..2, 3..5 and 6..9; jump jets on the chassis that have them; each chassis's own
// ammunition kinds; tier factors 6, 5, 4, 3; values rising with the weight.
MarketTablesLayout defaultMarketTables();

// The salvage tables beyond the market's: scrap values and the employers' thresholds and shares.
struct SalvageTablesLayout {
    std::array<std::uint16_t, 10> scrapValue{};
    std::array<std::uint16_t, 5> employerThreshold{};
    std::array<std::uint16_t, 5> employerPercent{};
};
SalvageTablesLayout defaultSalvageTables();

// The new campaign's tables: the start block (a whole save block, of which bytes 1466..1505 are
// the contract class table's and are not written here), the eight start-planet ids, the five
// candidate lists of the story locations (17 planet ids one after another) and the house price
// bytes.
struct NewCampaignLayout {
    std::vector<std::uint8_t> startBlock;  // 1816 bytes
    std::array<std::uint8_t, 8> startPlanets{};
    std::array<std::uint8_t, 17> storyLocationLists{};
    std::array<std::uint8_t, 5> housePriceBytes{};
};
// A start block of 3027, month index 5, half-day 23 (weekly byte 9), crew rows 7 + row x 4 + slot
// and the words 0x1234 and 0 at 210 and 212, twelve empty walker slots; start planets 12, 40, 77,
// 101, 5, 63, 120 and 9; story lists 21..23, 31..34, 41..43, 51..54, 61..63; price bytes 40..80.
NewCampaignLayout defaultNewCampaign();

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
    // The ending's closing choice, the one block that the story names on the spot rather than in
    // the built-in text table.
    MainImageBuilder& placeEndingChoiceText();
    // One block: the text and a NUL at the reference's offset.
    MainImageBuilder& placeTextBlock(const TextBlockRef& ref, std::string_view text);
    // The records, the planet pointer table and the list-order table.
    MainImageBuilder& placePlanetRecords(const PlanetCatalogLayout& layout = defaultPlanetCatalog());
    // The 42 pilot records at the offsets of the built-in pilot descriptors.
    MainImageBuilder& placePilotRows(const std::vector<PilotRow>& rows = defaultPilotRows());
    // The contract tables of the campaign's contract generation.
    MainImageBuilder& placeContractTables(const ContractTablesLayout& layout = defaultContractTables());
    // The contract title table and its texts.
    MainImageBuilder& placeContractTitles(const ContractTitlesLayout& layout = defaultContractTitles());
    // The travel square-root table.
    MainImageBuilder& placeTravelRootTable(
        const std::vector<std::uint16_t>& entries = defaultTravelRootTable());
    // The chassis bytes of the market condition rule.
    MainImageBuilder& placeChassisOriginalBytes(
        const std::array<std::uint8_t, 30>& bytes = defaultChassisOriginalBytes());
    // The repair price table (needs the chassis bytes for its weapon counts).
    MainImageBuilder& placeRepairPrices(const RepairPricesLayout& layout = defaultRepairPrices());
    // The market tables (their weapon counts are the chassis bytes').
    MainImageBuilder& placeMarketTables(const MarketTablesLayout& layout = defaultMarketTables());
    // The salvage tables beyond the market's.
    MainImageBuilder& placeSalvageTables(const SalvageTablesLayout& layout = defaultSalvageTables());
    // The new campaign's tables (placed beside the campaign tables: the start block leaves the class
    // table's bytes to it).
    MainImageBuilder& placeNewCampaignTables(const NewCampaignLayout& layout = defaultNewCampaign());
    // The tables above with their defaults.
    MainImageBuilder& placeCampaignTables();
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
// The complete image with the campaign tables as well.
ByteImage completeCampaignImage();

// Patches a little-endian u16 into an image; the image grows when needed.
void putU16(ByteImage& image, std::uint64_t offset, std::uint16_t value);

void writeImageFile(const std::filesystem::path& path, const ByteImage& image);

}  // namespace testsupport
