/*
 * Exercises saving, loading and listing through the App with real files. A save writes a GAM file
 * and its .qzstate companion, starting from a base image: the one last loaded or saved if there is
 * one, else a block from the game data or a blank one. The tests check that the bytes survive a
 * load, that a refused save leaves the campaign and its base alone, and that the list shows the
 * newest saves by file time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "campaign/app_saves.h"
#include "campaign/save_names.h"
#include "tests/campaign/saves/save_app_fixture.h"
#include "tests/support/companion_writer.h"
#include "tests/support/gam_writer.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;

using SaveGameTest = SaveAppTest;

// A field that the save writes but the load loses would show as a difference between the first and
// second files.
TEST_F(SaveGameTest, SaveLoadSaveGivesTheSameBytes) {
    buildCampaign();
    ASSERT_TRUE(app->saveCampaign(savePath("FIRST.GAM")))
        << std::string(app->statusLine.begin(), app->statusLine.end());
    app->loadGame(savePath("FIRST.GAM"));
    ASSERT_EQ(app->statusLine, u"");
    EXPECT_TRUE(app->campaign.contractAccepted);
    EXPECT_EQ(app->campaign.mechs.size(), 3u);
    ASSERT_TRUE(app->campaign.mechs[0].detailedState);
    EXPECT_EQ(app->campaign.contractOffers.size(), 2u);
    EXPECT_EQ(app->campaign.marketOffers.size(), 2u);
    ASSERT_TRUE(app->saveCampaign(savePath("SECOND.GAM")));
    EXPECT_EQ(readFile(savePath("SECOND.GAM")), readFile(savePath("FIRST.GAM")));
    EXPECT_EQ(readFile(savePath("SECOND.GAM.qzstate")), readFile(savePath("FIRST.GAM.qzstate")));
}

TEST_F(SaveGameTest, TheNextSaveStartsFromTheImageOnDisk) {
    GamImage start = app->gamBaseImage();
    ASSERT_EQ(start.size(), kGamImageSize);
    // 39008 - 37192 is 1816, the length of one GAM block; before a load or save, that slice of the
    // main image is the base.
    EXPECT_EQ(start, GamImage(app->mainImage.begin() + 37192, app->mainImage.begin() + 39008));
    ASSERT_TRUE(app->saveCampaign(savePath("A.GAM")));
    ASSERT_TRUE(app->campaign.loadedSaveImage);
    const std::string written = readFile(savePath("A.GAM"));
    EXPECT_EQ(std::string(app->campaign.loadedSaveImage->begin(), app->campaign.loadedSaveImage->end()),
              written);
    EXPECT_EQ(app->gamBaseImage(), *app->campaign.loadedSaveImage);
}

TEST_F(SaveGameTest, BaseImageFallbacks) {
    // One byte short of the block's end at 39008, so the main image can no longer supply it. Files
    // are then added from the least preferred to the most, and one of the right length wins over
    // those added before it.
    app->mainImage.resize(39007);
    EXPECT_EQ(app->gamBaseImage(), blankGamImage());
    EXPECT_EQ(blankGamImage()[257], 0xFF);
    EXPECT_EQ(blankGamImage()[258], 0);
    testsupport::writeFile(folder / "Original" / "test.gam", std::string(1815, 'x'));
    EXPECT_EQ(app->gamBaseImage(), blankGamImage());  // not one block long
    fs::create_directories(folder / "Sorted Original Files" / "GAM");
    testsupport::writeFile(folder / "Sorted Original Files" / "GAM" / "TEST.GAM", std::string(1816, 'y'));
    EXPECT_EQ(app->gamBaseImage(), GamImage(1816, 'y'));
    testsupport::writeFile(folder / "Original" / "test.gam", std::string(1816, 'z'));
    EXPECT_EQ(app->gamBaseImage(), GamImage(1816, 'z'));
    app->campaign.loadedSaveImage = GamImage(1815, 1);  // the wrong length is passed over
    EXPECT_EQ(app->gamBaseImage(), GamImage(1816, 'z'));
}

TEST_F(SaveGameTest, ATypedNameSavesBesideTheResourcesAndReturnsToTheSystemMenu) {
    app->saveNameInput = "GAME1";
    // Starts away from 0 so that the reset can be seen.
    app->cursors.systemMenuCursor = 3;
    app->saveUnderCurrentName();
    EXPECT_EQ(app->statusLine, u"");
    EXPECT_TRUE(fs::is_regular_file(savePath("GAME1.GAM")));
    EXPECT_TRUE(fs::is_regular_file(savePath("GAME1.GAM.qzstate")));
    EXPECT_EQ(app->screen, ScreenId::SystemMenu);
    EXPECT_EQ(app->cursors.systemMenuCursor, 0u);
}

// The empty folder shows that a name is judged before temporaries or saves are created.
TEST_F(SaveGameTest, NamesThatCannotBeSavedAreRefusedBeforeAnyFile) {
    struct Case {
        const char* name;
        const char16_t* status;
    };
    const Case cases[] = {
        {"", u"Save failed: save name is empty"},
        {"CON", u"Save failed: save name is reserved by the system"},
        {"nul", u"Save failed: save name is reserved by the system"},
        {"COM7", u"Save failed: save name is reserved by the system"},
        {"LPT1", u"Save failed: save name is reserved by the system"},
        {"..", u"Save failed: save name has characters a save cannot carry"},
        {"A/B", u"Save failed: save name has characters a save cannot carry"},
    };
    for (const Case& c : cases) {
        app->saveNameInput = c.name;
        app->saveUnderCurrentName();
        EXPECT_EQ(app->statusLine, c.status) << c.name;
        EXPECT_TRUE(fs::is_empty(app->resourceRoot)) << c.name;
        EXPECT_NE(app->screen, ScreenId::SystemMenu);
    }
    // The same check holds for a path that was not typed in; .GAM is refused because nothing
    // stands before the extension.
    EXPECT_FALSE(app->saveCampaign(savePath("aux.gam")));
    EXPECT_EQ(app->statusLine, u"Save failed: save name is reserved by the system");
    EXPECT_FALSE(app->saveCampaign(savePath(".GAM")));
    EXPECT_EQ(app->statusLine, u"Save failed: save name is empty");
    EXPECT_TRUE(fs::is_empty(app->resourceRoot));
}

// Windows reserves these names whatever their case or extension, so the part before the first dot
// counts, without trailing spaces: "CON .GAM" reads as CON. Port numbers run from 1 to 9, which
// leaves COM0 and COM10 ordinary.
TEST(SaveNames, ReservedDeviceNames) {
    for (const char* name :
         {"CON", "con", "Prn", "AUX", "NUL", "COM1", "com9", "LPT5", "NUL.GAM", "CON .GAM", "AUX.x.y"})
        EXPECT_TRUE(isReservedDeviceName(name)) << name;
    for (const char* name : {"COM0", "COM10", "LPT", "CONSOLE", "NULL", "ACON", "XCOM1", "GAME1.GAM"})
        EXPECT_FALSE(isReservedDeviceName(name)) << name;
}

TEST_F(SaveGameTest, AFailedSaveKeepsTheCampaignAndItsBase) {
    // A one-byte backup cannot be recovered into a whole save, so it blocks the name. The base
    // must stay unset, or a later save would build on an image that never reached the disk.
    testsupport::writeFile(savePath("KEPT.GAM.qz-old"), "x");
    app->campaign.wealth = 77;
    EXPECT_FALSE(app->saveCampaign(savePath("KEPT.GAM")));
    EXPECT_EQ(app->statusLine, u"Save failed: previous save backup needs recovery");
    EXPECT_FALSE(app->campaign.loadedSaveImage);
    EXPECT_EQ(app->campaign.wealth, 77u);
    EXPECT_FALSE(fs::exists(savePath("KEPT.GAM")));
}

TEST_F(SaveGameTest, AWalkerWhoseRecordTheChassisRefusesCannotBeSaved) {
    app->campaign.mechs[0].detailedState = testsupport::intactDetailedState("talvek");
    // Armour maximums belong to the chassis profile, so the companion writer refuses the record,
    // and its message follows the prefix.
    app->campaign.mechs[0].detailedState->armor[4].maximum += 5;
    EXPECT_FALSE(app->saveCampaign(savePath("X.GAM")));
    EXPECT_EQ(app->statusLine, u"Save failed: invalid mech state at save");
}

// --- The save list ----------------------------------------------------------------------------

class SaveListTest : public SaveAppTest {
  protected:
    // Sets the file time by hand, since files written moments apart give no dependable order. One
    // byte of content is enough for the list to mark a save loadable.
    void saveAt(const std::string& name, int minutesAgo) {
        testsupport::writeFile(savePath(name), "x");
        fs::last_write_time(savePath(name),
                            fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
    }
};

// C.GAMX, the folder D.GAM and the companion are left out, however new. The rest come by age, 10,
// 20 and 30 minutes, and a label keeps eight characters while the path keeps the whole name.
TEST_F(SaveListTest, NewestFirstWithLabels) {
    saveAt("B.GAM", 30);
    saveAt("A.gam", 10);
    saveAt("LONGNAME9.GAM", 20);
    saveAt("C.GAMX", 1);
    fs::create_directory(savePath("D.GAM"));
    saveAt("E.GAM.qzstate", 2);
    listSavedGames(*app);
    EXPECT_EQ(app->saveList[0].label, u"A");
    EXPECT_EQ(app->saveList[1].label, u"LONGNAME");
    EXPECT_EQ(app->saveList[1].path, savePath("LONGNAME9.GAM"));
    EXPECT_EQ(app->saveList[2].label, u"B");
    EXPECT_TRUE(app->saveList[2].loadable);
    EXPECT_EQ(app->saveList[3], SaveListEntry{});
}

// S0 is one minute old and S13 fourteen, so the twelve places go to S0 through S11.
TEST_F(SaveListTest, OnlyTheTwelveNewest) {
    for (int i = 0; i < 14; ++i)
        saveAt("S" + std::to_string(i) + ".GAM", i + 1);
    listSavedGames(*app);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(app->saveList[static_cast<std::size_t>(i)].label,
                  platform::utf8ToUtf16("S" + std::to_string(i)));
}

TEST_F(SaveListTest, AMissingFolderGivesAnEmptyList) {
    // Marked first, so the test sees an old list cleared and not merely one that was empty
    // already.
    app->saveList[0].loadable = true;
    app->resourceRoot = folder / "nowhere";
    listSavedGames(*app);
    EXPECT_EQ(app->saveList, SaveList{});
}

}  // namespace
