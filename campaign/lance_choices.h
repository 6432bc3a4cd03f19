#pragma once
// The walkers a crew slot may be given in the crew screen's choice list.
#include <cstdint>
#include <vector>

#include "campaign/mech_record.h"

struct LanceSlotChoice {
    std::int32_t kind = 0;  // 0 the first entry of a slot other than the commander's, 1 a walker, 2 the last
    std::uint64_t mechIndex = 0;  // index into the owned walkers for kind 1, else 0
};

// For slot s: (0) when s is not 0, then every walker without a pilot or piloted by s in list order,
// then (2).
std::vector<LanceSlotChoice> lanceSlotMechChoices(const std::vector<MechRecord>& mechs, std::int32_t slot);
