#include <algorithm>
#include <exception>

#include "campaign/app_saves.h"
#include "campaign/gam_block_codecs.h"
#include "campaign/gam_crew_fields.h"
#include "campaign/gam_walker_slots.h"
#include "campaign/mech_state_companion.h"
#include "campaign/save_list.h"
#include "campaign/save_names.h"
#include "campaign/save_transaction.h"
#include "campaign/saved_contract.h"
#include "gamedata/byte_strings.h"
#include "platform/file_system.h"
#include "shell/app.h"

namespace {

// Where the old main program keeps the block a new game starts from.
constexpr std::size_t kMainImageStartBlockOffset = 37192;

std::uint8_t clampedByte(std::int32_t value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

std::uint16_t clampedWord(std::int32_t value) {
    return static_cast<std::uint16_t>(std::clamp(value, 0, 65535));
}

void encodePlanetFields(const App& app, GamImage& image) {
    if (app.planets.empty())
        return;
    const auto last = static_cast<std::int32_t>(app.planets.size() - 1);
    const PlanetRecord& planet =
        app.planets[static_cast<std::size_t>(std::clamp(app.campaign.currentPlanet, 0, last))];
    writeGamByte(image, kGamPlanetCodeOffset,
                 planet.code == 0 ? 0 : static_cast<std::uint8_t>(planet.code - 1));
    // (class - 1) mod 3, taken mathematically so that class 0 gives 2 as the climate rule does.
    writeGamU16(image, 35, static_cast<std::uint16_t>((planet.planetClass + 2) % 3));
    writeGamByte(image, 37, planet.house);
    writeGamByte(image, 39,
                 planet.planetClass == 0 ? 0 : static_cast<std::uint8_t>((planet.planetClass - 1) / 3));
    writeGamByte(image, 41, planet.serviceFlag);
    writeGamByte(image, 43, planet.mapX);
    writeGamByte(image, 45, planet.mapY);
}

// The first TEST.GAM of exactly one block in the fixed folders.
std::optional<GamImage> testSaveBeside(const App& app) {
    const std::filesystem::path here = app.host.currentDirectory();
    const std::filesystem::path folders[] = {app.resourceRoot, here / "Original",
                                             here / "Sorted Original Files" / "GAM"};
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path file = platform::findFile(folder, "TEST.GAM");
        if (platform::fileStatus(file).kind != platform::FileKind::Regular)
            continue;
        std::string ignored;
        if (platform::fileSize(file, ignored) != kGamImageSize)
            continue;
        platform::ReadFailure failure = platform::ReadFailure::None;
        std::optional<std::vector<std::uint8_t>> bytes = platform::readFileBytes(file, failure);
        if (bytes && bytes->size() == kGamImageSize)
            return std::move(*bytes);
    }
    return std::nullopt;
}

}  // namespace

void encodeGamPilotFields(const App& app, GamImage& image) {
    writeGamCrewFields(image, app.campaign.crewSaveMirror, app.campaign.reputationRating, app.campaign.pilots,
                       app.campaign.mechs);
}

void encodeGamImage(const App& app, GamImage& image) {
    encodePlanetFields(app, image);
    writeGamU16(image, kGamServiceFactorOffset, app.campaign.planetServiceFactor);
    writeGamU16(image, kGamHousePriceFactorOffset, app.campaign.housePriceFactor);
    writeGamContractProgress(image, app.campaign.contractProgress);
    if (app.campaign.savedContract)
        writeGamContractRecord(image, *app.campaign.savedContract);

    writeGamByte(image, kGamHalfDayOffset, clampedByte(app.campaign.date.halfDay));
    writeGamByte(image, kGamMonthOffset,
                 static_cast<std::uint8_t>(std::clamp(app.campaign.date.month, 0, 11)));
    writeGamU16(image, kGamYearOffset, clampedWord(app.campaign.date.year));
    writeGamByte(image, kGamWeekCounterOffset, clampedByte(app.campaign.date.weekCounter));
    writeGamU32(image, kGamWealthOffset,
                static_cast<std::uint32_t>(std::min<std::uint64_t>(app.campaign.wealth, 0xFFFFFFFFu)));
    writeClampedInt16Block(image, kGamAttitudeOffset, app.campaign.houseStanding.attitude);
    writeClampedInt16Block(image, kGamPositiveOffset, app.campaign.houseStanding.positive);
    writeClampedInt16Block(image, kGamNegativeOffset, app.campaign.houseStanding.negative);
    writeGamU16(image, kGamReputationOffset, app.campaign.reputationCounter);
    writeGamU16(image, kGamRatingOffset, app.campaign.reputationRating);

    encodeGamPilotFields(app, image);
    writeGamWalkerSlots(image, app.campaign.mechs);
    for (std::size_t kind = 0; kind < app.campaign.ammoInHold.size(); ++kind)
        writeGamU16(image, kGamHoldAmmunitionOffset + 2 * kind, clampedWord(app.campaign.ammoInHold[kind]));
    writeGamByte(image, kGamSoundOffOffset, app.campaign.soundEnabled ? 0 : 1);
    for (std::size_t flag = 0; flag < kSavedStoryFlagCount; ++flag)
        writeGamByte(image, kGamStoryFlagsOffset + flag, app.campaign.storyFlags[flag]);
    writeGamByte(image, kGamByte1805Offset,
                 static_cast<std::uint8_t>(std::clamp(app.campaign.gamByte1805, 0, 2)));
    writeGamByte(image, kGamFinalBattleOffset, app.campaign.finalBattleWon);
    for (std::size_t i = 0; i < app.campaign.storyPlanetIds.size(); ++i)
        writeGamU16(image, kGamStoryLocationsOffset + 2 * i, app.campaign.storyPlanetIds[i]);

    const ContractTables tables = readContractTables(app.mainImage);
    writeGamContractOffers(
        image, tables,
        savedContractsFromOffers(app.campaign.contractOffers, tables, app.campaign.contractBoardPhase));
    // A campaign that has no market yet saves an empty one, so that the save loads.
    writeGamMarket(image, app.campaign.marketStock.value_or(initMarketStock()));
    writeGamRecruitPool(image, app.recruitPoolFromCatalog());
}

