/*
 * Supplies the starting values of a new campaign: an empty market and recruit pool, one walker,
 * and a crew with only the commander filled in.
 */
#include "campaign/campaign_records.h"

#include "campaign/pilot_record.h"

MarketStock initMarketStock() {
    return MarketStock{};
}

RecruitPool initRecruitPool() {
    return RecruitPool{};
}

std::vector<MechRecord> defaultOwnedMechs() {
    MechRecord mech = makeMechFromChassis(2, 0);
    mech.ammunition[3] = 8;
    return {mech};
}

std::array<PilotRecord, kCrewSlotCount> defaultPilotSlots(WideStringView commanderName) {
    // Slots 1 to 3 keep the defaults of PilotRecord; the lines below write to slot 0 alone.
    std::array<PilotRecord, kCrewSlotCount> slots{};
    PilotRecord& commander = slots[0];
    commander.engaged = true;
    commander.name = WideString(commanderName);
    commander.gunneryWord = u"POOR";
    commander.pilotingWord = u"POOR";
    commander.wage = 0;
    commander.portrait = 22;
    commander.recruitIndex = -1;
    commander.experience = 0;
    return slots;
}
