/*
 * Saves the campaign, lists the saved games and recovers saves that were interrupted. A save first
 * settles what an earlier attempt left at its path, then encodes the campaign over a base image,
 * derives the mech companion from the result and writes both in one transaction. The base is by
 * preference the image last loaded or saved, so bytes the encoder does not write carry over from
 * it. Standard exceptions during a save end in the status line and the log, and the caller sees
 * only false.
 */
#include <algorithm>
#include <exception>

#include "campaign/app_saves.h"
#include "campaign/gam_encoder.h"
#include "campaign/gam_block_codecs.h"
#include "campaign/gam_crew_fields.h"
#include "campaign/gam_walker_slots.h"
#include "campaign/mech_state_companion.h"
#include "campaign/save_list.h"
#include "campaign/save_names.h"
#include "campaign/save_recovery.h"
#include "campaign/save_round_trip.h"
#include "campaign/save_status_line.h"
#include "campaign/save_transaction.h"
#include "campaign/saved_contract.h"
#include "gamedata/byte_strings.h"
#include "platform/file_system.h"
#include "shell/app.h"

namespace {

// Where the old main program keeps the block a new game starts from.
constexpr std::size_t kMainImageStartBlockOffset = 37192;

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
        // The size is tested before reading, so a large file of that name is not loaded into
        // memory.
        if (platform::fileSize(file, ignored) != kGamImageSize)
            continue;
        platform::ReadFailure failure = platform::ReadFailure::None;
        std::optional<std::vector<std::uint8_t>> bytes = platform::readFileBytes(file, failure);
        // Tested again on the bytes read, because the file may have changed since its size was
        // taken.
        if (bytes && bytes->size() == kGamImageSize)
            return std::move(*bytes);
    }
    return std::nullopt;
}

void logRecovery(App& app, const SaveRecoveryResult& result) {
    const WideString name = platform::wideFromPath(result.savePath.filename());
    // An error takes precedence over the outcome, which is then not logged.
    if (!result.error.empty()) {
        app.log(WideString(kSaveRecoveryFailedPrefix) + name + u": " + saveErrorText(result.error));
        return;
    }
    switch (result.outcome) {
        case SaveRecoveryOutcome::NothingToRecover:
            // The usual case stays silent, so the log is not filled with a line for each intact
            // save.
            break;
        case SaveRecoveryOutcome::NewPairKept:
            app.log(u"Save recovered: " + name + u" (new pair kept)");
            break;
        case SaveRecoveryOutcome::OldPairKept:
            app.log(u"Save recovered: " + name + u" (old pair kept)");
            break;
        case SaveRecoveryOutcome::SaveKeptWithoutCompanion:
            app.log(u"Save recovered: " + name + u" (kept without a companion)");
            break;
        case SaveRecoveryOutcome::TemporariesRemoved:
            app.log(u"Save recovered: " + name + u" (unfinished new files removed)");
            break;
        case SaveRecoveryOutcome::NotRecoverable:
            app.log(u"Save recovery: " + name + u" left as it is: " + widenBytes(result.reason));
            break;
    }
}

}  // namespace

RecruitPool App::recruitPoolFromCatalog() const {
    return recruitPoolOf(campaign);
}

std::vector<CompanionRosterEntry> App::companionRosterFromMechs() const {
    return companionRosterOf(campaign.mechs);
}

bool App::verifySaveRoundTrip() const {
    try {
        return ::verifySaveRoundTrip(campaign, planets, readContractTables(mainImage), gamBaseImage());
    } catch (const std::exception&) {
        // An exception, such as one from unreadable contract tables, counts as a failed round
        // trip.
        return false;
    }
}

// Picks the first source that fits: the image last loaded or saved, the start block in the main
// image, a TEST.GAM file, then a blank image. It returns a copy, so callers can encode into it
// without changing the source.
GamImage App::gamBaseImage() const {
    if (campaign.loadedSaveImage && campaign.loadedSaveImage->size() == kGamImageSize)
        return *campaign.loadedSaveImage;
    // The whole block must fit, otherwise the copy below would run past the end of the image.
    if (mainImage.size() >= kMainImageStartBlockOffset + kGamImageSize) {
        const auto first = mainImage.begin() + static_cast<std::ptrdiff_t>(kMainImageStartBlockOffset);
        return GamImage(first, first + static_cast<std::ptrdiff_t>(kGamImageSize));
    }
    if (std::optional<GamImage> found = testSaveBeside(*this))
        return std::move(*found);
    return blankGamImage();
}

