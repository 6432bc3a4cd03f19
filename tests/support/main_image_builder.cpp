/*
 * Assembles a synthetic main program image with invented contents at the offsets that the readers
 * expect. The default... functions produce plain layouts, the place... methods encode them as
 * little-endian words, pointers and terminated strings, and placeBytes copies the result into the
 * image. placeBytes also records each range and refuses an overlap, so the order of the place
 * calls does not affect the bytes. Tables that refer to others store 16-bit pointers counted from
 * the start of the data segment.
 */
#include "tests/support/main_image_builder.h"

#include <cmath>
#include <fstream>
#include <set>
#include <stdexcept>

#include "campaign/chassis_table.h"
#include "campaign/contract_tables.h"
#include "campaign/contract_titles.h"
#include "campaign/market_tables.h"
#include "campaign/new_campaign.h"
#include "campaign/periodic_boards.h"
#include "campaign/repair_prices.h"
#include "campaign/salvage_tables.h"
#include "campaign/story_actions.h"
#include "campaign/story_locations.h"
#include "campaign/travel_rules.h"
#include "gamedata/pilot_descriptors.h"
#include "gamedata/text_block_table.h"

namespace testsupport {

namespace {

// Ends in a blank so that repeated copies do not run their words together.
constexpr std::string_view kFillerWords =
    "AMBER BRIGHT CANAL DRIFT ELM FABLE GROVE HOLLOW INK JADE KELP LANTERN ";

// "STORY 013842" for "qz_main.story.013842".
std::string labelOfKey(std::string_view key) {
    // The label is what lies between the first and the last dot; the part after the last dot is
    // appended unchanged.
    const std::size_t first = key.find('.');
    const std::size_t last = key.rfind('.');
    std::string label(key.substr(first + 1, last - first - 1));
    for (char& c : label) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c == '_')
            c = ' ';
    }
    return label + " " + std::string(key.substr(last + 1));
}

// Fills a fixed-length field. Text that is too long throws and is not cut, because a silent cut
// would hide a mistake in the test data.
std::string paddedField(std::string_view what, const std::string& text, std::uint64_t length, char pad) {
    if (text.size() > length)
        throw std::logic_error("main image: " + std::string(what) + " is longer than its field");
    return text + std::string(static_cast<std::size_t>(length - text.size()), pad);
}

}  // namespace

// Returns exactly `length` bytes, line breaks included. For length 101 and 3 lines, 4 bytes go to
// the two breaks and the remaining 97 are split 33, 32, 32.
std::string inventedText(std::string_view label, std::uint64_t length, std::uint64_t lines) {
    // Zero lines must be tested first: lines - 1 is unsigned and would wrap round to a huge
    // number.
    if (lines == 0 || length < 2 * (lines - 1))
        throw std::logic_error("main image: text too short for its lines");
    const std::uint64_t content = length - 2 * (lines - 1);
    std::string text;
    for (std::uint64_t line = 0; line < lines; ++line) {
        // The remainder of the division goes to the first lines, one byte each, so the sizes add
        // up to content.
        const std::uint64_t size = content / lines + (line < content % lines ? 1 : 0);
        std::string body = std::string(label) + " LINE " + std::to_string(line + 1) + " ";
        // The body is overfilled and then cut to size, so a very short line may lose part of its
        // label too.
        while (body.size() < size)
            body += kFillerWords;
        if (line > 0)
            text += "\r\n";
        text += body.substr(0, static_cast<std::size_t>(size));
    }
    return text;
}

// Builds records from their index by simple arithmetic, so a test can work out the expected value
// of a field. Pointer table entries beyond kPlanetCount get records of their own that repeat the
// name "PLANET 1" with another description.
PlanetCatalogLayout defaultPlanetCatalog() {
    PlanetCatalogLayout layout;
    for (std::size_t i = 0; i < kPlanetPointerCount; ++i) {
        PlanetRecord record;
        const std::size_t number = i < kPlanetCount ? i + 1 : 1;
        // Runs from 1 to 250, so the code fits a byte and is not zero.
        record.code = static_cast<std::uint8_t>(i % 250 + 1);
        record.house = static_cast<std::uint8_t>(i % 5);
        record.planetClass = static_cast<std::uint8_t>(i % 12 + 1);
        // Contract levels 0..3, and 4 on every eighth planet, so that each house's range hosts the
        // category-4 contracts that the busy phase forces.
        record.byte3 = static_cast<std::uint8_t>(i % 8 == 7 ? 4 : i % 4);
        record.serviceFlag = static_cast<std::uint8_t>(i % 3 == 0 ? 1 : 0);
        record.mapX = static_cast<std::uint8_t>(i * 53 % 256);
        record.mapY = static_cast<std::uint8_t>(i * 29 % 200);
        record.durationByte = static_cast<std::uint8_t>(i % 6);
        // Whole millions from 1 to 900, as the image stores the population in millions and would
        // lose a smaller part. Index 30 gives 1110 % 900 + 1 = 211 million.
        record.population = static_cast<std::int64_t>(1 + i * 37 % 900) * 1000000;
        record.name = "PLANET " + std::to_string(number);
        record.description = i < kPlanetCount ? "AN INVENTED WORLD, NUMBER " + std::to_string(number)
                                              : "A SECOND RECORD UNDER AN EARLIER NAME";
        layout.records.push_back(record);
        layout.pointerTable.push_back(i);
    }
    // Steps of 37 make the list order differ from the record order, so a reader that confuses the
    // two tables gets other planets.
    for (std::size_t m = 0; m < kPlanetListOrderCount; ++m)
        layout.listOrder.push_back(m * 37 % kPlanetCount);
    return layout;
}

