/*
 * Rebuilds a campaign from the bytes of an old save. applyOriginalSave first decodes and checks
 * contracts, service factor, recruits and market, then overwrites the campaign section by section.
 * Order matters in that second half: planet, service factor and story flags come before the names
 * and prices computed from them, walkers before the crew that pilots them, and the recruit catalog
 * before the crew that overrides parts of it. The recruit board is cleaned only once the crew's
 * candidates are marked hired.
 */
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "campaign/contract_offers.h"
#include "campaign/default_planet.h"
#include "campaign/gam_block_codecs.h"
#include "campaign/gam_walker_slots.h"
#include "campaign/market_stock.h"
#include "campaign/mech_lab_rules.h"
#include "campaign/news_net.h"
#include "campaign/planets.h"
#include "campaign/saved_game.h"
#include "campaign/saved_story_flags.h"
#include "campaign/skill_advance.h"
#include "gamedata/byte_strings.h"

namespace {

// Inclusive limit: a saved factor of 3449 loads, 3450 makes applyOriginalSave throw before it
// changes the campaign.
constexpr std::uint16_t kMaxServiceFactor = 3449;

WideString skillWordOf(std::uint16_t level) {
    return WideString(skillWordOfLevel(level));
}

// The cap comes before the narrowing cast; without it a saved class of 256 would turn into 0
// instead of 3.
std::int32_t wageOfClass(std::uint16_t skillClass) {
    return pilotFeeForGunnery(static_cast<std::uint8_t>(std::min<std::uint16_t>(skillClass, 3)));
}

// Candidates 2m and 2m + 1 count as one recruit: a board entry whose candidate is hired, or whose
// pair is in the crew or already on the board, is cleared.
void cleanRecruitBoard(Campaign& campaign) {
    // One flag for each candidate pair. The at() calls throw on an index past the last pair
    // instead of writing outside the array.
    std::array<bool, 21> pairTaken{};
    for (const PilotRecord& pilot : campaign.pilots) {
        if (!pilot.engaged || pilot.recruitIndex < 0)
            continue;
        pairTaken.at(static_cast<std::size_t>(pilot.recruitIndex / 2)) = true;
    }
    // Board ids are one-based and 0 is an empty place. The first entry of a pair wins: id 5 is
    // candidate 4, pair 2, and takes it; a later id 6 is candidate 5, also pair 2, and is cleared.
    for (std::uint16_t& id : campaign.recruitBoard) {
        if (id == 0)
            continue;
        const std::size_t candidate = static_cast<std::size_t>(id - 1);
        bool& taken = pairTaken.at(candidate / 2);
        if (campaign.pilotCandidates.at(candidate).hired != 0 || taken)
            id = 0;
        else
            taken = true;
    }
}

// The new campaign's first visit: counter and key 1, nothing recorded.
void resetContractVisitReceipts(Campaign& campaign) {
    campaign.visitCounter = 1;
    campaign.contractVisits.completed.clear();
    campaign.contractVisits.setVisitKey(1);
}

}  // namespace

void restoreRecruitCatalog(Campaign& campaign, const ByteImage& mainImage, const RecruitPool& pool) {
    if (campaign.pilotCandidates.size() != kRecruitCount)
        throw std::runtime_error("recruit catalog is not initialized");
    campaign.recruitBoard = pool.board;
    // Only the skills decide whether the pool counts as empty. Experience and hired marks are
    // taken from the pool in either case.
    const bool empty = std::all_of(pool.entries.begin(), pool.entries.end(),
                                   [](const RecruitEntry& e) { return e.gunnery == 0 && e.piloting == 0; });
    // A save that never held the pool takes the skills from the catalog of the main image.
    const std::vector<PilotCandidate> fresh =
        empty ? readPilotTable(mainImage) : std::vector<PilotCandidate>{};
    for (std::size_t k = 0; k < kRecruitCount; ++k) {
        PilotCandidate& candidate = campaign.pilotCandidates[k];
        const RecruitEntry& entry = pool.entries[k];
        candidate.gunnery = empty ? fresh.at(k).gunnery : entry.gunnery;
        candidate.piloting = empty ? fresh.at(k).piloting : entry.piloting;
        // The fee is derived from the gunnery just restored, so it must follow that assignment.
        candidate.fee = wageOfClass(candidate.gunnery);
        candidate.experience = entry.experience;
        candidate.hired = entry.hired;
    }
}