// Writes the current pilots into a copy of the base image and reads the mirror back from it, so
// the mirror has the form a save would give it. The stored save image is not changed.
void App::reloadCrewMirrorTemplate() {
    GamImage base = gamBaseImage();
    encodeGamPilotFields(campaign, base);
    campaign.crewSaveMirror = readGamCrewMirror(base);
}

bool App::saveCampaign(const std::filesystem::path& path) {
    try {
        // A bad name is refused before the recovery touches any file.
        checkSaveFileName(path);
        recoverAndLogInterruptedSave(*this, path);
        GamImage image = gamBaseImage();
        if (image.size() != kGamImageSize)
            image.assign(kGamImageSize, 0);
        encodeGamImage(campaign, planets, readContractTables(mainImage), image);
        // Needs the encoded image, so it must follow the encoding above.
        const std::vector<std::uint8_t> companion =
            writeMechStateCompanion(image, companionRosterFromMechs());
        runSaveTransaction(path, image, companion);
        // Reached only when the transaction did not throw; after a failed save the next one still
        // builds on the earlier image.
        campaign.loadedSaveImage = std::move(image);
        clearSaveFailureLine(statusLine);
        log(u"Campaign saved: " + platform::wideFromPath(path));
        return true;
    } catch (const SaveNewFilesKept& error) {
        statusLine = WideString(kSaveFailedPrefix) + saveErrorText(error.what());
        log(statusLine);
        log(u"The new files of " + platform::wideFromPath(path.filename()) +
            u" replace this save the next time the restore screen opens or the save is loaded or saved");
        return false;
    } catch (const SaveOldPairKeptAside& error) {
        statusLine = WideString(kSaveFailedPrefix) + saveErrorText(error.what());
        // The log gets the underlying failure, while the status line gets the exception's own
        // text.
        log(WideString(kSaveFailedPrefix) + saveErrorText(error.failure));
        WideString files;
        // Two files are joined as "first and second", a single one stands alone.
        for (const std::filesystem::path& file : error.keptIn)
            files += (files.empty() ? u"" : u" and ") + platform::wideFromPath(file.filename());
        log(u"The old save " + platform::wideFromPath(path.filename()) + u" is kept in " + files +
            u"; the restore screen, a load or a save of it puts it back once the folder allows it");
        return false;
    } catch (const std::exception& error) {
        statusLine = WideString(kSaveFailedPrefix) + saveErrorText(error.what());
        log(statusLine);
        return false;
    }
}

void App::saveUnderCurrentName() {
    try {
        checkSaveName(saveNameInput);
    } catch (const std::exception& error) {
        // A refused name is shown in the status line only; nothing is logged and no file is
        // touched.
        statusLine = WideString(kSaveFailedPrefix) + widenBytes(error.what());
        return;
    }
    // The name is entered without its extension: ALPHA becomes ALPHA.GAM in the resource folder.
    const std::filesystem::path path =
        resourceRoot / platform::pathFromWide(widenBytes(saveNameInput) + u".GAM");
    // The screen stays as it is, and the status line set by saveCampaign gives the reason.
    if (!saveCampaign(path))
        return;
    cursors.systemMenuCursor = 0;
    setScreen(ScreenId::SystemMenu, true);
}

void listSavedGames(App& app) {
    PlatformSaveFileOperations files;
    listSavedGames(app, files);
}

void listSavedGames(App& app, SaveFileOperations& files) {
    // Emptied first, so an exception further down does not leave an outdated list behind.
    app.saveList = SaveList{};
    // A save whose recovery was refused is left out of the list (or cannot load) until a later one
    // succeeds: the line says so, naming the first; the log names each with its error.
    WideString notRecovered;
    for (const SaveRecoveryResult& result : recoverInterruptedSaves(app.resourceRoot, files)) {
        logRecovery(app, result);
        if (!result.error.empty() && notRecovered.empty())
            notRecovered = platform::wideFromPath(result.savePath.filename());
    }
    // A run without errors clears only a line with the recovery prefix, so other messages, such as
    // a failed save, stay visible.
    if (!notRecovered.empty())
        app.statusLine = WideString(kSaveRecoveryFailedPrefix) + notRecovered;
    else if (app.statusLine.starts_with(kSaveRecoveryFailedPrefix))
        app.statusLine.clear();
    // The search must follow the recovery, which can change the files in the folder.
    std::vector<SaveListCandidate> candidates = findSaveCandidates(app.resourceRoot);
    sortSaveListByTime(candidates);
    app.saveList = saveListFromCandidates(candidates);
}

// Both saving and loading call this before they work on the file.
void recoverAndLogInterruptedSave(App& app, const std::filesystem::path& savePath) {
    PlatformSaveFileOperations files;
    logRecovery(app, recoverInterruptedSaveReporting(savePath, files));
}