RecruitPool App::recruitPoolFromCatalog() const {
    RecruitPool pool = initRecruitPool();
    pool.board = campaign.recruitBoard;
    for (std::size_t j = 0; j < std::min(campaign.pilotCandidates.size(), kRecruitCount); ++j) {
        const PilotCandidate& candidate = campaign.pilotCandidates[j];
        pool.entries[j] = RecruitEntry{
            candidate.gunnery, candidate.piloting,
            static_cast<std::uint8_t>(std::min<std::uint16_t>(candidate.experience, 255)), candidate.hired};
    }
    return pool;
}

std::vector<CompanionRosterEntry> App::companionRosterFromMechs() const {
    std::vector<CompanionRosterEntry> roster;
    roster.reserve(campaign.mechs.size());
    for (const MechRecord& mech : campaign.mechs)
        roster.push_back({chassisIdFromIndex(mech.chassisType).value_or(std::string()), mech.detailedState});
    return roster;
}

GamImage App::gamBaseImage() const {
    if (campaign.loadedSaveImage && campaign.loadedSaveImage->size() == kGamImageSize)
        return *campaign.loadedSaveImage;
    if (mainImage.size() >= kMainImageStartBlockOffset + kGamImageSize) {
        const auto first = mainImage.begin() + static_cast<std::ptrdiff_t>(kMainImageStartBlockOffset);
        return GamImage(first, first + static_cast<std::ptrdiff_t>(kGamImageSize));
    }
    if (std::optional<GamImage> found = testSaveBeside(*this))
        return std::move(*found);
    return blankGamImage();
}

void App::reloadCrewMirrorTemplate() {
    GamImage base = gamBaseImage();
    encodeGamPilotFields(*this, base);
    campaign.crewSaveMirror = readGamCrewMirror(base);
}

bool App::saveCampaign(const std::filesystem::path& path) {
    try {
        checkSaveFileName(path);
        GamImage image = gamBaseImage();
        if (image.size() != kGamImageSize)
            image.assign(kGamImageSize, 0);
        encodeGamImage(*this, image);
        const std::vector<std::uint8_t> companion =
            writeMechStateCompanion(image, companionRosterFromMechs());
        runSaveTransaction(path, image, companion);
        campaign.loadedSaveImage = std::move(image);
        log(u"Campaign saved: " + platform::wideFromPath(path));
        return true;
    } catch (const std::exception& error) {
        statusLine = u"Save failed: " + widenBytes(error.what());
        log(statusLine);
        return false;
    }
}

void App::saveUnderCurrentName() {
    try {
        checkSaveName(saveNameInput);
    } catch (const std::exception& error) {
        statusLine = u"Save failed: " + widenBytes(error.what());
        return;
    }
    const std::filesystem::path path =
        resourceRoot / platform::pathFromWide(widenBytes(saveNameInput) + u".GAM");
    if (!saveCampaign(path))
        return;
    cursors.systemMenuCursor = 0;
    setScreen(ScreenId::SystemMenu, true);
}

void listSavedGames(App& app) {
    app.saveList = SaveList{};
    std::vector<SaveListCandidate> candidates = findSaveCandidates(app.resourceRoot);
    sortSaveListByTime(candidates);
    app.saveList = saveListFromCandidates(candidates);
}
