#pragma once
// The contract board of a planet, drawn from the contract tables with the campaign generator by the
// old game's rules: which employer slots and categories are open, which planet is the target, how
// strong the opposition is estimated and what the employer pays. Every decision is one draw in a
// fixed order, so the same generator state and request give the same board; every search is
// bounded, and a run that exhausts its budget or meets an inconsistent table offers nothing.
#include <cstdint>
#include <vector>

#include "campaign/campaign_rng.h"
#include "campaign/contract_tables.h"

struct ContractGenerationRequest {
    std::uint8_t employerHouse = 0;
    std::int32_t year = 0;
    std::int32_t month = 0;      // 0..11
    std::int32_t halfDay = 0;    // 0..59
    std::int32_t forceBand = 0;  // 0..150
    std::uint16_t engagedPilots = 0;
    std::uint16_t mechCount = 0;
    std::int32_t positiveStanding = 0;
    std::int32_t negativeStanding = 0;
};

struct GeneratedOffer {
    std::uint64_t descriptorIndex = 0;    // into the tables' missions
    std::uint16_t targetPlanetIndex = 0;  // 0..145; the planet id is this + 1
    std::uint8_t targetSlot = 0;
    std::uint8_t category = 1;
    std::uint16_t heavyCount = 0;
    std::uint16_t mediumCount = 0;
    std::uint16_t lightCount = 0;
    std::uint16_t pay = 0;  // thousands of S-QUELT
    std::uint16_t salvage = 0;
    std::uint16_t advance = 0;
    std::uint16_t payCap = 0;
    std::uint16_t salvageCap = 0;
    std::uint16_t advanceCap = 0;
    bool operator==(const GeneratedOffer&) const = default;
};

inline constexpr std::int32_t kContractOffersMade = 0;
inline constexpr std::int32_t kContractNoOffersToday = 1;
inline constexpr std::int32_t kContractEmployerRefuses = 2;
inline constexpr std::int32_t kContractRejected = 3;  // bad request or tables, or the budget ran out

struct ContractGeneration {
    std::int32_t state = kContractOffersMade;
    std::uint8_t dateByte = 0;           // 0, 50 or 75
    std::vector<GeneratedOffer> offers;  // not empty only in state 0
};

// Each offer's search for a slot and a mission, and the search for a planet in a house's range.
inline constexpr std::int64_t kContractOfferBudget = 65536;
inline constexpr std::uint32_t kContractPlanetSearchBudget = 65536;

ContractGeneration generateContractOffers(const ContractTables& tables,
                                          const ContractGenerationRequest& request, CampaignRng& rng);
// The offers collected so far are dropped; state 3, the date byte kept.
ContractGeneration finishContractGeneration(ContractGeneration partial);
