#include <gtest/gtest.h>

#include <vector>

#include "campaign/app_saves.h"
#include "campaign/gam_block_codecs.h"
#include "campaign/gam_crew_fields.h"
#include "campaign/gam_mech_record.h"
#include "tests/campaign/saves/save_app_fixture.h"
#include "tests/support/gam_writer.h"

namespace {

std::uint16_t wordAt(const GamImage& image, std::size_t position) {
    return static_cast<std::uint16_t>(image[position] | (image[position + 1] << 8));
}

class GamEncoderTest : public SaveAppTest {
  protected:
    // A base whose every byte is 0xA5: whatever still reads 0xA5 was not written.
    GamImage patternBase() const { return GamImage(kGamImageSize, 0xA5); }

    GamImage encoded(GamImage base) const {
        encodeGamImage(app->campaign, app->planets, tables, base);
        return base;
    }
};

TEST_F(GamEncoderTest, BytesTheEngineDoesNotModelKeepTheBase) {
    const GamImage image = encoded(patternBase());
    std::vector<std::size_t> kept = {0,   34,   38,   40,   42,   44,   46,   50,   52,
                                     161, 1519, 1562, 1605, 1648, 1649, 1813, 1814, 1815};
    for (std::size_t b = 56; b <= 72; ++b)
        kept.push_back(b);
    for (std::size_t b = 1440; b <= 1457; ++b)
        kept.push_back(b);
    for (std::size_t b = 1466; b <= 1505; ++b)
        kept.push_back(b);
    for (const std::size_t b : kept)
        EXPECT_EQ(image[b], 0xA5) << "byte " << b;
    // Written in full: the planet's climate word, the rating word, the count of board ids.
    EXPECT_EQ(image[36], 0);
    EXPECT_EQ(image[163], 0);
    EXPECT_EQ(image[215], 0);
    EXPECT_EQ(encoded(image), image);  // saving again from the same state changes nothing
}

TEST_F(GamEncoderTest, CampaignFieldsWithTheirClamps) {
    app->campaign.currentPlanet = 500;  // read as the last planet
    const PlanetRecord& planet = app->planets.back();
    app->campaign.planetServiceFactor = 61;
    app->campaign.housePriceFactor = 0x1234;
    app->campaign.date.halfDay = 300;
    app->campaign.date.month = 14;
    app->campaign.date.year = 70000;
    app->campaign.date.weekCounter = -2;
    app->campaign.wealth = 0x1'0000'0005ull;
    app->campaign.houseStanding.attitude = {40000, -40000, 7, -7, 0};
    app->campaign.houseStanding.positive = {1, 2, 3, 4, 5};
    app->campaign.houseStanding.negative = {-1, -2, -3, -4, -5};
    app->campaign.reputationCounter = 513;
    app->campaign.reputationRating = 2;
    app->campaign.ammoInHold = {-5, 70000, 3, 4, 5, 6};
    app->campaign.soundEnabled = false;
    app->campaign.storyFlags[0] = 1;
    app->campaign.storyFlags[139] = 1;
    app->campaign.storyFlags[140] = 1;  // not saved
    app->campaign.gamByte1805 = 7;
    app->campaign.finalBattleWon = 1;
    app->campaign.storyPlanetIds = {11, 12, 13, 14, 15, 16};
    const GamImage image = encoded(patternBase());

    EXPECT_EQ(image[33], planet.code - 1);
    EXPECT_EQ(wordAt(image, 35), (planet.planetClass + 2) % 3);
    EXPECT_EQ(image[37], planet.house);
    EXPECT_EQ(image[39], (planet.planetClass - 1) / 3);
    EXPECT_EQ(image[41], planet.serviceFlag);
    EXPECT_EQ(image[43], planet.mapX);
    EXPECT_EQ(image[45], planet.mapY);
    EXPECT_EQ(wordAt(image, 47), 61);
    EXPECT_EQ(wordAt(image, 1438), 0x1234);
    EXPECT_EQ(image[49], 255);
    EXPECT_EQ(image[51], 11);
    EXPECT_EQ(wordAt(image, 53), 65535);
    EXPECT_EQ(image[55], 0);
    EXPECT_EQ(readGamU32(image, 73), 0xFFFFFFFFu);
    EXPECT_EQ(readGamInt16Block(image, 77), (std::array<std::int32_t, 5>{32767, -32768, 7, -7, 0}));
    EXPECT_EQ(readGamInt16Block(image, 87), (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(readGamInt16Block(image, 97), (std::array<std::int32_t, 5>{-1, -2, -3, -4, -5}));
    EXPECT_EQ(wordAt(image, 107), 513);
    EXPECT_EQ(wordAt(image, 162), 2);
    EXPECT_EQ(wordAt(image, 750), 0);
    EXPECT_EQ(wordAt(image, 752), 65535);
    EXPECT_EQ(wordAt(image, 760), 6);
    EXPECT_EQ(image[1506], 1);
    EXPECT_EQ(image[1650], 1);
    EXPECT_EQ(image[1789], 1);
    EXPECT_EQ(image[1790], 11);  // the first story id, not flag 140
    EXPECT_EQ(wordAt(image, 1800), 16);
    EXPECT_EQ(image[1805], 2);
    EXPECT_EQ(image[1812], 1);
}

TEST_F(GamEncoderTest, TheSavedContractIsWrittenOnlyWhileEngaged) {
    EXPECT_EQ(encoded(patternBase())[1], 0xA5);
    EXPECT_EQ(wordAt(encoded(patternBase()), 1458), 0xA5A5);
    app->campaign.savedContract = SavedContractRecord{{1, 2, 3, 4, 5, 6, 7, 8}, 300, 20, 30, 240, 6};
    const GamImage image = encoded(patternBase());
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 1, image.begin() + 9),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(wordAt(image, 1458), 300);
    EXPECT_EQ(wordAt(image, 1464), 240);
    EXPECT_EQ(wordAt(image, 1803), 6);
    const SavedContractRecord read = readGamContractRecord(image);
    EXPECT_EQ(read.gamBytes, app->campaign.savedContract->gamBytes);
    EXPECT_EQ(read.advancePercent, 30);
    EXPECT_EQ(read.salvagePercent, 20);
    EXPECT_EQ(read.targetClass, 6);
}

TEST_F(GamEncoderTest, WalkerSlots) {
    app->campaign.mechs.clear();
    for (std::size_t i = 0; i < 13; ++i)
        app->campaign.mechs.push_back(makeMechFromChassis(i % 10, -1));
    app->campaign.mechs[1].chassisType = 12;  // not a chassis type: saved as 2
    app->campaign.mechs[4].armorLevels[7] = 2;
    const GamImage image = encoded(patternBase());
    EXPECT_EQ(wordAt(image, 232), 12);
    EXPECT_EQ(wordAt(image, 234 + 2), 2);
    EXPECT_EQ(wordAt(image, 234 + 2 * 4), 4);
    const GamMechRecord expected = gamMechRecordOf(app->campaign.mechs[4]);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 258 + 29 * 4, image.begin() + 258 + 29 * 5),
              std::vector<std::uint8_t>(expected.begin(), expected.end()));
    EXPECT_EQ(image[258 + 29 * 4 + 27], 2);  // walker armour 7 is section 8, record byte 27
}

