/*
 * Checks that a campaign would come back from a save unchanged, without leaving memory. The
 * campaign is encoded into one save image, a companion is written for that image, and all later
 * checks read from these two and compare with the campaign. The encoding therefore has to come
 * first, and the image must stay as encoded from then on. The checks run one after another and the
 * first mismatch settles the answer as false. An error thrown by a writer or reader ends in the
 * same answer.
 */
#include "campaign/save_round_trip.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

#include "campaign/chassis_table.h"
#include "campaign/gam_block_codecs.h"
#include "campaign/gam_encoder.h"
#include "campaign/gam_mech_record.h"
#include "campaign/mech_record.h"
#include "campaign/skill_advance.h"
#include "mechs/mech_state_digest.h"

namespace {

// Row numbers in the crew mirror, used as the first index of `rows`; the second is the crew slot.
// An engaged pilot's words are checked row by row through these, while a slot without one is
// compared over the full set of rows.
constexpr std::size_t kCrewRowRecruitId = 0;
constexpr std::size_t kCrewRowGunnery = 2;
constexpr std::size_t kCrewRowPiloting = 3;
constexpr std::size_t kCrewRowUntouched = 4;  // the crew writer only copies the mirror's row
constexpr std::size_t kCrewRowWalkerSlot = 5;
constexpr std::size_t kCrewRowPortrait = 6;

std::uint16_t crewWord(const CrewSaveMirror& mirror, std::size_t row, std::size_t slot) {
    return mirror.rows[row][slot];
}

// The walker as a load rebuilds it from its save record and companion entry.
MechRecord rebuiltWalker(const MechRecord& walker, ByteSpan image, std::size_t index,
                         const CompanionRosterEntry& entry) {
    // The rebuilding starts from a fresh walker of the same chassis, not from a copy of the live
    // one, so that damage or equipment the save failed to carry shows up as a difference instead
    // of being inherited.
    MechRecord rebuilt = makeMechFromChassis(walker.chassisType, -1);
    const ExactMechState state = readGamMechRecord(image, kGamMechRecordsOffset + kGamMechRecordSize * index,
                                                   exactStateFromMech(rebuilt, "campaign_save"));
    applyExactMechState(rebuilt, state);
    rebuilt.detailedState = entry.detailedState;
    mechConditionPercent(rebuilt);
    return rebuilt;
}

bool walkersRoundTrip(const std::vector<MechRecord>& mechs, ByteSpan image,
                      const std::vector<CompanionRosterEntry>& entries) {
    // Walker i is matched with record i and entry i. Fewer entries than walkers makes `at` throw,
    // which the caller at the top turns into false. Both digests are taken with the same label, so
    // the label cannot make them differ.
    for (std::size_t i = 0; i < mechs.size(); ++i) {
        const MechRecord& walker = mechs[i];
        const MechRecord rebuilt = rebuiltWalker(walker, image, i, entries.at(i));
        if (exactMechStateDigest(exactStateFromMech(walker, "roundtrip")) !=
            exactMechStateDigest(exactStateFromMech(rebuilt, "roundtrip")))
            return false;
        // The default loadout comes from the rebuilt walker, so the live walker's ammunition
        // enters only as the value to compare with.
        if (readGamMechAmmunition(image, i, defaultAmmunitionLoadout(rebuilt)) != walker.ammunition)
            return false;
    }
    return true;
}

// The lowest index wins when several walkers name the same pilot slot. With pilot slots {2, 0, 2},
// slot 2 gives 0, slot 0 gives 1, and slot 1 gives the empty marker.
std::uint16_t firstWalkerOf(const std::vector<MechRecord>& mechs, std::size_t slot) {
    for (std::size_t i = 0; i < mechs.size(); ++i) {
        if (mechs[i].pilotSlot == static_cast<std::int32_t>(slot))
            return static_cast<std::uint16_t>(i);
    }
    return kGamEmptyWalkerSlot;
}

bool engagedSlotRoundTrips(const Campaign& campaign, const CrewSaveMirror& saved, std::size_t slot) {
    // Recruit ids are stored one higher than the index, which leaves 0 for a pilot without one:
    // index 4 is expected as 5, index -1 as 0. The image holds skill levels, so the pilot's skill
    // words are reduced to levels before they are compared.
    const PilotRecord& pilot = campaign.pilots[slot];
    // The crew writer stores a recruit id for the commander too when it has one, and never a portrait.
    const std::uint16_t recruitId =
        pilot.recruitIndex >= 0 ? static_cast<std::uint16_t>(pilot.recruitIndex + 1) : std::uint16_t{0};
    const std::uint16_t portrait = slot == 0 ? crewWord(campaign.crewSaveMirror, kCrewRowPortrait, 0)
                                             : static_cast<std::uint16_t>(pilot.portrait);
    return crewWord(saved, kCrewRowPortrait, slot) == portrait &&
           crewWord(saved, kCrewRowRecruitId, slot) == recruitId &&
           crewWord(saved, kCrewRowWalkerSlot, slot) == firstWalkerOf(campaign.mechs, slot) &&
           crewWord(saved, kCrewRowGunnery, slot) == skillLevelOfWord(pilot.gunneryWord) &&
           crewWord(saved, kCrewRowPiloting, slot) == skillLevelOfWord(pilot.pilotingWord);
}

bool crewRoundTrips(const Campaign& campaign, ByteSpan image) {
    const CrewSaveMirror saved = readGamCrewMirror(image);
    const auto engaged = static_cast<std::uint16_t>(std::count_if(
        campaign.pilots.begin(), campaign.pilots.end(), [](const PilotRecord& p) { return p.engaged; }));
    if (readGamU16(image, kGamCrewCountOffset) != engaged ||
        saved.rows[kCrewRowUntouched] != campaign.crewSaveMirror.rows[kCrewRowUntouched] ||
        saved.word28 != campaign.crewSaveMirror.word28 ||
        saved.unpaidWages != campaign.crewSaveMirror.unpaidWages)
        return false;
    for (std::size_t slot = 0; slot < kCrewSlotCount; ++slot) {
        if (campaign.pilots[slot].engaged) {
            if (!engagedSlotRoundTrips(campaign, saved, slot))
                return false;
            continue;
        }
        // A slot without an engaged pilot is not expected to be cleared: its words must still be
        // those of the campaign's mirror, in every row.
        for (std::size_t row = 0; row < saved.rows.size(); ++row) {
            if (crewWord(saved, row, slot) != crewWord(campaign.crewSaveMirror, row, slot))
                return false;
        }
    }
    return true;
}

bool candidatesRoundTrip(const Campaign& campaign, ByteSpan image, const RecruitPool& pool) {
    if (readGamU16(image, kGamCommanderExperienceOffset) != campaign.pilots[0].experience)
        return false;
    for (std::size_t c = 0; c < campaign.pilotCandidates.size(); ++c) {
        const PilotCandidate& candidate = campaign.pilotCandidates[c];
        // The image has one byte for a candidate's experience, so a higher value is expected at
        // the cap: 300 matches a stored 255. The commander's experience above is a 16-bit word and
        // is compared uncapped.
        if (readGamByte(image, kGamRecruitExperienceOffset + c) !=
            std::min<std::uint16_t>(candidate.experience, 255))
            return false;
        const RecruitEntry& entry = pool.entries.at(c);
        if (entry.gunnery != candidate.gunnery || entry.piloting != candidate.piloting ||
            entry.hired != candidate.hired)
            return false;
    }
    return true;
}

// The campaign's values are compared without narrowing, so one too large for its stored byte or
// word cannot match.
bool dateRoundTrips(const CampaignDate& date, ByteSpan image) {
    return date.halfDay == readGamByte(image, kGamHalfDayOffset) &&
           date.month == readGamByte(image, kGamMonthOffset) &&
           date.year == readGamU16(image, kGamYearOffset) &&
           date.weekCounter == readGamByte(image, kGamWeekCounterOffset);
}

bool campaignWordsRoundTrip(const Campaign& campaign, ByteSpan image) {
    if (campaign.finalBattleWon != readGamByte(image, kGamFinalBattleOffset))
        return false;
    for (std::size_t flag = 0; flag < kSavedStoryFlagCount; ++flag) {
        if (campaign.storyFlags[flag] != readGamByte(image, kGamStoryFlagsOffset + flag))
            return false;
    }
    // Wealth has 32 bits in the image, so anything above 4294967295 fails before the stored word
    // is read.
    if (campaign.wealth > std::numeric_limits<std::uint32_t>::max() ||
        campaign.wealth != readGamU32(image, kGamWealthOffset))
        return false;
    return campaign.reputationCounter == readGamU16(image, kGamReputationOffset) &&
           campaign.reputationRating == readGamU16(image, kGamRatingOffset) &&
           campaign.contractProgress == readGamContractProgress(image) &&
           dateRoundTrips(campaign.date, image) &&
           campaign.houseStanding.attitude == readGamInt16Block(image, kGamAttitudeOffset) &&
           campaign.houseStanding.positive == readGamInt16Block(image, kGamPositiveOffset) &&
           campaign.houseStanding.negative == readGamInt16Block(image, kGamNegativeOffset);
}

bool roundTripHolds(const Campaign& campaign, const std::vector<PlanetRecord>& planets,
                    const ContractTables& tables, GamImage image) {
    if (image.size() != kGamImageSize)
        image.assign(kGamImageSize, 0);
    encodeGamImage(campaign, planets, tables, image);
    // The market is written back into a copy because the companion below is made for `image` and
    // is read against it again.
    GamImage copy = image;

    if (campaign.savedContract && readGamContractRecord(image) != *campaign.savedContract)
        return false;
    // This compares image with image, not with the campaign: reading the market and writing it
    // again must reproduce every byte, so a change outside the market block fails too.
    writeGamMarket(copy, readGamMarket(image));
    if (copy != image)
        return false;

    const std::vector<CompanionRosterEntry> roster = companionRosterOf(campaign.mechs);
    const std::vector<std::uint8_t> companion = writeMechStateCompanion(image, roster);
    if (!walkersRoundTrip(campaign.mechs, image, readMechStateCompanion(image, companion)))
        return false;

    const RecruitPool pool = readGamRecruitPool(image);
    return pool.board == campaign.recruitBoard && crewRoundTrips(campaign, image) &&
           candidatesRoundTrip(campaign, image, pool) && campaignWordsRoundTrip(campaign, image);
}

}  // namespace

// Entry i belongs to walker i, and the walker check relies on that pairing, so no walker may be
// skipped here, not even one without a chassis identifier.
std::vector<CompanionRosterEntry> companionRosterOf(const std::vector<MechRecord>& mechs) {
    std::vector<CompanionRosterEntry> roster;
    roster.reserve(mechs.size());
    for (const MechRecord& mech : mechs)
        roster.push_back({chassisIdFromIndex(mech.chassisType).value_or(std::string()), mech.detailedState});
    return roster;
}

bool verifySaveRoundTrip(const Campaign& campaign, const std::vector<PlanetRecord>& planets,
                         const ContractTables& tables, GamImage image) {
    try {
        // The image parameter is already the caller's copy, so it can be moved on and encoded over
        // without changing the caller's own.
        return roundTripHolds(campaign, planets, tables, std::move(image));
    } catch (const std::exception&) {
        return false;
    }
}
