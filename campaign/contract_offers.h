#pragma once
// The board's offers as the campaign holds them: a generated offer made a board offer at a
// position, and a generated board stored into the campaign.
#include <cstdint>

#include "campaign/campaign.h"
#include "campaign/campaign_game_data.h"
#include "campaign/contract_generation.h"
#include "campaign/contract_offer.h"
#include "campaign/contract_tables.h"

// Throws "contract target planet is unavailable" and std::out_of_range for a descriptor past the
// tables.
ContractOffer contractOfferFromOriginal(const Campaign& campaign, const CampaignGameData& data,
                                        const ContractTables& tables, const GeneratedOffer& offer,
                                        std::uint64_t position);
// The offers replace the board, with the board's phase; the negotiation starts afresh.
void storeContractBoard(Campaign& campaign, const CampaignGameData& data, const ContractTables& tables,
                        const ContractGeneration& generation);