// Gunnery changes with each row and piloting after four, so 16 rows cover the pairs of 0..3. Row
// 13 becomes portrait 14, gunnery 1, piloting 3 and "CASI TOVEL".
std::vector<PilotRow> defaultPilotRows() {
    static constexpr std::string_view kFirst[] = {"ALO", "BREN", "CASI", "DORA", "EVIK", "FANE", "GILO"};
    static constexpr std::string_view kSecond[] = {"MARSK", "TOVEL", "RUNDA", "PELL", "SOVIK", "HARN"};
    std::vector<PilotRow> rows;
    for (std::size_t row = 0; row < kPilotCount; ++row) {
        const PilotDescriptor& descriptor = kPilotDescriptors[row];
        PilotRow pilot;
        pilot.portrait = static_cast<std::uint8_t>(row % 21 + 1);
        pilot.gunnery = static_cast<std::uint8_t>(row % 4);
        pilot.piloting = static_cast<std::uint8_t>(row / 4 % 4);
        // Seven first names times six second names give 42 different full names, as many as the
        // table has rows.
        pilot.name = std::string(kFirst[row / 6]) + " " + std::string(kSecond[row % 6]);
        // The quote takes its length and line count from the descriptor, so it fills its field
        // without padding.
        pilot.quote =
            inventedText("SAYS " + std::to_string(row), descriptor.quote.length, descriptor.quote.lineCount);
        rows.push_back(std::move(pilot));
    }
    return rows;
}

// The way into the image for the place methods. Ranges are half open, so one may begin exactly
// where another ends. The check comes before any change, and a refused call leaves image and
// ranges as they were.
MainImageBuilder& MainImageBuilder::placeBytes(std::string_view table, std::uint64_t offset,
                                               std::string_view bytes) {
    const std::uint64_t end = offset + bytes.size();
    // An empty range passes the overlap test even at the start of an existing one, and recording
    // it would then replace that entry in ranges_.
    if (bytes.empty())
        return *this;
    // The range before `next` is the last one that begins below `end`. As the stored ranges do not
    // overlap, it also reaches furthest, and testing it alone is enough. With 100..120 stored,
    // placing 110..115 finds its end 120 above 110 and throws; placing 120..130 passes.
    auto next = ranges_.lower_bound(end);
    if (next != ranges_.begin()) {
        const Range& before = std::prev(next)->second;
        if (before.end > offset) {
            throw std::logic_error("main image: " + std::string(table) + " at " + std::to_string(offset) +
                                   ".." + std::to_string(end) + " overlaps " + before.table + " at " +
                                   std::to_string(before.begin) + ".." + std::to_string(before.end));
        }
    }
    ranges_[offset] = Range{offset, end, std::string(table)};
    // The image grows to the furthest range placed so far, and gaps between ranges read as zero.
    if (image_.size() < end)
        image_.resize(static_cast<std::size_t>(end), 0);
    std::copy(bytes.begin(), bytes.end(), image_.begin() + static_cast<std::ptrdiff_t>(offset));
    return *this;
}

// Stores the text with a closing zero byte, which belongs to the recorded range. The length is not
// compared with the reference, so a test can place a text of another size.
MainImageBuilder& MainImageBuilder::placeTextBlock(const TextBlockRef& ref, std::string_view text) {
    std::string bytes(text);
    bytes.push_back('\0');
    return placeBytes("text block " + std::string(ref.key), ref.offset, bytes);
}

