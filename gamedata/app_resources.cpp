/*
 * Fills the App with what the game reads from its resource folder: pictures, fonts, texts, pilots,
 * planets and the campaign's tables. App::loadGameResources puts the state back to its start,
 * reads everything in a fixed order and leaves a summary or an error in statusLine. The main image
 * is held in mainImage and read first, because the texts and tables are taken from it. The large
 * picture file is decoded once into loadingPicsFile, which the picture steps share and which is
 * dropped when the load ends, whether it worked or not.
 */
#include <array>
#include <exception>
#include <initializer_list>
#include <string>
#include <utility>

#include "campaign/chassis_table.h"
#include "gamedata/byte_strings.h"
#include "gamedata/fnt_font.h"
#include "gamedata/house_result_texts.h"
#include "gamedata/main_image.h"
#include "gamedata/picture_archive.h"
#include "gamedata/pilot_catalog.h"
#include "gamedata/planet_catalog.h"
#include "gamedata/raw_pictures.h"
#include "gamedata/resource_pictures.h"
#include "gamedata/status_pictures.h"
#include "gamedata/text_block.h"
#include "gamedata/text_block_table.h"
#include "platform/file_system.h"
#include "shell/app.h"

namespace {

constexpr TextBlockRef kEndgameText = mainTextBlock("qz_main.endgame.020c12");
constexpr TextBlockRef kCompanyText = mainTextBlock("qz_main.company.00b264");
constexpr TextBlockRef kVictoryResultText = mainTextBlock("qz_main.result.00a442");
constexpr TextBlockRef kDefeatResultText = mainTextBlock("qz_main.result.00a29b");
constexpr TextBlockRef kDeathDebriefText = mainTextBlock("qz_main.story.014432");

// The large picture file, read and decoded whole at the first picture a load takes from it; the
// load's other pictures come from the same decode.
const PicsFileContents& picsFileContents(App& app) {
    // If the read throws, loadingPicsFile stays empty and the next call tries again.
    if (!app.loadingPicsFile)
        app.loadingPicsFile = readPicsFileContents(platform::findFile(app.resourceRoot, kPicsFileName));
    // The reference points into the App and dies with loadingPicsFile.reset(), so no caller may
    // keep it beyond the load.
    return *app.loadingPicsFile;
}

PictureSet readArchive(const App& app, std::string_view name) {
    return readPicsArchive(platform::findFile(app.resourceRoot, name));
}

// For required pictures: a failing one throws out of here and so ends the whole load, unlike in
// loadOptionalPictures.
PictureSet readPictures(App& app, std::initializer_list<RawPictureRef> refs) {
    PictureSet set;
    for (const RawPictureRef& ref : refs)
        mergePictureSet(set, rawPictureFrom(picsFileContents(app), ref));
    return set;
}

// The optional pictures: each read on its own, a picture that fails is left out.
template <std::size_t N>
void loadOptionalPictures(App& app, PictureSet& set, const std::array<RawPictureRef, N>& refs) {
    for (const RawPictureRef& ref : refs) {
        // The try stands inside the loop, so a failure costs one picture and the ones after it are
        // still read.
        try {
            mergePictureSet(set, rawPictureFrom(picsFileContents(app), ref));
        } catch (const std::exception&) {
        }
    }
}

// Called before any picture is merged, so a set has its palette even when every optional picture
// fails.
void setEgaPalette(PictureSet& set) {
    set.palette.assign(egaPalette.begin(), egaPalette.end());
}

// The campaign back at its start before the data is read again. The status pictures, the ending
// background and picsFPictures keep what they hold until their own step replaces them.
void resetForLoad(App& app) {
    app.statusLine.clear();
    // A set that the loaders merge into must be in this list. The chassis, house and debrief sets
    // are filled by merging and not by assignment, so without the reset a second load would add to
    // the old pictures.
    for (PictureSet* set :
         {&app.pics1Pictures, &app.picsAPictures, &app.picsTPictures, &app.picsGPictures, &app.picsCPictures,
          &app.pics2Pictures, &app.menuBackdrops, &app.barBackdrop, &app.barPictures, &app.messageBackdrop,
          &app.travelBackdrop, &app.chassisIcons, &app.chassisPictures, &app.houseEmblems,
          &app.houseWidePictures, &app.houseSmallPictures, &app.housePlanetPictures, &app.debriefPictures}) {
        *set = PictureSet{};
    }
    app.mainImage.clear();
    app.font6x6 = FntFont{};
    app.font8x8b = FntFont{};
    app.fontFox88 = FntFont{};
    for (std::vector<WideString>* lines : {&app.endgameLines, &app.companyLines, &app.victoryResultLines,
                                           &app.defeatResultLines, &app.deathDebriefLines}) {
        lines->clear();
    }
    // The arrays by house have a fixed size and are filled by index, so their entries are emptied
    // one by one.
    for (auto& lines : app.victoryResultLinesByHouse)
        lines.clear();
    for (auto& lines : app.defeatResultLinesByHouse)
        lines.clear();
    app.planets.clear();

    // The campaign at its start, the catalog's candidates with it. The sound setting is the
    // player's (the system menu toggles it): a new campaign keeps it.
    const bool soundEnabled = app.campaign.soundEnabled;
    // Replaces the whole campaign, so anything that must outlive a load has to be saved before
    // this line and put back after it, as the sound setting is.
    app.campaign = Campaign{};
    app.campaign.soundEnabled = soundEnabled;

    app.followUpAction = 0;
    app.returnScreen = ScreenId::MainMenu;
    app.backdropKind = 0;
    app.endingPage = 0;
    app.cursors.searchActive = false;
    app.cursors.searchText.clear();
    app.battle.debriefPayment = 0;
    app.battle.debriefSalvage = 0;

    // The launch records go with the contract they were made for.
    app.battle.pending = false;
    app.battle.debriefKind = DebriefKind::Victory;
    app.battle.launchSettings = qz::battle::CampaignLaunchSettings{};
    app.battle.pendingLaunch.reset();
    app.battle.missionSequence = MissionSequenceState{};
    app.battle.lance.clear();
    app.cursors.recruitDialog = 0;
    app.cursors.recruitCandidate = -1;
    app.cursors.recruitAnswer = 0;
    app.battle.debriefCommanderName.clear();
    app.battle.resetOutcomeRecords();
    app.battle.context = BattleContext{};
    // Stops what is still playing from before the load.
    app.speaker.stopAll();

    app.saveNameInput.clear();
    app.saveList = SaveList{};
    app.cursors.restoreCursor = 0;
}

// Counts the pictures that ended up in the sets. An optional portrait or debrief picture that
// failed was left out without a message, so it shows here only as a lower raw number.
WideString loadSummary(const App& app) {
    const std::size_t raw = app.menuBackdrops.pictures.size() + app.barBackdrop.pictures.size() +
                            app.barPictures.pictures.size() + app.messageBackdrop.pictures.size() +
                            app.chassisIcons.pictures.size() + app.chassisPictures.pictures.size() +
                            app.houseWidePictures.pictures.size() + app.houseSmallPictures.pictures.size() +
                            app.housePlanetPictures.pictures.size() + app.debriefPictures.pictures.size() +
                            app.travelBackdrop.pictures.size();
    const std::string text = "Loaded PICS: QZ_1=" + std::to_string(app.pics1Pictures.pictures.size()) +
                             ", QZ_A=" + std::to_string(app.picsAPictures.pictures.size()) +
                             ", QZ_T=" + std::to_string(app.picsTPictures.pictures.size()) +
                             ", QZ_G=" + std::to_string(app.picsGPictures.pictures.size()) +
                             ", QZ_C=" + std::to_string(app.picsCPictures.pictures.size()) +
                             ", QZ_PICS raw=" + std::to_string(raw) +
                             ", planets=" + std::to_string(app.planets.size()) +
                             ", pilots=" + std::to_string(app.campaign.pilotCandidates.size()) +
                             ", text=" + std::string(kEndgameText.key);
    return widenBytes(text);
}

}  // namespace

