/*
 * Exercises the builder that lays out an invented main image table by table. Placing a table
 * records its range, and a range that shares a byte with an earlier one is refused. Later cases
 * build the complete image and read parts back with the game's own readers, so the builder's
 * layout and the offsets in the game code must agree.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "gamedata/pilot_descriptors.h"
#include "gamedata/planet_catalog.h"
#include "campaign/story_actions.h"
#include "gamedata/text_block_table.h"
#include "tests/support/main_image_builder.h"

namespace {

using testsupport::MainImageBuilder;

TEST(MainImageBuilder, RefusesOverlappingTables) {
    MainImageBuilder builder;
    builder.placeBytes("first", 100, "abcd");
    builder.placeBytes("touching before", 96, "wxyz").placeBytes("touching after", 104, "!");
    EXPECT_THROW(builder.placeBytes("inside", 101, "x"), std::logic_error);
    // This range, 90 to 120, encloses the earlier ones, so a check of its two ends alone would
    // miss the clash.
    EXPECT_THROW(builder.placeBytes("covering", 90, std::string(30, 'x')), std::logic_error);
    EXPECT_THROW(builder.placeBytes("tail", 103, "xy"), std::logic_error);
    // A refused call must leave the image alone: the covering one would have grown it to 120
    // bytes.
    EXPECT_EQ(builder.size(), 105u);
    EXPECT_EQ(builder.ranges().size(), 3u);
    EXPECT_EQ(std::string(builder.image().begin() + 96, builder.image().end()), "wxyzabcd!");

    // A table placed twice overlaps itself.
    MainImageBuilder twice;
    twice.placePilotRows();
    EXPECT_THROW(twice.placePilotRows(), std::logic_error);
    // Planet records pushed into the pilot rows are refused.
    testsupport::PlanetCatalogLayout planets = testsupport::defaultPlanetCatalog();
    planets.recordsOffset = kPilotRecordsOffset - 100;
    EXPECT_THROW(twice.placePlanetRecords(planets), std::logic_error);
}

TEST(MainImageBuilder, InventedTextsHaveExactLengthsAndLines) {
    for (const auto& [length, lines] :
         {std::pair{52, 3}, std::pair{4, 3}, std::pair{26, 1}, std::pair{959, 25}}) {
        // Line breaks count towards the length: 3 lines need two CR LF pairs, so length 4 leaves
        // no room for letters and length 3 is impossible.
        const std::string text = testsupport::inventedText("LABEL", length, lines);
        EXPECT_EQ(text.size(), static_cast<std::size_t>(length));
        std::size_t breaks = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
            ++breaks;
        EXPECT_EQ(breaks + 1, static_cast<std::size_t>(lines));
    }
    EXPECT_THROW(testsupport::inventedText("LABEL", 3, 3), std::logic_error);
}

TEST(MainImageBuilder, CompleteImageSpansTheFurthestTable) {
    MainImageBuilder builder;
    builder.placeAllTables();
    // The ending's closing choice, the last text block, and its NUL end the image: about the size
    // of the old program.
    EXPECT_EQ(builder.size(), kEndingChoiceText.offset + kEndingChoiceText.length + 1);
    // Pins the number itself, because the check above would still hold if the constants moved.
    EXPECT_EQ(builder.size(), 134872u);
    // 129 distinct text blocks of the table, the closing choice, the three planet tables and the
    // pilot rows.
    EXPECT_EQ(builder.ranges().size(), 129u + 1u + 3u + 1u);
    EXPECT_EQ(testsupport::completeMainImage(), builder.image());
}

TEST(MainImageBuilder, PlanetPointersAddressTheirRecords) {
    const testsupport::PlanetCatalogLayout layout = testsupport::defaultPlanetCatalog();
    const ByteImage image = testsupport::completeMainImage();
    // The table holds 16-bit data segment pointers, which need dataSegmentOffset before they
    // compare with file offsets; readPlanetRecord takes the raw pointer.
    const std::uint16_t first = readImageU16(image, kPlanetPointerTableOffset);
    EXPECT_EQ(dataSegmentOffset(first), layout.recordsOffset);
    const PlanetRecord record = readPlanetRecord(image, first, 1);
    EXPECT_EQ(record.name, "PLANET 1");
    EXPECT_EQ(readAsciiString(image, dataSegmentOffset(first) + 10).text, "PLANET 1");
}

}  // namespace
