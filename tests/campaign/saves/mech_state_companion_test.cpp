/*
 * Pins the byte layout of the companion file that carries detailed mech states beside a GAM image,
 * and the error text for input it refuses. The writer's output is compared with bytes from the
 * test-support writer, which also builds malformed files from a recipe changed in one place. Those
 * files carry a matching trailer checksum, or the reader would stop there and not reach the check
 * under test. The expected errors show the reader's order: file size, trailer, header with the
 * image checksum, entry count, entries, leftover bytes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "campaign/gam_image.h"
#include "campaign/mech_state_companion.h"
#include "tests/support/companion_writer.h"
#include "tests/support/gam_writer.h"

namespace {

using testsupport::CompanionBytes;
using testsupport::CompanionEntrySpec;
using testsupport::CompanionFileSpec;

// Gives the message of a thrown standard exception, or an empty string when run returns normally,
// so comparing with "" asserts success.
std::string errorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

class CompanionTest : public ::testing::Test {
  protected:
    GamImage image = testsupport::GamWriter().walkerCount(1).bytes();

    std::string readError(const CompanionBytes& bytes) {
        return errorOf([&] { readMechStateCompanion(image, bytes); });
    }
    // Adds one entry to the recipe of an empty roster without judging its values, so a record the
    // production writer would refuse can still be put before the reader.
    CompanionBytes withEntry(CompanionEntrySpec entry) {
        CompanionFileSpec recipe = testsupport::companionFor(image);
        recipe.entries.push_back(std::move(entry));
        return testsupport::writeCompanionFile(recipe);
    }
};

// The parts are a 4-byte marker length, the 19-character marker, a 4-byte version, the 8-byte
// image checksum, a 4-byte count and the 8-byte trailer: 4 + 19 + 4 + 8 + 4 + 8 = 47. Numbers are
// stored low byte first.
TEST_F(CompanionTest, EmptyRosterIsFortySevenBytesOfHeaderCountAndTrailer) {
    const std::vector<std::uint8_t> file = writeMechStateCompanion(image, {});
    ASSERT_EQ(file.size(), 47u);
    const std::vector<std::uint8_t> head = {19,  0,   0,   0,   'Q', 'Z', '_', 'E', 'X',
                                            'A', 'C', 'T', '_', 'M', 'E', 'C', 'H', '_',
                                            'S', 'T', 'A', 'T', 'E', 1,   0,   0,   0};
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 27), head);
    const std::uint64_t imageSum = testsupport::companionChecksum(image.data(), image.size());
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_EQ(file[27 + k], static_cast<std::uint8_t>(imageSum >> (8 * k)));
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 35, file.begin() + 39),
              std::vector<std::uint8_t>(4, 0));
    const std::uint64_t trailer = testsupport::companionChecksum(file.data(), 39);
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_EQ(file[39 + k], static_cast<std::uint8_t>(trailer >> (8 * k)));
    EXPECT_EQ(file, testsupport::writeCompanionFile(testsupport::companionFor(image)));
    EXPECT_TRUE(readMechStateCompanion(image, file).empty());
}

TEST_F(CompanionTest, ChecksumOfNothingIsTheBasis) {
    EXPECT_EQ(mechStateChecksum({}), 0x14650fb0739d0383ull);
}

TEST_F(CompanionTest, DetailedStatesRoundTripInTheFileOrder) {
    DetailedMechState damaged = testsupport::intactDetailedState("dravelin");
    damaged.armor[7].current = 3;
    damaged.armor[7].damageTaken = 1000000000;
    damaged.criticals[4].current = 0;
    damaged.weapons[2].functional = false;
    damaged.weapons[2].hits = 2;
    // The last value needs 40 bits and is far above the 1000000000 allowed for damage counters, so
    // these counts must be stored wider than 32 bits and without that limit.
    damaged.ammunitionCriticalHits = {1, 2, 3, 4, 5, 0xFFFFFFFFFFull};
    damaged.criticalChecks = 9;
    damaged.postHitFlag = true;
    damaged.postHitValue = 1000000000;
    damaged.destroyedComponents = {1};
    damaged.removedComponents = {0, 4};
    const std::vector<CompanionRosterEntry> roster = {{"dravelin", damaged}, {"", std::nullopt}};

    const std::vector<std::uint8_t> file = writeMechStateCompanion(image, roster);
    CompanionFileSpec recipe = testsupport::companionFor(image);
    recipe.entries = {{"dravelin", damaged}, {"", std::nullopt}};
    // A round trip alone would pass if writer and reader made the same mistake, so the bytes are
    // compared as well.
    EXPECT_EQ(file, testsupport::writeCompanionFile(recipe));
    EXPECT_EQ(readMechStateCompanion(image, file), roster);
}

// A flip at any offset, trailer included, gives the same error because the trailer is checked
// before the fields are interpreted. Without that order, a flip in the count or a length would
// surface as some other error.
TEST_F(CompanionTest, AnyFlippedByteIsDamage) {
    const std::vector<std::uint8_t> file =
        writeMechStateCompanion(image, {{"talvek", testsupport::intactDetailedState("talvek")}});
    for (std::size_t i = 0; i < file.size(); ++i) {
        std::vector<std::uint8_t> broken = file;
        broken[i] ^= 0x01;
        ASSERT_EQ(errorOf([&] { readMechStateCompanion(image, broken); }), "damaged mech-state companion")
            << i;
    }
}

TEST_F(CompanionTest, ACompanionOfAnotherBlockDoesNotMatch) {
    const std::vector<std::uint8_t> file = writeMechStateCompanion(image, {});
    GamImage changed = image;
    // The length stays the same and the file is intact, so what fails is the image checksum held
    // at bytes 27 to 34.
    changed[1000] ^= 0x40;
    EXPECT_EQ(errorOf([&] { readMechStateCompanion(changed, file); }),
              "mech-state companion does not match this GAM save");
}

// A wrong version or marker is reported as a mismatch, not as damage, since the trailer is right.
// Thirteen entries are declared with none present, so the count must be refused before an entry is
// read. With eight extra bytes the count ends at 39 but the trailer starts at 47, and that gap is
// the trailing data.
TEST_F(CompanionTest, HeaderRefusals) {
    struct Case {
        const char* name;
        std::function<void(CompanionFileSpec&)> change;
        const char* error;
    };
    const Case cases[] = {
        {"version 2", [](CompanionFileSpec& s) { s.version = 2; },
         "mech-state companion does not match this GAM save"},
        {"marker length 18", [](CompanionFileSpec& s) { s.markerLength = 18; },
         "mech-state companion does not match this GAM save"},
        {"other marker", [](CompanionFileSpec& s) { s.marker = "QZ_EXACT_MECH_STATF"; },
         "mech-state companion does not match this GAM save"},
        {"thirteen entries", [](CompanionFileSpec& s) { s.count = 13; }, "invalid saved mech count"},
        // One entry whose identity takes the trailer's eight bytes: nothing is left for its flag.
        {"an entry cut short",
         [](CompanionFileSpec& s) {
             s.count = 1;
             // Identity length 8, low byte first: it ends at offset 43, the trailer fills 43 to
             // 50, and the file ends there.
             s.extra = {8, 0, 0, 0};
         },
         "truncated mech-state companion"},
        {"eight extra bytes", [](CompanionFileSpec& s) { s.extra.assign(8, 0); },
         "trailing mech-state companion data"},
    };
    for (const Case& c : cases) {
        CompanionFileSpec recipe = testsupport::companionFor(image);
        c.change(recipe);
        EXPECT_EQ(readError(testsupport::writeCompanionFile(recipe)), c.error) << c.name;
    }
}

TEST_F(CompanionTest, SizesAndTheBareTrailer) {
    // Seven bytes cannot hold a trailer, and 1048577 is one past 1 MiB; both are refused for their
    // size before a checksum is compared.
    EXPECT_EQ(readError(CompanionBytes(7, 0)), "invalid mech-state companion size");
    EXPECT_EQ(readError(CompanionBytes(1048577, 0)), "invalid mech-state companion size");
    // Eight bytes whose trailer is the checksum of nothing: the header reads into the trailer.
    CompanionBytes bare(8, 0);
    testsupport::resealCompanion(bare);
    EXPECT_EQ(readError(bare), "mech-state companion does not match this GAM save");
    const CompanionBytes empty = testsupport::writeCompanionFile(testsupport::companionFor(image));
    EXPECT_EQ(errorOf([&] { readMechStateCompanion(GamImage(1815, 0), empty); }),
              "invalid original GAM save size");
    const std::vector<std::uint8_t> three(3, 0);
    CompanionCursor cursor{three, 0};
    EXPECT_EQ(errorOf([&] { readCompanionCounter(cursor); }), "truncated mech-state companion");
}

// Each case changes one thing in an entry that otherwise reads. The armour and chassis cases reach
// the check of the record against the chassis that the identity names: a talvek record is refused
// under another name though its own numbers are unchanged.
TEST_F(CompanionTest, EntryRefusals) {
    DetailedMechState intact = testsupport::intactDetailedState("talvek");
    struct Case {
        const char* name;
        std::function<void(CompanionEntrySpec&)> change;
        const char* error;
    };
    const Case cases[] = {
        {"presence byte 2", [](CompanionEntrySpec& e) { e.presenceByte = 2; }, "invalid saved state flag"},
        {"record not valid", [](CompanionEntrySpec& e) { e.detailed->valid = false; },
         "invalid saved detailed mech state"},
        {"damage over the limit",
         [](CompanionEntrySpec& e) { e.detailed->armor[0].damageTaken = 1000000001; },
         "invalid saved damage counter"},
        {"hits over the limit", [](CompanionEntrySpec& e) { e.detailed->weapons[9].hits = 1000000001; },
         "invalid saved damage counter"},
        {"component id over the limit",
         [](CompanionEntrySpec& e) { e.detailed->hiddenComponents = {1000000001}; },
         "invalid saved damage counter"},
        {"33 components", [](CompanionEntrySpec& e) { e.detailed->destroyedComponents.assign(33, 1); },
         "invalid saved component list"},
        {"armour maximum off the profile", [](CompanionEntrySpec& e) { e.detailed->armor[2].maximum += 1; },
         "invalid saved detailed mech state"},
        {"record of another chassis", [](CompanionEntrySpec& e) { e.identity = "castovane"; },
         "invalid saved detailed mech state"},
        {"tag of 4097 bytes", [](CompanionEntrySpec& e) { e.detailed->modelTag.assign(4097, 't'); },
         "invalid mech-state string"},
    };
    for (const Case& c : cases) {
        CompanionEntrySpec entry{"talvek", intact};
        c.change(entry);
        EXPECT_EQ(readError(withEntry(entry)), c.error) << c.name;
    }
    // A flag byte above 1 inside the record.
    CompanionBytes flag = withEntry({"talvek", intact});
    // Offset 50: 39 bytes of header and count, the identity's 4-byte length, the six letters of
    // talvek and the presence byte come first. Without the reseal the reader would report damage
    // instead.
    flag[39 + 4 + 6 + 1] = 2;  // identity, presence byte, then the record's valid byte
    testsupport::resealCompanion(flag);
    EXPECT_EQ(readError(flag), "invalid saved state flag");
}

TEST_F(CompanionTest, LimitsThatStillRead) {
    DetailedMechState tagged = testsupport::intactDetailedState("talvek");
    tagged.modelTag.assign(4096, 't');
    EXPECT_EQ(readError(withEntry({"talvek", tagged})), "");
    // A list of 32 ids reads (the chassis check then refuses the repeated id, not the count).
    CompanionBytes ids;
    // Count 32 in four bytes, then ids 0 to 31 in four bytes apiece, 132 bytes in all. The cursor
    // must end exactly there, because the next field is read from where the list stops.
    ids.push_back(32);
    ids.insert(ids.end(), 3, 0);
    for (std::uint32_t i = 0; i < 32; ++i) {
        for (std::size_t k = 0; k < 4; ++k)
            ids.push_back(static_cast<std::uint8_t>(i >> (8 * k)));
    }
    CompanionCursor cursor{ids, 0};
    EXPECT_EQ(readCompanionComponentList(cursor).size(), 32u);
    EXPECT_EQ(cursor.position, ids.size());
}

// The writer checks the record, the roster size and the image length itself, so bad input fails at
// save time with its own message instead of giving a file that cannot be loaded.
TEST_F(CompanionTest, WriterRefusals) {
    DetailedMechState wrong = testsupport::intactDetailedState("talvek");
    wrong.armor[2].maximum += 1;
    EXPECT_EQ(errorOf([&] {
                  writeMechStateCompanion(image, {{"talvek", wrong}});
              }),
              "invalid mech state at save");
    EXPECT_EQ(errorOf([&] { writeMechStateCompanion(image, std::vector<CompanionRosterEntry>(13)); }),
              "too many saved mechs");
    EXPECT_EQ(errorOf([&] { writeMechStateCompanion(GamImage(1817, 0), {}); }),
              "invalid original GAM save size");
}

}  // namespace