TEST_F(GamEncoderTest, SlotsPastTheWalkersAreClearedUnlessAlreadyEmpty) {
    app->campaign.mechs = {makeMechFromChassis(3, 0)};
    GamImage base = patternBase();
    base[234 + 2 * 5] = base[234 + 2 * 5 + 1] = 0xFF;  // slot 5 already empty
    const GamImage image = encoded(base);
    EXPECT_EQ(wordAt(image, 232), 1);
    // Slot 5 is not touched at all.
    EXPECT_EQ(image[258 + 29 * 5], 0xA5);
    EXPECT_EQ(wordAt(image, 606 + 10), 0xA5A5);
    EXPECT_EQ(wordAt(image, 762 + 10 + 48), 0xA5A5);
    // Slot 6 is cleared: empty word, zero record, zero ammunition words.
    EXPECT_EQ(wordAt(image, 234 + 12), 0xFFFF);
    for (std::size_t i = 0; i < 29; ++i)
        EXPECT_EQ(image[258 + 29 * 6 + i], 0) << i;
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(wordAt(image, 606 + 12 + 24 * row), 0);
        EXPECT_EQ(wordAt(image, 762 + 12 + 24 * row), 0);
    }
}

TEST_F(GamEncoderTest, CrewRule) {
    app->campaign.crewSaveMirror.rows[0] = {101, 102, 103, 104};
    app->campaign.crewSaveMirror.rows[4] = {41, 42, 43, 44};
    app->campaign.crewSaveMirror.rows[6] = {61, 62, 63, 64};
    app->campaign.crewSaveMirror.word28 = 280;
    app->campaign.crewSaveMirror.unpaidWages = 290;
    app->campaign.pilots[0].gunneryWord = u"GOOD";
    app->campaign.pilots[0].pilotingWord = u"EXCELLENT";
    app->campaign.pilots[0].experience = 0x1234;
    app->campaign.pilots[2].engaged = true;  // slot 1 empty: the count is 2 and slot 2 is not written
    app->campaign.pilots[2].recruitIndex = 9;
    app->campaign.mechs = {makeMechFromChassis(3, 2), makeMechFromChassis(2, 0)};
    const GamImage image = encoded(patternBase());
    EXPECT_EQ(wordAt(image, 109), 2);
    EXPECT_EQ(wordAt(image, 1810), 0x1234);
    EXPECT_EQ(wordAt(image, 111), 0);   // the commander has no recruit id
    EXPECT_EQ(wordAt(image, 170), 2);   // GOOD
    EXPECT_EQ(wordAt(image, 178), 3);   // EXCELLENT
    EXPECT_EQ(wordAt(image, 194), 1);   // the commander's walker is the second
    EXPECT_EQ(wordAt(image, 202), 61);  // slot 0's portrait stays the mirror's
    EXPECT_EQ(wordAt(image, 111 + 4), 103);
    EXPECT_EQ(wordAt(image, 194 + 4), 0);  // the mirror's row 5 word of slot 2
    EXPECT_EQ(wordAt(image, 186 + 2), 42);
    EXPECT_EQ(wordAt(image, 210), 280);
    EXPECT_EQ(wordAt(image, 212), 290);
}

