/*
 * Checks the codecs that move ammunition, contract offers, market stock and recruits between
 * campaign data and a save image of fixed layout. GamWriter builds an image, the codec reads it
 * and writes the result into a blank one, and the two images are compared whole, so a stray or
 * missing byte fails. Refusal tests spoil otherwise valid data and match the exact error text. The
 * contract codecs also need tables read from the main image, because a saved offer is tied to a
 * mission descriptor there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "campaign/gam_block_codecs.h"
#include "tests/support/gam_writer.h"
#include "tests/support/main_image_builder.h"

namespace {

using testsupport::GamOffer;
using testsupport::GamWalker;
using testsupport::GamWriter;

// Returns the message of a standard exception, or an empty string when run throws nothing, so
// comparing with "" asserts success.
std::string errorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

// Words are stored low byte first. The caller must keep position + 1 inside the image.
std::uint16_t wordAt(const GamImage& image, std::size_t position) {
    return static_cast<std::uint16_t>(image[position] | (image[position + 1] << 8));
}

// --- Owned ammunition -------------------------------------------------------------------------

TEST(GamAmmunition, UsedKindsFillTheRowsInKindOrder) {
    // Counts start at 606 and kinds at 762, each as three rows of twelve words, so slot m of row r
    // lies 24 * r + 2 * m bytes in: slot 4 of row 0 is at 606 + 8. The 0x77 filling reaches 833,
    // the last byte of the kinds, and makes untouched words visible.
    GamImage image = GamWriter().fill(606, 228, 0x77).bytes();
    // A capacity above zero marks a kind as used. Kinds 2 and 5 therefore take rows 0 and 1, and
    // row 2 is left over.
    const AmmunitionCounts capacities = {0, 0, 40, 0, 0, 200};
    writeGamMechAmmunition(image, 4, capacities, {0, 0, 12, 0, 0, 500}, false);
    EXPECT_EQ(wordAt(image, 606 + 8), 12);        // row 0: kind 2
    EXPECT_EQ(wordAt(image, 606 + 8 + 24), 200);  // row 1: kind 5, held to its capacity
    EXPECT_EQ(wordAt(image, 606 + 8 + 48), 0);    // row 2 cleared: the chassis changed
    EXPECT_EQ(wordAt(image, 762 + 8), 2);
    EXPECT_EQ(wordAt(image, 762 + 8 + 24), 5);
    EXPECT_EQ(wordAt(image, 762 + 8 + 48), 0);
    EXPECT_EQ(wordAt(image, 606 + 6), 0x7777);  // the neighbouring slot is untouched
    EXPECT_EQ(readGamMechAmmunition(image, 4, capacities), (AmmunitionCounts{0, 0, 12, 0, 0, 200}));
    // Reading clamps to the capacities as well: the saved 12 comes back as 5, while the saved 200
    // fits under 500.
    EXPECT_EQ(readGamMechAmmunition(image, 4, {0, 0, 5, 0, 0, 500}), (AmmunitionCounts{0, 0, 5, 0, 0, 200}));
}

TEST(GamAmmunition, NegativeCountsSaveAsZeroAndTheSameChassisKeepsItsKinds) {
    // Seeds slot 0 with kinds 9, 8 and 7 and a count of 33 in row 2. With the last argument true,
    // the write updates the counts of the used rows but leaves the kinds and the spare row alone.
    GamImage image = GamWriter().u16(762, 9).u16(762 + 24, 8).u16(762 + 48, 7).u16(606 + 48, 33).bytes();
    writeGamMechAmmunition(image, 0, {10, 10, 0, 0, 0, 0}, {-3, 4, 0, 0, 0, 0}, true);
    EXPECT_EQ(wordAt(image, 606), 0);
    EXPECT_EQ(wordAt(image, 606 + 24), 4);
    EXPECT_EQ(wordAt(image, 606 + 48), 33);
    EXPECT_EQ(wordAt(image, 762), 9);
    EXPECT_EQ(wordAt(image, 762 + 24), 8);
    EXPECT_EQ(wordAt(image, 762 + 48), 7);
}

TEST(GamAmmunition, Refusals) {
    GamImage image = GamWriter().bytes();
    const AmmunitionCounts four = {1, 1, 1, 1, 0, 0};
    EXPECT_EQ(errorOf([&] { writeGamMechAmmunition(image, 12, {}, {}, false); }),
              "invalid GAM owned ammunition layout");
    EXPECT_EQ(errorOf([&] { writeGamMechAmmunition(image, 0, four, {}, false); }),
              "invalid GAM owned ammunition layout");
    // The kinds end at 762 + 72 = 834, so 833 bytes fall one short.
    GamImage shortImage(833, 0);
    EXPECT_EQ(errorOf([&] { writeGamMechAmmunition(shortImage, 0, {}, {}, false); }),
              "invalid GAM owned ammunition layout");
    EXPECT_EQ(errorOf([&] { readGamMechAmmunition(image, 12, {}); }),
              ".GAM ammunition index is out of range");
    EXPECT_EQ(errorOf([&] { readGamMechAmmunition(image, 0, four); }),
              ".GAM ammunition index is out of range");
    // The word at 606 needs bytes 606 and 607, and an image of 607 bytes ends after the first of
    // them.
    EXPECT_EQ(errorOf([&] {
                  readGamMechAmmunition(GamImage(607, 0), 0, {0, 5, 0, 0, 0, 0});
              }),
              ".GAM ammunition read exceeds save data");
}

// --- Contract board ---------------------------------------------------------------------------

class GamContractBoard : public ::testing::Test {
  protected:
    ContractTables tables = readContractTables(testsupport::completeCampaignImage());

    // A valid offer of descriptor d.
    GamOffer offerOf(std::size_t d) const {
        // Pointer, type word and category come from the descriptor because the reader checks a
        // saved offer against them. The other values stay within the limits, for instance 1 + 2 +
        // 3 = 6 walkers, so a test can spoil one field at a time. The index d must be valid for
        // tables.missions.
        GamOffer offer;
        offer.dataPointer = tables.missions[d].dataPointer;
        offer.missionTypeWord = tables.missions[d].missionType;
        offer.category = tables.missions[d].category;
        offer.targetPlanetIndex = 17;
        offer.targetSlot = 3;
        offer.heavy = 1;
        offer.medium = 2;
        offer.light = 3;
        offer.pay = 420;
        offer.salvage = 10;
        offer.advance = 20;
        offer.payCap = 600;
        offer.salvageCap = 30;
        offer.advanceCap = 40;
        return offer;
    }
    std::string readError(const GamImage& image) {
        return errorOf([&] { readGamContractOffers(image, tables); });
    }
};

TEST_F(GamContractBoard, ReadsTheOffersAndWritesTheSameBytes) {
    const GamImage image = GamWriter().offers({offerOf(0), offerOf(12), offerOf(33)}, 75).bytes();
    const ContractGeneration board = readGamContractOffers(image, tables);
    EXPECT_EQ(board.state, kContractOffersMade);
    EXPECT_EQ(board.dateByte, 75);
    ASSERT_EQ(board.offers.size(), 3u);
    const GeneratedOffer& second = board.offers[1];
    EXPECT_EQ(second.descriptorIndex, 12u);
    EXPECT_EQ(second.targetPlanetIndex, 17);
    EXPECT_EQ(second.targetSlot, 3);
    EXPECT_EQ(second.category, tables.missions[12].category);
    EXPECT_EQ(second.heavyCount + second.mediumCount + second.lightCount, 6);
    EXPECT_EQ(second.pay, 420);
    EXPECT_EQ(second.advanceCap, 40);

    // The board names its descriptor by index, yet the images must match byte for byte, so the
    // writer has to restore the data pointer and type word too.
    GamImage written = GamWriter().bytes();
    writeGamContractOffers(written, tables, board);
    EXPECT_EQ(written, image);
}

TEST_F(GamContractBoard, AnEmptyBoardKeepsItsDatePhase) {
    GamImage image = GamWriter().bytes();
    writeGamContractOffers(image, tables, ContractGeneration{kContractNoOffersToday, 50, {}});
    const ContractGeneration board = readGamContractOffers(image, tables);
    EXPECT_EQ(board.state, kContractNoOffersToday);
    EXPECT_EQ(board.dateByte, 50);
    EXPECT_TRUE(board.offers.empty());
}

TEST_F(GamContractBoard, ReadRefusals) {
    struct Case {
        const char* name;
        std::function<void(GamOffer&)> change;
        const char* error;
    };
    // Categories 0 and 5 are out of range and fail with the category/class message, while a
    // category in range that differs from the descriptor's fails with the offer message. The 13
    // walkers come from 1 + 2 + 10.
    const Case cases[] = {
        {"other data pointer", [](GamOffer& o) { o.dataPointer ^= 0x100; },
         "unknown saved original mission descriptor"},
        {"high byte of the type", [](GamOffer& o) { o.missionTypeWord |= 0x100; },
         "unknown saved original mission descriptor"},
        {"slot 8", [](GamOffer& o) { o.targetSlot = 8; }, "invalid saved original mission category/class"},
        {"category 0", [](GamOffer& o) { o.category = 0; }, "invalid saved original mission category/class"},
        {"category 5", [](GamOffer& o) { o.category = 5; }, "invalid saved original mission category/class"},
        {"another category", [](GamOffer& o) { o.category = o.category == 1 ? 2 : 1; },
         "invalid saved original contract offer"},
        {"planet 146", [](GamOffer& o) { o.targetPlanetIndex = 146; },
         "invalid saved original contract offer"},
        {"13 walkers", [](GamOffer& o) { o.light = 10; }, "invalid saved original contract offer"},
        {"salvage 101", [](GamOffer& o) { o.salvage = 101; }, "invalid saved original contract offer"},
        {"advance cap 101", [](GamOffer& o) { o.advanceCap = 101; }, "invalid saved original contract offer"},
    };
    for (const Case& c : cases) {
        GamOffer offer = offerOf(5);
        c.change(offer);
        EXPECT_EQ(readError(GamWriter().offers({offer}, 0).bytes()), c.error) << c.name;
    }
    // One descriptor may not stand on the board twice. Descriptors 5 and 6 together are accepted
    // below, which shows that the repeat is the reason.
    EXPECT_EQ(readError(GamWriter().offers({offerOf(5), offerOf(5)}, 0).bytes()),
              "invalid saved original contract offer");
    EXPECT_EQ(readError(GamWriter().offers({offerOf(5), offerOf(6)}, 0).bytes()), "");
    EXPECT_EQ(readError(GamWriter().offerCount(7).bytes()), "invalid original contract save size/count");
    EXPECT_EQ(readError(GamWriter().resize(1815).bytes()), "invalid original contract save size/count");
    // A date phase of 25 is refused, though 0, 50 and 75 are read without error in these tests.
    EXPECT_EQ(readError(GamWriter().byte(1802, 25).bytes()), "invalid original contract date phase");
}

TEST_F(GamContractBoard, WriteRefusalsTouchNothing) {
    // The bad offer comes second: nothing of the first is written either.
    const ContractGeneration valid =
        readGamContractOffers(GamWriter().offers({offerOf(1), offerOf(2)}, 0).bytes(), tables);
    struct Case {
        const char* name;
        std::function<void(ContractGeneration&)> change;
        const char* error;
    };
    // Apart from the first case, each change hits the second offer. Heavy count 8 makes 8 + 2 + 3
    // = 13 walkers, and category 4 works as a bad value as long as descriptor 2 has a different
    // one in the tables.
    const Case cases[] = {
        {"seven offers", [](ContractGeneration& b) { b.offers.resize(7, b.offers[0]); },
         "invalid original contract save size/count"},
        {"descriptor 34", [](ContractGeneration& b) { b.offers[1].descriptorIndex = 34; },
         "invalid original contract offer"},
        {"planet 146", [](ContractGeneration& b) { b.offers[1].targetPlanetIndex = 146; },
         "invalid original contract offer"},
        {"slot 8", [](ContractGeneration& b) { b.offers[1].targetSlot = 8; },
         "invalid original contract offer"},
        {"another category", [](ContractGeneration& b) { b.offers[1].category = 4; },
         "invalid original contract offer"},
        {"13 walkers", [](ContractGeneration& b) { b.offers[1].heavyCount = 8; },
         "invalid original contract offer"},
        {"salvage cap 101", [](ContractGeneration& b) { b.offers[1].salvageCap = 101; },
         "invalid original contract offer"},
    };
    for (const Case& c : cases) {
        ContractGeneration board = valid;
        c.change(board);
        GamImage image = GamWriter().bytes();
        EXPECT_EQ(errorOf([&] { writeGamContractOffers(image, tables, board); }), c.error) << c.name;
        EXPECT_EQ(image, GamWriter().bytes()) << c.name;
    }
}

// --- Market -----------------------------------------------------------------------------------

std::array<GamWalker, 12> sampleMarket() {
    // Slots 0, 3 and 11 are filled and the rest stay empty, which covers the first, a middle and
    // the last position. Chassis numbers stop at 9, so slot 11 wraps to chassis 1.
    std::array<GamWalker, 12> slots{};
    for (std::size_t s : {0u, 3u, 11u}) {
        slots[s].chassis = static_cast<std::uint16_t>(s % 10);
        // The bytes depend on slot and position, so a shifted record is noticed: in slot 3, byte
        // 28 holds 31 % 4 = 3.
        for (std::size_t i = 0; i < 29; ++i)
            slots[s].record[i] = static_cast<std::uint8_t>((s + i) % 4);
        slots[s].ammoKinds = {1, 3, 5};
        slots[s].ammoCounts = {10, static_cast<std::uint16_t>(20 + s), 300};
    }
    slots[7].ammoCounts = {9, 9, 9};  // an empty slot keeps its words
    return slots;
}

TEST(GamMarket, ReadsEverySlotAndWritesTheSameBytes) {
    const GamImage image = GamWriter().market(sampleMarket(), 3, 1).bytes();
    const MarketStock stock = readGamMarket(image);
    EXPECT_EQ(stock.stampA, 3);
    EXPECT_EQ(stock.stampB, 1);
    EXPECT_EQ(stock.slots[3].chassis, 3);
    EXPECT_EQ(stock.slots[3].record[28], (3 + 28) % 4);
    EXPECT_EQ(stock.slots[3].ammoCounts[1], 23);
    EXPECT_EQ(stock.slots[11].ammoKinds[2], 5);
    EXPECT_EQ(stock.slots[7].chassis, kEmptyMarketSlot);
    EXPECT_EQ(stock.slots[7].ammoCounts[2], 9);

    GamImage written = GamWriter().bytes();
    writeGamMarket(written, stock);
    EXPECT_EQ(written, image);
}

TEST(GamMarket, Refusals) {
    // The stored count must agree with the filled slots; three are filled and 4 is claimed.
    EXPECT_EQ(errorOf([] { readGamMarket(GamWriter().market(sampleMarket(), 0, 0).marketCount(4).bytes()); }),
              "inconsistent GAM market count");
    EXPECT_EQ(errorOf([] { readGamMarket(GamWriter().market(sampleMarket(), 0, 0).u16(908, 10).bytes()); }),
              "invalid market chassis");
    EXPECT_EQ(errorOf([] { readGamMarket(GamImage(1817, 0)); }), "invalid GAM market save size");
    MarketStock stock = initMarketStock();
    stock.slots[2].chassis = 10;
    GamImage image = GamWriter().bytes();
    EXPECT_EQ(errorOf([&] { writeGamMarket(image, stock); }), "invalid market chassis");
    GamImage wrongSize(1815, 0);
    EXPECT_EQ(errorOf([&] { writeGamMarket(wrongSize, initMarketStock()); }), "invalid GAM market save size");
}

// --- Recruit pool -----------------------------------------------------------------------------

TEST(GamRecruitPool, ReadsEntriesAndBoardAndWritesTheSameBytes) {
    GamWriter writer;
    // A different formula per field makes swapped fields show: entry 41 gets gunnery 41 % 4 = 1,
    // piloting 10 % 4 = 2 and experience 246, which still fits a byte.
    for (std::size_t i = 0; i < 42; ++i)
        writer.recruit(i, static_cast<std::uint8_t>(i % 4), static_cast<std::uint8_t>((i / 4) % 4),
                       static_cast<std::uint8_t>(i * 6), i % 5 == 0 ? 1 : 0);
    // 42 is the highest board ID accepted, and 43 is refused in the next test. Zeros may stand
    // between other IDs.
    writer.recruitBoard({3, 0, 42, 17, 0, 0, 1, 0});
    const RecruitPool pool = readGamRecruitPool(writer.bytes());
    EXPECT_EQ(pool.entries[41].gunnery, 1);
    EXPECT_EQ(pool.entries[41].piloting, 2);
    EXPECT_EQ(pool.entries[41].experience, 246);
    EXPECT_EQ(pool.entries[40].hired, 1);
    EXPECT_EQ(pool.board, (std::array<std::uint16_t, 8>{3, 0, 42, 17, 0, 0, 1, 0}));

    GamImage written = GamWriter().bytes();
    writeGamRecruitPool(written, pool);
    EXPECT_EQ(written, writer.bytes());
    // The 4 matches the number of nonzero board IDs: 3, 42, 17 and 1.
    EXPECT_EQ(wordAt(written, 214), 4);
}

TEST(GamRecruitPool, Refusals) {
    EXPECT_EQ(errorOf([] { readGamRecruitPool(GamWriter().recruitBoard({43}).bytes()); }),
              "invalid recruit board ID");
    EXPECT_EQ(errorOf([] { readGamRecruitPool(GamWriter().recruit(7, 4, 0, 0, 0).bytes()); }),
              "invalid recruit skills");
    EXPECT_EQ(errorOf([] { readGamRecruitPool(GamWriter().recruit(7, 0, 4, 0, 0).bytes()); }),
              "invalid recruit skills");
    EXPECT_EQ(errorOf([] { readGamRecruitPool(GamImage(1815, 0)); }), "invalid recruitment GAM size");
    RecruitPool pool = initRecruitPool();
    // The bad ID sits in the last board place, so the unchanged image shows that the board is
    // checked before anything is written.
    pool.board[7] = 43;
    GamImage image = GamWriter().bytes();
    EXPECT_EQ(errorOf([&] { writeGamRecruitPool(image, pool); }), "invalid recruit board ID");
    EXPECT_EQ(image, GamWriter().bytes());
}

}  // namespace
