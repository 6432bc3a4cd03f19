/*
 * Condenses crew, walkers and campaign context into the one request that the contract generator
 * reads. The walkers' weight bands and the reputation counter together give the force band, which
 * later drives opposition and pay. Nothing is drawn or changed here.
 */
#include "campaign/contract_board.h"

#include "campaign/contract_terms.h"

std::uint16_t engagedCrewCount(const std::array<PilotRecord, kCrewSlotCount>& pilots) {
    std::uint16_t count = 0;
    for (const PilotRecord& pilot : pilots) {
        if (pilot.engaged)
            ++count;
    }
    return count;
}

std::uint16_t lanceWeightSum(const std::vector<MechRecord>& mechs,
                             const std::array<PilotRecord, kCrewSlotCount>& pilots) {
    std::uint16_t sum = 0;
    for (const MechRecord& mech : mechs) {
        // A slot outside the crew array, negative ones included, means the walker adds no weight;
        // this test must precede the cast and the index below.
        if (mech.pilotSlot < 0 || mech.pilotSlot >= static_cast<std::int32_t>(kCrewSlotCount))
            continue;
        if (!pilots[static_cast<std::size_t>(mech.pilotSlot)].engaged)
            continue;
        sum = static_cast<std::uint16_t>(sum + chassisWeightBand(mech.chassisType));
    }
    return sum;
}

ContractGenerationRequest contractGenerationRequest(const ContractBoardContext& context,
                                                    const std::vector<MechRecord>& mechs,
                                                    const std::array<PilotRecord, kCrewSlotCount>& pilots) {
    ContractGenerationRequest request;
    request.employerHouse = context.employerHouse;
    request.year = context.date.year;
    request.month = context.date.month;
    request.halfDay = context.date.halfDay;
    request.forceBand = contractForceBand(context.reputationCounter, lanceWeightSum(mechs, pilots));
    request.engagedPilots = engagedCrewCount(pilots);
    // This counts every walker, piloted or not, and the pilot count above ignores whether a pilot
    // has a walker. The generator wants at least two of each for an extended mission.
    request.mechCount = static_cast<std::uint16_t>(mechs.size());
    request.positiveStanding = context.positiveStanding;
    request.negativeStanding = context.negativeStanding;
    return request;
}
