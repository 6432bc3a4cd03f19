#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "campaign/app_saves.h"
#include "campaign/gam_block_codecs.h"
#include "campaign/mech_state_companion.h"
#include "campaign/save_status_line.h"
#include "campaign/save_transaction.h"
#include "campaign/saved_game.h"
#include "screens/debrief_texts.h"
#include "shell/app.h"

namespace {

using std::filesystem::path;

// The battle session's launch records and running battle move aside whole, not copied (the context
// may hold a runtime); the load resets them in any case. What a load neither uses nor resets stays
// in place: the debrief kind, the viewport and the cockpit caches.
BattleSession takeBattleRecords(BattleSession& session) {
    BattleSession taken = std::exchange(session, BattleSession{});
    session.debriefKind = taken.debriefKind;
    session.viewport = std::move(taken.viewport);
    session.cockpit = std::move(taken.cockpit);
    return taken;
}

void putBackBattleRecords(BattleSession& session, BattleSession taken) {
    taken.debriefKind = session.debriefKind;
    taken.viewport = std::move(session.viewport);
    taken.cockpit = std::move(session.cockpit);
    session = std::move(taken);
}

path withSuffix(const path& base, std::string_view suffix) {
    path result = base;
    result += std::string(suffix);
    return result;
}

// Whether anything is at the path or at a name that differs from it only in letter case.
bool somethingAt(const path& where) {
    PlatformSaveFileOperations files;
    const path found = platform::resolveExisting(where);
    const platform::FileStatus status = files.status(found);
    if (status.kind == platform::FileKind::Error)
        throw saveFileError("exists", status.code, found);
    return status.kind != platform::FileKind::Missing;
}

void refuseInterruptedSave(const path& savePath) {
    for (const path& leftover : saveTransactionPaths(savePath).leftovers()) {
        if (somethingAt(leftover))
            throw std::runtime_error("incomplete save transaction: backup needs recovery");
    }
}

// The companion's entries must be the image's walkers, slot for slot.
void matchCompanion(const GamImage& image, const std::vector<CompanionRosterEntry>& entries) {
    if (entries.size() != readGamU16(image, kGamMechCountOffset))
        throw std::runtime_error("saved mech roster does not match companion");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::optional<ChassisType> type =
            isValidChassisType(readGamU16(image, kGamMechChassisOffset + 2 * i));
        if (!type || chassisIdFromIndex(*type).value_or(std::string()) != entries[i].identity)
            throw std::runtime_error("saved mech identity does not match companion");
    }
}

}  // namespace

void restoreMarketFromSave(App& app, const MarketStock& stock) {
    restoreMarketFromSave(app.campaign, app.gameData(), stock);
}

void applyOriginalSave(App& app, const GamImage& image) {
    applyOriginalSave(app.campaign, app.gameData(), image);
    // The screens' state that goes with the replaced campaign: the starmap on the current planet,
    // the crew menu, the recruit board and the market list at their start, the board's first
    // offer, no campaign message, the status and main-menu cursors.
    ScreenCursors& cursors = app.cursors;
    cursors.starmapPlanetCursor = app.campaign.currentPlanet;
    cursors.recruitBoardPosition = 0;
    cursors.crewMode = 0;
    cursors.crewSlotCursor = 4;
    cursors.crewMechChoice = 0;
    cursors.marketCursor = 0;
    cursors.selectedOffer = 0;
    cursors.starmapMode = 0;
    cursors.destinationCursor = 0;
    cursors.travelOptionCursor = 0;
    cursors.searchActive = false;
    cursors.searchText.clear();
    cursors.statusCursor = 0;
    cursors.mainMenuCursor = 4;

    // The launch and battle records return to their defaults; the mission sequence takes its
    // ammunition snapshot and salvage slots with it. An accepted contract gets its launch settings.
    BattleSession& battle = app.battle;
    battle.launchSettings = app.campaign.contractAccepted
                                ? app.buildCampaignLaunchSettings(app.campaign.activeContract)
                                : qz::battle::CampaignLaunchSettings{};
    battle.pendingLaunch.reset();
    battle.resetOutcomeRecords();
    battle.context = BattleContext{};
    battle.missionSequence.reset();
    battle.lance.clear();
    battle.pending = false;
    battle.finalPending = false;
    app.speaker.stopAll();
    app.clearRepairAvailability();
}

void App::loadGame(const std::filesystem::path& savePath) {
    // A load that fails after it began changing the campaign leaves it as it was.
    Campaign campaignBefore = campaign;
    ScreenCursors cursorsBefore = cursors;
    BattleSession battleBefore = takeBattleRecords(battle);
    try {
        const path found = platform::resolveExisting(savePath);
        recoverAndLogInterruptedSave(*this, found);
        refuseInterruptedSave(found);
        // Only a file of the image's size is read, so that a huge one cannot exhaust the memory.
        const GamImage image = loadFileBytes(found, kGamImageSize, "invalid save size");
        if (image.size() != kGamImageSize)
            throw std::runtime_error("invalid save size");
        std::optional<std::vector<CompanionRosterEntry>> entries;
        const path companion = platform::resolveExisting(withSuffix(found, kCompanionSuffix));
        if (somethingAt(companion)) {
            entries = readMechStateCompanion(
                image, loadFileBytes(companion, kCompanionMaxSize, "invalid mech-state companion size"));
            matchCompanion(image, *entries);
        }

        applyOriginalSave(*this, image);
        if (entries) {
            for (std::size_t i = 0; i < entries->size(); ++i) {
                MechRecord& mech = campaign.mechs.at(i);
                mech.detailedState = (*entries)[i].detailedState;
                ExactMechState state = exactStateFromMech(mech, "exact_restore");
                derivedArmorLevels(state);
                applyExactMechState(mech, state);
                refreshMechCondition(mech);
            }
        }
        campaign.loadedSaveImage = image;
        battle.debriefCommanderName = commanderNameOfSave(image);
        clearSaveFailureLine(statusLine);
        cursors.systemMenuCursor = 0;
        log(u"Campaign loaded: " + platform::wideFromPath(found));
        returnToMainMenu(true);
        if (campaign.contractProgress.pending == 1 && !campaign.contractAccepted)
            statusLine = u"Saved contract could not be restored; its original data was retained.";
    } catch (const std::exception& error) {
        std::swap(campaign, campaignBefore);
        std::swap(cursors, cursorsBefore);
        putBackBattleRecords(battle, std::move(battleBefore));
        statusLine = WideString(kLoadFailedPrefix) + saveErrorText(error.what());
        log(statusLine);
    }
}
