#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/mech_state_companion.h"
#include "gamedata/byte_strings.h"
#include "gamedata/text_block_table.h"
#include "tests/campaign/saves/save_app_fixture.h"
#include "tests/support/companion_writer.h"
#include "tests/support/gam_writer.h"

namespace {

using testsupport::GamCrewSlot;
using testsupport::GamWalker;
using testsupport::GamWriter;

std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class LoadGameTest : public SaveAppTest {
  protected:
    // A valid save: the first planet, half-day 10, 5000 S-QUELT, the commander alone with no walker.
    GamWriter validSave() const {
        GamWriter writer;
        writer.byte(33, static_cast<std::uint8_t>(app->planets[0].code - 1))
            .byte(49, 10)
            .u16(53, 3030)
            .u32(73, 5000);
        writer.crew(1, {});
        return writer;
    }
    void writeSave(const std::string& name, const GamWriter& writer) {
        testsupport::writeFile(savePath(name), text(writer.bytes()));
    }
    void load(const std::string& name) { app->loadGame(savePath(name)); }
};

// What a refused load must leave exactly as it was: the campaign and the screens' cursors, whole.
struct LoadState {
    Campaign campaign;
    ScreenCursors cursors;
    bool operator==(const LoadState&) const = default;
};
LoadState stateOf(const App& app) {
    return {app.campaign, app.cursors};
}

TEST_F(LoadGameTest, ASyntheticSaveBecomesTheCampaign) {
    GamWriter writer = validSave();
    writer.walkerCount(2)
        .walker(0, GamWalker{2, {}, {5, 0, 0}, {3, 0, 0}})
        .walker(2, GamWalker{4, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3}})
        .byte(51, 15)
        .byte(49, 59)
        .u16(162, 7)
        .u16(47, 55)
        .u16(1438, 77)
        .byte(1506, 1)
        .byte(1805, 9)
        .u16(750, 12);
    // Crew: slot 1 (candidate 6) flies saved slot 2, slot 2 (candidate 11) names saved slot 1.
    std::array<GamCrewSlot, 4> crew{};
    crew[0] = GamCrewSlot{0, 0, 2, 1, 0, 0, 0};
    crew[1] = GamCrewSlot{7, 2, 3, 1, 0, 2, 13};
    crew[2] = GamCrewSlot{12, 1, 0, 0, 0, 1, 14};
    writer.crew(3, crew).recruit(6, 3, 1, 9, 1).recruit(11, 0, 0, 4, 1);
    writeSave("CAMP1.GAM", writer);
    load("CAMP1.GAM");

    EXPECT_EQ(app->statusLine, u"");
    ASSERT_EQ(app->campaign.mechs.size(), 2u);
    EXPECT_EQ(app->campaign.mechs[0].chassisType, 2u);
    EXPECT_EQ(app->campaign.mechs[1].chassisType, 4u);
    EXPECT_EQ(app->campaign.mechs[0].ammunition[3], 5);
    EXPECT_EQ(app->campaign.mechs[1].systemLevels[0], 1);
    EXPECT_EQ(app->campaign.mechs[1].conditionPercent, 0);
    EXPECT_EQ(app->campaign.mechs[0].pilotSlot, 0);  // the commander's saved slot 0
    EXPECT_EQ(app->campaign.mechs[1].pilotSlot, 1);  // saved slot 2 is now walker 1
    EXPECT_TRUE(app->campaign.pilots[2].engaged);    // names saved slot 1, which held no walker
    EXPECT_EQ(app->campaign.pilots[1].name, app->campaign.pilotCandidates[6].name);
    EXPECT_EQ(app->campaign.pilots[1].gunneryWord, u"EXCELLENT");
    EXPECT_EQ(app->campaign.pilots[1].wage, 1000);
    EXPECT_EQ(app->campaign.pilots[1].portrait, 13);
    EXPECT_EQ(app->campaign.pilots[0].gunneryWord, u"GOOD");
    EXPECT_EQ(app->campaign.date.halfDay, 59);
    EXPECT_EQ(app->campaign.date.dayOfMonth, 30);
    EXPECT_EQ(app->campaign.date.month, 11);
    EXPECT_EQ(app->campaign.date.year, 3030);
    EXPECT_EQ(app->campaign.reputationRating, 3);
    EXPECT_EQ(app->campaign.wealth, 5000u);
    EXPECT_EQ(app->campaign.planetServiceFactor, 55);
    EXPECT_EQ(app->campaign.housePriceFactor, 77);
    EXPECT_FALSE(app->campaign.soundEnabled);
    EXPECT_EQ(app->campaign.gamByte1805, 2);
    EXPECT_EQ(app->campaign.ammoInHold[0], 12);
    EXPECT_EQ(app->campaign.currentPlanet, 0);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    ASSERT_TRUE(app->campaign.loadedSaveImage);
    EXPECT_EQ(*app->campaign.loadedSaveImage, writer.bytes());
    EXPECT_NE(app->battle.viewport, nullptr);  // the load leaves the viewport in place
}