MainImageBuilder& MainImageBuilder::placeTextBlocks() {
    std::set<std::string_view> placed;
    for (const TextBlockRef& ref : kMainTextBlocks) {
        // A key that is listed again is skipped; placing the same block twice would be reported as
        // an overlap.
        if (!placed.insert(ref.key).second)
            continue;
        placeTextBlock(ref, inventedText(labelOfKey(ref.key), ref.length, ref.lineCount));
    }
    return *this;
}

MainImageBuilder& MainImageBuilder::placeEndingChoiceText() {
    return placeTextBlock(kEndingChoiceText,
                          inventedText("END", kEndingChoiceText.length, kEndingChoiceText.lineCount));
}

// Encodes the records first, because their names vary in length and the pointers are known only
// once the records before them are written. Both tables are then made from the collected pointers.
MainImageBuilder& MainImageBuilder::placePlanetRecords(const PlanetCatalogLayout& layout) {
    if (layout.pointerTable.size() != kPlanetPointerCount ||
        layout.listOrder.size() != kPlanetListOrderCount) {
        throw std::logic_error("main image: planet tables need 146 and 145 entries");
    }
    std::string records;
    std::vector<std::uint16_t> pointers;
    for (const PlanetRecord& record : layout.records) {
        const std::uint64_t at = layout.recordsOffset + records.size();
        // The start of a record must be reachable by a 16-bit pointer from the data segment.
        if (at < kDataSegmentFileOffset || at - kDataSegmentFileOffset > 0xFFFF) {
            throw std::logic_error("main image: planet record beyond the data segment");
        }
        pointers.push_back(static_cast<std::uint16_t>(at - kDataSegmentFileOffset));
        // The division drops what is below a million. 900 million is stored as 900, that is the
        // bytes 0x84 0x03.
        const auto millions = static_cast<std::uint16_t>(record.population / 1000000);
        // Ten fixed bytes in file order, followed by the name and the description, each closed by
        // a zero byte.
        const std::uint8_t header[] = {record.code,
                                       record.house,
                                       record.planetClass,
                                       record.byte3,
                                       record.serviceFlag,
                                       record.mapX,
                                       record.mapY,
                                       record.durationByte,
                                       static_cast<std::uint8_t>(millions & 0xFF),
                                       static_cast<std::uint8_t>(millions >> 8)};
        records.append(reinterpret_cast<const char*>(header), sizeof header);
        records += record.name;
        records.push_back('\0');
        records += record.description;
        records.push_back('\0');
    }
    // Translates record indices into stored pointers. Two entries may name the same record; an
    // index without a record throws from at().
    auto pointerTable = [&](const std::vector<std::size_t>& indices) {
        std::string bytes;
        for (const std::size_t index : indices) {
            const std::uint16_t pointer = pointers.at(index);
            bytes.push_back(static_cast<char>(pointer & 0xFF));
            bytes.push_back(static_cast<char>(pointer >> 8));
        }
        return bytes;
    };
    placeBytes("planet pointer table", kPlanetPointerTableOffset, pointerTable(layout.pointerTable));
    placeBytes("planet list-order table", kPlanetListOrderOffset, pointerTable(layout.listOrder));
    return placeBytes("planet records", layout.recordsOffset, records);
}

MainImageBuilder& MainImageBuilder::placePilotRows(const std::vector<PilotRow>& rows) {
    if (rows.size() != kPilotCount)
        throw std::logic_error("main image: the pilot table needs 42 rows");
    std::string bytes;
    for (std::size_t row = 0; row < kPilotCount; ++row) {
        const PilotDescriptor& descriptor = kPilotDescriptors[row];
        const PilotRow& pilot = rows[row];
        // The three bytes of portrait, gunnery and piloting come before the name, hence the 3. The
        // check holds the rows written here to the offsets that the descriptors give, since a gap
        // would shift the rows after it.
        if (kPilotRecordsOffset + bytes.size() + 3 != descriptor.name.offset) {
            throw std::logic_error("main image: pilot descriptors are not back to back");
        }
        bytes.push_back(static_cast<char>(pilot.portrait));
        bytes.push_back(static_cast<char>(pilot.gunnery));
        bytes.push_back(static_cast<char>(pilot.piloting));
        // Names are padded with blanks and quotes with zero bytes, and one more zero byte closes
        // either field.
        bytes += paddedField("pilot name", pilot.name, descriptor.name.length, ' ');
        bytes.push_back('\0');
        bytes += paddedField("pilot quote", pilot.quote, descriptor.quote.length, '\0');
        bytes.push_back('\0');
    }
    return placeBytes("pilot rows", kPilotRecordsOffset, bytes);
}