// A failing step skips all steps after it: what was read before stays, and the rest keeps the
// state from the reset. The caller gets no exception for it, only the text in statusLine.
void App::loadGameResources() {
    log(u"Loading game resources from: " + platform::wideFromPath(resourceRoot));
    resetForLoad(*this);
    // Drops any decode left from before, so this load reads the picture file from the current
    // resourceRoot.
    loadingPicsFile.reset();
    resetCampaignStanding();
    resetStartingRoster();
    try {
        // Has to come first: the campaign tables, the text blocks and the pilots below are all
        // read from these bytes.
        mainImage = loadFileBytes(mainImagePath(resourceRoot));
        loadContractTitles();
        // The market, salvage and repair tables of the main image.
        loadCampaignTables();

        pics1Pictures = readArchive(*this, "QZ_1PICS.BIN");
        picsAPictures = readArchive(*this, "QZ_APICS.BIN");
        picsTPictures = readArchive(*this, "QZ_TPICS.BIN");
        picsGPictures = readArchive(*this, "QZ_GPICS.BIN");
        picsCPictures = readArchive(*this, "QZ_CPICS.BIN");
        menuBackdrops = readPictures(
            *this, {kMenuBackdropPictures[0], kMenuBackdropPictures[1], kMenuBackdropPictures[2]});
        loadChassisPictures();
        travelBackdrop = readPictures(*this, {kTravelBackdropPicture});
        pics2Pictures = readArchive(*this, "QZ_2PICS.BIN");
        picsFPictures = readArchive(*this, "QZ_FPICS.BIN");
        // Takes the file's bytes as they are on disk, while the chassis pictures come from the
        // decoded form. PicsFileContents holds both, so the file is not read twice.
        endingBackground = endingBackgroundFrom(picsFileContents(*this).fileBytes);
        barBackdrop = readPictures(*this, {kBarBackdropPicture});
        barPictures = readPictures(*this, {kBarPictures[0], kBarPictures[1]});
        messageBackdrop = readPictures(*this, {kMessageBackdropPicture});

        font6x6 = readFntFont(platform::findFile(resourceRoot, "6X6.FNT"));
        font8x8b = readFntFont(platform::findFile(resourceRoot, "8X8B.FNT"));
        fontFox88 = readFntFont(platform::findFile(resourceRoot, "FOX88.FNT"));

        endgameLines = readTextBlock(mainImage, kEndgameText);
        companyLines = readTextBlock(mainImage, kCompanyText);
        victoryResultLines = readTextBlock(mainImage, kVictoryResultText);
        defeatResultLines = readTextBlock(mainImage, kDefeatResultText);
        // The same house number picks the entry in both tables and in both arrays, so the arrays
        // need at least kHouseResultHouses entries.
        for (std::size_t house = 0; house < kHouseResultHouses; ++house) {
            defeatResultLinesByHouse[house] = readHouseResultText(mainImage, kHouseDefeatTextTable, house);
            victoryResultLinesByHouse[house] = readHouseResultText(mainImage, kHouseVictoryTextTable, house);
        }
        deathDebriefLines = readTextBlock(mainImage, kDeathDebriefText);
        campaign.pilotCandidates = readPilotTable(mainImage);
        // The planet reader takes the file and reads it again.
        planets = readPlanetTable(mainImagePath(resourceRoot));
        // The story values are read against the planet records, so planets must be filled before
        // this step.
        loadStoryValuesFile();

        // Starts the campaign only now, when the tables, pilots and planets that the reset emptied
        // are back.
        startNewCampaign();
        // The emblems, portraits and debrief pictures come last and are optional: one that cannot
        // be read does not reach the catch below.
        loadHouseEmblems();
        loadPortraitPictureSets();
        loadDebriefPictures();
    } catch (const std::exception& error) {
        // The failure path returns early, so it has to free the decode itself.
        loadingPicsFile.reset();
        statusLine = u"Resource load failed: " + widenBytes(error.what()) + u" | root: " +
                     platform::wideFromPath(resourceRoot);
        log(statusLine);
        return;
    }
    // The sets hold their own pictures by now, so the decoded file is no longer needed; mainImage
    // stays loaded.
    loadingPicsFile.reset();
    statusLine = loadSummary(*this);
    log(statusLine);
}

