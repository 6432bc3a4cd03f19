#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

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
    for (const PilotRecord& pilot : app.campaign.pilots) {
        if (!pilot.engaged || pilot.recruitIndex < 0)
            continue;
        pairTaken.at(static_cast<std::size_t>(pilot.recruitIndex / 2)) = true;
    }
    for (std::uint16_t& id : app.campaign.recruitBoard) {
        if (id == 0)
            continue;
        const std::size_t candidate = static_cast<std::size_t>(id - 1);
        bool& taken = pairTaken.at(candidate / 2);
        if (app.campaign.pilotCandidates.at(candidate).hired != 0 || taken)
            id = 0;
        else
            taken = true;
    }
}

// The new campaign's first visit: counter and key 1, nothing recorded.
void resetContractVisitReceipts(App& app) {
    app.campaign.visitCounter = 1;
    app.campaign.contractVisits.completed.clear();
    app.campaign.contractVisits.setVisitKey(1);
}

}  // namespace

void restoreRecruitCatalog(App& app, const RecruitPool& pool) {
    if (app.campaign.pilotCandidates.size() != kRecruitCount)
        throw std::runtime_error("recruit catalog is not initialized");
    app.campaign.recruitBoard = pool.board;
    app.cursors.recruitBoardPosition = 0;
    const bool empty = std::all_of(pool.entries.begin(), pool.entries.end(),
                                   [](const RecruitEntry& e) { return e.gunnery == 0 && e.piloting == 0; });
    // A save that never held the pool takes the skills from the catalog of the main image.
    const std::vector<PilotCandidate> fresh =
        empty ? readPilotTable(app.mainImage) : std::vector<PilotCandidate>{};
    for (std::size_t k = 0; k < kRecruitCount; ++k) {
        PilotCandidate& candidate = app.campaign.pilotCandidates[k];
        const RecruitEntry& entry = pool.entries[k];
        candidate.gunnery = empty ? fresh.at(k).gunnery : entry.gunnery;
        candidate.piloting = empty ? fresh.at(k).piloting : entry.piloting;
        candidate.fee = wageOfClass(candidate.gunnery);
        candidate.experience = entry.experience;
        candidate.hired = entry.hired;
    }
}

void restorePilotRoster(App& app, const GamImage& image, bool fallback) {
    app.campaign.crewSaveMirror = readGamCrewMirror(image);
    app.campaign.pilots = defaultPilotSlots(app.commanderName);
    for (MechRecord& mech : app.campaign.mechs)
        mech.pilotSlot = -1;
    app.cursors.crewMode = 0;
    app.cursors.crewSlotCursor = 4;
    app.cursors.crewMechChoice = 0;

    PilotRecord& commander = app.campaign.pilots[0];
    commander.gunneryWord = skillWordOf(readGamU16(image, 170));
    commander.pilotingWord = skillWordOf(readGamU16(image, 178));
    commander.experience = readGamU16(image, kGamCommanderExperienceOffset);
    for (std::size_t c = 0; c < app.campaign.pilotCandidates.size(); ++c)
        app.campaign.pilotCandidates[c].experience = readGamByte(image, kGamRecruitExperienceOffset + c);

    const std::uint16_t count = std::clamp<std::uint16_t>(readGamU16(image, kGamCrewCountOffset), 1, 4);
    for (std::size_t s = 1; s < count; ++s) {
        const std::uint16_t id = readGamU16(image, 111 + 2 * s);
        if (id == 0 || static_cast<std::size_t>(id - 1) >= app.campaign.pilotCandidates.size())
            continue;
        const std::size_t k = id - 1;
        PilotCandidate& candidate = app.campaign.pilotCandidates[k];
        const std::uint16_t g = std::min<std::uint16_t>(readGamU16(image, 170 + 2 * s), 3);
        const std::uint16_t p = std::min<std::uint16_t>(readGamU16(image, 178 + 2 * s), 3);
        PilotRecord& slot = app.campaign.pilots[s];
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
        if (!app.campaign.pilots[s].engaged)
            continue;
        const std::uint16_t w = readGamU16(image, 194 + 2 * s);
        if (w < app.campaign.mechs.size() && w < taken.size() && !taken[w]) {
            app.campaign.mechs[w].pilotSlot = static_cast<std::int32_t>(s);
            taken[w] = true;
        }
    }
}