TEST_F(LoadGameTest, RefusedFilesChangeNothing) {
    const LoadState before = stateOf(*app);
    struct Case {
        const char* name;
        std::size_t size;
        const char16_t* status;
    };
    const Case cases[] = {{"SHORT.GAM", 1815, u"Load failed: invalid save size"},
                          {"LONG.GAM", 1817, u"Load failed: invalid save size"}};
    for (const Case& c : cases) {
        writeSave(c.name, GamWriter(validSave()).resize(c.size));
        load(c.name);
        EXPECT_EQ(app->statusLine, c.status) << c.name;
        EXPECT_TRUE(stateOf(*app) == before) << c.name;
    }
    load("MISSING.GAM");
    EXPECT_EQ(app->statusLine, u"Load failed: unable to open file");
    EXPECT_FALSE(app->campaign.loadedSaveImage);
}

// A file longer than its format allows is refused by its length alone. On Linux these are sparse
// files of more than a terabyte: reading one whole would fail to allocate, and the load would report
// that instead of the size. Windows may fill a lengthened file with zeros on the disk, so there they
// are only 200 MB long.
TEST_F(LoadGameTest, OversizedFilesAreRefusedBeforeAnyOfThemIsRead) {
#ifdef _WIN32
    constexpr std::uintmax_t kHuge = 200000001;
#else
    constexpr std::uintmax_t kHuge = (std::uintmax_t{1} << 40) + 1;
#endif
    GamWriter writer = validSave();
    writer.walkerCount(1).walker(0, GamWalker{2});
    const LoadState before = stateOf(*app);
    struct Case {
        const char* file;  // the one made huge
        const char16_t* status;
    };
    const Case cases[] = {
        {"HUGE.GAM", u"Load failed: invalid save size"},
        {"HUGE.GAM.qzstate", u"Load failed: invalid mech-state companion size"},
    };
    for (const Case& c : cases) {
        writeSave("HUGE.GAM", writer);
        testsupport::writeFile(
            savePath("HUGE.GAM.qzstate"),
            text(testsupport::writeCompanionFile(testsupport::companionFor(writer.bytes()))));
        std::filesystem::resize_file(savePath(c.file), kHuge);
        load("HUGE.GAM");
        EXPECT_EQ(app->statusLine, c.status) << c.file;
        EXPECT_TRUE(stateOf(*app) == before) << c.file;
    }
}

// Leftovers that no recovery can resolve: a backup that forms no whole pair (it may be old data)
// and a temporary that is not a regular file.
TEST_F(LoadGameTest, LeftoversOfAnInterruptedSaveRefuseTheLoad) {
    writeSave("CAMP1.GAM", validSave());
    const LoadState before = stateOf(*app);
    for (const char* leftover : {".qz-new", ".qz-old", ".qzstate.qz-new", ".qzstate.qz-old"}) {
        const std::filesystem::path extra = savePath(std::string("CAMP1.GAM") + leftover);
        const bool backup = std::string(leftover).ends_with(".qz-old");
        if (backup)
            testsupport::writeFile(extra, "x");
        else
            std::filesystem::create_directory(extra);
        load("CAMP1.GAM");
        EXPECT_EQ(app->statusLine, u"Load failed: incomplete save transaction: backup needs recovery")
            << leftover;
        EXPECT_TRUE(stateOf(*app) == before);
        EXPECT_TRUE(std::filesystem::exists(extra)) << leftover;
        std::filesystem::remove(extra);
    }
}

TEST_F(LoadGameTest, ApplyChecksComeBeforeAnyChange) {
    const LoadState before = stateOf(*app);
    struct Case {
        const char* name;
        GamWriter writer;
        const char16_t* status;
    };
    GamWriter unknownPlanet = validSave();
    unknownPlanet.offers({testsupport::GamOffer{tables.missions[0].dataPointer, 145, 0, 1, 0, 0, 1, 100, 0, 0,
                                                100, 0, 0, tables.missions[0].missionType}},
                         0);
    const Case cases[] = {
        {"service factor 3450", GamWriter(validSave()).u16(47, 3450),
         u"Load failed: invalid saved service factor"},
        {"offer against planet 146", unknownPlanet,
         u"Load failed: saved contract target is not represented in the campaign planet catalog"},
        {"recruit skill 4", GamWriter(validSave()).recruit(3, 4, 0, 0, 0),
         u"Load failed: invalid recruit skills"},
        {"market count", GamWriter(validSave()).marketCount(1),
         u"Load failed: inconsistent GAM market count"},
        {"board phase", GamWriter(validSave()).byte(1802, 1),
         u"Load failed: invalid original contract date phase"},
    };
    for (const Case& c : cases) {
        writeSave("BAD.GAM", c.writer);
        load("BAD.GAM");
        EXPECT_EQ(app->statusLine, c.status) << c.name;
        EXPECT_TRUE(stateOf(*app) == before) << c.name;
    }
}

