/*
 * Checks how planets are read from a QZ_MAIN.EXE image through two tables: pointers to the
 * records, which decide the ids, and a list order, which decides the list positions. Tests edit a
 * default PlanetCatalogLayout, turn it into an image with planetImage, and compare the planets or
 * the error text from readPlanetTableFromImage. The default layout has 146 records of which the
 * last repeats the first name, and the reader insists on exactly 145 different names. A test that
 * changes names therefore has to keep that count, unless the count is what it tests.
 */
#include <gtest/gtest.h>

#include "tests/support/error_text.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/planet_catalog.h"
#include "tests/support/main_image_builder.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::PlanetCatalogLayout;

using testsupport::errorOf;

ByteImage planetImage(const PlanetCatalogLayout& layout) {
    return testsupport::MainImageBuilder().placePlanetRecords(layout).image();
}

std::vector<PlanetRecord> readLayout(const PlanetCatalogLayout& layout) {
    return readPlanetTableFromImage(planetImage(layout));
}

std::string layoutError(const PlanetCatalogLayout& layout) {
    return errorOf([&] { readLayout(layout); });
}

// Gives null when no planet has the name. The pointer leads into the caller's vector and is good
// only as long as that vector is unchanged.
const PlanetRecord* planetNamed(const std::vector<PlanetRecord>& planets, const std::string& name) {
    const auto it =
        std::find_if(planets.begin(), planets.end(), [&](const PlanetRecord& p) { return p.name == name; });
    return it == planets.end() ? nullptr : &*it;
}

TEST(PlanetCatalog, ReadsTheSyntheticCatalog) {
    const PlanetCatalogLayout layout = testsupport::defaultPlanetCatalog();
    testsupport::TempFolder folder;
    // This test reads from a file on disk; the others hand the image over in memory.
    testsupport::writeImageFile(folder / "QZ_MAIN.EXE", testsupport::completeMainImage());
    const std::vector<PlanetRecord> planets = readPlanetTable(mainImagePath(folder.path()));

    ASSERT_EQ(planets.size(), 145u);
    // The 146th pointer repeats the first planet's name and is dropped with its id.
    for (std::size_t i = 0; i < planets.size(); ++i)
        EXPECT_EQ(planets[i].id, i + 1);
    // listOrder holds record indices, while positions count from 1. A record index also works as
    // an index into planets here, because the one dropped record is the last.
    for (std::size_t m = 0; m < 145; ++m)
        EXPECT_EQ(planets[layout.listOrder[m]].listPosition, m + 1);

    const PlanetRecord& source = layout.records[40];
    const PlanetRecord& planet = planets[40];
    EXPECT_EQ(planet.name, "PLANET 41");
    EXPECT_EQ(planet.description, source.description);
    EXPECT_EQ(planet.code, source.code);
    EXPECT_EQ(planet.house, source.house);
    EXPECT_EQ(planet.planetClass, source.planetClass);
    EXPECT_EQ(planet.byte3, source.byte3);
    EXPECT_EQ(planet.serviceFlag, source.serviceFlag);
    EXPECT_EQ(planet.mapX, source.mapX);
    EXPECT_EQ(planet.mapY, source.mapY);
    EXPECT_EQ(planet.durationByte, source.durationByte);
    EXPECT_EQ(planet.population, source.population);
}

TEST(PlanetCatalog, RecordFieldsAndTier) {
    PlanetCatalogLayout layout = testsupport::defaultPlanetCatalog();
    // Three classes share a tier: 1 to 3, 4 to 6, 7 to 9 and 10 to 12. The values are the two ends
    // of each group.
    const std::uint8_t classes[] = {1, 3, 4, 6, 7, 9, 10, 12};
    const std::uint8_t tiers[] = {1, 1, 2, 2, 3, 3, 4, 4};
    for (std::size_t i = 0; i < 8; ++i)
        layout.records[i].planetClass = classes[i];
    layout.records[0].house = 4;
    // The stored 16-bit number counts millions, so its largest value gives 65,535,000,000. That
    // does not fit in 32 bits, hence the ll suffix.
    layout.records[0].population = 65535ll * 1000000;  // population bytes FF FF
    layout.records[1].population = 0;
    const std::vector<PlanetRecord> planets = readLayout(layout);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(planets[i].tier, tiers[i]) << int(classes[i]);
    EXPECT_EQ(planets[0].house, 4);
    EXPECT_EQ(planets[0].population, 65535000000ll);
    EXPECT_EQ(planets[1].population, 0);
}