namespace {

// Low byte first: 0x1234 becomes 0x34, 0x12.
std::string u16Bytes(std::uint16_t value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// Turns a file offset into the 16-bit pointer stored in the tables. An offset before the data
// segment or more than 0xFFFF bytes into it throws, as the cast would otherwise wrap to a wrong
// address.
std::uint16_t dataPointerOf(std::uint64_t offset) {
    if (offset < kDataSegmentFileOffset || offset - kDataSegmentFileOffset > 0xFFFF)
        throw std::logic_error("main image: a pointed table lies beyond the data segment");
    return static_cast<std::uint16_t>(offset - kDataSegmentFileOffset);
}

}  // namespace

// Fills the tables by formula so that neighbouring entries differ and a reader that mixes up its
// indices is noticed.
ContractTablesLayout defaultContractTables() {
    ContractTablesLayout layout;
    for (std::size_t h = 0; h < 5; ++h) {
        // A house has class 0 towards itself, 3 towards the other even columns and 2 towards the
        // odd ones. The row of house 1 therefore begins 3, 0, 3, 2, 3, 1, 4.
        for (std::size_t s = 0; s < 5; ++s)
            layout.classTable[h][s] = s == h ? 0 : static_cast<std::uint8_t>(s % 2 == 0 ? 3 : 2);
        layout.classTable[h][5] = 1;
        layout.classTable[h][6] = 4;
        for (std::size_t s = 0; s < 8; ++s) {
            // The values stay within 1..145. For h = 1, s = 0, k = 0 the sum is 64 * 7 % 145 + 1 =
            // 14.
            for (std::size_t k = 0; k < 8; ++k)
                layout.directTargets[h][s][k] =
                    static_cast<std::uint8_t>(((h * 8 + s) * 8 + k) * 7 % 145 + 1);
        }
        // Starts are 29 apart and counts are 28, so the ranges of two houses do not overlap.
        layout.rangeStart[h] = static_cast<std::uint16_t>(29 * h);
        layout.rangeCount[h] = 28;
    }
    const std::array<std::pair<std::size_t, std::size_t>, 4> perCategory = {
        {{1, 10}, {2, 4}, {4, 5}, {3, 15}}};
    // The types are numbered through in the order of perCategory, where 4 comes before 3: category
    // 1 gets 1..10, category 2 gets 11..14, category 4 gets 15..19 and category 3 gets 20..34.
    std::uint8_t type = 1;
    for (const auto& [category, count] : perCategory) {
        for (std::size_t i = 0; i < count; ++i)
            layout.missionTypes[category].push_back(type++);
    }
    return layout;
}

// Titles and kind words are parallel lists of 34 entries; a change to one needs the same place
// changed in the other.
ContractTitlesLayout defaultContractTitles() {
    ContractTitlesLayout layout;
    layout.titles = {"HOLD THE NORTH GARRISON",    "GUARD THE SIGNAL TOWER",
                     "SHIELD THE PUMP STATION",    "COVER THE ARMS WORKSHOP",
                     "PROTECT THE FUEL STORES",    "DEFEND THE RELAY TRUCK",
                     "KEEP THE DEPOT STANDING",    "HOLD THE LANDING GROUND",
                     "OPEN FIELD SKIRMISH",        "RUN THE RIDGE GAUNTLET",
                     "RECOVER THE ENVOY",          "FREE THE DETAINED CREW",
                     "BRING BACK THE CARGO",       "RETAKE THE IMPOUNDED WALKERS",
                     "LONG BORDER CAMPAIGN",       "SEASON OF RAIDS",
                     "ARENA OF THE LOWLANDS",      "THE THREE VALLEY WAR",
                     "DASH ACROSS THE SALT FLATS", "CLASH AT THE OLD QUARRY",
                     "BATTLE ON THE EMBER PLAIN",  "RACE TO THE BEACON",
                     "RAZE THE PUMP STATION",      "CRIPPLE THE ARMS WORKSHOP",
                     "BURN THE FUEL STORES",       "BLOW THE SHELL CACHE",
                     "SILENCE THE SIGNAL HUB",     "SHOWDOWN IN THE CANYON",
                     "WRECK THE SEIZED DESIGNS",   "LEVEL THE WALKER SHEDS",
                     "FIGHT AT THE DRY RIVER",     "SMASH THE DOCKYARDS",
                     "SEIZE THE SPARES CONVOY",    "STORM THE PRISON CAMP"};
    layout.kindWords = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 5, 5, 1,
                        5, 2, 1, 1, 2, 4, 4, 4, 4, 4, 1, 4, 4, 1, 4, 3, 3};
    return layout;
}

