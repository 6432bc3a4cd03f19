/*
 * Checks the table of 42 pilots that readPilotTable takes out of a QZ_MAIN.EXE image, using images
 * built in memory. The tests start from default synthetic rows, change what they need, let
 * pilotImage lay the rows into an image, and then compare either the pilots read back or the
 * message of the exception. The offsets, lengths and line counts in kPilotDescriptors stand behind
 * most of these expectations, so that table is checked first. Each test builds its own rows and
 * images, so the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include "tests/support/error_text.h"

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/pilot_catalog.h"
#include "gamedata/pilot_descriptors.h"
#include "tests/support/main_image_builder.h"

namespace {

using Lines = std::vector<WideString>;
using testsupport::PilotRow;

using testsupport::errorOf;

ByteImage pilotImage(const std::vector<PilotRow>& rows) {
    return testsupport::MainImageBuilder().placePilotRows(rows).image();
}

// The result is the message of the exception, or "no error" when the read succeeds, so one string
// comparison covers both outcomes.
std::string rowsError(const std::vector<PilotRow>& rows) {
    return errorOf([&] { readPilotTable(pilotImage(rows)); });
}

TEST(PilotDescriptors, FollowTheRecordLayout) {
    EXPECT_EQ(kPilotDescriptors.front().name.offset, 0x11E7Au);
    // Three bytes of a record lie ahead of its name: 0x11E77 + 3 = 0x11E7A.
    EXPECT_EQ(kPilotDescriptors.front().name.offset, kPilotRecordsOffset + 3);
    std::set<std::string_view> keys;
    for (std::size_t row = 0; row < kPilotCount; ++row) {
        const PilotDescriptor& d = kPilotDescriptors[row];
        EXPECT_EQ(d.name.length, 10u);
        EXPECT_EQ(d.name.lineCount, 1u);
        // The 10 bytes of the name are followed by one more before the quote starts. Row 0:
        // 0x11E7A + 11 = 0x11E85.
        EXPECT_EQ(d.quote.offset, d.name.offset + 11) << row;
        EXPECT_GE(d.quote.lineCount, 2u);
        EXPECT_LE(d.quote.lineCount, 4u);
        if (row + 1 < kPilotCount) {
            // The gap of 4 is one byte after the quote plus the 3 leading bytes of the next
            // record. Row 0: 0x11E85 + 52 + 4 = 0x11EBD, the name of row 1.
            EXPECT_EQ(kPilotDescriptors[row + 1].name.offset, d.quote.offset + d.quote.length + 4);
        }
        char name[32];
        char quote[32];
        // A key ends in the file offset of its block as six lower-case hex digits with leading
        // zeros, so 0x11E7A gives 011e7a. The error messages tested further down name blocks by
        // these keys.
        std::snprintf(name, sizeof name, "qz_main.pilot_name.%06llx",
                      static_cast<unsigned long long>(d.name.offset));
        std::snprintf(quote, sizeof quote, "qz_main.pilot_quote.%06llx",
                      static_cast<unsigned long long>(d.quote.offset));
        EXPECT_EQ(d.name.key, name);
        EXPECT_EQ(d.quote.key, quote);
        keys.insert(d.name.key);
        keys.insert(d.quote.key);
    }
    // 42 rows with two keys each. A smaller set would mean that two blocks share a key.
    EXPECT_EQ(keys.size(), 84u);
    // Quote lengths and lines of a few rows, as the table gives them.
    EXPECT_EQ(kPilotDescriptors[0].quote.length, 52u);
    EXPECT_EQ(kPilotDescriptors[14].quote.length, 36u);
    EXPECT_EQ(kPilotDescriptors[24].quote.lineCount, 2u);
    EXPECT_EQ(kPilotDescriptors[16].quote.length, 64u);
    EXPECT_EQ(kPilotDescriptors[16].quote.lineCount, 4u);
    EXPECT_EQ(kPilotDescriptors[41].quote.length, 48u);
}

TEST(PilotCatalog, ReadsTheSyntheticCatalog) {
    const std::vector<PilotRow> rows = testsupport::defaultPilotRows();
    const std::vector<PilotCandidate> pilots = readPilotTable(testsupport::completeMainImage());
    ASSERT_EQ(pilots.size(), 42u);
    std::set<std::string> identifiers;
    for (std::size_t row = 0; row < pilots.size(); ++row) {
        const PilotCandidate& pilot = pilots[row];
        // The reader keeps the row order, so one index serves the source row, its descriptor and
        // the pilot.
        EXPECT_EQ(pilot.portrait, rows[row].portrait);
        EXPECT_EQ(pilot.gunnery, rows[row].gunnery);
        EXPECT_EQ(pilot.piloting, rows[row].piloting);
        EXPECT_EQ(pilot.quoteLines.size(), kPilotDescriptors[row].quote.lineCount);
        EXPECT_EQ(pilot.experience, 0);
        EXPECT_EQ(pilot.hired, 0);
        identifiers.insert(pilot.identifier);
    }
    EXPECT_EQ(identifiers.size(), 42u);
    EXPECT_EQ(pilots[0].name, u"ALO MARSK");
    EXPECT_EQ(pilots[0].identifier, "alo_marsk");
    EXPECT_EQ(pilots[9].name, u"BREN PELL");  // padded to its field, trimmed again
    EXPECT_EQ(pilots[9].identifier, "bren_pell");
}

TEST(PilotCatalog, FeesByGunnery) {
    std::vector<PilotRow> rows = testsupport::defaultPilotRows();
    const std::uint8_t gunnery[] = {0, 1, 2, 3};
    const std::int32_t fees[] = {400, 600, 1000, 2000};
    for (std::size_t i = 0; i < 4; ++i) {
        rows[i].gunnery = gunnery[i];
        rows[i].piloting = static_cast<std::uint8_t>(3 - i);  // piloting never counts
    }
    const std::vector<PilotCandidate> pilots = readPilotTable(pilotImage(rows));
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(pilots[i].fee, fees[i]) << i;
    // A record with gunnery 4 is refused by readPilotTable, so this value can only be tried by a
    // direct call.
    EXPECT_EQ(pilotFeeForGunnery(4), 0);
}

TEST(PilotCatalog, TrimmedNamesAndSplitQuotes) {
    // Only trailing blanks leave a name: leading and inner ones stay, and so does a tab at the
    // end. In a quote CR LF, a lone LF and a lone CR each separate lines, so two CR LF pairs give
    // three empty lines. Each quote here must come out as 3 lines, the count in the descriptor of
    // row 0, or the read would throw.
    struct Case {
        std::string name;
        std::string quote;
        WideString expectedName;
        Lines expectedQuote;
    };
    // Row 0's quote block spans 52 bytes in 3 lines; shorter quotes end at their NUL.
    const Case cases[] = {
        {"ABC       ", "ONE\r\nTWO\r\nTHREE", u"ABC", {u"ONE", u"TWO", u"THREE"}},
        {"ABC", "ONE\nTWO\nTHREE", u"ABC", {u"ONE", u"TWO", u"THREE"}},
        {" A  B   ", "ONE \r\n\tTWO\r\n", u" A  B", {u"ONE ", u"\tTWO", u""}},
        {"AB\t ", "\r\n\r\n", u"AB\t", {u"", u"", u""}},
        {"          ", "A\r\nB\rC", u"", {u"A", u"B", u"C"}},
    };
    for (const Case& c : cases) {
        std::vector<PilotRow> rows = testsupport::defaultPilotRows();
        rows[0].name = c.name;
        rows[0].quote = c.quote;
        const std::vector<PilotCandidate> pilots = readPilotTable(pilotImage(rows));
        EXPECT_EQ(pilots[0].name, c.expectedName) << c.name;
        EXPECT_EQ(pilots[0].quoteLines, c.expectedQuote) << c.quote;
    }
}

TEST(PilotCatalog, UnrecognisedPilotRecords) {
    struct Case {
        std::uint8_t portrait, gunnery, piloting;
        bool accepted;
    };
    // The accepted ranges are 1 to 21 for the portrait and 0 to 3 for both skills. The cases stand
    // on either side of these limits, for example portrait 21 against 22.
    const Case cases[] = {
        {22, 0, 0, false}, {200, 0, 0, false}, {0, 0, 0, false}, {1, 4, 0, false},
        {1, 0, 4, false},  {21, 3, 3, true},   {1, 0, 0, true},
    };
    for (const Case& c : cases) {
        std::vector<PilotRow> rows = testsupport::defaultPilotRows();
        rows[7].portrait = c.portrait;
        rows[7].gunnery = c.gunnery;
        rows[7].piloting = c.piloting;
        // The message carries the identifier made from the name in row 7, which the cases leave
        // alone, so it is the same for every refusal.
        EXPECT_EQ(rowsError(rows),
                  c.accepted ? "no error" : "QZ_MAIN.EXE pilot metadata was not recognized: bren_tovel")
            << int(c.portrait) << " " << int(c.gunnery) << " " << int(c.piloting);
    }
}

TEST(PilotCatalog, BlockErrorsNameTheBlock) {
    std::vector<PilotRow> badName = testsupport::defaultPilotRows();
    // Only row 3 is changed, so the key in the message must hold the offset of that row's name,
    // 0x11F3C.
    badName[3].name = "CAF\xC9";
    EXPECT_EQ(rowsError(badName),
              "QZ_MAIN.EXE text block contains non-ASCII data: qz_main.pilot_name.011f3c");

    std::vector<PilotRow> twoLines = testsupport::defaultPilotRows();
    // Two lines, where the descriptor of row 0 asks for 3.
    twoLines[0].quote = "ONE\r\nTWO";
    EXPECT_EQ(rowsError(twoLines), "QZ_MAIN.EXE text block line count mismatch: qz_main.pilot_quote.011e85");

    std::vector<PilotRow> brokenName = testsupport::defaultPilotRows();
    // A name block has a line count of 1, so a line break inside the field is refused and not cut
    // off.
    brokenName[0].name = "AB\r\nCD";
    EXPECT_EQ(rowsError(brokenName), "QZ_MAIN.EXE text block line count mismatch: qz_main.pilot_name.011e7a");
}

TEST(PilotCatalog, ShortImages) {
    const ByteImage image = pilotImage(testsupport::defaultPilotRows());
    const PilotDescriptor& last = kPilotDescriptors.back();
    struct Case {
        std::uint64_t size;
        std::string error;
    };
    // With no name byte left the whole record is reported by its row number; once the name has
    // begun, the text block that runs short is reported by its key. The last size stops right
    // behind the final quote byte, so the byte that would follow it is not required.
    const Case cases[] = {
        {0, "QZ_MAIN.EXE pilot metadata is out of range: pilot_00"},
        {kPilotDescriptors[0].name.offset, "QZ_MAIN.EXE pilot metadata is out of range: pilot_00"},
        {last.name.offset, "QZ_MAIN.EXE pilot metadata is out of range: pilot_41"},
        {last.name.offset + 4, "QZ_MAIN.EXE text block is out of range: qz_main.pilot_name.0128fd"},
        {last.quote.offset + last.quote.length - 1,
         "QZ_MAIN.EXE text block is out of range: qz_main.pilot_quote.012908"},
        {last.quote.offset + last.quote.length, "no error"},
    };
    for (const Case& c : cases) {
        // The size must not exceed that of the full image, or the end iterator would be invalid.
        const ByteImage cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(c.size));
        EXPECT_EQ(errorOf([&] { readPilotTable(cut); }), c.error) << c.size;
    }
}

TEST(PilotIdentifiers, AreDerivedFromTheNameField) {
    struct Case {
        std::string field;
        std::size_t row;
        std::string identifier;
    };
    // Letters become lower case, and a run of other characters between letters or digits becomes
    // one underscore, while such runs at the ends vanish. The text stops at the first line break
    // or NUL, which is why "A\0B" is built with an explicit length. When nothing remains, the row
    // number in two digits stands in, as in pilot_07.
    const Case cases[] = {
        {"ALO MARSK ", 0, "alo_marsk"},
        {"O'BRAN-TEL", 3, "o_bran_tel"},
        {"  Vex 9   ", 4, "vex_9"},
        {" -- ..    ", 7, "pilot_07"},
        {"", 41, "pilot_41"},
        {"X9\r\nZZ", 1, "x9"},
        {std::string("A\0B", 3), 1, "a"},
        {"KAL\xC9VAN", 1, "kal_van"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pilotIdentifier(c.field, c.row), c.identifier) << c.field;

    // A name an earlier pilot already has keeps its identifier apart with its row.
    std::vector<PilotRow> rows = testsupport::defaultPilotRows();
    rows[12].name = rows[2].name;
    const std::vector<PilotCandidate> pilots = readPilotTable(pilotImage(rows));
    EXPECT_EQ(pilots[12].identifier, pilots[2].identifier + "_12");
}

}  // namespace
