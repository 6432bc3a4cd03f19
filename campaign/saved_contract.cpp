/*
 * Turns a saved contract record into a generated offer and an advance/balance split, and turns
 * campaign offers back into a generator board. Both directions go through the descriptor table,
 * because a generated offer holds a descriptor index where the record and the campaign offer hold
 * a mission type code. Planet ids are one-based outside the generated form and zero-based inside
 * it, so each conversion rules out id 0 before subtracting.
 */
#include "campaign/saved_contract.h"

#include <stdexcept>

namespace {

// The first match wins when several descriptors share a mission type, so the index that comes back
// can differ from the one the offer was generated with.
std::optional<std::uint64_t> descriptorOfType(const ContractTables& tables, std::uint8_t missionType) {
    for (std::size_t d = 0; d < tables.missions.size(); ++d) {
        if (tables.missions[d].missionType == missionType)
            return d;
    }
    return std::nullopt;
}

// Goes through unsigned so that out-of-range values wrap instead of saturating: 65536 becomes 0
// and -1 becomes 65535.
std::uint16_t low16(std::int32_t value) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

}  // namespace

std::optional<GeneratedOffer> contractOfferFromSaved(const SavedContractRecord& record,
                                                     const ContractTables& tables) {
    const std::optional<std::uint64_t> descriptor = descriptorOfType(tables, record.gamBytes[6]);
    if (!descriptor)
        return std::nullopt;
    const std::uint8_t kind = record.gamBytes[0];
    const std::uint8_t terrain = record.gamBytes[1];
    const std::uint8_t planetId = record.gamBytes[5];
    // The lower bound on planetId keeps the subtraction below from wrapping. Terrain is checked
    // here but has no place in the offer; applyOriginalSave copies it from the record afterwards.
    if (kind < 1 || kind > 4 || terrain > 2 || planetId < 1 || planetId > kContractPlanetCount ||
        record.targetClass > 7 || record.salvagePercent > 100 || record.advancePercent > 100 ||
        record.payK < record.balanceK)
        return std::nullopt;
    GeneratedOffer offer;
    offer.descriptorIndex = *descriptor;
    offer.targetPlanetIndex = static_cast<std::uint16_t>(planetId - 1);
    offer.targetSlot = static_cast<std::uint8_t>(record.targetClass);
    offer.category = kind;
    offer.heavyCount = record.gamBytes[2];
    offer.mediumCount = record.gamBytes[3];
    offer.lightCount = record.gamBytes[4];
    offer.pay = offer.payCap = record.payK;
    offer.salvage = offer.salvageCap = record.salvagePercent;
    offer.advance = offer.advanceCap = record.advancePercent;
    return offer;
}

ContractBalance savedContractBalance(const SavedContractRecord& record) {
    if (record.balanceK > record.payK)
        throw std::runtime_error("invalid saved contract balance");
    ContractBalance balance;
    // The guard above keeps this difference from going below zero. A payK of 500 with a balanceK
    // of 400 gives an advance of 100000.
    balance.advancePaid = (static_cast<std::uint32_t>(record.payK) - record.balanceK) * 1000u;
    balance.balanceK = record.balanceK;
    return balance;
}

ContractGeneration savedContractsFromOffers(const std::vector<ContractOffer>& offers,
                                            const ContractTables& tables, std::uint8_t boardPhase) {
    ContractGeneration board;
    board.state = kContractNoOffersToday;
    board.dateByte = boardPhase;
    for (const ContractOffer& offer : offers) {
        const std::optional<std::uint64_t> descriptor = descriptorOfType(tables, offer.missionType);
        // Throwing here drops the whole board, so no partly converted board reaches the caller.
        if (!descriptor || offer.targetPlanetId == 0)
            throw std::runtime_error("cannot save an unknown contract mission/target");
        GeneratedOffer entry;
        entry.descriptorIndex = *descriptor;
        entry.targetPlanetIndex = static_cast<std::uint16_t>(offer.targetPlanetId - 1);
        entry.targetSlot = offer.targetSlot;
        entry.category = offer.category;
        entry.heavyCount = low16(offer.heavyCount);
        entry.mediumCount = low16(offer.mediumCount);
        entry.lightCount = low16(offer.lightCount);
        // The generated terms: what a negotiation asked for is not saved.
        entry.pay = low16(offer.payBase);
        entry.salvage = low16(offer.salvageBase);
        entry.advance = low16(offer.advanceBase);
        entry.payCap = low16(offer.payCap);
        entry.salvageCap = low16(offer.salvageCap);
        entry.advanceCap = low16(offer.advanceCap);
        board.offers.push_back(entry);
    }
    if (!board.offers.empty())
        board.state = kContractOffersMade;
    return board;
}