// Entry k is 2 * sqrt(10 * k) rounded to the nearest whole number: entry 1 is 6, entry 10 is 20
// and the last, 999, is 200.
std::vector<std::uint16_t> defaultTravelRootTable() {
    std::vector<std::uint16_t> entries;
    for (std::uint64_t k = 0; k < 1000; ++k)
        entries.push_back(
            static_cast<std::uint16_t>(std::lround(2.0 * std::sqrt(10.0 * static_cast<double>(k)))));
    return entries;
}

// Three groups of ten bytes indexed by chassis type. Type 3 has 8 at index 3, 5 at index 13 and 23
// at index 23.
std::array<std::uint8_t, 30> defaultChassisOriginalBytes() {
    static constexpr std::array<std::uint8_t, 10> kWeaponCounts = {3, 2, 5, 5, 4, 3, 6, 9, 5, 10};
    std::array<std::uint8_t, 30> bytes{};
    for (std::size_t type = 0; type < 10; ++type) {
        bytes[type] = 8;
        bytes[10 + type] = kWeaponCounts[type];
        bytes[20 + type] = static_cast<std::uint8_t>(20 + type);
    }
    return bytes;
}

// Replaces the levels of the default catalog by the cycle 0..4. As the house there is also i % 5,
// a planet's level now equals its house number.
PlanetCatalogLayout contractPlanetCatalog() {
    PlanetCatalogLayout layout = defaultPlanetCatalog();
    for (std::size_t i = 0; i < layout.records.size(); ++i)
        layout.records[i].byte3 = static_cast<std::uint8_t>(i % 5);
    return layout;
}

// Writes two families of tables. The class, target and range tables have fixed sizes; the mission
// tables vary with the layout, so their pointers are worked out from the lengths written so far.
MainImageBuilder& MainImageBuilder::placeContractTables(const ContractTablesLayout& layout) {
    std::string classBytes;
    std::string pointers;
    std::string targets;
    std::string starts;
    std::string counts;
    for (std::size_t h = 0; h < 5; ++h) {
        // A house's direct targets are 8 x 8 bytes, so the pointers step by 64.
        pointers += u16Bytes(dataPointerOf(layout.directTargetsOffset + 64 * h));
        for (std::size_t s = 0; s < 8; ++s) {
            classBytes.push_back(static_cast<char>(layout.classTable[h][s]));
            for (const std::uint8_t planet : layout.directTargets[h][s])
                targets.push_back(static_cast<char>(planet));
        }
        starts += u16Bytes(layout.rangeStart[h]);
        counts += u16Bytes(layout.rangeCount[h]);
    }
    placeBytes("contract class table", kContractClassTableOffset, classBytes);
    placeBytes("contract direct-target pointers", kDirectTargetPointerOffset, pointers);
    placeBytes("contract direct targets", layout.directTargetsOffset, targets);
    placeBytes("contract range starts", kContractRangeStartOffset, starts);
    placeBytes("contract range counts", kContractRangeCountOffset, counts);

    std::size_t total = 0;
    std::string missionCounts;
    for (std::size_t category = 1; category <= 4; ++category) {
        const std::size_t n = layout.missionTypes[category].size();
        // The image stores the count less one in a byte, which is why 256 still fits and 0 cannot
        // be expressed. Ten descriptors are written as 9.
        if (n == 0 || n > 256)
            throw std::logic_error("main image: a mission category needs 1..256 descriptors");
        missionCounts.push_back(static_cast<char>(n - 1));
        total += n;
    }
    // The mission data follows directly after the pointer lists, which take two bytes per
    // descriptor: with 34 types it starts 68 bytes further on.
    const std::uint64_t dataOffset = layout.missionListsOffset + 2 * total;
    std::string listPointers(8, '\0');
    std::string lists;
    std::string data;
    for (const std::uint8_t category : kMissionCategoryOrder) {
        const std::string pointer = u16Bytes(dataPointerOf(layout.missionListsOffset + lists.size()));
        // The lists lie in the order of kMissionCategoryOrder, but a pointer goes to the place of
        // its category number. Category 4 takes bytes 6 and 7, wherever its list lies.
        listPointers.replace(2 * (category - 1u), 2, pointer);
        for (const std::uint8_t type : layout.missionTypes[category]) {
            // The lists hold pointers to the type bytes, not the types, so a reader follows two
            // pointers from a category to a type.
            lists += u16Bytes(dataPointerOf(dataOffset + data.size()));
            data.push_back(static_cast<char>(type));
        }
    }
    // Categories start at 1, so the counts skip one byte and the list pointers one word at the
    // head of their tables.
    placeBytes("mission counts", kMissionCountOffset + 1, missionCounts);
    placeBytes("mission list pointers", kMissionListPointerOffset + 2, listPointers);
    placeBytes("mission pointer lists", layout.missionListsOffset, lists);
    return placeBytes("mission data", dataOffset, data);
}