// Needs the mechs loaded, the recruit catalog restored and the walker words in `image` already
// translated to positions in campaign.mechs. Crew slots overwrite the skills and fee of their
// catalog candidates, so running restoreRecruitCatalog afterwards would undo that.
void restorePilotRoster(Campaign& campaign, WideStringView commanderName, const GamImage& image,
                        bool fallback) {
    campaign.crewSaveMirror = readGamCrewMirror(image);
    campaign.pilots = defaultPilotSlots(commanderName);
    // Links are rebuilt from the image alone at the end, so earlier ones must not survive.
    for (MechRecord& mech : campaign.mechs)
        mech.pilotSlot = -1;

    PilotRecord& commander = campaign.pilots[0];
    commander.gunneryWord = skillWordOf(readGamU16(image, 170));
    commander.pilotingWord = skillWordOf(readGamU16(image, 178));
    commander.experience = readGamU16(image, kGamCommanderExperienceOffset);
    // Replaces the experience the pool supplied, and has to run before the crew loop, which copies
    // it into the pilots' slots.
    for (std::size_t c = 0; c < campaign.pilotCandidates.size(); ++c)
        campaign.pilotCandidates[c].experience = readGamByte(image, kGamRecruitExperienceOffset + c);

    // Slot 0 is the commander and is handled above, so a count of 0 acts as 1 and leaves the loop
    // empty; a count of 9 acts as 4.
    const std::uint16_t count = std::clamp<std::uint16_t>(readGamU16(image, kGamCrewCountOffset), 1, 4);
    for (std::size_t s = 1; s < count; ++s) {
        const std::uint16_t id = readGamU16(image, 111 + 2 * s);
        // Ids are one-based. An empty or unknown id skips the slot, which keeps its default
        // record, and later slots are still read.
        if (id == 0 || static_cast<std::size_t>(id - 1) >= campaign.pilotCandidates.size())
            continue;
        const std::size_t k = id - 1;
        PilotCandidate& candidate = campaign.pilotCandidates[k];
        const std::uint16_t g = std::min<std::uint16_t>(readGamU16(image, 170 + 2 * s), 3);
        const std::uint16_t p = std::min<std::uint16_t>(readGamU16(image, 178 + 2 * s), 3);
        PilotRecord& slot = campaign.pilots[s];
        slot.engaged = true;
        slot.name = candidate.name;
        slot.gunneryWord = skillWordOf(g);
        slot.pilotingWord = skillWordOf(p);
        candidate.gunnery = static_cast<std::uint8_t>(g);
        candidate.piloting = static_cast<std::uint8_t>(p);
        candidate.fee = wageOfClass(g);
        // Slot 0 of this word array is the commander's reputation rating, which applyOriginalSave
        // reads at the same offset; the hired pilots' wage classes start one word later.
        const std::uint16_t wageClass = readGamU16(image, kGamRatingOffset + 2 * s);
        const std::uint16_t portraitWord = readGamU16(image, 202 + 2 * s);
        // The saved wage class counts only when it is 0 to 3 and the save has its hired marks.
        // Otherwise the wage follows gunnery; the portrait comes from the catalog in the fallback
        // case alone.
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

    // A walker gets one pilot, and the lower crew slot wins when two name the same one. A word
    // past the end of the mech list leaves that pilot without a walker.
    std::array<bool, kGamWalkerSlots> taken{};
    for (std::size_t s = 0; s < kCrewSlotCount; ++s) {
        if (!campaign.pilots[s].engaged)
            continue;
        const std::uint16_t w = readGamU16(image, 194 + 2 * s);
        if (w < campaign.mechs.size() && w < taken.size() && !taken[w]) {
            campaign.mechs[w].pilotSlot = static_cast<std::int32_t>(s);
            taken[w] = true;
        }
    }
}

// Story flags and the current planet must already be restored, since the start planet's name can
// depend on either.
void restoreStoryLocations(Campaign& campaign, const std::vector<PlanetRecord>& planets,
                           const GamImage& image) {
    std::array<WideString, 6> names{};
    for (std::size_t i = 0; i < campaign.storyPlanetIds.size(); ++i) {
        campaign.storyPlanetIds[i] = readGamU16(image, kGamStoryLocationsOffset + 2 * i);
        // The signed cast makes a saved word of 65535 into -1, which fails the range test below.
        // The raw id stays in storyPlanetIds even when it gives no name.
        const auto id = static_cast<std::int16_t>(campaign.storyPlanetIds[i]);
        const std::int32_t index = planetIndexById(planets, id);
        if (id >= 1 && id <= 146 && index >= 0)
            names[i] = widenBytes(planets[static_cast<std::size_t>(index)].name);
    }
    // A name in the first place proves that its id was found, so the second lookup cannot return a
    // negative index. Without one, story flag 10 selects the default planet, and failing that the
    // current planet supplies the name.
    if (!names[0].empty())
        campaign.startPlanetName =
            planets[static_cast<std::size_t>(planetIndexById(planets, campaign.storyPlanetIds[0]))].name;
    else if (campaign.storyFlags[10] != 0)
        campaign.startPlanetName = std::string(kDefaultPlanetName);
    else
        campaign.startPlanetName = planetNameBytesAt(planets, campaign.currentPlanet);
    // Starts at 1 because the first location is stored as startPlanetName. Locations that were not
    // found overwrite the old names with empty ones.
    for (std::size_t i = 1; i < names.size(); ++i)
        campaign.storyLocationNames[i] = names[i];
}

// Leaves the campaign untouched and throws on a slot it cannot represent, so it serves both as a
// check and as the builder. Prices depend on the campaign's current planet and service factor at
// the time of the call.
std::vector<MarketOffer> marketOffersFromStock(const Campaign& campaign, const CampaignGameData& data,
                                               const MarketStock& stock) {
    std::vector<MarketOffer> offers;
    for (std::size_t i = 0; i < stock.slots.size(); ++i) {
        const MarketSlot& slot = stock.slots[i];
        if (slot.chassis == kEmptyMarketSlot)
            continue;
        if (slot.chassis >= kChassisTypeCount)
            throw std::runtime_error("unsupported saved market chassis");
        MechRecord mech = makeMechFromChassis(slot.chassis, -1);
        applyGamMechRecord(slot.record, 0, mech);
        // Ammunition brought in by the saved walker record is discarded; the slot's own kinds and
        // counts are the source from here on.
        mech.ammunition.fill(0);
        const std::size_t entries = std::min<std::size_t>(data.marketTables.ammoKindCount[slot.chassis], 3);
        for (std::size_t j = 0; j < entries; ++j) {
            const std::uint16_t kind = data.marketTables.ammoKinds[slot.chassis][j];
            // Kinds must match the chassis table position by position, so the same kinds in
            // another order are refused too. The second test keeps the index below inside the
            // array.
            if (slot.ammoKinds[j] != kind || kind >= mech.ammunition.size())
                throw std::runtime_error("saved market ammunition type differs from chassis");
            // A count above the chassis maximum is cut, not refused: 250 saved with a maximum of
            // 200 loads as 200.
            mech.ammunition[kind] =
                std::min<std::int32_t>(slot.ammoCounts[j], data.marketTables.ammoMaximum[slot.chassis][j]);
        }
        // Must precede the pricing, which reads mech.repairCost.
        refreshMechCondition(mech, data.repairPrices, campaign.planetServiceFactor);
        const std::int32_t price =
            marketSalePriceRule(data.marketTables, normaliseChassisType(slot.chassis),
                                planetTierAt(data.planets, campaign.currentPlanet), mech.repairCost, true);
        // A negative price becomes 0 before the unsigned cast, which would otherwise make it
        // enormous. The slot index is stored because skipped empty slots make offer positions
        // differ from stock positions.
        offers.push_back(MarketOffer{std::move(mech), static_cast<std::uint32_t>(std::max(price, 0)), i});
    }
    return offers;
}

void restoreMarketFromSave(Campaign& campaign, const CampaignGameData& data, const MarketStock& stock) {
    // Built before either field is assigned, so a throw leaves the previous stock and offers in
    // place together.
    std::vector<MarketOffer> offers = marketOffersFromStock(campaign, data, stock);
    campaign.marketStock = stock;
    campaign.marketOffers = std::move(offers);
}

void applyOriginalSave(Campaign& campaign, const CampaignGameData& data, const GamImage& image) {
    // The checks, before the first change.
    const ContractTables tables = readContractTables(data.mainImage);
    const ContractGeneration offers = readGamContractOffers(image, tables);
    const SavedContractRecord record = readGamContractRecord(image);
    std::optional<GeneratedOffer> contract;
    // Any pending byte other than 1 means no contract. A record that fails the conversion also
    // gives none and does not stop the load.
    if (image[kGamContractPendingOffset] == 1)
        contract = contractOfferFromSaved(record, tables);
    // A pending contract against a planet the catalog lacks is dropped, not refused.
    if (contract && planetIndexById(data.planets, record.gamBytes[5]) < 0)
        contract.reset();
    // Unlike the pending contract, an offer on the board with an unknown planet refuses the whole
    // save. Generated offers hold zero-based planet indexes, hence the + 1 to get an id.
    for (const GeneratedOffer& offer : offers.offers) {
        if (planetIndexById(data.planets, offer.targetPlanetIndex + 1) < 0)
            throw std::runtime_error(
                "saved contract target is not represented in the campaign planet catalog");
    }
    if (readGamU16(image, kGamServiceFactorOffset) > kMaxServiceFactor)
        throw std::runtime_error("invalid saved service factor");
    const RecruitPool pool = readGamRecruitPool(image);
    const MarketStock stock = readGamMarket(image);
    // Called for its exceptions only. The prices it computes use the planet and service factor
    // from before the load, so the result is dropped and the offers are built again below.
    marketOffersFromStock(campaign, data, stock);

    // The campaign is replaced.
    campaign.currentPlanet = planetIndexByCode(data.planets, image[kGamPlanetCodeOffset]);
    campaign.planetServiceFactor = readGamU16(image, kGamServiceFactorOffset);
    campaign.housePriceFactor = readGamU16(image, kGamHousePriceFactorOffset);
    campaign.travelDestination = campaign.currentPlanet;
    campaign.plannedTravelCost = 0;
    campaign.plannedTravelTime = 0;

    campaign.date.halfDay = image[kGamHalfDayOffset];
    campaign.date.month = std::min<std::int32_t>(image[kGamMonthOffset], 11);
    campaign.date.year = readGamU16(image, kGamYearOffset);
    campaign.date.weekCounter = image[kGamWeekCounterOffset];
    // Two half-days make a day: values 0 and 1 are day 1, 60 is day 31, and anything higher stays
    // at 31.
    campaign.date.dayOfMonth = std::clamp(image[kGamHalfDayOffset] / 2 + 1, 1, 31);

    campaign.wealth = readGamU32(image, kGamWealthOffset);
    campaign.houseStanding.attitude = readGamInt16Block(image, kGamAttitudeOffset);
    campaign.houseStanding.positive = readGamInt16Block(image, kGamPositiveOffset);
    campaign.houseStanding.negative = readGamInt16Block(image, kGamNegativeOffset);
    campaign.reputationCounter = readGamU16(image, kGamReputationOffset);
    campaign.reputationRating =
        static_cast<std::uint8_t>(std::min<std::uint16_t>(readGamU16(image, kGamRatingOffset), 3));
    campaign.contractProgress = readGamContractProgress(image);

    // The save holds only the leading flags, so the rest are zeroed first and then recomputed from
    // the copied ones.
    campaign.storyFlags.fill(0);
    std::copy_n(image.begin() + kGamStoryFlagsOffset, kSavedStoryFlagCount, campaign.storyFlags.begin());
    recomputeStoryFlags(campaign.storyFlags);
    campaign.finalBattleWon = image[kGamFinalBattleOffset];
    restoreStoryLocations(campaign, data.planets, image);
    buildNewsArticles(campaign, data);
    campaign.availableNews.clear();

    // The saved byte is the reverse of the field: 0 means sound on, any other value off.
    campaign.soundEnabled = image[kGamSoundOffOffset] == 0;
    campaign.gamByte1805 = std::min<std::int32_t>(image[kGamByte1805Offset], 2);
    for (std::size_t kind = 0; kind < campaign.ammoInHold.size(); ++kind)
        campaign.ammoInHold[kind] = readGamU16(image, kGamHoldAmmunitionOffset + 2 * kind);

    // Filled by readGamWalkers and used below to translate saved walker slots.
    std::array<std::uint16_t, kGamWalkerSlots> slotMap{};
    campaign.mechs = readGamWalkers(image, slotMap);
    for (MechRecord& mech : campaign.mechs)
        refreshMechCondition(mech, data.repairPrices, campaign.planetServiceFactor);

    // The crew's walker words name saved slots; the roster needs positions in the loaded list.
    GamImage crewImage = image;
    // The translation goes into a copy, so the caller's image keeps its saved slot numbers. If
    // slotMap[3] is 1, a crew word of 3 becomes 1; a word outside the saved slots becomes the
    // empty marker.
    const std::size_t crewCount = std::min<std::uint16_t>(readGamU16(image, kGamCrewCountOffset), 4);
    for (std::size_t k = 0; k < crewCount; ++k) {
        const std::uint16_t saved = readGamU16(image, 194 + 2 * k);
        writeGamU16(crewImage, 194 + 2 * k, saved < kGamWalkerSlots ? slotMap[saved] : kGamEmptyWalkerSlot);
    }
    // True when the save counts crew besides the commander but no pool entry is marked hired. The
    // roster then distrusts the saved wages and portraits and derives them from the catalog.
    const bool fallback = readGamU16(image, kGamCrewCountOffset) > 1 &&
                          std::none_of(pool.entries.begin(), pool.entries.end(),
                                       [](const RecruitEntry& entry) { return entry.hired != 0; });
    restoreRecruitCatalog(campaign, data.mainImage, pool);
    restorePilotRoster(campaign, data.commanderName, crewImage, fallback);
    // Covers crew whose hired mark was absent from the pool. It must run before the board is
    // cleaned, which clears entries whose candidate is hired.
    for (const PilotRecord& pilot : campaign.pilots) {
        if (pilot.engaged && pilot.recruitIndex >= 0 &&
            static_cast<std::size_t>(pilot.recruitIndex) < campaign.pilotCandidates.size())
            campaign.pilotCandidates[static_cast<std::size_t>(pilot.recruitIndex)].hired = 1;
    }
    cleanRecruitBoard(campaign);

    resetContractVisitReceipts(campaign);
    // Runs after the planet and service factor are replaced, so these prices belong to the loaded
    // campaign.
    restoreMarketFromSave(campaign, data, stock);
    campaign.marketScroll = 0;
    storeContractBoard(campaign, data, tables, offers);

    // The contract returns to its default; the launch and battle records are the App's.
    campaign.activeContract = ContractOffer{};

    campaign.contractAccepted = false;
    campaign.contractBalance.reset();
    // Kept even when no contract was accepted from it, so the saved record survives a dropped or
    // unusable contract.
    campaign.savedContract = record;
    if (contract) {
        campaign.activeContract =
            contractOfferFromOriginal(campaign, data, tables, *contract, ~std::uint64_t{0});
        // The generated offer carries no terrain, so it is taken from the record, where
        // contractOfferFromSaved has already limited it to 0 to 2.
        campaign.activeContract.terrainType = record.gamBytes[1];
        // Slots 0 to 4 are houses and the slot number is the house number; slots 5 to 7 are
        // accepted as targets but leave targetHouse as the conversion set it.
        campaign.activeContract.targetIsHouse = campaign.activeContract.targetSlot <= 4;
        if (campaign.activeContract.targetIsHouse)
            campaign.activeContract.targetHouse = campaign.activeContract.targetSlot;
        // Cannot throw here: contractOfferFromSaved has already turned away a record whose balance
        // exceeds its pay.
        campaign.contractBalance = savedContractBalance(record);
        campaign.contractAccepted = true;
    }

    campaign.messagePages.clear();
    campaign.messagePageIndex = 0;
    campaign.messageChoiceIndex = 0;
    campaign.repairAvailability = RepairAvailability{};
}
