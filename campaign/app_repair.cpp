/*
 * Works out a mech's repair cost at the current planet and resets the repair availability together
 * with the screen notice.
 */
#include "campaign/app_rules.h"
#include "campaign/gam_mech_record.h"
#include "campaign/repair_rules.h"
#include "shell/app.h"

void App::clearRepairAvailability() {
    campaign.repairAvailability = RepairAvailability{};
    screenNotice.clear();
}

std::int32_t mechRepairCost(const App& app, const MechRecord& mech) {
    return mechRepairTotalCost(app.repairPrices, normaliseChassisType(mech.chassisType),
                               app.campaign.planetServiceFactor, gamMechRecordOf(mech));
}