TEST(PlanetCatalog, DuplicateNamesKeepTheFirstAndLeaveAGapInTheIds) {
    PlanetCatalogLayout layout = testsupport::defaultPlanetCatalog();
    layout.records[145].name = "PLANET 146";  // now 146 distinct names ...
    layout.records[10].name = "PLANET 4";     // ... and one of them repeats an earlier name
    const std::vector<PlanetRecord> planets = readLayout(layout);
    ASSERT_EQ(planets.size(), 145u);
    EXPECT_EQ(planetNamed(planets, "PLANET 4")->id, 4);
    EXPECT_EQ(planetNamed(planets, "PLANET 4")->description, layout.records[3].description);
    // An id is the place in the pointer table, not in the result. Records 1 to 10 keep their ids,
    // the 11th is dropped, and from index 10 on the id is the index plus 2, up to 144 + 2 = 146.
    EXPECT_EQ(planets[9].id, 10);
    EXPECT_EQ(planets[10].id, 12);  // id 11 was dropped
    EXPECT_EQ(planets.back().id, 146);
}

TEST(PlanetCatalog, TheUniqueCountMustBe145) {
    PlanetCatalogLayout more = testsupport::defaultPlanetCatalog();
    // With the repeated name gone from the last record, all 146 names differ, one too many.
    more.records[145].name = "PLANET 146";
    EXPECT_EQ(layoutError(more), "expected 145 unique planets in QZ_MAIN.EXE");

    PlanetCatalogLayout fewer = testsupport::defaultPlanetCatalog();
    // The last record still repeats the first, and this is a second repeat, so 144 names remain.
    fewer.records[20].name = "PLANET 3";
    EXPECT_EQ(layoutError(fewer), "expected 145 unique planets in QZ_MAIN.EXE");

    // Names differ by their bytes, not by their keys.
    PlanetCatalogLayout caseOnly = testsupport::defaultPlanetCatalog();
    caseOnly.records[145].name = "planet 1";
    EXPECT_EQ(layoutError(caseOnly), "expected 145 unique planets in QZ_MAIN.EXE");
}

TEST(PlanetCatalog, UnrecognisedRecords) {
    struct Case {
        const char* what;
        std::function<void(PlanetRecord&)> change;
        std::string error;
    };
    const std::string header = "planet record header was not recognized";
    const std::string empty = "planet record has an empty name or description";
    // A class from 1 to 12, a house up to 4 and a code other than 0 pass the header check. A tab
    // gets the non-ASCII message too, although it is an ASCII character. The last case puts both
    // upper limits into one record and must pass.
    const Case cases[] = {
        {"class 13", [](PlanetRecord& r) { r.planetClass = 13; }, header},
        {"class 0", [](PlanetRecord& r) { r.planetClass = 0; }, header},
        {"house 5", [](PlanetRecord& r) { r.house = 5; }, header},
        {"code 0", [](PlanetRecord& r) { r.code = 0; }, header},
        {"empty description", [](PlanetRecord& r) { r.description.clear(); }, empty},
        {"empty name", [](PlanetRecord& r) { r.name.clear(); }, empty},
        {"tab in name", [](PlanetRecord& r) { r.name = "RED\tROCK"; },
         "planet string contains non-ASCII data"},
        {"high byte in description", [](PlanetRecord& r) { r.description = "CAF\xC9"; },
         "planet string contains non-ASCII data"},
        {"class 12, house 4",
         [](PlanetRecord& r) {
             r.planetClass = 12;
             r.house = 4;
         },
         "no error"},
    };
    for (const Case& c : cases) {
        PlanetCatalogLayout layout = testsupport::defaultPlanetCatalog();
        // Record 77 takes no part in the default name repeat, so an accepted change leaves the
        // count at 145 and gives "no error".
        c.change(layout.records[77]);
        EXPECT_EQ(layoutError(layout), c.error) << c.what;
    }
}

