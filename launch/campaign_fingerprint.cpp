/*
 * Reduces the persistent campaign to one 64-bit hash and compares the hash taken at launch with
 * the one taken at finalisation. campaignFingerprint sends the record through a single
 * OutcomeFingerprint accumulator, and the helpers above it each feed one part in a fixed order.
 * Two hashes can therefore be compared only when both were made with the same order and the same
 * fields. guardPersistentState pairs the two results, and expectedCommitHash turns the pair into
 * the hash a commit must find, or 0.
 */
#include "launch/campaign_fingerprint.h"

#include <cstddef>
#include <initializer_list>
#include <optional>

#include "campaign/skill_advance.h"
#include "launch/outcome_fingerprint.h"
#include "mechs/mech_state_digest.h"

namespace {

// These are the four fields recordContractProgress writes, so recording a battle's result can show
// up in the hash.
void mixContractProgress(OutcomeFingerprint& fp, const ContractProgress& progress) {
    fp.mixEach(progress.killedFlags);
    // Each slot word goes in as four separate bytes, low byte first: 0x00640003 is mixed as 03,
    // 00, 64, 00.
    for (const std::uint32_t slot : progress.lanceSlots) {
        for (unsigned k = 0; k < 4; ++k)
            fp.mix(static_cast<std::uint8_t>(slot >> (8 * k)));
    }
    fp.mixEach(progress.outcome);
    fp.mix(progress.pending);
}

// 0x1234 is mixed as 0x34 and then 0x12.
void mixLowByteFirst(OutcomeFingerprint& fp, std::uint16_t word) {
    fp.mix(static_cast<std::uint8_t>(word & 0xFF));
    fp.mix(static_cast<std::uint8_t>(word >> 8));
}

void mixSavedContract(OutcomeFingerprint& fp, const SavedContractRecord& record) {
    fp.mixEach(record.gamBytes);
    for (const std::uint16_t word :
         {record.payK, record.salvagePercent, record.advancePercent, record.balanceK, record.targetClass})
        mixLowByteFirst(fp, word);
}

// The two skills enter as levels, not as stored words, so a change of word that leaves the level
// the same does not change the hash.
void mixPilot(OutcomeFingerprint& fp, const PilotRecord& pilot) {
    fp.mix(pilot.engaged);
    fp.mix(pilot.recruitIndex);
    fp.mix(skillLevelOfWord(pilot.gunneryWord));
    fp.mix(skillLevelOfWord(pilot.pilotingWord));
    fp.mix(pilot.experience);
    fp.mix(static_cast<std::uint32_t>(pilot.wage));
    fp.mix(pilot.portrait);
}

void mixWalker(OutcomeFingerprint& fp, const MechRecord& mech) {
    fp.mix(mech.chassisType);
    fp.mix(mech.pilotSlot);
    fp.mix(mech.status);
    fp.mix(static_cast<std::uint32_t>(mech.repairCost));
    for (const std::int32_t value :
         {mech.heatSinks, mech.heatSinksMax, mech.jumpJets, mech.jumpJetsMax, mech.conditionPercent})
        fp.mix(value);
    fp.mixEach(mech.armorLevels);
    fp.mixEach(mech.ammunition);
    fp.mixEach(mech.systemLevels);
    // Only the state of each weapon is mixed here, in the order of the weapon list.
    for (const MechWeapon& weapon : mech.weapons)
        fp.mix(weapon.state);
    // A walker without a detailed state adds nothing at this point, not even a marker.
    if (mech.detailedState)
        fp.mix(detailedMechStateDigest(*mech.detailedState));
}

// A missing market is mixed as a default stock behind a false presence flag. The flag is what
// separates it from a real market whose stock happens to equal the default.
void mixMarket(OutcomeFingerprint& fp, const std::optional<MarketStock>& market) {
    const MarketStock empty{};
    const MarketStock& stock = market ? *market : empty;
    fp.mix(market.has_value());
    fp.mix(stock.stampA);
    fp.mix(stock.stampB);
    for (const MarketSlot& slot : stock.slots) {
        fp.mix(slot.chassis);
        fp.mixEach(slot.record);
        fp.mixEach(slot.ammoKinds);
        fp.mixEach(slot.ammoCounts);
    }
}

// The pay, salvage and advance that contractLaunchSettings reads are not mixed, only their bases
// and caps, so negotiating an offer leaves the hash alone.
void mixOffer(OutcomeFingerprint& fp, const ContractOffer& offer) {
    // The mission type is a signed byte of the old board.
    fp.mix(static_cast<std::int8_t>(offer.missionType));
    fp.mix(offer.targetSlot);
    fp.mix(offer.category);
    fp.mix(offer.targetPlanetId);
    for (const std::int32_t value :
         {offer.heavyCount, offer.mediumCount, offer.lightCount, offer.payBase, offer.salvageBase,
          offer.advanceBase, offer.payCap, offer.salvageCap, offer.advanceCap})
        fp.mix(value);
}

// Only the words the crew slots do not keep elsewhere: the fifth row, every word of an empty slot,
// and the commander's word of the last row.
void mixCrewMirror(OutcomeFingerprint& fp, const CrewSaveMirror& mirror,
                   const std::array<PilotRecord, kCrewSlotCount>& pilots) {
    for (std::size_t row = 0; row < mirror.rows.size(); ++row) {
        for (std::size_t slot = 0; slot < kCrewSlotCount; ++slot) {
            // For an engaged slot 2 only the word of row 4 is mixed, while an empty slot 2 adds
            // its word from every row. The engaged flags were already mixed by mixPilot, so the
            // choice of words is itself covered by the hash.
            if (row == 4 || !pilots[slot].engaged || (row == 6 && slot == 0))
                fp.mix(mirror.rows[row][slot]);
        }
    }
    fp.mix(mirror.word28);
    fp.mix(mirror.unpaidWages);
}

}  // namespace

