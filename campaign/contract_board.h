#pragma once
// The request the contract generator is given from the campaign's state: the employer, the date,
// the force of the lance that would fight and the employer's standing with the unit.
#include <array>
#include <cstdint>
#include <vector>

#include "campaign/campaign_records.h"
#include "campaign/contract_generation.h"
#include "campaign/mech_record.h"
#include "campaign/pilot_record.h"

// Crew slots holding a pilot.
std::uint16_t engagedCrewCount(const std::array<PilotRecord, kCrewSlotCount>& pilots);
// The weight bands of the walkers whose pilot slot 0..3 holds an engaged pilot, summed in 16 bits.
std::uint16_t lanceWeightSum(const std::vector<MechRecord>& mechs,
                             const std::array<PilotRecord, kCrewSlotCount>& pilots);

struct ContractBoardContext {
    std::uint8_t employerHouse = 0;  // the current planet's house, 0..4
    CampaignDate date;
    std::uint16_t reputationCounter = 0;
    std::int32_t positiveStanding = 0;  // the employer's
    std::int32_t negativeStanding = 0;
};
ContractGenerationRequest contractGenerationRequest(const ContractBoardContext& context,
                                                    const std::vector<MechRecord>& mechs,
                                                    const std::array<PilotRecord, kCrewSlotCount>& pilots);