TEST(PlanetCatalog, ShortOrDamagedImages) {
    const PlanetCatalogLayout layout = testsupport::defaultPlanetCatalog();
    const ByteImage image = planetImage(layout);

    // A pointer whose record leaves no room for a name byte.
    for (const std::uint64_t room : {std::uint64_t{0}, std::uint64_t{9}, std::uint64_t{10}}) {
        ByteImage damaged = image;
        // Pointers are 16-bit offsets from kDataSegmentFileOffset, two bytes apiece. This one
        // sends entry 5 to a place exactly room bytes before the end of the image; even 10 bytes
        // are too few for a record.
        testsupport::putU16(damaged, kPlanetPointerTableOffset + 2 * 5,
                            static_cast<std::uint16_t>(damaged.size() - room - kDataSegmentFileOffset));
        EXPECT_EQ(errorOf([&] { readPlanetTableFromImage(damaged); }), "planet record is out of range")
            << room;
    }
    ByteImage farPointer = image;
    // The largest pointer leads 65,535 bytes past the start of the data segment, which is beyond
    // the end of this image.
    testsupport::putU16(farPointer, kPlanetPointerTableOffset, 0xFFFF);
    EXPECT_EQ(errorOf([&] { readPlanetTableFromImage(farPointer); }), "planet record is out of range");

    // The last record loses its final NUL, then its whole description.
    ByteImage cut(image.begin(), image.end() - 1);
    EXPECT_EQ(errorOf([&] { readPlanetTableFromImage(cut); }), "unterminated ASCII string");
    // The image now ends with the NUL of the name, so the description would have to start right at
    // the end of the data.
    cut.resize(cut.size() - layout.records.back().description.size());
    EXPECT_EQ(errorOf([&] { readPlanetTableFromImage(cut); }), "string offset is out of range");

    // Tables that end early, with the records placed before them.
    PlanetCatalogLayout early = layout;
    // With the records in front, cutting into a table leaves them all whole, so only the table
    // read can fail.
    early.recordsOffset = kDataSegmentFileOffset + 16;
    const ByteImage earlyImage = planetImage(early);
    EXPECT_EQ(readPlanetTableFromImage(earlyImage).size(), 145u);
    // Both sizes stop halfway through a two-byte entry: pointer 5, and entry 144, the last of the
    // list order.
    for (const std::uint64_t size :
         {kPlanetPointerTableOffset + 2 * 5 + 1, kPlanetListOrderOffset + 2 * 144 + 1}) {
        const ByteImage truncated(earlyImage.begin(), earlyImage.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(errorOf([&] { readPlanetTableFromImage(truncated); }),
                  "unexpected end of data while reading u16");
    }
    EXPECT_EQ(errorOf([] { readPlanetTableFromImage({}); }), "unexpected end of data while reading u16");
}

TEST(PlanetCatalog, ListOrder) {
    PlanetCatalogLayout layout = testsupport::defaultPlanetCatalog();
    PlanetRecord stranger = layout.records[0];
    stranger.name = "NOWHERE";
    layout.records.push_back(stranger);  // in the list-order table only
    for (std::size_t m = 0; m < 145; ++m)
        layout.listOrder[m] = m;
    // The added record has index 146, so no pointer of the catalog leads to it.
    layout.listOrder[2] = layout.records.size() - 1;  // a name of no planet: the counter stays
    layout.listOrder[5] = 0;                          // planet 1 again: the later position
    const std::vector<PlanetRecord> planets = readLayout(layout);
    // Entries 0 and 1 give positions 1 and 2, entry 2 gives none, entries 3 and 4 give 3 and 4,
    // and entry 5 writes 5 over the 1 that the first planet had. From entry 3 on the position
    // equals the entry index, hence 144 for the last planet.
    EXPECT_EQ(planets[0].listPosition, 5);
    EXPECT_EQ(planets[1].listPosition, 2);
    EXPECT_EQ(planets[2].listPosition, 0);  // not in the list-order table
    EXPECT_EQ(planets[3].listPosition, 3);
    EXPECT_EQ(planets[4].listPosition, 4);
    EXPECT_EQ(planets[5].listPosition, 0);
    EXPECT_EQ(planets[6].listPosition, 6);
    EXPECT_EQ(planets[144].listPosition, 144);
    EXPECT_EQ(planetNamed(planets, "NOWHERE"), nullptr);

    // List entries are validated as fully as the catalog's own.
    layout.records.back().planetClass = 13;
    EXPECT_EQ(layoutError(layout), "planet record header was not recognized");
}

}  // namespace