TEST_F(LoadGameTest, AFailureAfterTheFirstChangeLeavesTheCampaignAsItWas) {
    writeSave("CAMP1.GAM", GamWriter(validSave()).walkerCount(1).walker(0, GamWalker{6}));
    app->campaign.pilotCandidates.pop_back();  // the catalog check comes after the walkers are replaced
    app->campaign.wealth = 123;
    app->battle.pending = true;
    app->battle.lance.resize(2);
    const LoadState before = stateOf(*app);
    const std::vector<MechRecord> mechs = app->campaign.mechs;
    load("CAMP1.GAM");
    EXPECT_EQ(app->statusLine, u"Load failed: recruit catalog is not initialized");
    EXPECT_TRUE(stateOf(*app) == before);
    // The battle session's records come back from where the load put them aside.
    EXPECT_TRUE(app->battle.pending);
    EXPECT_EQ(app->battle.lance.size(), 2u);
    EXPECT_NE(app->battle.viewport, nullptr);
    EXPECT_EQ(app->campaign.mechs[0].chassisType, mechs[0].chassisType);
    EXPECT_EQ(app->screen, ScreenId::PelmoraSplash);
}

TEST_F(LoadGameTest, SavedWalkerCountsAreHeldToTwelve) {
    GamWriter writer = validSave();
    writer.walkerCount(13);
    for (std::size_t slot = 0; slot < 12; ++slot)
        writer.walker(slot, GamWalker{static_cast<std::uint16_t>(slot % 10)});
    writeSave("MANY.GAM", writer);
    load("MANY.GAM");
    EXPECT_EQ(app->campaign.mechs.size(), 12u);
}

TEST_F(LoadGameTest, CrewFallbackTakesWagesAndPortraitsFromTheCatalog) {
    std::array<GamCrewSlot, 4> crew{};
    crew[1] = GamCrewSlot{3, 0, 2, 2, 0, 0xFFFF, 40};
    crew[2] = GamCrewSlot{20, 3, 1, 0, 0, 0xFFFF, 41};
    writeSave("CREW.GAM", GamWriter(validSave()).crew(3, crew));  // nobody marked hired
    load("CREW.GAM");
    EXPECT_EQ(app->campaign.pilots[1].wage, 1000);  // GOOD gunnery
    EXPECT_EQ(app->campaign.pilots[1].portrait, app->campaign.pilotCandidates[2].portrait);
    EXPECT_EQ(app->campaign.pilots[2].wage, 600);
    EXPECT_EQ(app->campaign.pilots[2].portrait, app->campaign.pilotCandidates[19].portrait);
    EXPECT_EQ(app->campaign.pilotCandidates[2].hired, 1);
    EXPECT_EQ(app->campaign.pilotCandidates[2].gunnery, 2);
}

TEST_F(LoadGameTest, TheRecruitBoardDropsRecruitsPairedWithTheCrew) {
    std::array<GamCrewSlot, 4> crew{};
    crew[1] = GamCrewSlot{6, 0, 0, 0, 0, 0xFFFF, 1};  // candidate index 5: pair 2
    GamWriter writer = validSave();
    writer.crew(2, crew).recruit(5, 0, 0, 0, 1).recruitBoard({5, 9, 10, 0, 0, 0, 0, 30});
    writeSave("BOARD.GAM", writer);
    load("BOARD.GAM");
    // 5 (index 4) shares pair 2 with the crew; 10 (index 9) shares pair 4 with 9 (index 8).
    EXPECT_EQ(app->campaign.recruitBoard, (std::array<std::uint16_t, 8>{0, 9, 0, 0, 0, 0, 0, 30}));
}