// Reads the campaign without changing it. Adding, removing or moving a mix call changes the hash
// of every campaign, so a hash kept from before such a change no longer matches.
CampaignFingerprint campaignFingerprint(const Campaign& campaign, std::uint8_t unpaidCrewState) {
    OutcomeFingerprint fp;
    fp.mix(campaign.planetServiceFactor);
    fp.mix(campaign.housePriceFactor);
    fp.mix(campaign.wealth);
    fp.mix(campaign.reputationCounter);
    fp.mix(campaign.reputationRating);
    mixContractProgress(fp, campaign.contractProgress);
    // Without a saved contract nothing is mixed, and the date follows directly.
    if (campaign.savedContract)
        mixSavedContract(fp, *campaign.savedContract);
    const CampaignDate& date = campaign.date;
    for (const std::int32_t value : {date.year, date.month, date.dayOfMonth, date.halfDay, date.weekCounter})
        fp.mix(value);
    // The walker count goes in well ahead of the walkers themselves, because their list varies in
    // length and has no end marker.
    fp.mix(static_cast<std::uint64_t>(campaign.mechs.size()));
    fp.mixEach(campaign.ammoInHold);
    fp.mixEach(campaign.houseStanding.positive);
    fp.mixEach(campaign.houseStanding.negative);
    fp.mixEach(campaign.houseStanding.attitude);
    fp.mixEach(campaign.storyFlags);
    fp.mix(campaign.finalBattleWon);
    for (const PilotRecord& pilot : campaign.pilots)
        mixPilot(fp, pilot);
    for (const PilotCandidate& candidate : campaign.pilotCandidates) {
        fp.mix(candidate.gunnery);
        fp.mix(candidate.piloting);
        fp.mix(candidate.experience);
        fp.mix(candidate.hired);
    }
    fp.mixEach(campaign.recruitBoard);
    for (const MechRecord& mech : campaign.mechs)
        mixWalker(fp, mech);
    mixMarket(fp, campaign.marketStock);
    for (const MarketOffer& offer : campaign.marketOffers) {
        fp.mix(offer.slot);
        fp.mix(offer.price);
        // Of an offered mech only the detailed state counts; the slot and price above stand for
        // the rest of the offer.
        if (offer.mech.detailedState)
            fp.mix(detailedMechStateDigest(*offer.mech.detailedState));
    }
    fp.mix(campaign.contractBoardPhase);
    fp.mix(static_cast<std::uint64_t>(campaign.contractOffers.size()));
    for (const ContractOffer& offer : campaign.contractOffers)
        mixOffer(fp, offer);
    mixCrewMirror(fp, campaign.crewSaveMirror, campaign.pilots);
    fp.mix(unpaidCrewState);

    CampaignFingerprint fingerprint;
    fingerprint.valid = true;
    fingerprint.hash = fp.value();
    fingerprint.wealth = campaign.wealth;
    fingerprint.reputation = campaign.reputationCounter;
    fingerprint.reputationLevel = campaign.reputationRating;
    fingerprint.year = date.year;
    fingerprint.month = date.month;
    fingerprint.day = date.dayOfMonth;
    fingerprint.walkerCount = campaign.mechs.size();
    return fingerprint;
}

// The hashes are compared only when both fingerprints are valid. Two default fingerprints both
// hold hash 0 and would otherwise pass as an unchanged campaign. When unchanged is false,
// bothValid tells a real difference from a missing fingerprint.
PersistentStateGuard guardPersistentState(const CampaignFingerprint& launch,
                                          const CampaignFingerprint& finalisation) {
    PersistentStateGuard guard;
    guard.launchFingerprint = launch;
    guard.finalisationFingerprint = finalisation;
    guard.bothValid = launch.valid && finalisation.valid;
    guard.unchanged = guard.bothValid && launch.hash == finalisation.hash;
    return guard;
}

// The 0 makes evaluateCommitGate answer with a precondition mismatch, so a battle with a missing
// or differing fingerprint cannot be applied.
std::uint64_t expectedCommitHash(const PersistentStateGuard& guard) {
    return guard.bothValid && guard.unchanged ? guard.finalisationFingerprint.hash : 0;
}
