// Saves in a program folder, and under a file name, whose bytes are not UTF-8, as Linux allows (a
// name there is bytes, not text): the list, the restore of its entry, the save and the recovery of
// an interrupted save all reach the files themselves, and the lines that carry the path read it as
// the platform converts it. Windows names are UTF-16 text, so these are Linux cases.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "campaign/app_saves.h"
#include "tests/campaign/saves/save_app_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

// The program's folder "caf\xE9" (Latin-1, not UTF-8) with the resource folder "Original" in it,
// where the saves go, and the log beside the program.
class ByteNamedFolderTest : public SaveAppTest {
  protected:
    ByteNamedFolderTest() { useProgramFolder("caf\xE9"); }

    void useProgramFolder(const std::string& name) {
        programFolder = folder.path() / name;
        fs::create_directories(programFolder / "Original");
        host.exeDir = programFolder;
        app->resourceRoot = programFolder / "Original";
        app->debugLog.open(programFolder);
    }

    // Saves the campaign under `name` and gives both files' bytes, then removes them, so that only
    // the files a test lays out are listed.
    std::vector<std::string> pairSavedAs(const std::string& name) {
        EXPECT_TRUE(app->saveCampaign(savePath(name))) << widened(app->statusLine);
        std::vector<std::string> pair = {readFile(savePath(name)), readFile(savePath(name + ".qzstate"))};
        fs::remove(savePath(name));
        fs::remove(savePath(name + ".qzstate"));
        return pair;
    }

    std::string loadedImage() const {
        const GamImage& image = app->campaign.loadedSaveImage.value();
        return std::string(image.begin(), image.end());
    }

    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(app->resourceRoot))
            names.push_back(entry.path().filename().native());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string widened(const WideString& text) { return platform::utf16ToUtf8Lossy(text); }

    fs::path programFolder;
};

TEST_F(ByteNamedFolderTest, ASaveThereListsRestoresAndSavesAgain) {
    buildCampaign();
    app->campaign.wealth = 123456;
    app->saveNameInput = "GAME1";
    app->saveUnderCurrentName();
    ASSERT_EQ(app->statusLine, u"") << widened(app->statusLine);
    EXPECT_TRUE(fs::is_regular_file(savePath("GAME1.GAM")));
    EXPECT_TRUE(fs::is_regular_file(savePath("GAME1.GAM.qzstate")));
    EXPECT_TRUE(logHas(u"Campaign saved: "));
    EXPECT_TRUE(logHas(u"caf\uFFFD/Original/GAME1.GAM"));

    app->campaign.wealth = 5;
    listSavedGames(*app);
    EXPECT_EQ(app->saveList[0].path, savePath("GAME1.GAM"));
    EXPECT_EQ(app->saveList[0].label, u"GAME1");
    app->cursors.restoreCursor = 0;
    app->restoreSelectedGame();
    EXPECT_EQ(app->statusLine, u"") << widened(app->statusLine);
    EXPECT_EQ(app->campaign.wealth, 123456u);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_TRUE(logHas(u"Campaign loaded: "));

    // Over the pair it wrote, and from the image it loaded.
    EXPECT_TRUE(app->saveCampaign(savePath("GAME1.GAM"))) << widened(app->statusLine);
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"GAME1.GAM", "GAME1.GAM.qzstate"}));
}

