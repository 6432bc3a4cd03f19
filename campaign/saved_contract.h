#pragma once
// The accepted contract in the old save's form, and the contract board in the generator's form:
// the conversions between them and the offers the campaign keeps.
#include <cstdint>
#include <optional>
#include <vector>

#include "campaign/campaign_records.h"
#include "campaign/contract_generation.h"
#include "campaign/contract_offer.h"
#include "campaign/contract_tables.h"

// The advance paid at acceptance and the pay still owed.
struct ContractBalance {
    std::uint32_t advancePaid = 0;  // S-QUELT
    std::uint16_t balanceK = 0;     // thousands of S-QUELT
    bool operator==(const ContractBalance&) const = default;
};

// The saved contract as a generated offer, or nothing when it does not describe a contract the
// campaign can hold: the first descriptor of its mission code, mission kind 1..4, terrain 0..2,
// target planet id 1..146, target class at most 7, shares at most 100, pay at least the balance.
std::optional<GeneratedOffer> contractOfferFromSaved(const SavedContractRecord& record,
                                                     const ContractTables& tables);
// Throws "invalid saved contract balance" when the balance exceeds the pay.
ContractBalance savedContractBalance(const SavedContractRecord& record);

// The board in the generator's form: the first descriptor of each offer's mission type and the
// offer's first (generated) terms, each kept to 16 bits; status 0 with offers, else 1. Throws
// "cannot save an unknown contract mission/target" for a mission type no descriptor has or a
// target planet id 0.
ContractGeneration savedContractsFromOffers(const std::vector<ContractOffer>& offers,
                                            const ContractTables& tables, std::uint8_t boardPhase);