void restoreStoryLocations(App& app, const GamImage& image) {
    std::array<WideString, 6> names{};
    for (std::size_t i = 0; i < app.campaign.storyPlanetIds.size(); ++i) {
        app.campaign.storyPlanetIds[i] = readGamU16(image, kGamStoryLocationsOffset + 2 * i);
        const auto id = static_cast<std::int16_t>(app.campaign.storyPlanetIds[i]);
        const std::int32_t index = app.planetIndexById(id);
        if (id >= 1 && id <= 146 && index >= 0)
            names[i] = widenBytes(app.planets[static_cast<std::size_t>(index)].name);
    }
    if (!names[0].empty())
        app.campaign.startPlanetName =
            app.planets[static_cast<std::size_t>(app.planetIndexById(app.campaign.storyPlanetIds[0]))].name;
    else if (app.campaign.storyFlags[10] != 0)
        app.campaign.startPlanetName = std::string(kDefaultPlanetName);
    else
        app.campaign.startPlanetName = app.currentPlanetNameBytes();
    for (std::size_t i = 1; i < names.size(); ++i)
        app.campaign.storyLocationNames[i] = names[i];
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
    app.campaign.marketStock = stock;
    app.campaign.marketOffers = std::move(offers);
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
    app.campaign.currentPlanet = app.planetIndexByCode(image[kGamPlanetCodeOffset]);
    app.campaign.planetServiceFactor = readGamU16(image, kGamServiceFactorOffset);
    app.campaign.housePriceFactor = readGamU16(image, kGamHousePriceFactorOffset);
    app.cursors.starmapPlanetCursor = app.campaign.travelDestination = app.campaign.currentPlanet;
    app.campaign.plannedTravelCost = 0;
    app.campaign.plannedTravelTime = 0;

    app.campaign.date.halfDay = image[kGamHalfDayOffset];
    app.campaign.date.month = std::min<std::int32_t>(image[kGamMonthOffset], 11);
    app.campaign.date.year = readGamU16(image, kGamYearOffset);
    app.campaign.date.weekCounter = image[kGamWeekCounterOffset];
    app.campaign.date.dayOfMonth = std::clamp(image[kGamHalfDayOffset] / 2 + 1, 1, 31);

    app.campaign.wealth = readGamU32(image, kGamWealthOffset);
    app.campaign.houseStanding.attitude = readGamInt16Block(image, kGamAttitudeOffset);
    app.campaign.houseStanding.positive = readGamInt16Block(image, kGamPositiveOffset);
    app.campaign.houseStanding.negative = readGamInt16Block(image, kGamNegativeOffset);
    app.campaign.reputationCounter = readGamU16(image, kGamReputationOffset);
    app.campaign.reputationRating =
        static_cast<std::uint8_t>(std::min<std::uint16_t>(readGamU16(image, kGamRatingOffset), 3));
    app.campaign.contractProgress = readGamContractProgress(image);

    app.campaign.storyFlags.fill(0);
    std::copy_n(image.begin() + kGamStoryFlagsOffset, kSavedStoryFlagCount, app.campaign.storyFlags.begin());
    recomputeStoryFlags(app.campaign.storyFlags);
    app.campaign.finalBattleWon = image[kGamFinalBattleOffset];
    restoreStoryLocations(app, image);
    // The news articles are rebuilt here once NewsNet is built (App::buildNewsArticles).

    app.campaign.soundEnabled = image[kGamSoundOffOffset] == 0;
    app.campaign.gamByte1805 = std::min<std::int32_t>(image[kGamByte1805Offset], 2);
    for (std::size_t kind = 0; kind < app.campaign.ammoInHold.size(); ++kind)
        app.campaign.ammoInHold[kind] = readGamU16(image, kGamHoldAmmunitionOffset + 2 * kind);

    std::array<std::uint16_t, kGamWalkerSlots> slotMap{};
    app.campaign.mechs = readGamWalkers(image, slotMap);
    for (MechRecord& mech : app.campaign.mechs)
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
    for (const PilotRecord& pilot : app.campaign.pilots) {
        if (pilot.engaged && pilot.recruitIndex >= 0 &&
            static_cast<std::size_t>(pilot.recruitIndex) < app.campaign.pilotCandidates.size())
            app.campaign.pilotCandidates[static_cast<std::size_t>(pilot.recruitIndex)].hired = 1;
    }
    cleanRecruitBoard(app);

    resetContractVisitReceipts(app);
    restoreMarketFromSave(app, stock);
    app.cursors.marketCursor = 0;
    app.campaign.marketScroll = 0;
    app.storeContractBoard(tables, offers);

    // The contract, launch and battle records return to their defaults; the mission sequence takes
    // its ammunition snapshot and salvage slots with it.
    app.campaign.activeContract = ContractOffer{};
    app.battle.launchSettings = qz::battle::CampaignLaunchSettings{};
    app.battle.pendingLaunch.reset();
    app.battle.outcome = CampaignBattleOutcome{};
    app.battle.context = BattleContext{};
    app.battle.missionSequence.reset();
    app.battle.lance.clear();
    app.speaker.stopAll();

    app.campaign.contractAccepted = false;
    app.campaign.contractBalance.reset();
    app.campaign.savedContract = record;
    if (contract) {
        app.campaign.activeContract = contractOfferFromOriginal(app, tables, *contract, ~std::uint64_t{0});
        app.campaign.activeContract.terrainType = record.gamBytes[1];
        app.campaign.activeContract.targetIsHouse = app.campaign.activeContract.targetSlot <= 4;
        if (app.campaign.activeContract.targetIsHouse)
            app.campaign.activeContract.targetHouse = app.campaign.activeContract.targetSlot;
        app.campaign.contractBalance = savedContractBalance(record);
        // The campaign launch settings of the accepted contract are built here once the battle
        // launch records exist (App::buildCampaignLaunchSettings).
        app.campaign.contractAccepted = true;
    }
    app.battle.pending = false;
    app.battle.finalPending = false;

    app.campaign.messagePages.clear();
    app.campaign.messagePageIndex = 0;
    app.campaign.messageChoiceIndex = 0;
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
    // A load that fails after it began changing the campaign leaves it as it was.
    Campaign campaignBefore = campaign;
    ScreenCursors cursorsBefore = cursors;
    BattleSession battleBefore = takeBattleRecords(battle);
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
                MechRecord& mech = campaign.mechs.at(i);
                mech.detailedState = (*entries)[i].detailedState;
                ExactMechState state = exactStateFromMech(mech, "exact_restore");
                derivedArmorLevels(state);
                applyExactMechState(mech, state);
                refreshMechCondition(mech);
            }
        }
        campaign.loadedSaveImage = image;
        cursors.systemMenuCursor = 0;
        log(u"Campaign loaded: " + platform::wideFromPath(found));
        returnToMainMenu(true);
        if (campaign.contractProgress.pending == 1 && !campaign.contractAccepted)
            statusLine = u"Saved contract could not be restored; its original data was retained.";
    } catch (const std::exception& error) {
        std::swap(campaign, campaignBefore);
        std::swap(cursors, cursorsBefore);
        putBackBattleRecords(battle, std::move(battleBefore));
        statusLine = u"Load failed: " + widenBytes(error.what());
        log(statusLine);
    }
}
