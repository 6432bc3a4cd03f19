/*
 * Turns a campaign into save bytes by overwriting fields of a base image, so a field that is
 * skipped keeps its base value. Date, wealth and hold ammunition are limited to the range of their
 * field first, because a bare narrowing cast would wrap them. Planet, contract, date, money and
 * standing are written before crew, walkers, offers, market and recruits go through their own
 * writers. The image is changed in place, so an exception midway leaves it partly written.
 */
#include "campaign/gam_encoder.h"

#include <algorithm>

#include "campaign/gam_block_codecs.h"
#include "campaign/gam_crew_fields.h"
#include "campaign/gam_walker_slots.h"
#include "campaign/market_stock.h"
#include "campaign/saved_contract.h"

namespace {

std::uint8_t clampedByte(std::int32_t value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// A negative value becomes 0 and 70000 becomes 65535, where a cast alone would store 4464.
std::uint16_t clampedWord(std::int32_t value) {
    return static_cast<std::uint16_t>(std::clamp(value, 0, 65535));
}

void encodePlanetFields(const Campaign& campaign, const std::vector<PlanetRecord>& planets, GamImage& image) {
    // An empty catalog would make last -1, and std::clamp requires that its upper bound is not
    // below its lower one.
    if (planets.empty())
        return;
    const auto last = static_cast<std::int32_t>(planets.size() - 1);
    // A planet index outside the catalog falls back to the nearest entry: -1 takes the first
    // planet, an index past the end the last.
    const PlanetRecord& planet =
        planets[static_cast<std::size_t>(std::clamp(campaign.currentPlanet, 0, last))];
    // The code is stored one lower, and 0 is held at 0 because subtracting from it would wrap the
    // byte to 255. Codes 0 and 1 therefore save alike.
    writeGamByte(image, kGamPlanetCodeOffset,
                 planet.code == 0 ? 0 : static_cast<std::uint8_t>(planet.code - 1));
    // (class - 1) mod 3, taken mathematically so that class 0 gives 2 as the climate rule does.
    writeGamU16(image, 35, static_cast<std::uint16_t>((planet.planetClass + 2) % 3));
    writeGamByte(image, 37, planet.house);
    // This quotient and the remainder at 35 split the class between them: class 5 gives 1 here and
    // 1 there, and 3 * 1 + 1 + 1 is 5 again. Class 0 stores 0 here and 2 there, the same pair as
    // class 3.
    writeGamByte(image, 39,
                 planet.planetClass == 0 ? 0 : static_cast<std::uint8_t>((planet.planetClass - 1) / 3));
    writeGamByte(image, 41, planet.serviceFlag);
    writeGamByte(image, 43, planet.mapX);
    writeGamByte(image, 45, planet.mapY);
}

}  // namespace

void encodeGamPilotFields(const Campaign& campaign, GamImage& image) {
    writeGamCrewFields(image, campaign.crewSaveMirror, campaign.reputationRating, campaign.pilots,
                       campaign.mechs);
}

void encodeGamImage(const Campaign& campaign, const std::vector<PlanetRecord>& planets,
                    const ContractTables& tables, GamImage& image) {
    encodePlanetFields(campaign, planets, image);
    writeGamU16(image, kGamServiceFactorOffset, campaign.planetServiceFactor);
    writeGamU16(image, kGamHousePriceFactorOffset, campaign.housePriceFactor);
    writeGamContractProgress(image, campaign.contractProgress);
    // Without a saved contract the base image's contract bytes and words stay as they are.
    if (campaign.savedContract)
        writeGamContractRecord(image, *campaign.savedContract);

    writeGamByte(image, kGamHalfDayOffset, clampedByte(campaign.date.halfDay));
    writeGamByte(image, kGamMonthOffset, static_cast<std::uint8_t>(std::clamp(campaign.date.month, 0, 11)));
    writeGamU16(image, kGamYearOffset, clampedWord(campaign.date.year));
    writeGamByte(image, kGamWeekCounterOffset, clampedByte(campaign.date.weekCounter));
    // Wealth is held in 64 bits but saved in 32, so a larger sum is saved as the highest 32-bit
    // value.
    writeGamU32(image, kGamWealthOffset,
                static_cast<std::uint32_t>(std::min<std::uint64_t>(campaign.wealth, 0xFFFFFFFFu)));
    writeClampedInt16Block(image, kGamAttitudeOffset, campaign.houseStanding.attitude);
    writeClampedInt16Block(image, kGamPositiveOffset, campaign.houseStanding.positive);
    writeClampedInt16Block(image, kGamNegativeOffset, campaign.houseStanding.negative);
    writeGamU16(image, kGamReputationOffset, campaign.reputationCounter);
    // This word is also slot 0 of the crew row at 162. The crew writer below covers it with the
    // mirror's word and then writes the same rating again.
    writeGamU16(image, kGamRatingOffset, campaign.reputationRating);

    encodeGamPilotFields(campaign, image);
    writeGamWalkerSlots(image, campaign.mechs);
    for (std::size_t kind = 0; kind < campaign.ammoInHold.size(); ++kind)
        writeGamU16(image, kGamHoldAmmunitionOffset + 2 * kind, clampedWord(campaign.ammoInHold[kind]));
    // The saved byte has the opposite sense of the campaign's flag: 1 means the sound is off.
    writeGamByte(image, kGamSoundOffOffset, campaign.soundEnabled ? 0 : 1);
    for (std::size_t flag = 0; flag < kSavedStoryFlagCount; ++flag)
        writeGamByte(image, kGamStoryFlagsOffset + flag, campaign.storyFlags[flag]);
    writeGamByte(image, kGamByte1805Offset,
                 static_cast<std::uint8_t>(std::clamp(campaign.gamByte1805, 0, 2)));
    writeGamByte(image, kGamFinalBattleOffset, campaign.finalBattleWon);
    for (std::size_t i = 0; i < campaign.storyPlanetIds.size(); ++i)
        writeGamU16(image, kGamStoryLocationsOffset + 2 * i, campaign.storyPlanetIds[i]);

    writeGamContractOffers(
        image, tables,
        savedContractsFromOffers(campaign.contractOffers, tables, campaign.contractBoardPhase));
    // A campaign that has no market yet saves an empty one, so that the save loads.
    writeGamMarket(image, campaign.marketStock.value_or(initMarketStock()));
    writeGamRecruitPool(image, recruitPoolOf(campaign));
}

// Starts from the initial pool, so entries beyond the last candidate keep their initial values,
// while candidates beyond kRecruitCount are left out. Experience is narrowed to a byte by capping
// it: 300 is saved as 255.
RecruitPool recruitPoolOf(const Campaign& campaign) {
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