// Each chassis row gives two pictures, its icon and its large picture, cut from the decoded file
// at the place, size and phase in the row. These are required: a descriptor that cannot be read
// fails the whole load.
void App::loadChassisPictures() {
    setEgaPalette(chassisIcons);
    setEgaPalette(chassisPictures);
    const ByteImage& decoded = picsFileContents(*this).decoded;
    for (const ChassisRow& row : chassisTable()) {
        // Pairs each descriptor with the set it belongs to, so one body serves both. The pairs
        // hold pointers, so the merge changes the App's own sets.
        for (const auto& [descriptor, set] :
             {std::pair{row.icon, &chassisIcons}, std::pair{row.picture, &chassisPictures}}) {
            // Rows that share a descriptor read the same picture twice: each set holds ten.
            mergePictureSet(*set,
                            rawPicsPixelsFrom(decoded, static_cast<std::uint32_t>(descriptor.decodedOffset),
                                              descriptor.index, descriptor.width, descriptor.height, 1,
                                              static_cast<std::uint8_t>(descriptor.phase)));
        }
    }
    // Must follow the loop, because the registration takes the finished chassisPictures.
    registerBattleStatusImages();
}

void App::registerBattleStatusImages() {
    // Maps a chassis row to the index its picture was stored under. The row number would not do,
    // since rows can share a picture: two rows with the same descriptor get the same index here.
    std::array<std::int32_t, kChassisTypeCount> pictureIndex{};
    for (std::size_t row = 0; row < kChassisTypeCount; ++row)
        pictureIndex[row] = chassisTable()[row].picture.index;
    registerStatusPictures(resourceRoot, chassisPictures, pictureIndex, statusPictures, statusRegistrations);
}

void App::loadHouseEmblems() {
    setEgaPalette(houseEmblems);
    loadOptionalPictures(*this, houseEmblems, kHouseEmblemPictures);
}

// The palettes are set first, then each set is filled on its own, so a failure in one set does not
// touch the others.
void App::loadPortraitPictureSets() {
    setEgaPalette(houseWidePictures);
    setEgaPalette(houseSmallPictures);
    setEgaPalette(housePlanetPictures);
    loadOptionalPictures(*this, houseWidePictures, kHouseWidePictures);
    loadOptionalPictures(*this, houseSmallPictures, kHouseSmallPictures);
    loadOptionalPictures(*this, housePlanetPictures, kHousePlanetPictures);
}

void App::loadDebriefPictures() {
    setEgaPalette(debriefPictures);
    loadOptionalPictures(*this, debriefPictures, kDebriefPictures);
}

// Needs mainImage filled. If a later table throws, the ones before it are already replaced, and
// the exception ends the load in loadGameResources.
void App::loadCampaignTables() {
    marketTables = readMarketTables(mainImage);
    salvageTables = readSalvageTables(mainImage);
    repairPrices = readRepairPriceTable(mainImage);
}
