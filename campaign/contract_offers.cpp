/*
 * Turns generated offers into the entries of the campaign's contract board. storeContractBoard
 * goes through a generation in order and has contractOfferFromOriginal build each entry from the
 * mission descriptor, the target planet's record and the title table, with the employer taken from
 * the planet the campaign stands on. The new board is complete before the campaign is touched, so
 * an exception midway leaves the old board and its negotiation state as they were.
 */
#include "campaign/contract_offers.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "campaign/contract_board.h"
#include "campaign/planets.h"
#include "campaign/travel_rules.h"
#include "gamedata/byte_strings.h"

namespace {

std::uint8_t currentHouse(const Campaign& campaign, const std::vector<PlanetRecord>& planets) {
    if (planets.empty())
        return 0;
    const auto last = static_cast<std::int32_t>(planets.size() - 1);
    // A planet position outside the list is pulled to the nearest end, so the lookup stays in
    // range.
    const PlanetRecord& planet =
        planets[static_cast<std::size_t>(std::clamp(campaign.currentPlanet, 0, last))];
    // A house byte above 4 counts as 4, which keeps the result usable as a row of the five-house
    // tables.
    return std::min<std::uint8_t>(planet.house, 4);
}

}  // namespace

ContractOffer contractOfferFromOriginal(const Campaign& campaign, const CampaignGameData& data,
                                        const ContractTables& tables, const GeneratedOffer& generated,
                                        std::uint64_t position) {
    const MissionDescriptor& descriptor = tables.missions.at(generated.descriptorIndex);
    ContractOffer offer;
    offer.offerIndex = position;
    offer.employerHouse = currentHouse(campaign, data.planets);
    offer.targetSlot = generated.targetSlot;
    offer.category = generated.category;
    offer.missionType = descriptor.missionType;
    // The generated index counts from 0 and ids from 1, so index 6 becomes id 7; the position in
    // the planet list is then found by id.
    offer.targetPlanetId = static_cast<std::uint16_t>(generated.targetPlanetIndex + 1);
    offer.targetPlanetIndex = planetIndexById(data.planets, offer.targetPlanetId);
    if (offer.targetPlanetIndex < 0)
        throw std::runtime_error("contract target planet is unavailable");
    const PlanetRecord& planet = data.planets[static_cast<std::size_t>(offer.targetPlanetIndex)];
    offer.targetIsHouse = generated.targetSlot < 5;
    // Slots 0..4 are house numbers themselves; for a higher slot the opponent is the target
    // planet's owner.
    offer.targetHouse = offer.targetIsHouse ? generated.targetSlot : planet.house;
    offer.targetPlanetName = widenBytes(planet.name);
    offer.targetPlanetClass = planet.planetClass;
    offer.terrainType = planetTerrainType(planet.planetClass);
    // Planet id 7 with mission type 2 gives 7 x 31 + 2 = 219, a multiple of 3, so the flag is set.
    offer.modThreeFlag =
        isMultipleOfThree(static_cast<std::int64_t>(offer.targetPlanetId) * 31 + offer.missionType);
    offer.targetPlanetOrder = static_cast<std::int32_t>(targetPlanetOrder(offer.targetPlanetId));
    // The title stays empty when the title table has no row for this descriptor.
    if (generated.descriptorIndex < data.contractTitles.size())
        offer.title = widenBytes(data.contractTitles[generated.descriptorIndex].title);
    offer.heavyCount = generated.heavyCount;
    offer.mediumCount = generated.mediumCount;
    offer.lightCount = generated.lightCount;
    // The current term and its base start equal; the base keeps the first value once the term is
    // changed.
    offer.pay = offer.payBase = generated.pay;
    offer.payCap = generated.payCap;
    offer.salvage = offer.salvageBase = generated.salvage;
    offer.advance = offer.advanceBase = generated.advance;
    offer.salvageCap = generated.salvageCap;
    offer.advanceCap = generated.advanceCap;
    return offer;
}

void storeContractBoard(Campaign& campaign, const CampaignGameData& data, const ContractTables& tables,
                        const ContractGeneration& generation) {
    std::vector<ContractOffer> board;
    board.reserve(generation.offers.size());
    for (std::size_t i = 0; i < generation.offers.size(); ++i)
        board.push_back(contractOfferFromOriginal(campaign, data, tables, generation.offers[i], i));
    campaign.contractOffers = std::move(board);
    campaign.contractBoardPhase = generation.dateByte;
    campaign.editedTerm = 0;
    campaign.negotiationsTerminated = false;
    campaign.contractsRefused = false;
}
