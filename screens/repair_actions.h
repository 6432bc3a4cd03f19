#pragma once
// The mech lab's repairs of the reviewed walker, shared by its status page and its repair page.
#include <cstdint>
#include <optional>
#include <vector>

#include "campaign/damaged_systems.h"
#include "campaign/mech_record.h"

class App;

// The entry of the damaged-system list under the repair cursor (held to the last one); none when
// the list is empty.
std::optional<DamagedSystem> selectedDamagedSystem(const App& app, const MechRecord& mech);
// One unit of repair of the entry at the current planet, in S-QUELT.
std::uint32_t systemRepairCost(const App& app, const MechRecord& mech, const DamagedSystem& entry);
// REPAIR ALL of the reviewed walker: the whole price is paid, the parts are rolled, and what could
// not be repaired is paid back; the outcome is left in the screen notice.
void repairAllSystems(App& app);