TEST_F(LoadGameTest, StoryFlagsLocationsAndTheFinalBattle) {
    GamWriter writer = validSave();
    writer.byte(1650 + 61, 1).byte(1650 + 56, 1).byte(1650 + 65, 1).byte(1650 + 69, 1).byte(1650 + 66, 1);
    writer.byte(1812, 1).u16(1790, 5).u16(1792, 146).u16(1794, 0xFFFF).u16(1796, 7);
    writeSave("STORY.GAM", writer);
    load("STORY.GAM");
    EXPECT_EQ(app->campaign.storyFlags[56], 0);
    EXPECT_EQ(app->campaign.storyFlags[57], 1);
    EXPECT_EQ(app->campaign.storyFlags[60], 1);
    EXPECT_EQ(app->campaign.storyFlags[61], 0);
    EXPECT_EQ(app->campaign.storyFlags[62], 1);
    EXPECT_EQ(app->campaign.storyFlags[64], 1);
    EXPECT_EQ(app->campaign.storyFlags[65], 0);
    EXPECT_EQ(app->campaign.storyFlags[66], 0);
    EXPECT_EQ(app->campaign.storyFlags[67], 1);
    EXPECT_EQ(app->campaign.storyFlags[69], 0);
    EXPECT_EQ(app->campaign.finalBattleWon, 1);
    const std::int32_t five = app->planetIndexById(5);
    ASSERT_GE(five, 0);
    EXPECT_EQ(app->campaign.startPlanetName, app->planets[five].name);
    EXPECT_EQ(app->campaign.storyLocationNames[1], u"");  // id 146 is not in the catalog
    EXPECT_EQ(app->campaign.storyLocationNames[2], u"");
    EXPECT_FALSE(app->campaign.storyLocationNames[3].empty());
    EXPECT_EQ(app->campaign.storyPlanetIds[2], 0xFFFF);
}

TEST_F(LoadGameTest, TheNewsIsRebuiltAfterTheStoryLocations) {
    // The image with the story location lists, so that location 4 has its fallback candidates.
    app->mainImage = testsupport::MainImageBuilder()
                         .placeAllTables()
                         .placeCampaignTables()
                         .placeNewCampaignTables()
                         .image();
    app->campaign.availableNews = {3, 4};
    GamWriter writer = validSave();
    writer.u16(1790 + 2 * 4, 0);  // location 4 is not in the catalog: its name is the fallback
    writeSave("NEWS.GAM", writer);
    load("NEWS.GAM");
    ASSERT_EQ(app->statusLine, u"");
    ASSERT_EQ(app->campaign.newsArticles.size(), 60u);
    const WideString location4 = app->campaign.storyLocationNames[4];
    EXPECT_TRUE(location4.starts_with(u"PLANET 5")) << toAsciiString(location4);
    const std::size_t lines =
        splitTextBlockLines(app->mainImage, mainTextBlock("qz_main.news.019dc0")).size();
    EXPECT_TRUE(app->campaign.newsArticles[53][lines - 1].ends_with(u" " + location4));
    EXPECT_TRUE(app->campaign.availableNews.empty());
}

TEST_F(LoadGameTest, ANewsTextTheStrictReaderRefusesFailsTheLoad) {
    writeSave("NEWS.GAM", validSave());
    app->mainImage[mainTextBlock("qz_main.news.01c418").offset] = 0x01;
    app->campaign.newsArticles.assign(2, {u"OLD"});
    const LoadState before = stateOf(*app);
    load("NEWS.GAM");
    EXPECT_EQ(app->statusLine,
              u"Load failed: QZ_MAIN.EXE text block contains non-ASCII data: qz_main.news.01c418");
    EXPECT_TRUE(stateOf(*app) == before);
}

