#include <algorithm>
#include <exception>
#include <stdexcept>

#include "campaign/app_saves.h"
#include "campaign/default_planet.h"
#include "campaign/gam_block_codecs.h"
#include "campaign/gam_walker_slots.h"
#include "campaign/market_stock.h"
#include "campaign/mech_state_companion.h"
#include "campaign/save_transaction.h"
#include "campaign/saved_contract.h"
#include "campaign/saved_story_flags.h"
#include "gamedata/byte_strings.h"
#include "shell/app.h"

namespace {

using std::filesystem::path;

constexpr std::uint16_t kMaxServiceFactor = 3449;
constexpr WideStringView kSkillWords[] = {u"POOR", u"AVERAGE", u"GOOD", u"EXCELLENT"};

WideString skillWordOf(std::uint16_t level) {
    return WideString(kSkillWords[std::min<std::uint16_t>(level, 3)]);
}

std::int32_t wageOfClass(std::uint16_t skillClass) {
    return pilotFeeForGunnery(static_cast<std::uint8_t>(std::min<std::uint16_t>(skillClass, 3)));
}

// Everything a load writes. A load that fails after it began changing the campaign puts all of it
// back, so a failed load leaves the campaign as it was.
struct CampaignSnapshot {
    decltype(App::currentPlanet) currentPlanet{};
    decltype(App::planetServiceFactor) planetServiceFactor{};
    decltype(App::housePriceFactor) housePriceFactor{};
    decltype(App::cursors) cursors{};
    decltype(App::travelDestination) travelDestination{};
    decltype(App::plannedTravelCost) plannedTravelCost{};
    decltype(App::plannedTravelTime) plannedTravelTime{};
    decltype(App::date) date{};
    decltype(App::wealth) wealth{};
    decltype(App::houseStanding) houseStanding{};
    decltype(App::reputationCounter) reputationCounter{};
    decltype(App::reputationRating) reputationRating{};
    decltype(App::contractProgress) contractProgress{};
    decltype(App::storyFlags) storyFlags{};
    decltype(App::finalBattleWon) finalBattleWon{};
    decltype(App::storyPlanetIds) storyPlanetIds{};
    decltype(App::storyLocationNames) storyLocationNames{};
    decltype(App::startPlanetName) startPlanetName{};
    decltype(App::soundEnabled) soundEnabled{};
    decltype(App::gamByte1805) gamByte1805{};
    decltype(App::ammoInHold) ammoInHold{};
    decltype(App::mechs) mechs{};
    decltype(App::crewSaveMirror) crewSaveMirror{};
    decltype(App::pilots) pilots{};
    decltype(App::pilotCandidates) pilotCandidates{};
    decltype(App::recruitBoard) recruitBoard{};
    decltype(App::visitCounter) visitCounter{};
    decltype(App::contractVisits) contractVisits{};
    decltype(App::marketStock) marketStock{};
    decltype(App::marketOffers) marketOffers{};
    decltype(App::marketScroll) marketScroll{};
    decltype(App::contractOffers) contractOffers{};
    decltype(App::contractBoardPhase) contractBoardPhase{};
    decltype(App::editedTerm) editedTerm{};
    decltype(App::negotiationsTerminated) negotiationsTerminated{};
    decltype(App::contractsRefused) contractsRefused{};
    decltype(App::activeContract) activeContract{};
    decltype(App::contractAccepted) contractAccepted{};
    decltype(App::contractBalance) contractBalance{};
    decltype(App::contractAdvance) contractAdvance{};
    decltype(App::campaignLaunchSettings) campaignLaunchSettings{};
    decltype(App::lanceEntries) lanceEntries{};
    decltype(App::missionSequence) missionSequence{};
    decltype(App::savedContract) savedContract{};
    decltype(App::battleOutcome) battleOutcome{};
    decltype(App::battleContext) battleContext{};
    decltype(App::pendingLaunch) pendingLaunch{};
    decltype(App::battlePending) battlePending{};
    decltype(App::finalBattlePending) finalBattlePending{};
    decltype(App::messagePages) messagePages{};
    decltype(App::messagePageIndex) messagePageIndex{};
    decltype(App::messageChoiceIndex) messageChoiceIndex{};
    decltype(App::repairAvailability) repairAvailability{};
    decltype(App::loadedSaveImage) loadedSaveImage{};
    decltype(App::systemMenuCursor) systemMenuCursor{};
};

// One list of the members for both directions.
template <class AppRef, class SnapshotRef, class Move>
void visitLoadedMembers(AppRef& app, SnapshotRef& s, Move move) {
    move(app.currentPlanet, s.currentPlanet);
    move(app.planetServiceFactor, s.planetServiceFactor);
    move(app.housePriceFactor, s.housePriceFactor);
    move(app.cursors, s.cursors);
    move(app.travelDestination, s.travelDestination);
    move(app.plannedTravelCost, s.plannedTravelCost);
    move(app.plannedTravelTime, s.plannedTravelTime);
    move(app.date, s.date);
    move(app.wealth, s.wealth);
    move(app.houseStanding, s.houseStanding);
    move(app.reputationCounter, s.reputationCounter);
    move(app.reputationRating, s.reputationRating);
    move(app.contractProgress, s.contractProgress);
    move(app.storyFlags, s.storyFlags);
    move(app.finalBattleWon, s.finalBattleWon);
    move(app.storyPlanetIds, s.storyPlanetIds);
    move(app.storyLocationNames, s.storyLocationNames);
    move(app.startPlanetName, s.startPlanetName);
    move(app.soundEnabled, s.soundEnabled);
    move(app.gamByte1805, s.gamByte1805);
    move(app.ammoInHold, s.ammoInHold);
    move(app.mechs, s.mechs);
    move(app.crewSaveMirror, s.crewSaveMirror);
    move(app.pilots, s.pilots);
    move(app.pilotCandidates, s.pilotCandidates);
    move(app.recruitBoard, s.recruitBoard);
    move(app.visitCounter, s.visitCounter);
    move(app.contractVisits, s.contractVisits);
    move(app.marketStock, s.marketStock);
    move(app.marketOffers, s.marketOffers);
    move(app.marketScroll, s.marketScroll);
    move(app.contractOffers, s.contractOffers);
    move(app.contractBoardPhase, s.contractBoardPhase);
    move(app.editedTerm, s.editedTerm);
    move(app.negotiationsTerminated, s.negotiationsTerminated);
    move(app.contractsRefused, s.contractsRefused);
    move(app.activeContract, s.activeContract);
    move(app.contractAccepted, s.contractAccepted);
    move(app.contractBalance, s.contractBalance);
    move(app.contractAdvance, s.contractAdvance);
    move(app.campaignLaunchSettings, s.campaignLaunchSettings);
    move(app.lanceEntries, s.lanceEntries);
    move(app.missionSequence, s.missionSequence);
    move(app.savedContract, s.savedContract);
    move(app.battleOutcome, s.battleOutcome);
    move(app.battlePending, s.battlePending);
    move(app.finalBattlePending, s.finalBattlePending);
    move(app.messagePages, s.messagePages);
    move(app.messagePageIndex, s.messagePageIndex);
    move(app.messageChoiceIndex, s.messageChoiceIndex);
    move(app.repairAvailability, s.repairAvailability);
    move(app.loadedSaveImage, s.loadedSaveImage);
    move(app.systemMenuCursor, s.systemMenuCursor);
}

// The battle context (which may hold a runtime) and the launch slot are moved aside rather than
// copied: the load resets them in any case.
CampaignSnapshot captureCampaign(App& app) {
    CampaignSnapshot snapshot;
    visitLoadedMembers(app, snapshot, [](const auto& member, auto& kept) { kept = member; });
    snapshot.battleContext = std::move(app.battleContext);
    app.battleContext = BattleContext{};
    snapshot.pendingLaunch = std::move(app.pendingLaunch);
    app.pendingLaunch.reset();
    return snapshot;
}

void restoreCampaign(App& app, CampaignSnapshot& snapshot) {
    visitLoadedMembers(app, snapshot, [](auto& member, auto& kept) { member = std::move(kept); });
    app.battleContext = std::move(snapshot.battleContext);
    app.pendingLaunch = std::move(snapshot.pendingLaunch);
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
        throw std::filesystem::filesystem_error("exists: " + status.errorText, found,
                                                std::make_error_code(std::errc::io_error));
    return status.kind != platform::FileKind::Missing;
}

void refuseInterruptedSave(const path& savePath) {
    const SaveTransactionPaths paths = saveTransactionPaths(savePath);
    for (const path* leftover :
         {&paths.saveBackup, &paths.companionBackup, &paths.newSave, &paths.newCompanion}) {
        if (somethingAt(*leftover))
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

// Candidates 2m and 2m + 1 count as one recruit: a board entry whose candidate is hired, or whose
// pair is in the crew or already on the board, is cleared.
void cleanRecruitBoard(App& app) {
    std::array<bool, 21> pairTaken{};
    for (const PilotRecord& pilot : app.pilots) {
        if (!pilot.engaged || pilot.recruitIndex < 0)
            continue;
        pairTaken.at(static_cast<std::size_t>(pilot.recruitIndex / 2)) = true;
    }
    for (std::uint16_t& id : app.recruitBoard) {
        if (id == 0)
            continue;
        const std::size_t candidate = static_cast<std::size_t>(id - 1);
        bool& taken = pairTaken.at(candidate / 2);
        if (app.pilotCandidates.at(candidate).hired != 0 || taken)
            id = 0;
        else
            taken = true;
    }
}

// The new campaign's first visit: counter and key 1, nothing recorded.
void resetContractVisitReceipts(App& app) {
    app.visitCounter = 1;
    app.contractVisits.completed.clear();
    app.contractVisits.setVisitKey(1);
}

}  // namespace

void restoreRecruitCatalog(App& app, const RecruitPool& pool) {
    if (app.pilotCandidates.size() != kRecruitCount)
        throw std::runtime_error("recruit catalog is not initialized");
    app.recruitBoard = pool.board;
    app.cursors.recruitBoardPosition = 0;
    const bool empty = std::all_of(pool.entries.begin(), pool.entries.end(),
                                   [](const RecruitEntry& e) { return e.gunnery == 0 && e.piloting == 0; });
    // A save that never held the pool takes the skills from the catalog of the main image.
    const std::vector<PilotCandidate> fresh =
        empty ? readPilotTable(app.mainImage) : std::vector<PilotCandidate>{};
    for (std::size_t k = 0; k < kRecruitCount; ++k) {
        PilotCandidate& candidate = app.pilotCandidates[k];
        const RecruitEntry& entry = pool.entries[k];
        candidate.gunnery = empty ? fresh.at(k).gunnery : entry.gunnery;
        candidate.piloting = empty ? fresh.at(k).piloting : entry.piloting;
        candidate.fee = wageOfClass(candidate.gunnery);
        candidate.experience = entry.experience;
        candidate.hired = entry.hired;
    }
}

void restorePilotRoster(App& app, const GamImage& image, bool fallback) {
    app.crewSaveMirror = readGamCrewMirror(image);
    app.pilots = defaultPilotSlots(app.commanderName);
    for (MechRecord& mech : app.mechs)
        mech.pilotSlot = -1;
    app.cursors.crewMode = 0;
    app.cursors.crewSlotCursor = 4;
    app.cursors.crewMechChoice = 0;

    PilotRecord& commander = app.pilots[0];
    commander.gunneryWord = skillWordOf(readGamU16(image, 170));
    commander.pilotingWord = skillWordOf(readGamU16(image, 178));
    commander.experience = readGamU16(image, kGamCommanderExperienceOffset);
    for (std::size_t c = 0; c < app.pilotCandidates.size(); ++c)
        app.pilotCandidates[c].experience = readGamByte(image, kGamRecruitExperienceOffset + c);

    const std::uint16_t count = std::clamp<std::uint16_t>(readGamU16(image, kGamCrewCountOffset), 1, 4);
    for (std::size_t s = 1; s < count; ++s) {
        const std::uint16_t id = readGamU16(image, 111 + 2 * s);
        if (id == 0 || static_cast<std::size_t>(id - 1) >= app.pilotCandidates.size())
            continue;
        const std::size_t k = id - 1;
        PilotCandidate& candidate = app.pilotCandidates[k];
        const std::uint16_t g = std::min<std::uint16_t>(readGamU16(image, 170 + 2 * s), 3);
        const std::uint16_t p = std::min<std::uint16_t>(readGamU16(image, 178 + 2 * s), 3);
        PilotRecord& slot = app.pilots[s];
        slot.engaged = true;
        slot.name = candidate.name;
        slot.gunneryWord = skillWordOf(g);
        slot.pilotingWord = skillWordOf(p);
        candidate.gunnery = static_cast<std::uint8_t>(g);
        candidate.piloting = static_cast<std::uint8_t>(p);
        candidate.fee = wageOfClass(g);
        const std::uint16_t wageClass = readGamU16(image, kGamRatingOffset + 2 * s);
        const std::uint16_t portraitWord = readGamU16(image, 202 + 2 * s);
        if (!fallback && wageClass <= 3) {
            slot.wage = wageOfClass(wageClass);
            slot.portrait = portraitWord;
        } else {
            slot.wage = wageOfClass(g);
            slot.portrait = fallback ? candidate.portrait : portraitWord;
        }
        slot.recruitIndex = static_cast<std::int32_t>(k);
        slot.experience = candidate.experience;
    }

    std::array<bool, kGamWalkerSlots> taken{};
    for (std::size_t s = 0; s < kCrewSlotCount; ++s) {
        if (!app.pilots[s].engaged)
            continue;
        const std::uint16_t w = readGamU16(image, 194 + 2 * s);
        if (w < app.mechs.size() && w < taken.size() && !taken[w]) {
            app.mechs[w].pilotSlot = static_cast<std::int32_t>(s);
            taken[w] = true;
        }
    }
}

void restoreStoryLocations(App& app, const GamImage& image) {
    std::array<WideString, 6> names{};
    for (std::size_t i = 0; i < app.storyPlanetIds.size(); ++i) {
        app.storyPlanetIds[i] = readGamU16(image, kGamStoryLocationsOffset + 2 * i);
        const auto id = static_cast<std::int16_t>(app.storyPlanetIds[i]);
        const std::int32_t index = app.planetIndexById(id);
        if (id >= 1 && id <= 146 && index >= 0)
            names[i] = widenBytes(app.planets[static_cast<std::size_t>(index)].name);
    }
    if (!names[0].empty())
        app.startPlanetName =
            app.planets[static_cast<std::size_t>(app.planetIndexById(app.storyPlanetIds[0]))].name;
    else if (app.storyFlags[10] != 0)
        app.startPlanetName = std::string(kDefaultPlanetName);
    else
        app.startPlanetName = app.currentPlanetNameBytes();
    for (std::size_t i = 1; i < names.size(); ++i)
        app.storyLocationNames[i] = names[i];
}

std::vector<MarketOffer> marketOffersFromStock(const App& app, const MarketStock& stock) {
    std::vector<MarketOffer> offers;
    for (std::size_t i = 0; i < stock.slots.size(); ++i) {
        const MarketSlot& slot = stock.slots[i];
        if (slot.chassis == kEmptyMarketSlot)
            continue;
        if (slot.chassis >= kChassisTypeCount)
            throw std::runtime_error("unsupported saved market chassis");
        MechRecord mech = makeMechFromChassis(slot.chassis, -1);
        applyGamMechRecord(slot.record, 0, mech);
        mech.ammunition.fill(0);
        const std::size_t entries = std::min<std::size_t>(app.marketTables.ammoKindCount[slot.chassis], 3);
        for (std::size_t j = 0; j < entries; ++j) {
            const std::uint16_t kind = app.marketTables.ammoKinds[slot.chassis][j];
            if (slot.ammoKinds[j] != kind || kind >= mech.ammunition.size())
                throw std::runtime_error("saved market ammunition type differs from chassis");
            mech.ammunition[kind] =
                std::min<std::int32_t>(slot.ammoCounts[j], app.marketTables.ammoMaximum[slot.chassis][j]);
        }
        app.refreshMechCondition(mech);
        const std::int32_t price = marketSalePriceRule(app.marketTables, normaliseChassisType(slot.chassis),
                                                       app.currentPlanetTier(), mech.repairCost, true);
        offers.push_back(MarketOffer{std::move(mech), static_cast<std::uint32_t>(std::max(price, 0)), i});
    }
    return offers;
}

void restoreMarketFromSave(App& app, const MarketStock& stock) {
    std::vector<MarketOffer> offers = marketOffersFromStock(app, stock);
    app.marketStock = stock;
    app.marketOffers = std::move(offers);
}

void applyOriginalSave(App& app, const GamImage& image) {
    // The checks, before the first change.
    const ContractTables tables = readContractTables(app.mainImage);
    const ContractGeneration offers = readGamContractOffers(image, tables);
    const SavedContractRecord record = readGamContractRecord(image);
    std::optional<GeneratedOffer> contract;
    if (image[kGamContractPendingOffset] == 1)
        contract = contractOfferFromSaved(record, tables);
    // A pending contract against a planet the catalog lacks is dropped, not refused.
    if (contract && app.planetIndexById(record.gamBytes[5]) < 0)
        contract.reset();
    for (const GeneratedOffer& offer : offers.offers) {
        if (app.planetIndexById(offer.targetPlanetIndex + 1) < 0)
            throw std::runtime_error(
                "saved contract target is not represented in the campaign planet catalog");
    }
    if (readGamU16(image, kGamServiceFactorOffset) > kMaxServiceFactor)
        throw std::runtime_error("invalid saved service factor");
    const RecruitPool pool = readGamRecruitPool(image);
    const MarketStock stock = readGamMarket(image);
    marketOffersFromStock(app, stock);

    // The campaign is replaced.
    app.currentPlanet = app.planetIndexByCode(image[kGamPlanetCodeOffset]);
    app.planetServiceFactor = readGamU16(image, kGamServiceFactorOffset);
    app.housePriceFactor = readGamU16(image, kGamHousePriceFactorOffset);
    app.cursors.starmapPlanetCursor = app.travelDestination = app.currentPlanet;
    app.plannedTravelCost = 0;
    app.plannedTravelTime = 0;

    app.date.halfDay = image[kGamHalfDayOffset];
    app.date.month = std::min<std::int32_t>(image[kGamMonthOffset], 11);
    app.date.year = readGamU16(image, kGamYearOffset);
    app.date.weekCounter = image[kGamWeekCounterOffset];
    app.date.dayOfMonth = std::clamp(image[kGamHalfDayOffset] / 2 + 1, 1, 31);

    app.wealth = readGamU32(image, kGamWealthOffset);
    app.houseStanding.attitude = readGamInt16Block(image, kGamAttitudeOffset);
    app.houseStanding.positive = readGamInt16Block(image, kGamPositiveOffset);
    app.houseStanding.negative = readGamInt16Block(image, kGamNegativeOffset);
    app.reputationCounter = readGamU16(image, kGamReputationOffset);
    app.reputationRating =
        static_cast<std::uint8_t>(std::min<std::uint16_t>(readGamU16(image, kGamRatingOffset), 3));
    app.contractProgress = readGamContractProgress(image);

    app.storyFlags.fill(0);
    std::copy_n(image.begin() + kGamStoryFlagsOffset, kSavedStoryFlagCount, app.storyFlags.begin());
    recomputeStoryFlags(app.storyFlags);
    app.finalBattleWon = image[kGamFinalBattleOffset];
    restoreStoryLocations(app, image);
    // The news articles are rebuilt here once NewsNet is built (App::buildNewsArticles).

    app.soundEnabled = image[kGamSoundOffOffset] == 0;
    app.gamByte1805 = std::min<std::int32_t>(image[kGamByte1805Offset], 2);
    for (std::size_t kind = 0; kind < app.ammoInHold.size(); ++kind)
        app.ammoInHold[kind] = readGamU16(image, kGamHoldAmmunitionOffset + 2 * kind);

    std::array<std::uint16_t, kGamWalkerSlots> slotMap{};
    app.mechs = readGamWalkers(image, slotMap);
    for (MechRecord& mech : app.mechs)
        app.refreshMechCondition(mech);

    // The crew's walker words name saved slots; the roster needs positions in the loaded list.
    GamImage crewImage = image;
    const std::size_t crewCount = std::min<std::uint16_t>(readGamU16(image, kGamCrewCountOffset), 4);
    for (std::size_t k = 0; k < crewCount; ++k) {
        const std::uint16_t saved = readGamU16(image, 194 + 2 * k);
        writeGamU16(crewImage, 194 + 2 * k, saved < kGamWalkerSlots ? slotMap[saved] : kGamEmptyWalkerSlot);
    }
    const bool fallback = readGamU16(image, kGamCrewCountOffset) > 1 &&
                          std::none_of(pool.entries.begin(), pool.entries.end(),
                                       [](const RecruitEntry& entry) { return entry.hired != 0; });
    restoreRecruitCatalog(app, pool);
    restorePilotRoster(app, crewImage, fallback);
    for (const PilotRecord& pilot : app.pilots) {
        if (pilot.engaged && pilot.recruitIndex >= 0 &&
            static_cast<std::size_t>(pilot.recruitIndex) < app.pilotCandidates.size())
            app.pilotCandidates[static_cast<std::size_t>(pilot.recruitIndex)].hired = 1;
    }
    cleanRecruitBoard(app);

    resetContractVisitReceipts(app);
    restoreMarketFromSave(app, stock);
    app.cursors.marketCursor = 0;
    app.marketScroll = 0;
    app.storeContractBoard(tables, offers);

    // The contract, launch and battle records return to their defaults; the mission sequence takes
    // its ammunition snapshot and salvage slots with it.
    app.activeContract = ContractOffer{};
    app.campaignLaunchSettings = qz::battle::CampaignLaunchSettings{};
    app.pendingLaunch.reset();
    app.battleOutcome = CampaignBattleOutcome{};
    app.battleContext = BattleContext{};
    app.missionSequence.reset();
    app.lanceEntries.clear();
    app.speaker.stopAll();

    app.contractAccepted = false;
    app.contractBalance.reset();
    app.contractAdvance.reset();
    app.savedContract = record;
    if (contract) {
        app.activeContract = contractOfferFromOriginal(app, tables, *contract, ~std::uint64_t{0});
        app.activeContract.terrainType = record.gamBytes[1];
        app.activeContract.targetIsHouse = app.activeContract.targetSlot <= 4;
        if (app.activeContract.targetIsHouse)
            app.activeContract.targetHouse = app.activeContract.targetSlot;
        app.contractBalance = savedContractBalance(record);
        app.contractAdvance =
            ContractAdvance{app.contractBalance->advancePaid, app.contractBalance->balanceK};
        // The campaign launch settings of the accepted contract are built here once the battle
        // launch records exist (App::buildCampaignLaunchSettings).
        app.contractAccepted = true;
    }
    app.battlePending = false;
    app.finalBattlePending = false;

    app.messagePages.clear();
    app.messagePageIndex = 0;
    app.messageChoiceIndex = 0;
    app.cursors.starmapMode = 0;
    app.cursors.destinationCursor = 0;
    app.cursors.travelOptionCursor = 0;
    app.cursors.searchActive = false;
    app.cursors.searchText.clear();
    app.cursors.statusCursor = 0;
    app.cursors.mainMenuCursor = 4;
    app.clearRepairAvailability();
}

void App::loadGame(const std::filesystem::path& savePath) {
    CampaignSnapshot before = captureCampaign(*this);
    try {
        const path found = platform::resolveExisting(savePath);
        refuseInterruptedSave(found);
        const GamImage image = loadFileBytes(found);
        if (image.size() != kGamImageSize)
            throw std::runtime_error("invalid save size");
        std::optional<std::vector<CompanionRosterEntry>> entries;
        const path companion = platform::resolveExisting(withSuffix(found, kCompanionSuffix));
        if (somethingAt(companion)) {
            entries = readMechStateCompanion(image, loadFileBytes(companion));
            matchCompanion(image, *entries);
        }

        applyOriginalSave(*this, image);
        if (entries) {
            for (std::size_t i = 0; i < entries->size(); ++i) {
                MechRecord& mech = mechs.at(i);
                mech.detailedState = (*entries)[i].detailedState;
                ExactMechState state = exactStateFromMech(mech, "exact_restore");
                derivedArmorLevels(state);
                applyExactMechState(mech, state);
                refreshMechCondition(mech);
            }
        }
        loadedSaveImage = image;
        systemMenuCursor = 0;
        log(u"Campaign loaded: " + platform::wideFromPath(found));
        returnToMainMenu(true);
        if (contractProgress.pending == 1 && !contractAccepted)
            statusLine = u"Saved contract could not be restored; its original data was retained.";
    } catch (const std::exception& error) {
        restoreCampaign(*this, before);
        statusLine = u"Load failed: " + widenBytes(error.what());
        log(statusLine);
    }
}