// A save put there by hand as "F\xC9.GAM" lists with U+FFFD in its label, loads from its entry, and
// each of the list, the load and the save recovers it when an interrupted save is left beside it
// (in the two layouts a save stopped part-way leaves most often).
TEST_F(ByteNamedFolderTest, AHandPlacedSaveNamedInOtherBytesListsLoadsAndRecovers) {
    buildCampaign();
    const std::vector<std::string> oldPair = pairSavedAs("OLD.GAM");
    app->campaign.wealth += 1000;
    const std::vector<std::string> newPair = pairSavedAs("NEW.GAM");
    ASSERT_NE(oldPair[0], newPair[0]);

    const std::string save = "F\xC9.GAM";
    const std::string companion = save + ".qzstate";
    writeFile(savePath(save), oldPair[0]);
    writeFile(savePath(companion), oldPair[1]);
    listSavedGames(*app);
    EXPECT_EQ(app->saveList[0].path, savePath(save));
    EXPECT_EQ(app->saveList[0].label, u"F\uFFFD");
    EXPECT_EQ(app->saveList[1], SaveListEntry{});
    app->cursors.restoreCursor = 0;
    app->restoreSelectedGame();
    ASSERT_EQ(app->statusLine, u"") << widened(app->statusLine);
    EXPECT_EQ(loadedImage(), oldPair[0]);

    struct Layout {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // suffix of the save's name, bytes
        const std::vector<std::string>& kept;
        const char16_t* logged;
    };
    const Layout layouts[] = {
        {"the old pair in the backups, a partial new save beside them",
         {{".qz-old", oldPair[0]}, {".qzstate.qz-old", oldPair[1]}, {".qz-new", newPair[0].substr(0, 900)}},
         oldPair,
         u"Save recovered: F\uFFFD.GAM (old pair kept)"},
        {"the new pair in place, the backups left",
         {{"", newPair[0]},
          {".qzstate", newPair[1]},
          {".qz-old", oldPair[0]},
          {".qzstate.qz-old", oldPair[1]}},
         newPair,
         u"Save recovered: F\uFFFD.GAM (new pair kept)"},
    };
    const auto layOut = [&](const Layout& layout) {
        for (const fs::directory_entry& entry : fs::directory_iterator(app->resourceRoot))
            fs::remove(entry.path());
        for (const auto& [suffix, bytes] : layout.files)
            writeFile(savePath(save + suffix), bytes);
    };
    const std::vector<std::string> pairNames = {save, companion};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        layOut(layout);
        listSavedGames(*app);
        EXPECT_TRUE(logHas(layout.logged));
        EXPECT_EQ(folderNames(), pairNames);
        EXPECT_EQ(readFile(savePath(save)), layout.kept[0]);
        EXPECT_EQ(readFile(savePath(companion)), layout.kept[1]);
        EXPECT_EQ(app->saveList[0].path, savePath(save));

        // The load from the list's entry recovers on its own.
        layOut(layout);
        app->restoreSelectedGame();
        EXPECT_EQ(app->statusLine, u"") << widened(app->statusLine);
        EXPECT_EQ(loadedImage(), layout.kept[0]);
        EXPECT_EQ(folderNames(), pairNames);

        layOut(layout);
        EXPECT_TRUE(app->saveCampaign(savePath(save))) << widened(app->statusLine);
        EXPECT_EQ(folderNames(), pairNames);
    }
}

// A failure line that carries the save's path reads the folder's name as the platform converts it:
// a UTF-8 name as its characters, a byte that is not UTF-8 as U+FFFD. A leftover that is a link to
// itself makes both the load and the save fail on its status, with its path in the error.
TEST_F(ByteNamedFolderTest, FailureLinesCarryThePathAsThePlatformReadsIt) {
    struct Case {
        const char* folder;
        const char16_t* shown;
    };
    const Case cases[] = {{"utf8-caf\xC3\xA9", u"caf\u00E9/Original/X.GAM.qz-old]"},
                          {"latin1-caf\xE9", u"caf\uFFFD/Original/X.GAM.qz-old]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        useProgramFolder(c.folder);
        writeFile(savePath("X.GAM"), std::string(kGamImageSize, '\0'));
        fs::create_symlink("X.GAM.qz-old", savePath("X.GAM.qz-old"));
        app->loadGame(savePath("X.GAM"));
        EXPECT_TRUE(app->statusLine.starts_with(u"Load failed: ")) << widened(app->statusLine);
        EXPECT_NE(app->statusLine.find(c.shown), WideString::npos) << widened(app->statusLine);
        EXPECT_FALSE(app->saveCampaign(savePath("X.GAM")));
        EXPECT_TRUE(app->statusLine.starts_with(u"Save failed: ")) << widened(app->statusLine);
        EXPECT_NE(app->statusLine.find(c.shown), WideString::npos) << widened(app->statusLine);
    }
}

}  // namespace

#endif  // _WIN32