// A row is four bytes, the pointer to the title and the kind word. The titles are packed one after
// another with a closing zero byte: the first default title has 23 characters, so the second
// pointer is 24 higher.
MainImageBuilder& MainImageBuilder::placeContractTitles(const ContractTitlesLayout& layout) {
    std::string rows;
    std::string texts;
    for (std::size_t i = 0; i < layout.titles.size(); ++i) {
        rows += u16Bytes(dataPointerOf(layout.stringsOffset + texts.size()));
        // A layout with fewer kind words than titles gets 0 for the rest.
        rows += u16Bytes(i < layout.kindWords.size() ? layout.kindWords[i] : 0);
        texts += layout.titles[i];
        texts.push_back('\0');
    }
    placeBytes("contract title table", kContractTitleTableOffset, rows);
    return placeBytes("contract titles", layout.stringsOffset, texts);
}

MainImageBuilder& MainImageBuilder::placeTravelRootTable(const std::vector<std::uint16_t>& entries) {
    std::string bytes;
    for (const std::uint16_t entry : entries)
        bytes += u16Bytes(entry);
    return placeBytes("travel square-root table", kTravelRootTableOffset, bytes);
}

// The first two groups of ten lie together in the image, and the third has an offset of its own.
MainImageBuilder& MainImageBuilder::placeChassisOriginalBytes(const std::array<std::uint8_t, 30>& bytes) {
    const std::string first(bytes.begin(), bytes.begin() + 20);
    const std::string third(bytes.begin() + 20, bytes.end());
    placeBytes("chassis bytes", kChassisOriginalBytesFirst, first);
    return placeBytes("chassis maxima", kChassisOriginalBytesThird, third);
}

// Mind the index order: item prices are [item][chassis], weapon prices [chassis][weapon]. Item 2
// on chassis 3 costs 40 + 12 + 12 = 64, and weapon 2 on chassis 3 costs 50 + 10 + 9 = 69.
RepairPricesLayout defaultRepairPrices() {
    RepairPricesLayout layout;
    for (std::size_t c = 0; c < 10; ++c) {
        for (std::size_t item = 0; item < 10; ++item)
            layout.itemPrices[item][c] = static_cast<std::uint16_t>(40 + 6 * item + 4 * c);
        for (std::size_t w = 0; w < 10; ++w)
            layout.weaponPrices[c][w] = static_cast<std::uint16_t>(50 + 5 * w + 3 * c);
        layout.armorPrices[c] = static_cast<std::uint8_t>(20 + 3 * c);
    }
    layout.availabilityThresholds = {90, 75, 60, 40};
    return layout;
}