TEST_F(GamEncoderTest, WageClassesAndPortraitsOfHiredCrew) {
    EXPECT_EQ(wageClassOfWage(0), 0);
    EXPECT_EQ(wageClassOfWage(400), 0);
    EXPECT_EQ(wageClassOfWage(401), 1);
    EXPECT_EQ(wageClassOfWage(1000), 2);
    EXPECT_EQ(wageClassOfWage(1001), 3);
    PilotRecord& pilot = app->campaign.pilots[1];
    pilot.engaged = true;
    pilot.wage = 600;
    pilot.portrait = 0x10007;
    pilot.recruitIndex = 4;
    pilot.gunneryWord = u"AVERAGE";
    pilot.pilotingWord = u"average";  // not a skill word: 0
    const GamImage image = encoded(patternBase());
    EXPECT_EQ(wordAt(image, 109), 2);
    EXPECT_EQ(wordAt(image, 164), 1);
    EXPECT_EQ(wordAt(image, 113), 5);
    EXPECT_EQ(wordAt(image, 172), 1);
    EXPECT_EQ(wordAt(image, 180), 0);
    EXPECT_EQ(wordAt(image, 196), 0xFFFF);  // pilots no walker
    EXPECT_EQ(wordAt(image, 204), 7);       // low 16 bits
}

TEST_F(GamEncoderTest, BlocksFromTheBoardTheMarketAndTheCatalog) {
    ContractGeneration generated{kContractOffersMade, 50, {offerOf(3, 20), offerOf(21, 40)}};
    app->storeContractBoard(tables, generated);
    app->campaign.contractOffers[1].pay = 999;  // a negotiated term is not saved
    app->campaign.contractOffers[1].termsChanged = true;
    app->campaign.pilotCandidates[7].experience = 300;
    app->campaign.pilotCandidates[7].hired = 1;
    app->campaign.recruitBoard = {3, 9, 0, 0, 0, 0, 0, 0};
    const GamImage image = encoded(testsupport::GamWriter().bytes());
    const ContractGeneration board = readGamContractOffers(image, tables);
    EXPECT_EQ(board.dateByte, 50);
    EXPECT_EQ(board.offers, generated.offers);
    for (const MarketSlot& slot : readGamMarket(image).slots)  // no market yet: an empty one
        EXPECT_EQ(slot.chassis, kEmptyMarketSlot);
    const RecruitPool pool = readGamRecruitPool(image);
    EXPECT_EQ(pool.entries[7].experience, 255);
    EXPECT_EQ(pool.entries[7].hired, 1);
    EXPECT_EQ(pool.entries[7].gunnery, app->campaign.pilotCandidates[7].gunnery);
    EXPECT_EQ(pool.board, app->campaign.recruitBoard);
}

TEST_F(GamEncoderTest, AnOfferOfAnUnknownMissionCannotBeSaved) {
    app->storeContractBoard(tables, ContractGeneration{kContractOffersMade, 0, {offerOf(3, 20)}});
    app->campaign.contractOffers[0].missionType = 200;
    GamImage image = testsupport::GamWriter().bytes();
    EXPECT_THROW(encodeGamImage(app->campaign, app->planets, tables, image), std::runtime_error);
    EXPECT_FALSE(app->saveCampaign(savePath("BAD.GAM")));
    EXPECT_EQ(app->statusLine, u"Save failed: cannot save an unknown contract mission/target");
    EXPECT_FALSE(std::filesystem::exists(savePath("BAD.GAM")));
    EXPECT_FALSE(std::filesystem::exists(savePath("BAD.GAM.qz-new")));
}

TEST_F(GamEncoderTest, FieldWritesPastTheEndAreSkipped) {
    GamImage image(20, 0);
    writeGamU16(image, 19, 0xFFFF);
    writeClampedInt16Block(image, 14, {1, 2, 3, 4, 5});
    EXPECT_EQ(image[19], 0);
    EXPECT_EQ(image[14], 1);
    EXPECT_EQ(image[16], 2);
    EXPECT_EQ(image[18], 3);
    EXPECT_EQ(readGamU16(image, 19), 0);
    EXPECT_EQ(readGamInt16Block(image, 16), (std::array<std::int32_t, 5>{2, 3, 0, 0, 0}));
    EXPECT_THROW(readGamContractProgress(image), std::out_of_range);
    EXPECT_THROW(writeGamContractProgress(image, ContractProgress{}), std::out_of_range);
    GamImage shortBlock(1788 + 28, 0);
    EXPECT_THROW(writeGamMechRecord(shortBlock, 1788, ExactMechState{}), std::runtime_error);
}

}  // namespace
