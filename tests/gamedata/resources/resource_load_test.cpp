/*
 * Runs the App's resource load against a temporary folder of synthetic game files and checks what
 * it leaves in the App. The fixture writes the full folder and builds an App on a fake host; a
 * test then damages or removes files, calls loadGameResources and looks at the status line and the
 * loaded members. The load first resets the campaign state, then reads its files in a fixed order
 * and stops at the first failure with a message in statusLine. Many tests depend on that order,
 * because it decides which members are filled, emptied or left as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "gamedata/byte_strings.h"
#include "gamedata/sprite_archive.h"
#include "shell/app.h"
#include "tests/support/cockpit_writer.h"
#include "tests/support/fake_host.h"
#include "tests/support/pics_writer.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::NamedBytes;

// Built once and shared by all tests. The list itself is not modified, so writing it out again
// restores a folder that a test has damaged.
const std::vector<NamedBytes>& folderFiles() {
    static const std::vector<NamedBytes> files = testsupport::syntheticFolderFiles();
    return files;
}

// An App on the fake host whose resource root holds the synthetic folder.
class ResourceLoad : public ::testing::Test {
  protected:
    // The folder is complete when the constructor ends. A test that wants a bad file changes it
    // afterwards and before its own call of the load.
    ResourceLoad() {
        host.exeDir = folder.path();
        host.curDir = folder.path();
        testsupport::writeNamedFiles(root, folderFiles());
        app = std::make_unique<App>(host, root);
        app->debugLog.open(folder.path());
    }

    // Writes only to this test's temporary folder; the list from folderFiles() keeps the good
    // bytes.
    void replace(const std::string& name, const ByteImage& bytes) {
        testsupport::writeFile(root / name, std::string(bytes.begin(), bytes.end()));
    }
    // Removing a file that does not exist is no error, so a misspelt name shows up only in the
    // outcome of the load.
    void remove(const std::string& name) { std::filesystem::remove(root / name); }
    // Builds the whole status line of a failed load: the reader's message between a fixed start
    // and the root path.
    WideString failure(const std::string& message) const {
        return u"Resource load failed: " + widenBytes(message) + u" | root: " + platform::wideFromPath(root);
    }
    bool logged(const WideString& line) const {
        for (const WideString& l : app->debugLog.recentLines()) {
            // The first 11 characters of a log line are skipped, so the text matches whatever
            // prefix stands there. The size check comes first because substr throws when the start
            // lies past the end.
            if (l.size() > 11 && l.substr(11) == line)
                return true;
        }
        return false;
    }
    // Maps the set names used by the synthetic picture table to members of the current App. The
    // result refers into that App and does not outlive it.
    const PictureSet& set(const std::string& name) const {
        const std::map<std::string, const PictureSet*> sets = {
            {"menuBackdrops", &app->menuBackdrops},
            {"barBackdrop", &app->barBackdrop},
            {"barPictures", &app->barPictures},
            {"messageBackdrop", &app->messageBackdrop},
            {"chassisIcons", &app->chassisIcons},
            {"chassisPictures", &app->chassisPictures},
            {"houseEmblems", &app->houseEmblems},
            {"houseWidePictures", &app->houseWidePictures},
            {"houseSmallPictures", &app->houseSmallPictures},
            {"housePlanetPictures", &app->housePlanetPictures},
            {"debriefPictures", &app->debriefPictures},
            {"travelBackdrop", &app->travelBackdrop}};
        // A name missing from the map makes at() throw, so a new set in the picture table cannot
        // be passed over silently.
        return *sets.at(name);
    }

    // The order of these members matters: root is made from folder, and app, declared last, is
    // destroyed before the host and the folder it works with.
    testsupport::TempFolder folder;
    std::filesystem::path root = folder / "Original";
    testsupport::FakeHost host;
    std::unique_ptr<App> app;
};

// Keeps order and repeats, so the comparisons also catch a picture that is loaded twice or in the
// wrong place.
std::vector<std::int32_t> indicesOf(const PictureSet& set) {
    std::vector<std::int32_t> out;
    for (const PicsImage& picture : set.pictures)
        out.push_back(picture.index);
    return out;
}

TEST_F(ResourceLoad, TheFullLoadEndsInItsSummary) {
    app->loadGameResources();
    // Raw 65, 145 planets, 42 pilots and the first key are the loader's; the archive counts are the
    // synthetic folder's.
    const WideString summary =
        u"Loaded PICS: QZ_1=16, QZ_A=4, QZ_T=3, QZ_G=50, QZ_C=26, QZ_PICS raw=65, planets=145, pilots=42, "
        u"text=qz_main.endgame.020c12";
    EXPECT_EQ(app->statusLine, summary);
    // The picture file's one decode served the load and is let go with it.
    EXPECT_FALSE(app->loadingPicsFile.has_value());
    EXPECT_TRUE(logged(u"Loading game resources from: " + platform::wideFromPath(root)));
    EXPECT_TRUE(logged(summary));

    EXPECT_EQ(indicesOf(app->menuBackdrops), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(indicesOf(app->barPictures), (std::vector<std::int32_t>{5, 6}));
    // Ten entries from eight pictures: the first two are both 15, the fifth and sixth both 18. The
    // chassis pictures repeat at the same places with 7 and 10, so one position fits both sets.
    EXPECT_EQ(indicesOf(app->chassisIcons),
              (std::vector<std::int32_t>{15, 15, 16, 17, 18, 18, 19, 20, 21, 22}));
    EXPECT_EQ(indicesOf(app->chassisPictures),
              (std::vector<std::int32_t>{7, 7, 8, 9, 10, 10, 11, 12, 13, 14}));
    // The status pictures hold each index once, unlike the chassis sets above.
    EXPECT_EQ(indicesOf(app->statusPictures), (std::vector<std::int32_t>{7, 8, 9, 10, 11, 12, 13, 14}));
    for (const StatusImageRegistration& reg : app->statusRegistrations)
        EXPECT_TRUE(reg.exact);
    EXPECT_EQ(app->housePlanetPictures.pictures.size(), 24u);
    // The indices have a gap at 14, so an index cannot be used as a position in the vector.
    // findPicture searches by index and gives null for the gap.
    EXPECT_EQ(findPicture(app->housePlanetPictures, 14), nullptr);
    // These sets share one palette, while the status pictures have their own.
    for (const PictureSet* fromPics : {&app->menuBackdrops, &app->chassisPictures, &app->houseEmblems,
                                       &app->debriefPictures, &app->travelBackdrop}) {
        EXPECT_EQ(fromPics->palette, std::vector<RgbColor>(egaPalette.begin(), egaPalette.end()));
    }
    EXPECT_EQ(app->statusPictures.palette, statusPicturePalette());
    // An ASSERT and not an EXPECT, because the next line reads element 0 and must not run on an
    // empty vector. The house texts below are guarded in the same way.
    ASSERT_EQ(app->endingBackground.pictures.size(), 1u);
    EXPECT_EQ(app->endingBackground.pictures[0], testsupport::syntheticEndingBackground());
    EXPECT_EQ(app->pics2Pictures.pictures.size(), 6u);
    EXPECT_EQ(app->picsFPictures.pictures.size(), 12u);

    EXPECT_EQ(app->font6x6.glyphWidth, 6);
    EXPECT_EQ(app->font8x8b.glyphHeight, 8);
    EXPECT_EQ(app->fontFox88.firstChar, 32);
    EXPECT_EQ(app->fontFox88.glyphCount, 96);  // to code 127, the lower case included
    EXPECT_EQ(app->endgameLines.size(), 7u);
    EXPECT_EQ(app->companyLines.size(), 1u);
    EXPECT_EQ(app->victoryResultLines.size(), 4u);
    EXPECT_EQ(app->defeatResultLines.size(), 6u);
    EXPECT_EQ(app->deathDebriefLines.size(), 5u);
    for (std::size_t house = 0; house < 5; ++house) {
        const std::u16string name = u"HOUSE " + widenBytes(std::to_string(house));
        // The house number is part of the synthetic text, so a text stored under the wrong house
        // would fail here.
        ASSERT_EQ(app->victoryResultLinesByHouse[house].size(), 3u);
        EXPECT_EQ(app->victoryResultLinesByHouse[house][0], name + u" VICTORY");
        ASSERT_EQ(app->defeatResultLinesByHouse[house].size(), 2u);
        EXPECT_EQ(app->defeatResultLinesByHouse[house][0], name + u" DEFEAT");
    }
    EXPECT_FALSE(app->contractTitles.empty());
}

// The load's offsets and phases against the folder's own table of them, picture by picture.
TEST_F(ResourceLoad, EveryPictureComesFromItsOffsetAndPhase) {
    app->loadGameResources();
    for (const testsupport::SyntheticPicsPicture& placed : testsupport::syntheticPicsPictures()) {
        // Looks up by set and index, not by position, because sets can hold repeats and gaps.
        const PicsImage* loaded = findPicture(set(placed.set), placed.picture.index);
        ASSERT_NE(loaded, nullptr) << placed.set << " " << placed.picture.index;
        if (placed.set == "housePlanetPictures" && placed.picture.index == 23) {
            // Its last row reaches into the next picture, which the file holds there.
            const std::size_t rows = static_cast<std::size_t>(placed.picture.stride) * 103;
            EXPECT_TRUE(std::equal(placed.picture.pixels.begin(), placed.picture.pixels.begin() + rows,
                                   loaded->pixels.begin()));
            // The whole picture has to differ, which proves that the last row was read from the
            // file at that place and not filled in from elsewhere.
            EXPECT_NE(*loaded, placed.picture);
            continue;
        }
        EXPECT_EQ(*loaded, placed.picture) << placed.set << " " << placed.picture.index;
    }
}

TEST_F(ResourceLoad, TheLoadStartsFromACleanCampaign) {
    // Everything set from here on differs from its start value, since a field that already held
    // the default would pass without any reset.
    app->statusLine = u"old";
    app->campaign.messagePages.push_back({});
    app->campaign.messagePageIndex = 2;
    app->returnScreen = ScreenId::Title;
    app->campaign.storyFlags[7] = 1;
    app->campaign.contractOffers.push_back({});
    app->campaign.contractAccepted = true;
    app->campaign.marketStock = initMarketStock();
    app->campaign.recruitBoard[0] = 4;
    app->campaign.pilots[2].engaged = true;
    // A clean campaign has one mech. The copy makes two, so the size of 1 checked below shows that
    // the list was rebuilt.
    app->campaign.mechs.push_back(app->campaign.mechs.front());
    app->campaign.houseStanding.positive[1] = 5;
    app->campaign.houseStanding.attitude[1] = 5;
    app->campaign.reputationCounter = 9;
    app->battle.lance.resize(2);
    app->battle.pendingLaunch.emplace();
    app->battle.debriefPayment = 5000;
    app->cursors.recruitDialog = 1;
    app->cursors.recruitCandidate = 3;
    app->cursors.recruitAnswer = 1;
    // This is the first file the load needs, so nothing gets loaded. The defaults found below
    // therefore come from a reset that runs before any file is read and that holds even when the
    // load fails.
    remove("QZ_MAIN.EXE");
    app->loadGameResources();
    EXPECT_EQ(app->statusLine, failure("unable to open file"));
    EXPECT_TRUE(app->campaign.messagePages.empty());
    EXPECT_EQ(app->campaign.messagePageIndex, 0u);
    EXPECT_EQ(app->returnScreen, ScreenId::MainMenu);
    EXPECT_EQ(app->campaign.storyFlags[7], 0);
    EXPECT_TRUE(app->campaign.contractOffers.empty());
    EXPECT_FALSE(app->campaign.contractAccepted);
    EXPECT_FALSE(app->campaign.marketStock.has_value());
    EXPECT_EQ(app->campaign.recruitBoard[0], 0);
    EXPECT_FALSE(app->campaign.pilots[2].engaged);
    EXPECT_EQ(app->campaign.mechs.size(), 1u);
    EXPECT_EQ(app->campaign.houseStanding.attitude[1], 0);
    EXPECT_EQ(app->campaign.reputationCounter, 0);
    EXPECT_TRUE(app->battle.lance.empty());
    EXPECT_FALSE(app->battle.pendingLaunch.has_value());
    EXPECT_EQ(app->battle.debriefPayment, 0u);
    EXPECT_EQ(app->cursors.recruitDialog, 0u);
    EXPECT_EQ(app->cursors.recruitCandidate, -1);
    EXPECT_EQ(app->cursors.recruitAnswer, 0u);
    // Unlike a fresh record's, the lance slots of the reset standing are 0.
    EXPECT_EQ(app->campaign.contractProgress.lanceSlots, (std::array<std::uint32_t, 4>{0, 0, 0, 0}));
}

// A reload and the new campaign it starts begin from the defaults, not from the campaign before:
// the hold's ammunition, byte 1805 and the planned journey once carried over.
TEST_F(ResourceLoad, AReloadStartsTheHoldAmmunitionTravelPlanAndByte1805AtTheirDefaults) {
    // Both ways to reload are tried, each with a name that the failure output shows.
    const std::pair<const char*, std::function<void(App&)>> reloads[] = {
        {"the resource load", [](App& a) { a.loadGameResources(); }},
        {"reload and restart", [](App& a) { a.reloadAndRestart(); }},
    };
    for (const auto& [name, reload] : reloads) {
        // Set again on every round, because the first reload has already put the fields back to
        // their defaults.
        app->campaign.ammoInHold.fill(9);
        app->campaign.gamByte1805 = 2;
        app->campaign.plannedTravelCost = 123456;
        app->campaign.plannedTravelTime = 40;
        reload(*app);
        // rfind with start 0 can match only at the very beginning, so this is a prefix test. It
        // makes sure that the load ran to its end, and so that no later step brought the old
        // values back.
        EXPECT_EQ(app->statusLine.rfind(u"Loaded PICS: ", 0), 0u) << name;
        EXPECT_EQ(app->campaign.ammoInHold, (std::array<std::int32_t, kMechAmmunitionKinds>{})) << name;
        EXPECT_EQ(app->campaign.gamByte1805, 0) << name;
        EXPECT_EQ(app->campaign.plannedTravelCost, 0u) << name;
        EXPECT_EQ(app->campaign.plannedTravelTime, 0u) << name;
    }
}

// What each step leaves when a later one fails: the members of earlier steps are loaded.
struct Reached {
    // The flags stand in the order of the load. Since it stops at the first failure, each row of
    // the table below is a run of true followed by a run of false.
    bool mainImage, archives, chassis, ending, fonts6, fonts8, texts, catalogs;
};

// Reads each flag off one or two members that its step fills. The archives flag, for example,
// looks at the QZ_C pictures, which are still empty when QZ_1, QZ_G or QZ_C itself fails.
void expectReached(const App& app, const Reached& r, const std::string& what) {
    EXPECT_EQ(!app.mainImage.empty(), r.mainImage) << what;
    EXPECT_EQ(!app.picsCPictures.pictures.empty(), r.archives) << what;
    EXPECT_EQ(app.chassisPictures.pictures.size() == 10, r.chassis) << what;
    EXPECT_EQ(!app.barPictures.pictures.empty(), r.ending) << what;
    EXPECT_EQ(app.font6x6.glyphCount != 0, r.fonts6) << what;
    EXPECT_EQ(app.font8x8b.glyphCount != 0, r.fonts8) << what;
    EXPECT_EQ(!app.endgameLines.empty(), r.texts) << what;
    EXPECT_EQ(!app.planets.empty(), r.catalogs) << what;
    EXPECT_EQ(!app.campaign.pilotCandidates.empty(), r.catalogs) << what;
    // No case in the table gets as far as the house emblems, so they have to be empty whichever
    // file is bad.
    EXPECT_TRUE(app.houseEmblems.pictures.empty()) << what;
}

TEST_F(ResourceLoad, EachMissingOrDamagedFileEndsTheLoadWithItsReadersMessage) {
    const ByteImage tooSmall = {0x12, 0x34};
    // Large enough to pass the size check that the two-byte file fails, but its zero bytes are
    // refused as a header.
    const ByteImage badArchive = testsupport::writePicsArchive({{{ByteImage(12, 0), {}, {}}}, 7});
    // 192 rows instead of 193: the picture decodes well and is refused for its dimensions alone.
    const ByteImage statusOneRowShort =
        testsupport::cockpitBmpFile({testsupport::blankPicture(0, 152, 192, 7)});
    ByteImage picsCut = testsupport::syntheticPicsFile();
    // The cut file still gives a readable picture header, but the pixels announced by it run past
    // the end.
    picsCut.resize(1200);
    struct Case {
        std::string file;
        std::optional<ByteImage> bytes;  // none: the file is missing
        std::string message;
        Reached reached;
    };
    // The three archive cases expect the same flags, as do the two for QZ_PICS.BIN: what counts is
    // the step that fails, not whether its file is missing or damaged.
    const Case cases[] = {
        {"QZ_MAIN.EXE",
         std::nullopt,
         "unable to open file",
         {false, false, false, false, false, false, false, false}},
        {"QZ_1PICS.BIN",
         std::nullopt,
         "unable to open file",
         {true, false, false, false, false, false, false, false}},
        {"QZ_GPICS.BIN",
         tooSmall,
         "PICS archive decoded data is too small",
         {true, false, false, false, false, false, false, false}},
        {"QZ_CPICS.BIN",
         badArchive,
         "PICS archive header was not recognized",
         {true, false, false, false, false, false, false, false}},
        {"QZ_PICS.BIN",
         std::nullopt,
         "unable to open file",
         {true, true, false, false, false, false, false, false}},
        {"QZ_PICS.BIN",
         picsCut,
         "raw PICS pixels are out of range",
         {true, true, false, false, false, false, false, false}},
        {"CZT.BMP",
         statusOneRowShort,
         "battle status BMP does not have original 152x193 dimensions",
         {true, true, true, false, false, false, false, false}},
        {"QZ_FPICS.BIN",
         std::nullopt,
         "unable to open file",
         {true, true, true, false, false, false, false, false}},
        {"6X6.FNT",
         std::nullopt,
         "unable to open file",
         {true, true, true, true, false, false, false, false}},
        {"8X8B.FNT",
         tooSmall,
         "FNT payload is too small",
         {true, true, true, true, true, false, false, false}},
        {"FOX88.FNT",
         std::nullopt,
         "unable to open file",
         {true, true, true, true, true, true, false, false}},
    };
    for (const Case& c : cases) {
        // Brings back the file that the round before removed or damaged; otherwise the earliest
        // bad file would decide every later case.
        testsupport::writeNamedFiles(root, folderFiles());
        if (c.bytes)
            replace(c.file, *c.bytes);
        else
            remove(c.file);
        // A new App is needed because a failed load leaves the members of unreached steps as they
        // were, so content from an earlier round could pass for progress in this one.
        app = std::make_unique<App>(host, root);
        app->loadGameResources();
        const std::string what = c.file + (c.bytes ? " damaged" : " missing");
        EXPECT_EQ(app->statusLine, failure(c.message)) << what;
        EXPECT_FALSE(app->loadingPicsFile.has_value()) << what;
        expectReached(*app, c.reached, what);
    }
}

TEST_F(ResourceLoad, AMissingStatusBitmapNamesTheCockpitReadersText) {
    remove("DRV.BMP");
    // The expected text comes from the reader itself, asked after the file is gone, so this test
    // holds whatever the wording is. It checks only that the load passes the text on behind its
    // own prefix.
    const std::string status = loadIndexedSpriteArchive(root / "DRV.BMP").status;
    app->loadGameResources();
    EXPECT_EQ(app->statusLine, failure("battle status BMP decode failed: " + status));
    // The rows before it are registered; the load went no further.
    EXPECT_EQ(app->statusPictures.pictures.size(), 3u);
    EXPECT_TRUE(app->travelBackdrop.pictures.empty());
}

TEST_F(ResourceLoad, StepsNotReachedKeepTheirEarlierContent) {
    app->loadGameResources();
    // Copies, not references, since the second load works on the same members.
    const PictureSet status = app->statusPictures;
    const StatusRegistrations registrations = app->statusRegistrations;
    const PictureSet ending = app->endingBackground;
    const PictureSet picsF = app->picsFPictures;
    // QZ_A is read before this file, and the status bitmaps, the ending and QZ_F after it, so the
    // failure falls between the two groups.
    remove("QZ_TPICS.BIN");
    app->loadGameResources();
    EXPECT_EQ(app->statusLine, failure("unable to open file"));
    EXPECT_EQ(app->statusPictures, status);
    EXPECT_EQ(app->statusRegistrations, registrations);
    EXPECT_EQ(app->endingBackground, ending);
    EXPECT_EQ(app->picsFPictures, picsF);
    // The first load had filled both sets. They are empty now, so the reload drops old archive
    // pictures before it fails, while the members compared above keep theirs.
    EXPECT_TRUE(app->pics2Pictures.pictures.empty());
    EXPECT_TRUE(app->picsTPictures.pictures.empty());
    EXPECT_FALSE(app->picsAPictures.pictures.empty());
}

TEST_F(ResourceLoad, AnUnreadableHousePictureIsLeftOut) {
    std::vector<testsupport::SyntheticPicsPicture> pictures = testsupport::syntheticPicsPictures();
    for (testsupport::SyntheticPicsPicture& placed : pictures) {
        // Only this picture gets the bad header. The file is written anew from the whole list, so
        // the others stay readable.
        if (placed.set == "housePlanetPictures" && placed.picture.index == 5)
            placed.heightWord = 0;  // a header the reader refuses
    }
    replace("QZ_PICS.BIN", testsupport::picsFileOf(pictures));
    app->loadGameResources();
    // One less than the 65 of a full load: the skipped picture is missing from the count, but the
    // load still ends in its summary and not in a failure.
    EXPECT_TRUE(app->statusLine.find(u", QZ_PICS raw=64, ") != WideString::npos)
        << platform::utf16ToUtf8(app->statusLine).value_or("");
    EXPECT_EQ(app->housePlanetPictures.pictures.size(), 23u);
    EXPECT_EQ(findPicture(app->housePlanetPictures, 5), nullptr);
    // The next index is present, so the loop goes on after a picture it cannot read.
    EXPECT_NE(findPicture(app->housePlanetPictures, 6), nullptr);
}

TEST_F(ResourceLoad, AHouseResultTextWithoutItsNulStopsTheLoad) {
    ByteImage image = testsupport::syntheticMainImage();
    // House 4's victory text starts at the last byte a pointer reaches; no NUL follows it. The texts
    // the load reads before it are not touched by this.
    const std::uint64_t target = 0x8D00 + 0xFFFF;
    // Replaces every zero byte from there to the end, so that a search for the NUL runs out of
    // data.
    for (std::size_t k = target; k < image.size(); ++k) {
        if (image[k] == 0)
            image[k] = 'X';
    }
    // Pointers take two bytes, so house 4 has its entry at 4 * 2 = 8. Both bytes are FF, which
    // makes the pointer 0xFFFF.
    image[41834 + 8] = 0xFF;
    image[41834 + 9] = 0xFF;
    replace("QZ_MAIN.EXE", image);
    app->loadGameResources();
    EXPECT_EQ(app->statusLine, failure("house result text has no terminating NUL"));
    // The defeat text of house 4 is read before its victory text and stays loaded. The debrief
    // lines and the planets come later in the load and are still empty.
    EXPECT_EQ(app->defeatResultLinesByHouse[4].size(), 2u);
    EXPECT_TRUE(app->victoryResultLinesByHouse[4].empty());
    EXPECT_TRUE(app->deathDebriefLines.empty());
    EXPECT_TRUE(app->planets.empty());
}

}  // namespace