MarketTablesLayout defaultMarketTables() {
    MarketTablesLayout layout;
    // First type plus span gives 2, 5 and 9, so the three classes join without a gap over the ten
    // chassis types.
    layout.classSpan = {2, 2, 3};
    layout.classFirstType = {0, 3, 6};
    layout.hasJumpJets = {0, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    // Ammunition of one chassis type: the first `count` places of both arrays belong together by
    // index. The places left out in the table below are zero.
    struct Loadout {
        std::uint8_t count;
        std::array<std::uint16_t, 3> kinds;
        std::array<std::uint16_t, 3> maxima;
    };
    constexpr std::array<Loadout, 10> kLoadouts = {{{1, {5}, {40}},
                                                    {1, {2}, {12}},
                                                    {1, {3}, {10}},
                                                    {1, {5}, {40}},
                                                    {3, {0, 1, 2}, {20, 12, 12}},
                                                    {2, {0, 4}, {20, 8}},
                                                    {1, {0}, {24}},
                                                    {2, {4, 5}, {8, 40}},
                                                    {1, {0}, {20}},
                                                    {2, {4, 5}, {8, 40}}}};
    for (std::size_t t = 0; t < 10; ++t) {
        layout.ammoKindCount[t] = kLoadouts[t].count;
        layout.ammoKinds[t] = kLoadouts[t].kinds;
        layout.ammoMaximum[t] = kLoadouts[t].maxima;
        // Entries past the count are never read; a non-zero maximum keeps them harmless anyway.
        for (std::size_t i = kLoadouts[t].count; i < 3; ++i)
            layout.ammoMaximum[t][i] = 1;
    }
    layout.tierFactor = {6, 5, 4, 3};
    layout.chassisValue = {120, 135, 210, 290, 380, 400, 470, 560, 640, 720};
    return layout;
}

SalvageTablesLayout defaultSalvageTables() {
    SalvageTablesLayout layout;
    for (std::size_t t = 0; t < 10; ++t)
        layout.scrapValue[t] = static_cast<std::uint16_t>(30 + 5 * t);
    layout.employerThreshold = {60, 55, 65, 50, 70};
    layout.employerPercent = {75, 80, 70, 85, 60};
    return layout;
}

// Item and weapon prices are words, armour prices and thresholds single bytes. The weapon prices
// are reached through one pointer per chassis, 20 bytes apart.
MainImageBuilder& MainImageBuilder::placeRepairPrices(const RepairPricesLayout& layout) {
    std::string items;
    for (const auto& row : layout.itemPrices) {
        for (const std::uint16_t price : row)
            items += u16Bytes(price);
    }
    std::string pointers;
    std::string weapons;
    for (std::size_t c = 0; c < 10; ++c) {
        pointers += u16Bytes(dataPointerOf(layout.weaponPricesOffset + weapons.size()));
        for (const std::uint16_t price : layout.weaponPrices[c])
            weapons += u16Bytes(price);
    }
    const std::string armor(layout.armorPrices.begin(), layout.armorPrices.end());
    const std::string thresholds(layout.availabilityThresholds.begin(), layout.availabilityThresholds.end());
    placeBytes("repair item prices", kRepairItemPricesOffset, items);
    placeBytes("repair weapon price pointers", kRepairWeaponPricePointersOffset, pointers);
    placeBytes("repair weapon prices", layout.weaponPricesOffset, weapons);
    placeBytes("repair armour prices", kRepairArmorPricesOffset, armor);
    return placeBytes("repair availability thresholds", kRepairAvailabilityOffset, thresholds);
}

MainImageBuilder& MainImageBuilder::placeMarketTables(const MarketTablesLayout& layout) {
    std::string pointers;
    std::string lists;
    std::string values;
    for (std::size_t t = 0; t < 10; ++t) {
        pointers += u16Bytes(dataPointerOf(layout.ammoListsOffset + lists.size()));
        // Writes three pairs of kind and maximum whatever the kind count is, so a list takes 12
        // bytes and the pointers step by 12.
        for (std::size_t i = 0; i < 3; ++i)
            lists += u16Bytes(layout.ammoKinds[t][i]) + u16Bytes(layout.ammoMaximum[t][i]);
        values += u16Bytes(layout.chassisValue[t]);
    }
    placeBytes("market class spans", kMarketClassSpanOffset,
               std::string(layout.classSpan.begin(), layout.classSpan.end()));
    placeBytes("market class first types", kMarketClassFirstTypeOffset,
               std::string(layout.classFirstType.begin(), layout.classFirstType.end()));
    placeBytes("market jump jets", kMarketJumpJetsOffset,
               std::string(layout.hasJumpJets.begin(), layout.hasJumpJets.end()));
    placeBytes("market ammunition kind counts", kMarketAmmoKindCountOffset,
               std::string(layout.ammoKindCount.begin(), layout.ammoKindCount.end()));
    placeBytes("market ammunition list pointers", kMarketAmmoListPointersOffset, pointers);
    placeBytes("market ammunition lists", layout.ammoListsOffset, lists);
    placeBytes("market tier factors", kMarketTierFactorOffset,
               std::string(layout.tierFactor.begin(), layout.tierFactor.end()));
    return placeBytes("market chassis values", kMarketChassisValueOffset, values);
}

MainImageBuilder& MainImageBuilder::placeSalvageTables(const SalvageTablesLayout& layout) {
    // Generic because the scrap table has ten entries and the two employer tables have five.
    const auto words = [](const auto& values) {
        std::string bytes;
        for (const std::uint16_t value : values)
            bytes += u16Bytes(value);
        return bytes;
    };
    placeBytes("salvage scrap values", kSalvageScrapValueOffset, words(layout.scrapValue));
    placeBytes("employer thresholds", kEmployerThresholdOffset, words(layout.employerThreshold));
    return placeBytes("employer percents", kEmployerPercentOffset, words(layout.employerPercent));
}

// Makes a start block of 1816 bytes that is zero except for the fields set here, using the same
// offsets as the save block for the crew and the walker slots.
NewCampaignLayout defaultNewCampaign() {
    NewCampaignLayout layout;
    layout.startBlock.assign(1816, 0);
    const auto word = [&](std::size_t at, std::uint16_t value) {
        layout.startBlock[at] = static_cast<std::uint8_t>(value & 0xFF);
        layout.startBlock[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    word(49, 23);
    word(51, 5);
    word(53, 3027);
    layout.startBlock[55] = 9;
    // Starts of the seven crew rows of four words each. The values run from 7 to 34 without
    // repetition, so a reader that takes the wrong row or slot gets a different number.
    constexpr std::size_t kCrewRows[] = {111, 162, 170, 178, 186, 194, 202};
    for (std::size_t row = 0; row < 7; ++row) {
        for (std::size_t slot = 0; slot < 4; ++slot)
            word(kCrewRows[row] + 2 * slot, static_cast<std::uint16_t>(7 + row * 4 + slot));
    }
    word(210, 0x1234);
    word(212, 0);
    // These 24 bytes are the twelve walker chassis words, set to the empty mark 0xFFFF.
    for (std::size_t at = 234; at < 258; ++at)
        layout.startBlock[at] = 0xFF;
    layout.startPlanets = {12, 40, 77, 101, 5, 63, 120, 9};
    layout.storyLocationLists = {21, 22, 23, 31, 32, 33, 34, 41, 42, 43, 51, 52, 53, 54, 61, 62, 63};
    layout.housePriceBytes = {40, 50, 60, 70, 80};
    return layout;
}

// Places the block in two pieces around the 40 bytes of the class table, so that it can be
// combined with placeContractTables without an overlap. Those 40 bytes of layout.startBlock are
// not written; the class table supplies them when it is placed.
MainImageBuilder& MainImageBuilder::placeNewCampaignTables(const NewCampaignLayout& layout) {
    // In the old image the contract class table lies inside the start block.
    constexpr std::uint64_t kBlock = kStartBlockOffset;
    constexpr std::uint64_t kClassTableInBlock = kContractClassTableOffset - kBlock;
    constexpr std::uint64_t kClassTableEnd = kClassTableInBlock + 40;
    if (layout.startBlock.size() != kGamImageSize)
        throw std::logic_error("main image: the start block needs 1816 bytes");
    const std::string block(layout.startBlock.begin(), layout.startBlock.end());
    placeBytes("start block", kBlock, std::string_view(block).substr(0, kClassTableInBlock));
    placeBytes("start block after the class table", kBlock + kClassTableEnd,
               std::string_view(block).substr(kClassTableEnd));
    const auto bytes = [](const auto& values) { return std::string(values.begin(), values.end()); };
    placeBytes("start planets", kStartPlanetBytesOffset, bytes(layout.startPlanets));
    // The story lists go in as a single run from the offset of the first list, so their lengths
    // must match the spacing the reader uses.
    placeBytes("story location lists", dataSegmentOffset(kStoryLocationListOffsets[0]),
               bytes(layout.storyLocationLists));
    return placeBytes("house price bytes", kHousePriceBytesOffset, bytes(layout.housePriceBytes));
}

// The new-campaign tables are not in this chain; a test that needs the start block adds
// placeNewCampaignTables.
MainImageBuilder& MainImageBuilder::placeCampaignTables() {
    return placeContractTables()
        .placeContractTitles()
        .placeTravelRootTable()
        .placeChassisOriginalBytes()
        .placeRepairPrices()
        .placeMarketTables()
        .placeSalvageTables();
}

// Covers texts, planets and pilots. The campaign tables need placeCampaignTables as well, as
// completeCampaignImage does.
MainImageBuilder& MainImageBuilder::placeAllTables() {
    return placeTextBlocks().placeEndingChoiceText().placePlanetRecords().placePilotRows();
}

// Sorted by offset, because the map is keyed by it. Ranges that touch stay separate entries under
// their own table names.
std::vector<MainImageBuilder::Range> MainImageBuilder::ranges() const {
    std::vector<Range> out;
    for (const auto& [begin, range] : ranges_)
        out.push_back(range);
    return out;
}

ByteImage completeMainImage() {
    return MainImageBuilder().placeAllTables().image();
}

ByteImage completeCampaignImage() {
    return MainImageBuilder().placeAllTables().placeCampaignTables().image();
}

// Works on a finished image and overwrites what is there, past the builder's overlap check, so a
// test can spoil one word. An image that is too short grows with zero bytes.
void putU16(ByteImage& image, std::uint64_t offset, std::uint16_t value) {
    if (image.size() < offset + 2)
        image.resize(static_cast<std::size_t>(offset + 2), 0);
    image[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value & 0xFF);
    image[static_cast<std::size_t>(offset + 1)] = static_cast<std::uint8_t>(value >> 8);
}

void writeImageFile(const std::filesystem::path& path, const ByteImage& image) {
    // Binary mode keeps the bytes unchanged on platforms that translate line ends, and an existing
    // file is replaced.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

}  // namespace testsupport