TEST_F(LoadGameTest, APendingContractIsRebuiltWithItsBalance) {
    const MissionDescriptor& mission = tables.missions[2];
    const std::array<std::uint8_t, 8> bytes = {mission.category, 1, 1, 1, 2, 30, mission.missionType, 0};
    writeSave("DEAL.GAM", GamWriter(validSave()).savedContract(bytes, 300, 20, 33, 200, 6, true));
    load("DEAL.GAM");
    EXPECT_EQ(app->statusLine, u"");
    EXPECT_TRUE(app->campaign.contractAccepted);
    ASSERT_TRUE(app->campaign.contractBalance);
    EXPECT_EQ(app->campaign.contractBalance->advancePaid, 100000u);
    EXPECT_EQ(app->campaign.contractBalance->balanceK, 200);
    EXPECT_EQ(app->campaign.activeContract.targetPlanetId, 30);
    EXPECT_EQ(app->campaign.activeContract.pay, 300);
    EXPECT_EQ(app->campaign.activeContract.terrainType, 1);
    EXPECT_FALSE(app->campaign.activeContract.targetIsHouse);  // class 6
    ASSERT_TRUE(app->campaign.savedContract);
    EXPECT_EQ(app->campaign.savedContract->payK, 300);
    // The accepted contract's launch settings come back with it.
    const qz::battle::CampaignLaunchSettings& settings = app->battle.launchSettings;
    EXPECT_EQ(settings.kind, qz::battle::kCampaignKindContract);
    EXPECT_EQ(settings.kindTag, "campaign_contract");
    EXPECT_EQ(settings.targetKnown, 0);
    EXPECT_EQ(settings.terrainType, 1);
    EXPECT_EQ(settings.pay, 300u);
    EXPECT_EQ(settings.salvagePercent, 20u);
    EXPECT_EQ(settings.advancePercent, 33u);
    EXPECT_EQ(settings.heavyCount, 1);
    EXPECT_EQ(settings.mediumCount, 1);
    EXPECT_EQ(settings.lightCount, 2);
    EXPECT_TRUE(settings.spawnContext.valid);
    EXPECT_EQ(settings.spawnContext.entries.size(), 4u);

    writeSave("DEAL2.GAM", GamWriter(validSave()).savedContract(bytes, 300, 20, 33, 400, 6, true));
    load("DEAL2.GAM");
    EXPECT_FALSE(app->campaign.contractAccepted);
    EXPECT_FALSE(app->campaign.contractBalance);
    ASSERT_TRUE(app->campaign.savedContract);
    EXPECT_EQ(app->campaign.savedContract->balanceK, 400);
    EXPECT_EQ(app->statusLine, u"Saved contract could not be restored; its original data was retained.");
    EXPECT_EQ(app->battle.launchSettings.kind, qz::battle::kCampaignKindNone);
}

TEST_F(LoadGameTest, TheCompanionRestoresTheExactStates) {
    GamWriter writer = validSave();
    writer.walkerCount(2).walker(0, GamWalker{2}).walker(1, GamWalker{1});
    DetailedMechState damaged = testsupport::intactDetailedState("talvek");
    damaged.armor[8].current = 0;
    damaged.internal[7].current = 0;
    writeSave("EXACT.GAM", writer);
    testsupport::CompanionFileSpec recipe = testsupport::companionFor(writer.bytes());
    recipe.entries = {{"talvek", damaged}, {"", std::nullopt}};
    testsupport::writeFile(savePath("EXACT.GAM.qzstate"), text(testsupport::writeCompanionFile(recipe)));
    load("EXACT.GAM");
    EXPECT_EQ(app->statusLine, u"");
    ASSERT_EQ(app->campaign.mechs.size(), 2u);
    ASSERT_TRUE(app->campaign.mechs[0].detailedState);
    EXPECT_EQ(*app->campaign.mechs[0].detailedState, damaged);
    EXPECT_EQ(app->campaign.mechs[0].armorLevels[7], 3);  // left torso (section 8) derived from the record
    EXPECT_FALSE(app->campaign.mechs[1].detailedState);
    EXPECT_LT(app->campaign.mechs[0].conditionPercent, 100);
}

TEST_F(LoadGameTest, CompanionRefusals) {
    GamWriter writer = validSave();
    writer.walkerCount(1).walker(0, GamWalker{2});
    writeSave("PAIR.GAM", writer);
    const LoadState before = stateOf(*app);
    struct Case {
        const char* name;
        std::vector<testsupport::CompanionEntrySpec> entries;
        std::optional<std::uint32_t> count;
        const char16_t* status;
    };
    const Case cases[] = {
        {"two entries",
         {{"talvek", std::nullopt}, {"talvek", std::nullopt}},
         {},
         u"Load failed: saved mech roster does not match companion"},
        {"another chassis",
         {{"kestrin", std::nullopt}},
         {},
         u"Load failed: saved mech identity does not match companion"},
        {"thirteen entries", {{"talvek", std::nullopt}}, 13, u"Load failed: invalid saved mech count"},
    };
    for (const Case& c : cases) {
        testsupport::CompanionFileSpec recipe = testsupport::companionFor(writer.bytes());
        recipe.entries = c.entries;
        recipe.count = c.count;
        testsupport::writeFile(savePath("PAIR.GAM.qzstate"), text(testsupport::writeCompanionFile(recipe)));
        load("PAIR.GAM");
        EXPECT_EQ(app->statusLine, c.status) << c.name;
        EXPECT_TRUE(stateOf(*app) == before) << c.name;
    }
    testsupport::writeFile(savePath("PAIR.GAM.qzstate"), "not a companion");
    load("PAIR.GAM");
    EXPECT_EQ(app->statusLine, u"Load failed: damaged mech-state companion");
}

}  // namespace
